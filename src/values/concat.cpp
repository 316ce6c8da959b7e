// Concatenation of matrix blocks.
#include "values/concat.h"
#include <cstring>
#include <vector>
#include "core/exits.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/memory.h"
#include "values/mpf.h"
#include "values/mpfconv.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

// ---- real and complex results ----

enum class Take { Skip, Direct, Convert, Complex };

// How a real or complex join takes a block. Scalar blocks are named by the one-row and the
// stacked forms only; complex scalars by the complex one-row and stacked forms.
Take takeOf(uint8_t kind, bool scalars, bool complex) {
  // Skip is not an error: a skipped block adds nothing to the result and leaves no gap. The m and
  // n given to a join must therefore count just the blocks that this choice takes.
  switch (kind) {
    case L2_INT_MATRIX: case L2_RANGE: case L2_REAL_MATRIX: case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX: case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_PROCESSED:
      return Take::Direct;
    case L2_INT_SCALAR: case L2_REAL_SCALAR:
      return scalars ? Take::Direct : Take::Skip;
    // These kinds are turned into a temporary by convToDb first, since readReal has no case for
    // their storage.
    case L2_BAND: case L2_SPARSE: case L2_BIGINT: case L2_MPF:
      return Take::Convert;
    case L2_COMPLEX_MATRIX:
      return complex ? Take::Complex : Take::Skip;
    case L2_COMPLEX_SCALAR:
      return complex && scalars ? Take::Complex : Take::Skip;
    default:
      return Take::Skip;
  }
}

// Elements [first, first + count) of a real-valued block, as doubles.
void readReal(Value* b, uint32_t first, uint32_t count, double* out) {
  switch (b->l2type) {
    case L2_INT_MATRIX:
    case L2_INT_SCALAR:
      for (uint32_t k = 0; k < count; ++k) out[k] = intData(b)[first + k];
      break;
    case L2_RANGE:
      // A range keeps two numbers in rdata rather than its elements, so each entry is worked out
      // and the default memcpy would not do.
      for (uint32_t k = 0; k < count; ++k) out[k] = static_cast<double>(rangeEntry(b, first + k));
      break;
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
      for (uint32_t k = 0; k < count; ++k) out[k] = byteData(b)[first + k];
      break;
    default:  // the dense real kinds
      memcpy(out, b->rdata + first, size_t(count) * sizeof(double));
      break;
  }
}

// A block ready to be read: its real part (the block itself or its conversion), its
// imaginary part when complex, and the temporary to release afterwards.
struct Source {
  // re and im are borrowed from the list's block, except that re equals temp after a conversion.
  // Only temp is owned here.
  Value* re = nullptr;
  Value* im = nullptr;
  Value* temp = nullptr;
  uint32_t ncols = 0;
  uint32_t len = 0;
};

std::vector<Source> sourcesOf(Value* list, bool scalars, bool complex) {
  std::vector<Source> out;
  out.reserve(list->len);  // one allocation, not one per doubling
  Value** items = listData(list);
  for (uint32_t i = 0; i < list->len; ++i) {
    Value* b = items[i];
    Source s;
    s.ncols = b->ncols;
    s.len = b->len;
    switch (takeOf(b->l2type, scalars, complex)) {
      case Take::Skip:
        // Goes to the next block before push_back, so the join loops see accepted sources only and
        // need no test of their own.
        continue;
      case Take::Direct:
        s.re = b;
        break;
      case Take::Convert:
        // Both fields name the one temporary: re is read during the join, temp is what
        // releaseSources hands back.
        s.re = s.temp = convToDb(b);
        break;
      case Take::Complex:
        s.re = compParts(b)->re;
        s.im = compParts(b)->im;
        break;
    }
    out.push_back(s);
  }
  return out;
}

void releaseSources(std::vector<Source>& sources) {
  for (Source& s : sources) releaseMat(s.temp);
}

