// Payload records of structured values: sparse, band, caches, arrays and two-pointer blocks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include "values/matrix.h"

struct Vector;

// A named value slot: a frame's variable, a builtin's input, a local address's target.
struct Variable {
  int symbol;       // symbol index of its name; 0x7fffffff for an anonymous slot
  Value* value;    // linked; the empty value when unset
  Value* domain;   // linked, or null when the variable has none
  Variable* next;   // next input of a builtin; null in frames
};

// The payload of a file value.
struct FileRec {
  Value* name;       // linked until the record is freed, also after closing
  FILE* file;
  uint8_t mode;       // FILE_MODE_* bits from the letters of the mode string
  uint8_t open;       // 1 while the stream is open
  uint8_t way;        // FILE_WAY_*: whether the stream last read or wrote; 0 when neither
  uint32_t itemsize;  // item size of the file method read; 1 when the record is filled
  // 1: written unbuffered, straight to the descriptor (values/file_output.h); 2: so, a pipe.
  uint8_t direct = 0;
  FileRec* nextOpen = nullptr;  // the list of open files (values/payload.h), while open
  FileRec* prevOpen = nullptr;
};
enum : uint8_t { FILE_MODE_R = 1, FILE_MODE_W = 2, FILE_MODE_A = 4, FILE_MODE_PLUS = 8, FILE_MODE_T = 16 };
enum : uint8_t { FILE_WAY_READ = 1, FILE_WAY_WRITE = 2 };

// An update mode ("r+", "w+", "a+") reads and writes, whatever its letter; the bits keep the
// letters as given, which is what the file's mode text reports.
inline bool fileReadable(const FileRec* f) { return f->open && (f->mode & (FILE_MODE_R | FILE_MODE_PLUS)); }
inline bool fileWritable(const FileRec* f) {
  return f->open && (f->mode & (FILE_MODE_W | FILE_MODE_A | FILE_MODE_PLUS));
}
// Before the stream moves (a seek, a rewind, a turn from writing to reading), what the last
// writes left in its buffer is written out; a refusal is told as flush tells it, since no call
// that moves says it (the text is lost, and the move is made all the same). False then.
bool writeOutBeforeMove(FileRec* f);
// A stream that turns from writing to reading or back must be positioned in between, else
// the C library may read stale buffer or lose what was written; a seek to where it stands is
// enough. Call before each read (FILE_WAY_READ) or write (FILE_WAY_WRITE).
inline void fileTurn(FileRec* f, uint8_t way) {
  if (f->way != way && f->way != 0) {
    writeOutBeforeMove(f);
    fseek(f->file, 0, SEEK_CUR);
  }
  f->way = way;
}

// The name a file value was opened with, for messages; "" when it has none.
const char* fileName(const FileRec* f);
// The files the session holds open, and what the system answered when their buffers were
// written out: a close, the last holder letting go, or the end of the program.
// Enters a record whose stream was just opened in the list of open files.
void enlistOpenFile(FileRec* rec);
// Writes out what the buffer of the record holds and closes its stream; the record is closed
// and leaves the list whatever the system answered. 0, or the system's reason (errno) when
// what was written could not all reach the file.
int closeFileStream(FileRec* rec);
// Tells on the console that the system refused a write to the file, with its reason: for the
// calls whose result alone says that they failed (writeline, write, flush, close).
void tellWriteFailed(const FileRec* rec, int reason);
// As the program ends: writes out the buffer of every open file and names on the standard
// error each whose buffer the system refused. The number of those.
int writeOutOpenFiles();

struct SparseFactor;  // the solvers' cached factorization

// Lines are rows when nrows <= ncols, else columns (the shorter side).
struct SparseMatrix {
  uint32_t symmetric;     // only entries at or past the line number are stored
  SparseFactor* factor;   // null when no factorization is cached
  uint32_t nlines;
  uint32_t linelen;
  uint32_t* counts;       // stored entries per line
  int32_t** indices;      // per line: counts[i] ascending positions along the line
  double** values;        // per line: counts[i] values, parallel to indices
  // Lines made together (a copy, a transpose, a result built whole) are carved from this one
  // block of slabBytes, each with the room spLineRoom gives its count: two allocations a line
  // cost more than the work on a line of a few entries. A carved line whose room must change
  // moves to blocks of its own; the slab goes with the matrix. Null when none was carved.
  char* slab;
  size_t slabBytes;
  // Set when the lines are carved, cleared when one leaves the place carving gave it (moved
  // to blocks of its own, emptied, or given a block of its own): while it is set, every line
  // lies where spCarveLines puts it for the counts the lines have now.
  uint32_t linesInPlace;
};

// Whether a line's array lies in the matrix's slab (and so is not a block of its own).
inline bool spCarved(const SparseMatrix* sp, const void* p) {
  uintptr_t a = reinterpret_cast<uintptr_t>(p), lo = reinterpret_cast<uintptr_t>(sp->slab);
  return sp->slab && a >= lo && a < lo + sp->slabBytes;
}

