// Constructors and release of sparse, band, cached and multidimensional payload records, and
// the list of open files.
#include "values/payload.h"
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include "core/exits.h"
#include "core/output.h"
#include "core/persistent.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

// Band and sparse values keep no element array, so their shape may exceed 2^32 elements;
// len then stays at its largest value and dense copies refuse them.
uint32_t compactLen(uint64_t n) { return n > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(n); }

template <class T>
T* zeroedArray(size_t n) {
  return static_cast<T*>(m_calloc(m_size_mul(n, sizeof(T))));
}

// The per-line arrays of a sparse matrix, which a result of the shape of another asks for again.
template <class T>
T* lineArray(size_t n) {
  return static_cast<T*>(takeKeptBlockZeroed(m_size_mul(n, sizeof(T))));
}

// Bytes of the three per-line arrays of a sparse matrix.
constexpr size_t kSparseLineBytes = sizeof(uint32_t) + sizeof(int32_t*) + sizeof(double*);

void dropLink(Value*& m) {
  if (m) ucReleaseMat(m);
  m = nullptr;
}

// A structured record from the pool over storage and payload made beforehand.
Value* payloadRecord(L2Type kind, uint32_t nrows, uint32_t ncols, uint32_t len, double* rdata,
                      void* xdata) {
  Value* m = newPfMat();
  m->l2type = kind;
  m->nrows = nrows;
  m->ncols = ncols;
  m->len = len;
  m->rdata = rdata;
  m->xdata = xdata;
  return m;
}

// Real arrays hold one double per element, complex ones two.
template <L2Type Kind>
constexpr size_t kMdElemBytes = Kind == L2_CMDM ? 2 * sizeof(double) : sizeof(double);

// The dimensions go with the value, so they are freed here when it cannot be made: a fold
// refused an element buffer past its allowance, or memory ran out.
template <L2Type Kind>
Value* newMdMat(uint32_t count, Vector* dimensions) {
  double* data = nullptr;
  size_t bytes = 0;
  try {
    bytes = m_size_mul(count, kMdElemBytes<Kind>);
    data = static_cast<double*>(m_malloc(bytes));
    return payloadRecord(Kind, dimensions->count, 0, count, data, dimensions);
  } catch (...) {
    if (data) m_free(data, bytes);
    freeVector(dimensions, nullptr);
    throw;
  }
}

template <L2Type Kind>
Value* dupMd(Value* src) {
  const Vector* d = static_cast<const Vector*>(src->xdata);
  Vector* copy = newVector(d->count);
  memcpy(copy->slots, d->slots, d->count * sizeof(void*));
  copy->count = d->count;
  return newMdMat<Kind>(src->len, copy);
}

}  // namespace

// ---- sparse ----