// The result is new: a long piece is read by stretches with the interrupt polled between them,
// and short pieces poll once their elements add up to a stretch.
struct JoinPolls {
  size_t since = 0;
  void passed(size_t n) {
    // The count restarts at 0 once a stretch is reached. Without the running sum, a join of many
    // narrow rows would never poll, as each piece is shorter than a stretch.
    if ((since += n) < kPollStretch) return;
    since = 0;
    pollInterrupt();
  }
};

void readSource(const Source& s, uint32_t first, uint32_t count, double* re, double* im) {
  forEachStretch(count, [&](size_t k0, size_t k1) {
    // k0 and k1 count from the start of the piece, so the source offset adds first while the
    // output, already placed by the caller, adds k0 alone.
    const uint32_t from = first + static_cast<uint32_t>(k0), n = static_cast<uint32_t>(k1 - k0);
    readReal(s.re, from, n, re + k0);
    // A real join passes no imaginary output. In a complex join a real block has no im, and its
    // stretch is filled with zeros, since the result takes a value at every position.
    if (!im) return;
    if (s.im) memcpy(im + k0, s.im->rdata + from, size_t(n) * sizeof(double));
    else memset(im + k0, 0, size_t(n) * sizeof(double));
  });
}

// Row i of the result takes row i of every block, block after block.
void joinSideBySide(std::vector<Source>& sources, uint32_t m, double* re, double* im) {
  // pos runs through the result row by row. With blocks of 2 x 1 and 2 x 2, row 0 fills positions
  // 0 and 1-2, row 1 fills 3 and 4-5.
  size_t pos = 0;
  JoinPolls polls;
  for (uint32_t i = 0; i < m; ++i)
    for (const Source& s : sources) {
      // Row i of a block starts at i * ncols in its row-by-row storage, so each accepted block
      // needs at least m rows.
      readSource(s, i * s.ncols, s.ncols, re + pos, im ? im + pos : nullptr);
      pos += s.ncols;
      polls.passed(s.ncols);
    }
}

// Every block's elements in storage order, block after block.
void joinInOrder(std::vector<Source>& sources, double* re, double* im) {
  // As storage goes row by row, copying whole blocks in turn stacks them when their column counts
  // agree. A 1 x 3 block over a 2 x 3 one fills positions 0-2, then 3-8.
  size_t pos = 0;
  for (const Source& s : sources) {
    readSource(s, 0, s.len, re + pos, im ? im + pos : nullptr);
    pos += s.len;
  }
}

uint32_t countOf(uint32_t m, uint32_t n) { return static_cast<uint32_t>(m_size_mul(m, n)); }

Value* realResult(uint32_t m, uint32_t n) { return allocRealMat(countOf(m, n), m, n); }
Value* compResult(uint32_t m, uint32_t n) { return allocCompMat(countOf(m, n), m, n); }

// InOrder serves both the stacked joins and the one-row joins: blocks of a single row lie side by
// side when simply written one after another.
enum class Order { SideBySide, InOrder };

Value* joinReal(Value* list, uint32_t m, uint32_t n, Order order, bool scalars) {
  std::vector<Source> sources = sourcesOf(list, scalars, false);
  Value* r = realResult(m, n);
  if (order == Order::SideBySide) joinSideBySide(sources, m, r->rdata, nullptr);
  else joinInOrder(sources, r->rdata, nullptr);
  // Released only after the join, because a converted source's re points at the temporary being
  // read.
  releaseSources(sources);
  return r;
}

Value* joinComplex(Value* list, uint32_t m, uint32_t n, Order order, bool scalars) {
  std::vector<Source> sources = sourcesOf(list, scalars, true);
  Value* r = compResult(m, n);
  // The real and imaginary parts are two separate buffers filled at the same positions, so one pos
  // serves both.
  double* re = compParts(r)->re->rdata;
  double* im = compParts(r)->im->rdata;
  if (order == Order::SideBySide) joinSideBySide(sources, m, re, im);
  else joinInOrder(sources, re, im);
  releaseSources(sources);
  return r;
}

