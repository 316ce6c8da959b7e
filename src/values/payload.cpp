// Constructors and release of sparse, band, cached and multidimensional payload records.
#include "values/payload.h"
#include <cstdint>
#include <cstring>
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

template <L2Type Kind>
Value* newMdMat(uint32_t count, Vector* dimensions) {
  double* data = static_cast<double*>(m_malloc(m_size_mul(count, kMdElemBytes<Kind>)));
  return payloadRecord(Kind, dimensions->count, 0, count, data, dimensions);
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

}  // namespace

Value* newSparseMat(uint32_t nrows, uint32_t ncols, uint32_t symmetric) {
  uint32_t len = compactLen(uint64_t(nrows) * ncols);
  bool byRows = nrows <= ncols;
  SparseMatrix* sp = createSparseMatrix(byRows ? nrows : ncols, byRows ? ncols : nrows, symmetric);
  return payloadRecord(L2_SPARSE, nrows, ncols, len, nullptr, sp);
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

void spCarveLines(SparseMatrix* sp, const uint32_t* counts) {
  uint64_t room = 0;
  for (uint32_t i = 0; i < sp->nlines; ++i) room += spLineRoom(counts[i]);
  if (!room) return;
  // The positions first, rounded up to whole doubles, then the values.
  uint64_t idxBytes = (room * sizeof(int32_t) + sizeof(double) - 1) / sizeof(double) * sizeof(double);
  uint64_t bytes = idxBytes + room * sizeof(double);
  if (bytes > SIZE_MAX) allocFailed(bytes);
  refuseBeyondMemory(bytes);
  char* slab = static_cast<char*>(takeKeptBlock(size_t(bytes)));
  int32_t* idx = reinterpret_cast<int32_t*>(slab);
  double* val = reinterpret_cast<double*>(slab + idxBytes);
  for (uint32_t i = 0; i < sp->nlines; ++i) {
    uint32_t n = counts[i];
    sp->counts[i] = n;
    if (!n) continue;
    sp->indices[i] = idx;
    sp->values[i] = val;
    idx += spLineRoom(n);
    val += spLineRoom(n);
  }
  sp->slab = slab;
  sp->slabBytes = size_t(bytes);
  sp->linesInPlace = 1;
}

double* spCopyCarved(SparseMatrix* to, const SparseMatrix* from, size_t* count, const double** fromValues) {
  if (!from->slab || !from->linesInPlace || to->nlines != from->nlines) return nullptr;
  uint64_t room = 0;
  for (uint32_t i = 0; i < from->nlines; ++i) room += spLineRoom(from->counts[i]);
  uint64_t idxBytes = (room * sizeof(int32_t) + sizeof(double) - 1) / sizeof(double) * sizeof(double);
  if (idxBytes + room * sizeof(double) != from->slabBytes) return nullptr;
  spCarveLines(to, from->counts);
  if (!to->slab) return nullptr;
  memcpy(to->slab, from->slab, size_t(idxBytes));
  *count = size_t(room);
  *fromValues = reinterpret_cast<const double*>(from->slab + idxBytes);
  return reinterpret_cast<double*>(to->slab + idxBytes);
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
    dropLink(pm->s);
    dropLink(pm->v);
  }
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