namespace {

// A result's lines are sized before they are made: beyond the memory the system could give
// now they are the allocation error at once.
SparseMatrix* createSparseMatrix(uint32_t nlines, uint32_t linelen, uint32_t symmetric) {
  refuseBeyondMemory(uint64_t(nlines) * kSparseLineBytes);
  uint32_t* counts = lineArray<uint32_t>(nlines);
  int32_t** indices = lineArray<int32_t*>(nlines);
  double** values = lineArray<double*>(nlines);
  SparseMatrix* sp = static_cast<SparseMatrix*>(m_malloc(sizeof(SparseMatrix)));
  sp->symmetric = symmetric;
  sp->factor = nullptr;
  sp->nlines = nlines;
  sp->linelen = linelen;
  sp->counts = counts;
  sp->indices = indices;
  sp->values = values;
  sp->slab = nullptr;
  sp->slabBytes = 0;
  sp->linesInPlace = 0;
  return sp;
}

// The bytes of a slab of this many slots: the positions first, rounded up to whole doubles,
// then the values.
uint64_t slabBytesFor(uint64_t room) {
  uint64_t idxBytes = (room * sizeof(int32_t) + sizeof(double) - 1) / sizeof(double) * sizeof(double);
  return idxBytes + room * sizeof(double);
}
// The slots lines of these counts are carved with.
uint64_t carvedRoom(const uint32_t* counts, uint32_t nlines) {
  uint64_t room = 0;
  for (uint32_t i = 0; i < nlines; ++i) room += spLineRoom(counts[i]);
  return room;
}

// A matrix record whose three per-line arrays and slab (of slabBytes, none for 0) are taken
// but not written: a result carved whole writes every line's slots itself, so clearing them
// first would be a pass for nothing. Every block is taken before any is written, and a failed
// allocation gives back those already taken.
SparseMatrix* createSparseMatrixUnset(uint32_t nlines, uint32_t linelen, uint32_t symmetric,
                                      uint64_t slabBytes) {
  if (slabBytes > SIZE_MAX) allocFailed(slabBytes);
  refuseBeyondMemory(uint64_t(nlines) * kSparseLineBytes + slabBytes);
  SparseMatrix* sp = static_cast<SparseMatrix*>(m_malloc(sizeof(SparseMatrix)));
  *sp = SparseMatrix{symmetric, nullptr, nlines, linelen, nullptr, nullptr, nullptr, nullptr, 0, 0};
  try {
    sp->counts = static_cast<uint32_t*>(takeKeptBlock(size_t(nlines) * sizeof(uint32_t)));
    sp->indices = static_cast<int32_t**>(takeKeptBlock(size_t(nlines) * sizeof(int32_t*)));
    sp->values = static_cast<double**>(takeKeptBlock(size_t(nlines) * sizeof(double*)));
    if (slabBytes) sp->slab = static_cast<char*>(takeKeptBlock(size_t(slabBytes)));
  } catch (...) {
    if (sp->counts) giveKeptBlock(sp->counts, size_t(nlines) * sizeof(uint32_t));
    if (sp->indices) giveKeptBlock(sp->indices, size_t(nlines) * sizeof(int32_t*));
    if (sp->values) giveKeptBlock(sp->values, size_t(nlines) * sizeof(double*));
    m_free(sp, sizeof(SparseMatrix));
    throw;
  }
  sp->slabBytes = size_t(slabBytes);
  return sp;
}

// Writes every line of sp from the slab's start (or of no slab, when room is 0): its count,
// and its two pointers into the slab, null for an empty line.
void carveAllLines(SparseMatrix* sp, const uint32_t* counts, uint64_t room) {
  int32_t* idx = reinterpret_cast<int32_t*>(sp->slab);
  double* val = room ? reinterpret_cast<double*>(sp->slab + (sp->slabBytes - room * sizeof(double))) : nullptr;
  for (uint32_t i = 0; i < sp->nlines; ++i) {
    uint32_t n = counts[i];
    sp->counts[i] = n;
    sp->indices[i] = n ? idx : nullptr;
    sp->values[i] = n ? val : nullptr;
    if (!n) continue;
    idx += spLineRoom(n);
    val += spLineRoom(n);
  }
  sp->linesInPlace = room ? 1 : 0;
}

// Clang emits clones only under a declaration that carries the attribute too; its one build
// here (the fuzzer's) runs the baseline loop.
#if defined(__clang__)
#define LINE_POINTER_CLONES
#else
#define LINE_POINTER_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#endif

// The counts and line pointers of a copy whose lines lie in its slab (from toIdx on, the values
// from toVal on) as the original's lie in its own (from fromSlab on): a line's values lie as
// far into their part as its positions into theirs, twice the bytes, so its position pointer
// alone places both, and an empty line's stays null. Without branches, so that the loop runs
// on whole vectors where the processor has the 64-bit comparisons.
LINE_POINTER_CLONES void moveLinePointers(uint32_t nlines, const uint32_t* counts, int32_t* const* indices,
                                          const char* fromSlab, char* toIdx, char* toVal,
                                          uint32_t* toCounts, int32_t** toIndices, double** toValues) {
  const uintptr_t from = reinterpret_cast<uintptr_t>(fromSlab), idx = reinterpret_cast<uintptr_t>(toIdx),
                  val = reinterpret_cast<uintptr_t>(toVal);
  for (uint32_t i = 0; i < nlines; ++i) {
    toCounts[i] = counts[i];
    uintptr_t p = reinterpret_cast<uintptr_t>(indices[i]);
    uintptr_t held = uintptr_t(0) - uintptr_t(p != 0), offset = p - from;
    toIndices[i] = reinterpret_cast<int32_t*>((idx + offset) & held);
    toValues[i] = reinterpret_cast<double*>((val + 2 * offset) & held);
  }
}

// The record of a new sparse value over sp, which goes with it if the record cannot be made.
Value* sparseRecord(uint32_t nrows, uint32_t ncols, SparseMatrix* sp) {
  try {
    return payloadRecord(L2_SPARSE, nrows, ncols, compactLen(uint64_t(nrows) * ncols), nullptr, sp);
  } catch (...) {
    freeSparseMatrix(sp);
    throw;
  }
}

}  // namespace