// ---- results of one element kind ----

// Copies the accepted blocks into out, side by side (m rows) or in storage order.
template <class T, class Accept, class Put>
void joinElems(Value* list, uint32_t m, Order order, T* out, Accept accept, Put put) {
  // Unlike the real joins, this makes no temporaries: put moves one element straight from the
  // block, converting it if needed. accept must admit only kinds whose storage put can read.
  Value** items = listData(list);
  size_t pos = 0;
  if (order == Order::InOrder) {
    for (uint32_t b = 0; b < list->len; ++b) {
      if (!accept(items[b]->l2type)) continue;
      forEachStretch(items[b]->len, [&](size_t k0, size_t k1) {
        // pos is captured by reference and carries on across stretches and blocks, while k
        // restarts at 0 in each block.
        for (size_t k = k0; k < k1; ++k) put(out[pos++], items[b], static_cast<uint32_t>(k));
      });
    }
    return;
  }
  JoinPolls polls;
  for (uint32_t i = 0; i < m; ++i)
    for (uint32_t b = 0; b < list->len; ++b) {
      Value* blk = items[b];
      if (!accept(blk->l2type)) continue;
      forEachStretch(blk->ncols, [&](size_t j0, size_t j1) {
        // The column j is offset by the block's own row start, i * ncols, not by the width of the
        // result.
        for (size_t j = j0; j < j1; ++j) put(out[pos++], blk, i * blk->ncols + static_cast<uint32_t>(j));
      });
      polls.passed(blk->ncols);
    }
}

bool intOrBytes(uint8_t k) {
  return k == L2_INT_MATRIX || k == L2_INT_SCALAR || k == L2_BYTE_MATRIX || k == L2_BINARY_MATRIX;
}
bool byteOrBinary(uint8_t k) { return k == L2_BYTE_MATRIX || k == L2_BINARY_MATRIX; }
bool binaryOnly(uint8_t k) { return k == L2_BINARY_MATRIX; }
bool bigIntOnly(uint8_t k) { return k == L2_BIGINT; }
bool mpfOnly(uint8_t k) { return k == L2_MPF; }

Value* joinInts(Value* list, uint32_t m, uint32_t n, Order order) {
  Value* r = newIntMat(m, n);
  joinElems(list, m, order, intData(r), intOrBytes, [](int32_t& to, Value* b, uint32_t k) {
    // Bytes and 32-bit integers differ in element size, so the block's kind picks the pointer
    // type. A byte widens to 0..255, never to a negative number.
    to = byteOrBinary(b->l2type) ? byteData(b)[k] : intData(b)[k];
  });
  return r;
}

template <Value* (*Make)(uint32_t, uint32_t), bool (*Accept)(uint8_t)>
Value* joinBytes(Value* list, uint32_t m, uint32_t n, Order order) {
  Value* r = Make(m, n);
  // Accept is fixed by the caller's template argument: the byte joins take byte and binary blocks
  // alike, the binary joins skip byte blocks, so no other byte value gets into a binary result
  // from them.
  joinElems(list, m, order, byteData(r), Accept,
            [](uint8_t& to, Value* b, uint32_t k) { to = byteData(b)[k]; });
  return r;
}

Value* joinBigInts(Value* list, uint32_t m, uint32_t n, Order order) {
  Value* r = allocBigIntMat(m, n);
  joinElems(list, m, order, static_cast<BigInt**>(r->xdata), bigIntOnly,
            [](BigInt*& to, Value* b, uint32_t k) {
              // Copies the value into the number already at this place in the result; the pointer
              // is not replaced, so the result shares no number with the block.
              mp_int_copy(static_cast<BigInt**>(b->xdata)[k], to);
            });
  return r;
}

