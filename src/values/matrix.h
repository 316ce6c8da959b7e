// The value record shared by every kind of value, its kind tags, status word and link rules.
//
// How values are represented
//
// Every value the language handles, a number, a matrix, a string, a function, a file, is one
// Value record: two tags, a status word, the shape, and two payload pointers. l2type is the
// kind (44 of them, one line each in values/kind_list.h, which says what each keeps in rdata
// and xdata); l1type is the kind's storage class, the row or column it takes in the 5 by 5
// operator and assignment tables (RS, RM, IS, IM, and PF for every other kind). Numbers sit in
// place: a real scalar or matrix keeps its doubles in rdata, integers and bytes keep theirs in
// xdata, row by row (row-major: element (i, j) of an m by n matrix, counting from 0, is at
// i * n + j, and linear indexing counts the same way). Structured and compound kinds point
// xdata at a payload record of their own (values/payload.h): a sparse matrix's stored entries,
// a band's descriptor, the two parts of a complex value (a real value of the real parts and one
// of the imaginary parts, each row-major), a list's items. Only the buffers handed to LAPACK
// are column-major, and the kernels that build them say so.
//
// Links. status counts the places that hold the record: each holder (a variable, a list item,
// a field) adds MAT_LINK; bit 0 marks a temporary that no holder has taken yet. A value held in
// more than one place is shared, and an in-place change copies it first (isShared). Releasing
// drops a link; a record with no links and no temporary mark goes back to its pool. The
// singletons (the empty matrix, null, true, false, NaN ..., the strings of one character) are
// immortal: operations return them instead of making a new record, and freeing one only
// restores its status; being held from the start, they are never changed in place.
//
// Pools (values/pools.h). Records come from three pools, never from the system one at a time:
// real records with a buffer of doubles, in buckets of 1, 4, 16 ... doubles; records with a
// byte buffer, in buckets of 16, 32, 64 ... bytes; and bare records whose payload lives
// elsewhere. Each record is stamped with the call depth at which it was handed out, so after a
// command (or an error) the sweep of temporaries (cleanTempMats) returns every record still
// marked temporary, and nothing an error left behind leaks. A kind's payload is freed by its
// row of the release table in values/pools.cpp.
//
// Where to look: kind predicates and kind facts in values/kinds.h, constructors in
// values/construct.h, conversions in values/convert.h, copies in values/clone.h.
#pragma once
#include <cstdint>
#include <cstddef>

// Storage classes: the row and column of every 5 by 5 operator and assignment table. RS real
// scalar, RM real matrix, IS integer scalar, IM integer matrix, PF every other kind; kernel
// names pair them (sumRS_PF). Kind predicates are in values/kinds.h.
enum L1Type : uint8_t { L1_RS = 0, L1_RM = 1, L1_IS = 2, L1_IM = 3, L1_PF = 4 };

// Kind tags, from the kind list (values/kind_list.h, which also says what each kind keeps where).
enum L2Type : uint8_t {
#define KIND(symbol, number, ...) L2_##symbol = number,
#include "values/kind_list.h"
#undef KIND
  L2_KIND_COUNT
};

// status: 0 free, bit 0 handed out, +2 per link; 1 is an unlinked temporary.
constexpr uint32_t MAT_FREE = 0;
constexpr uint32_t MAT_TEMP = 1;
constexpr uint32_t MAT_LINK = 2;
constexpr uint32_t MAT_SINGLETON = 0x3fffffff;
constexpr uint32_t MAT_CLASS_STATUS = 1024;

struct Value {
  uint8_t l1type;
  uint8_t l2type;
  uint8_t libidx;    // pool bucket of real and byte-buffer records
  uint8_t noted;     // on the list of temporaries the next sweep visits
  uint32_t status;
  uint32_t depth;    // function-stack depth when handed out
  uint32_t nrows;
  uint32_t ncols;
  uint32_t len;
  uint32_t cap;      // doubles (real pool) or bytes (byte-buffer pool)
  double* rdata;
  void* xdata;
};