Value* newSparseMat(uint32_t nrows, uint32_t ncols, uint32_t symmetric) {
  uint32_t len = compactLen(uint64_t(nrows) * ncols);
  bool byRows = nrows <= ncols;
  SparseMatrix* sp = createSparseMatrix(byRows ? nrows : ncols, byRows ? ncols : nrows, symmetric);
  return payloadRecord(L2_SPARSE, nrows, ncols, len, nullptr, sp);
}

Value* newSparseMatCarved(uint32_t nrows, uint32_t ncols, uint32_t symmetric, const uint32_t* counts) {
  bool byRows = nrows <= ncols;
  uint32_t nlines = byRows ? nrows : ncols;
  uint64_t room = carvedRoom(counts, nlines);
  SparseMatrix* sp =
      createSparseMatrixUnset(nlines, byRows ? ncols : nrows, symmetric, room ? slabBytesFor(room) : 0);
  carveAllLines(sp, counts, room);
  return sparseRecord(nrows, ncols, sp);
}

Value* newSparseMatCarvedCopy(const Value* from, double** values, const double** fromValues, size_t* count) {
  const SparseMatrix* fp = static_cast<const SparseMatrix*>(from->xdata);
  if (!fp->slab || !fp->linesInPlace) return nullptr;
  SparseMatrix* sp = createSparseMatrixUnset(fp->nlines, fp->linelen, fp->symmetric, fp->slabBytes);
  size_t room = fp->slabBytes / (sizeof(int32_t) + sizeof(double));
  size_t idxBytes = fp->slabBytes - room * sizeof(double);
  moveLinePointers(fp->nlines, fp->counts, fp->indices, fp->slab, sp->slab, sp->slab + idxBytes, sp->counts,
                   sp->indices, sp->values);
  sp->linesInPlace = 1;
  memcpy(sp->slab, fp->slab, idxBytes);
  *count = room;
  *fromValues = reinterpret_cast<const double*>(fp->slab + idxBytes);
  *values = reinterpret_cast<double*>(sp->slab + idxBytes);
  return sparseRecord(from->nrows, from->ncols, sp);
}

void freeSparseMatrix(SparseMatrix* sp) {
  if (!sp) return;
  // Lines all in the slab go with it.
  for (uint32_t i = 0; i < (sp->linesInPlace ? 0 : sp->nlines); ++i) {
    if (sp->indices[i] && !spCarved(sp, sp->indices[i]))
      m_free(sp->indices[i], size_t(spLineRoom(sp->counts[i])) * sizeof(int32_t));
    if (sp->values[i] && !spCarved(sp, sp->values[i]))
      m_free(sp->values[i], size_t(spLineRoom(sp->counts[i])) * sizeof(double));
  }
  if (sp->slab) giveKeptBlock(sp->slab, sp->slabBytes);
  giveKeptBlock(sp->counts, sp->nlines * sizeof(uint32_t));
  giveKeptBlock(sp->indices, sp->nlines * sizeof(int32_t*));
  giveKeptBlock(sp->values, sp->nlines * sizeof(double*));
  // The solvers' held factorization goes with its matrix.
  if (sp->factor && poolHooks.freeSparseFactor) poolHooks.freeSparseFactor(sp->factor);
  m_free(sp, sizeof(SparseMatrix));
}