Value* joinMpfs(Value* list, uint32_t m, uint32_t n, Order order) {
  Value* r = allocMpfMat(m, n);
  joinElems(list, m, order, static_cast<Mpf**>(r->xdata), mpfOnly,
            [](Mpf*& to, Value* b, uint32_t k) { copyMpfTo(static_cast<Mpf**>(b->xdata)[k], to); });
  return r;
}

}  // namespace

// With m = 1 and scalars accepted, each block adds its elements in storage order, so n is the
// total number of elements taken.
Value* hCatRealRows(Value* list, uint32_t n) { return joinReal(list, 1, n, Order::InOrder, true); }
Value* hCatCompRows(Value* list, uint32_t n) { return joinComplex(list, 1, n, Order::InOrder, true); }
Value* hCatRealMats(Value* list, uint32_t m, uint32_t n) {
  // Here scalar blocks are skipped, unlike in the one-row and stacked forms, so n must not count
  // them.
  return joinReal(list, m, n, Order::SideBySide, false);
}
Value* hCatCompMats(Value* list, uint32_t m, uint32_t n) {
  return joinComplex(list, m, n, Order::SideBySide, false);
}
Value* hCatIntMats(Value* list, uint32_t m, uint32_t n) {
  return joinInts(list, m, n, Order::SideBySide);
}
Value* hCatByteMats(Value* list, uint32_t m, uint32_t n) {
  return joinBytes<newByteMat, byteOrBinary>(list, m, n, Order::SideBySide);
}
Value* hCatBinaryMats(Value* list, uint32_t m, uint32_t n) {
  return joinBytes<newBinaryMat, binaryOnly>(list, m, n, Order::SideBySide);
}
Value* hCatBIntMats(Value* list, uint32_t m, uint32_t n) {
  return joinBigInts(list, m, n, Order::SideBySide);
}
Value* hCatMpfMats(Value* list, uint32_t m, uint32_t n) {
  return joinMpfs(list, m, n, Order::SideBySide);
}

Value* catstrings(Value* list, uint32_t n) {
  // n is the summed length of the strings; the extra place holds the terminating zero.
  Value* s = newStrMat(n + 1);
  char* text = strData(s);
  // strcat looks for the end of the existing text, so the buffer must hold an empty string before
  // the first piece. If no item is a string, this is also the result.
  text[0] = '\0';
  Value** items = listData(list);
  for (uint32_t i = 0; i < list->len; ++i)
    if (items[i]->l2type == L2_STRING) strcat(text, strData(items[i]));
  // The length is taken from the text built, not from n, so items that are not strings do not
  // count.
  s->len = static_cast<uint32_t>(strlen(text));
  return s;
}

Value* vCatRealMats(Value* list, uint32_t m, uint32_t n) {
  // n is the shared column count and m the sum of the rows. Scalars are accepted, since a 1 x 1
  // block can be a row of a one-column stack.
  return joinReal(list, m, n, Order::InOrder, true);
}
Value* vCatCompMats(Value* list, uint32_t m, uint32_t n) {
  return joinComplex(list, m, n, Order::InOrder, true);
}
Value* vCatIntMats(Value* list, uint32_t m, uint32_t n) { return joinInts(list, m, n, Order::InOrder); }
Value* vCatByteMats(Value* list, uint32_t m, uint32_t n) {
  return joinBytes<newByteMat, byteOrBinary>(list, m, n, Order::InOrder);
}
Value* vCatBinaryMats(Value* list, uint32_t m, uint32_t n) {
  return joinBytes<newBinaryMat, binaryOnly>(list, m, n, Order::InOrder);
}
Value* vCatBIntMats(Value* list, uint32_t m, uint32_t n) {
  return joinBigInts(list, m, n, Order::InOrder);
}
Value* vCatMpfMats(Value* list, uint32_t m, uint32_t n) { return joinMpfs(list, m, n, Order::InOrder); }
