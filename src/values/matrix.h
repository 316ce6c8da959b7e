// The value record shared by every kind of value, its kind tags, status word and link rules.
#pragma once
#include <cstdint>
#include <cstddef>

// Storage classes: the row and column of every 5 by 5 operator and assignment table. RS real
// scalar, RM real matrix, IS integer scalar, IM integer matrix, PF every other kind; kernel
// names pair them (sumRS_PF). Kind predicates are in values/kinds.h.
enum L1Type : uint8_t { L1_RS = 0, L1_RM = 1, L1_IS = 2, L1_IM = 3, L1_PF = 4 };

// Kind tags; the numbers are part of the language's printed output and tables.
enum L2Type : uint8_t {
  L2_INT_MATRIX = 0, L2_RANGE = 1, L2_INT_SCALAR = 2, L2_REAL_MATRIX = 3, L2_REAL_SCALAR = 4,
  L2_BYTE_MATRIX = 5, L2_BINARY_MATRIX = 6, L2_UPPER = 7, L2_LOWER = 8, L2_SYMM = 9,
  L2_BAND = 10, L2_SPARSE = 11, L2_PROCESSED = 12, L2_BIGINT = 13, L2_MPF = 14,
  L2_COMPLEX_SCALAR = 15, L2_COMPLEX_MATRIX = 16, L2_LIST = 17, L2_VLIST = 18, L2_UFUNC = 19,
  L2_BFUNC = 20, L2_OBJECT = 21, L2_RMDM = 22, L2_CMDM = 23, L2_STRING = 24,
  L2_INTERVAL = 25, L2_POINTER = 26, L2_FINITE_SET = 27, L2_RNG0 = 28, L2_NULL = 29,
  L2_SET = 30, L2_CLASS = 31, L2_REGEXP = 32, L2_AUTOMATON = 33, L2_STACK = 34,
  L2_QUEUE = 35, L2_HASH = 36, L2_COND_CLASS = 37, L2_LOCAL_ADDR = 38, L2_DNE = 39,
  L2_POINTER_SET = 40, L2_FILE = 41, L2_GV = 42, L2_ODE_IVP = 43,
  L2_KIND_COUNT = 44
};

// status: 0 free, bit 0 handed out, +2 per link; 1 is an unlinked temporary.
constexpr uint32_t MAT_FREE = 0;
constexpr uint32_t MAT_TEMP = 1;
constexpr uint32_t MAT_LINK = 2;
constexpr uint32_t MAT_SINGLETON = 0x3fffffff;
constexpr uint32_t MAT_CLASS_STATUS = 1024;

struct Matrix {
  uint8_t l1type;
  uint8_t l2type;
  uint8_t libidx;    // pool bucket of real and byte-buffer records
  uint32_t status;
  uint32_t depth;    // function-stack depth when handed out
  uint32_t nrows;
  uint32_t ncols;
  uint32_t len;
  uint32_t cap;      // doubles (real pool) or bytes (byte-buffer pool)
  double* rdata;
  void* xdata;
};

// A place that stores a value takes a link; storing happens everywhere, so it is inline.
inline Matrix* linkMat(Matrix* m) { m->status += MAT_LINK; return m; }
// A holder handing its value out as a result turns its link into the temporary mark.
inline Matrix* unlinkAsResult(Matrix* m) { m->status = (m->status - MAT_LINK) | 1u; return m; }
// Held in more than one place: an in-place change must copy first.
inline bool isShared(const Matrix* m) { return m->status > 3; }

// The shared singletons: immortal records that operations return instead of new ones.
extern Matrix g_emptyMat, g_nullMat, g_dneMat, g_trueMat, g_falseMat, g_negOneMat,
    g_nanMat, g_infMat, g_completeMat, g_rng0Mat, g_emptyStrMat;
inline Matrix* theEmptyMat() { return &g_emptyMat; }
inline Matrix* theNullMat() { return &g_nullMat; }
inline Matrix* theDneMat() { return &g_dneMat; }
inline Matrix* theTrueMat() { return &g_trueMat; }
inline Matrix* theFalseMat() { return &g_falseMat; }
inline Matrix* theNegOneMat() { return &g_negOneMat; }
inline Matrix* theNanMat() { return &g_nanMat; }
inline Matrix* theInfMat() { return &g_infMat; }
inline Matrix* theCompleteMat() { return &g_completeMat; }
inline Matrix* theRng0Mat() { return &g_rng0Mat; }
inline Matrix* theEmptyStrMat() { return &g_emptyStrMat; }

inline int ISEMPTY(const Matrix* m) { return m == &g_emptyMat || m == &g_nullMat; }

// Printed name of a kind; "unknown" for internal kinds and numbers past the table.
const char* getdatatypestr(unsigned l2type);

// Typed views of the payload buffers.
inline int32_t* intData(Matrix* m) { return static_cast<int32_t*>(m->xdata); }
inline uint8_t* byteData(Matrix* m) { return static_cast<uint8_t*>(m->xdata); }
inline char* strData(Matrix* m) { return static_cast<char*>(m->xdata); }
inline Matrix** listData(Matrix* m) { return static_cast<Matrix**>(m->xdata); }