// The cell of a pair of values in every table indexed by two storage classes (operators,
// comparisons, in-place arithmetic, stores): the left's class the row, the right's the column.
constexpr int CLASS_PAIR_CELLS = 25;
inline int oprCell(const Value* a, const Value* b) { return a->l1type * 5 + b->l1type; }
template <class... Cells>
consteval int classCellCount(Cells...) { return sizeof...(Cells); }
// Defines such a table of kernel type Fn from its 25 cells in order, and fails the build when
// one is missing or extra (an array would take a missing one as an empty cell).
#define CLASS_PAIR_TABLE(Fn, name, ...)                                                      \
  static_assert(classCellCount(__VA_ARGS__) == CLASS_PAIR_CELLS, #name " has a cell missing or extra"); \
  const Fn name[CLASS_PAIR_CELLS] = {__VA_ARGS__}

// The temporaries the next sweep visits (values/pools.cpp): every pooled record that has become
// an unlinked temporary since the last sweep, each once. The sweep frees those still unlinked
// temporaries, which are all the pools hold, so it never walks the pools: whatever leaves a
// record at MAT_TEMP notes it, through the functions below and the pools' own hand-out. The
// list has room for every pooled record; past it (a record from outside the pools), the next
// sweep walks the pools instead.
struct TempNotes {
  Value** items;
  uint32_t count, cap;
  bool overflowed;
};
extern TempNotes g_tempNotes;
inline void noteTemp(Value* m) {
  if (m->noted) return;
  TempNotes& t = g_tempNotes;
  if (t.count == t.cap) {
    t.overflowed = true;
    return;
  }
  t.items[t.count++] = m;
  m->noted = 1;
}
inline void noteIfTemp(Value* m) {
  if (m->status == MAT_TEMP) noteTemp(m);
}

// A place that stores a value takes a link; storing happens everywhere, so it is inline.
inline Value* linkMat(Value* m) { m->status += MAT_LINK; return m; }
// A holder handing its value out as a result turns its link into the temporary mark.
inline Value* unlinkAsResult(Value* m) {
  m->status = (m->status - MAT_LINK) | 1u;
  noteIfTemp(m);
  return m;
}
// A link held for a while (across a call or a release) goes back.
inline void dropHold(Value* m) {
  m->status -= MAT_LINK;
  noteIfTemp(m);
}
// A held value handed on: the link goes, and a value nothing else holds lives on as a
// temporary instead of going free.
// One store: GCC 12's dead-store pass drops the decrement of "status -= 2; if (status == 0)
// status = 1" on an unwinding path, which leaves the value linked for ever.
inline Value* dropHoldKeepTemp(Value* m) {
  uint32_t s = m->status - MAT_LINK;
  m->status = s == MAT_FREE ? MAT_TEMP : s;
  noteIfTemp(m);
  return m;
}
// Held in more than one place: an in-place change must copy first.
inline bool isShared(const Value* m) { return m->status > 3; }

// The shared singletons: immortal records that operations return instead of new ones.
extern Value g_emptyMat, g_nullMat, g_dneMat, g_trueMat, g_falseMat, g_negOneMat,
    g_nanMat, g_infMat, g_completeMat, g_rng0Mat, g_emptyStrMat;
inline Value* theEmptyMat() { return &g_emptyMat; }
inline Value* theNullMat() { return &g_nullMat; }
inline Value* theDneMat() { return &g_dneMat; }
inline Value* theTrueMat() { return &g_trueMat; }
inline Value* theFalseMat() { return &g_falseMat; }
inline Value* theNegOneMat() { return &g_negOneMat; }
inline Value* theNanMat() { return &g_nanMat; }
inline Value* theInfMat() { return &g_infMat; }
inline Value* theCompleteMat() { return &g_completeMat; }
inline Value* theRng0Mat() { return &g_rng0Mat; }
inline Value* theEmptyStrMat() { return &g_emptyStrMat; }
// The strings of one character, one immortal record per byte: a character read out of a string
// is handed out as one of these instead of a record made and freed per read.
extern Value g_charMats[256];
inline Value* theCharMat(char c) { return &g_charMats[static_cast<unsigned char>(c)]; }

inline int ISEMPTY(const Value* m) { return m == &g_emptyMat || m == &g_nullMat; }

// Printed name of a kind; "unknown" for internal kinds and numbers past the table.
const char* getdatatypestr(unsigned l2type);

// Typed views of the payload buffers.
inline int32_t* intData(Value* m) { return static_cast<int32_t*>(m->xdata); }
inline uint8_t* byteData(Value* m) { return static_cast<uint8_t*>(m->xdata); }
inline char* strData(Value* m) { return static_cast<char*>(m->xdata); }
inline Value** listData(Value* m) { return static_cast<Value**>(m->xdata); }