void spPackLines(SparseMatrix* sp) {
  if (sp->linesInPlace) return;
  uint64_t room = carvedRoom(sp->counts, sp->nlines);
  if (!room) return;
  uint64_t bytes = slabBytesFor(room);
  // Packing only saves time: where the memory is short it is left undone rather than refused.
  uint64_t free = availableMemory();
  if (bytes > SIZE_MAX || !m_request_possible(bytes) || (free && bytes > free / 2)) return;
  char* slab = static_cast<char*>(takeKeptBlock(size_t(bytes)));
  int32_t* const idxBase = reinterpret_cast<int32_t*>(slab);
  double* const valBase = reinterpret_cast<double*>(slab + (bytes - room * sizeof(double)));
  // The entries first, the matrix untouched, so that an interrupt leaves it as it was.
  try {
    size_t at = 0;
    for (uint32_t i = 0; i < sp->nlines; ++i) {
      pollInterrupt();
      const uint32_t n = sp->counts[i];
      const int32_t* fromIdx = sp->indices[i];
      const double* fromVal = sp->values[i];
      for (uint32_t p = 0; p < n; ++p) {
        idxBase[at + p] = fromIdx[p];
        valBase[at + p] = fromVal[p];
      }
      at += spLineRoom(n);
    }
  } catch (...) {
    giveKeptBlock(slab, size_t(bytes));
    throw;
  }
  size_t at = 0;
  for (uint32_t i = 0; i < sp->nlines; ++i) {
    const uint32_t n = sp->counts[i];
    // A line emptied in the old slab may still point there; one of its own has no arrays.
    if (sp->indices[i] && !spCarved(sp, sp->indices[i])) m_free(sp->indices[i], size_t(spLineRoom(n)) * sizeof(int32_t));
    if (sp->values[i] && !spCarved(sp, sp->values[i])) m_free(sp->values[i], size_t(spLineRoom(n)) * sizeof(double));
    sp->indices[i] = n ? idxBase + at : nullptr;
    sp->values[i] = n ? valBase + at : nullptr;
    at += spLineRoom(n);
  }
  if (sp->slab) giveKeptBlock(sp->slab, sp->slabBytes);
  sp->slab = slab;
  sp->slabBytes = size_t(bytes);
  sp->linesInPlace = 1;
}

void spCarveLines(SparseMatrix* sp, const uint32_t* counts) {
  uint64_t room = carvedRoom(counts, sp->nlines);
  if (!room) return;
  uint64_t bytes = slabBytesFor(room);
  if (bytes > SIZE_MAX) allocFailed(bytes);
  refuseBeyondMemory(bytes);
  sp->slab = static_cast<char*>(takeKeptBlock(size_t(bytes)));
  sp->slabBytes = size_t(bytes);
  carveAllLines(sp, counts, room);
}

double* spSlabValues(SparseMatrix* sp, size_t* count) {
  *count = 0;
  if (!sp->slab) return nullptr;
  // spCarveLines's layout: 4 bytes a slot rounded up to whole doubles, then 8 a slot.
  size_t room = sp->slabBytes / (sizeof(int32_t) + sizeof(double));
  *count = room;
  return reinterpret_cast<double*>(sp->slab + sp->slabBytes - room * sizeof(double));
}

// ---- band ----

static size_t bandDescriptorBytes(const BandDescriptor* d, uint32_t n) {
  if (!d->factored) return sizeof(BandDescriptor);
  return bandFactorOffset(n) + bandFactorDoubles(n, d->lower, d->upper) * sizeof(double);
}

static size_t bandStorageBytes(const Value* band) {
  const BandDescriptor* d = static_cast<const BandDescriptor*>(band->xdata);
  return size_t(int64_t(d->upper) - d->lower + 1) * band->nrows * sizeof(double);
}

static Value* bandRecord(uint32_t n, uint32_t kl, uint32_t ku, double* storage) {
  BandDescriptor* d = static_cast<BandDescriptor*>(m_malloc(sizeof(BandDescriptor)));
  d->lower = -static_cast<int32_t>(kl);
  d->upper = static_cast<int32_t>(ku);
  d->factored = 0;
  d->symmetry = 0;
  return payloadRecord(L2_BAND, n, n, compactLen(uint64_t(n) * n), storage, d);
}

Value* newBandMat(uint32_t n, uint32_t kl, uint32_t ku) {
  return bandRecord(n, kl, ku, zeroedArray<double>(m_size_mul(size_t(kl) + ku + 1, n)));
}

Value* newBandMatUnset(uint32_t n, uint32_t kl, uint32_t ku) {
  size_t bytes = m_size_mul(m_size_mul(size_t(kl) + ku + 1, n), sizeof(double));
  return bandRecord(n, kl, ku, static_cast<double*>(m_malloc(bytes)));
}