// Band storage in rdata: (upper - lower + 1) rows of n doubles, element (i, j) at
// (upper - (j - i)) * n + j. A held LU factor (factored set) lives in the record's own
// allocation, so that making it leaves the band array where it is (growing that block moved
// the whole band): the n int32 pivots follow the record, then the factor's doubles, four
// vectors for a tridiagonal band, LAPACK's band storage of 2kl + ku + 1 rows otherwise.
struct BandDescriptor {
  int32_t lower;       // minus the number of sub-diagonals
  int32_t upper;       // number of super-diagonals
  uint32_t factored;
  uint32_t symmetry;
};
inline int32_t* bandPivots(BandDescriptor* d) { return reinterpret_cast<int32_t*>(d + 1); }
// Bytes from the record's start to the held factor's doubles (the pivots rounded up to 8).
inline size_t bandFactorOffset(uint32_t n) {
  return sizeof(BandDescriptor) + (size_t(n) * sizeof(int32_t) + 7) / 8 * 8;
}
inline size_t bandFactorDoubles(uint32_t n, int32_t lower, int32_t upper) {
  return (lower == -1 && upper == 1 ? 4 : size_t(upper) - 2 * int64_t(lower) + 1) * n;
}
inline double* bandFactor(BandDescriptor* d, uint32_t n) {
  return reinterpret_cast<double*>(reinterpret_cast<char*>(d) + bandFactorOffset(n));
}

// Factorization cache of a dense real square matrix; members are linked when set.
struct ProcessedMatrix {
  uint32_t spd;
  Value* lu;
  Value* pivots;
  Value* qr;
  Value* tau;
  Value* u;
  Value* s;
  Value* v;
};

// xdata of a complex value: both parts linked, never shared with anything else.
struct CompParts {
  Value* re;
  Value* im;
};
inline CompParts* compParts(Value* m) { return static_cast<CompParts*>(m->xdata); }

// xdata of a local-variable address: the variable and the status word of its frame.
struct LocalAddr {
  Variable* var;
  int* frameStatus;
};

// The entries a line's arrays have room for, from its count alone: the count itself up to 16,
// past it the count rounded up to three significant bits, so that a line grown or shrunk an
// entry at a time is moved a logarithmic number of times. Every allocation and free of a
// line's arrays is sized by it.
inline uint32_t spLineRoom(uint32_t count) {
  if (count <= 16) return count;
  uint32_t shift = 0;
  for (uint32_t c = count - 1; c >= 8; c >>= 1) ++shift;
  uint64_t room = (uint64_t((count - 1) >> shift) + 1) << shift;
  return room > UINT32_MAX ? UINT32_MAX : uint32_t(room);
}

Value* newSparseMat(uint32_t nrows, uint32_t ncols, uint32_t symmetric);
void freeSparseMatrix(SparseMatrix* sparse);
// Gives every line of a matrix whose lines are all empty room for counts[line] entries,
// carved from one new slab, and sets the counts; the entries are the caller's to write.
void spCarveLines(SparseMatrix* sparse, const uint32_t* counts);
// Moves every line of a matrix whose lines do not all lie in place (stores moved some to
// blocks of their own, or emptied or shortened some) into one new slab, where spCarveLines puts
// them for their counts, giving back the blocks and the slab they left: entries and values stay
// as they are. The kernels that read a whole matrix call it first, so that a matrix made by
// stores or line by line is read from one block from then on, its copies copied whole; the
// stores that scattered the lines cost far more than this one pass. Left undone where memory
// is short.
void spPackLines(SparseMatrix* sparse);
// A new matrix whose lines are carved as spCarveLines carves them for these counts: its
// per-line arrays are written whole and never cleared first, the entries are the caller's to
// write.
Value* newSparseMatCarved(uint32_t nrows, uint32_t ncols, uint32_t symmetric, const uint32_t* counts);
// When every line of `from` lies in its slab where spCarveLines puts it for the counts it has
// now (no line moved out or emptied since), a new matrix of its shape with the same lines
// carved, their positions copied whole; *values is where its values go: the lines' rooms end
// to end, *count doubles, to be copied from *fromValues (the slots past a line's count hold no
// entry). Null, and nothing made, otherwise.
Value* newSparseMatCarvedCopy(const Value* from, double** values, const double** fromValues, size_t* count);
// The values of every line carved from the slab, the lines' rooms end to end, *count doubles
// (the slots past a line's count hold no entry); null with a count of 0 when none was carved.
double* spSlabValues(SparseMatrix* sparse, size_t* count);

Value* newBandMat(uint32_t n, uint32_t kl, uint32_t ku);
// A band whose array's slots, corners included, are the caller's to write.
Value* newBandMatUnset(uint32_t n, uint32_t kl, uint32_t ku);
void freeBandMatrix(Value* band);

ProcessedMatrix* newProcessedMatrix();
// Kinds whose xdata may hold a ProcessedMatrix.
inline bool mayCarryCache(const Value* m) {
  return m->l2type == L2_UPPER || m->l2type == L2_LOWER || m->l2type == L2_SYMM ||
         m->l2type == L2_PROCESSED;
}
// Frees the factor cache and leaves m a plain real matrix, a triangular or symmetric one included.
void makePlainReal(Value* m);
// Frees the factor cache; m keeps its kind.
void reset_pm(Value* m);

// Multidimensional arrays adopt the stride vector (index_t entries, last one 1).
// A complex array keeps all len real parts first, then all len imaginary parts, so the
// real kernels run unchanged over either half.
Value* newRMDM_Mat(uint32_t count, Vector* dimensions);
Value* newCMDM_Mat(uint32_t count, Vector* dimensions);
Value* dupRMDM(Value* m);
Value* dupCMDM(Value* m);
// Bytes of an array's element buffer: 8 per element, 16 for complex.
size_t mdBufferBytes(const Value* m);