void freeBandMatrix(Value* band) {
  BandDescriptor* d = static_cast<BandDescriptor*>(band->xdata);
  if (!d) return;
  m_free(band->rdata, bandStorageBytes(band));
  m_free(d, bandDescriptorBytes(d, band->nrows));
  band->rdata = nullptr;
  band->xdata = nullptr;
}

// ---- factorization caches ----

ProcessedMatrix* newProcessedMatrix() { return zeroedArray<ProcessedMatrix>(1); }

static void freeProcessedMatrix(ProcessedMatrix* pm) {
  if (!pm) return;
  dropLink(pm->lu);
  dropLink(pm->pivots);
  // The factorizations fill these fields in groups, so the first of a group speaks for it.
  if (pm->qr) {
    dropLink(pm->qr);
    dropLink(pm->tau);
  }
  if (pm->u) {
    dropLink(pm->u);
    dropLink(pm->v);
  }
  dropLink(pm->s);  // also held alone, without the vectors
  m_free(pm, sizeof(ProcessedMatrix));
}

void reset_pm(Value* m) {
  if (!mayCarryCache(m) || !m->xdata) return;
  freeProcessedMatrix(static_cast<ProcessedMatrix*>(m->xdata));
  m->xdata = nullptr;
}

void makePlainReal(Value* m) {
  reset_pm(m);
  m->l1type = L1_RM;
  m->l2type = L2_REAL_MATRIX;
}

// ---- multidimensional arrays ----

Value* newRMDM_Mat(uint32_t count, Vector* dimensions) { return newMdMat<L2_RMDM>(count, dimensions); }
Value* newCMDM_Mat(uint32_t count, Vector* dimensions) { return newMdMat<L2_CMDM>(count, dimensions); }
Value* dupRMDM(Value* m) { return dupMd<L2_RMDM>(m); }
Value* dupCMDM(Value* m) { return dupMd<L2_CMDM>(m); }

size_t mdBufferBytes(const Value* m) {
  return size_t(m->len) * (m->l2type == L2_CMDM ? kMdElemBytes<L2_CMDM> : kMdElemBytes<L2_RMDM>);
}

// ---- files ----

const char* fileName(const FileRec* f) {
  return f && f->name && f->name->l2type == L2_STRING ? strData(f->name) : "";
}

void enlistOpenFile(FileRec* rec) {
  FileRec*& head = persistent().openFiles;
  rec->prevOpen = nullptr;
  rec->nextOpen = head;
  if (head) head->prevOpen = rec;
  head = rec;
}

namespace {
void delist(FileRec* rec) {
  if (rec->prevOpen) rec->prevOpen->nextOpen = rec->nextOpen;
  else persistent().openFiles = rec->nextOpen;
  if (rec->nextOpen) rec->nextOpen->prevOpen = rec->prevOpen;
  rec->nextOpen = rec->prevOpen = nullptr;
}

// The flush is asked for apart from the close, whose answer does not say which of the two
// failed; a stream only read has nothing to write out, and what its close answers is no loss.
int writeOut(FileRec* rec) {
  if (!fileWritable(rec)) return 0;
  return fflush(rec->file) == 0 ? 0 : errno;
}
}  // namespace

int closeFileStream(FileRec* rec) {
  int reason = writeOut(rec);
  bool writable = fileWritable(rec);
  if (fclose(rec->file) != 0 && writable && !reason) reason = errno;
  rec->open = 0;
  delist(rec);
  return reason;
}

void tellWriteFailed(const FileRec* rec, int reason) {
  xMesg("file '%s' writing failed: %s", fileName(rec), strerror(reason));
}

bool writeOutBeforeMove(FileRec* f) {
  if (f->way != FILE_WAY_WRITE || fflush(f->file) == 0) return true;
  tellWriteFailed(f, errno);
  return false;
}

int writeOutOpenFiles() {
  int failed = 0;
  for (FileRec* rec = persistent().openFiles; rec; rec = rec->nextOpen) {
    if (int reason = writeOut(rec)) {
      fprintf(stderr, "velmo: file '%s' writing failed: %s\n", fileName(rec), strerror(reason));
      ++failed;
    }
  }
  return failed;
}
