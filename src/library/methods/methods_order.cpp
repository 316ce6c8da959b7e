// The ordering methods: sort, reverse and their row and column forms for dense values and
// ranges, sort and reverse of lists, unique of value lists.
#include <bit>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>
#include "kernels/sorting/kept_order.h"
#include "kernels/sorting/sort_kernels.h"
#include "kernels/sorting/value_order.h"
#include "library/methods/methods.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/equality.h"
#include "values/pools.h"
#include "kernels/elements/vecelem.h"

namespace {

// Element storage and kernels by element type.
double* elemsOf(Value* m, double*) { return m->rdata; }
int32_t* elemsOf(Value* m, int32_t*) { return intData(m); }
uint8_t* elemsOf(Value* m, uint8_t*) { return byteData(m); }
void sortRun(double* a, uint32_t n) { quick_i_sort_d(a, 0, int64_t(n) - 1); }
void sortRun(int32_t* a, uint32_t n) { quick_i_sort_i(a, 0, int64_t(n) - 1); }
void sortRun(uint8_t* a, uint32_t n) { quick_i_sort_b(a, 0, int64_t(n) - 1); }
void reverseRun(double* a, uint32_t n) { dreverse(a, n); }
void reverseRun(int32_t* a, uint32_t n) { ireverse(a, n); }
void reverseRun(uint8_t* a, uint32_t n) { breverse(a, n); }

enum class Order { Sort, RowSort, ColumnSort, Reverse, RowReverse, ColumnReverse };

// The change of one ordering method on row-major storage of r rows and c columns. A sort
// stopped half-way leaves the elements in their first order.
template <class T>
void reorder(Order o, T* a, uint32_t r, uint32_t c, uint32_t len) {
  const bool sorts = o == Order::Sort || o == Order::RowSort || o == Order::ColumnSort;
  std::optional<KeptOrder> keep;
  if (sorts) keep.emplace(a, size_t(len) * sizeof(T));
  switch (o) {
    case Order::Sort: sortRun(a, len); break;
    case Order::Reverse: reverseRun(a, len); break;
    case Order::RowSort:
      for (uint32_t i = 0; i < r; ++i, pollEvery(i)) sortRun(a + size_t(i) * c, c);
      break;
    case Order::RowReverse:
      for (uint32_t i = 0; i < r; ++i) reverseRun(a + size_t(i) * c, c);
      break;
    case Order::ColumnSort: {
      std::vector<T> col(r);
      for (uint32_t j = 0; j < c; ++j, pollEvery(j)) {
        for (uint32_t i = 0; i < r; ++i) col[i] = a[size_t(i) * c + j];
        sortRun(col.data(), r);
        for (uint32_t i = 0; i < r; ++i) a[size_t(i) * c + j] = col[i];
      }
      break;
    }
    case Order::ColumnReverse:
      for (uint32_t top = 0, bottom = r ? r - 1 : 0; top < bottom; ++top, --bottom)
        for (uint32_t j = 0; j < c; ++j) std::swap(a[size_t(top) * c + j], a[size_t(bottom) * c + j]);
      break;
  }
}

template <class T, Order O>
Value* denseOrder(MethodCall& c) {
  InPlace p(c);
  Value* v = p.value();
  reorder(O, elemsOf(v, static_cast<T*>(nullptr)), v->nrows, v->ncols, v->len);
  return p.commit();
}

// A range turned around: it starts at its last element and steps back.
Value* turnRange(MethodCall& c) {
  InPlace p(c);
  Value* v = p.value();
  long double s = v->rdata[0], d = v->rdata[1];
  v->rdata[0] = static_cast<double>(s + static_cast<long double>(v->len - 1.0L) * d);
  v->rdata[1] = static_cast<double>(-d);
  return p.commit();
}

Value* sortRange(MethodCall& c) {
  if (c.recv->rdata[1] > 0) return c.recv;
  return turnRange(c);
}

// The place takes the range's elements, which then change as those of a real matrix.
template <Order O>
Value* rangeElementsOrdered(MethodCall& c) {
  InPlace p(c);
  Value* v = convToDb(p.value());
  reorder(O, v->rdata, v->nrows, v->ncols, v->len);
  p.put(v);
  return p.commit();
}

// Row forms act on the rows, column forms on the columns. Lines of one element stay as they
// are, a range of one line stays a range, and a range of several rows and columns becomes
// its elements unless its lines are in order already (sorted, with a positive step).
template <bool Rows, bool Sort>
Value* rangeLine(MethodCall& c) {
  const uint32_t span = Rows ? c.recv->ncols : c.recv->nrows;
  const uint32_t lines = Rows ? c.recv->nrows : c.recv->ncols;
  if (span <= 1) return c.recv;
  if (lines == 1) return Sort ? sortRange(c) : turnRange(c);
  if (Sort && c.recv->rdata[1] > 0) return c.recv;
  constexpr Order O = Rows ? (Sort ? Order::RowSort : Order::RowReverse)
                           : (Sort ? Order::ColumnSort : Order::ColumnReverse);
  return rangeElementsOrdered<O>(c);
}

}  // namespace

Value* mat_field_sort_rm(MethodCall& c) { return denseOrder<double, Order::Sort>(c); }
Value* mat_field_sort_im(MethodCall& c) { return denseOrder<int32_t, Order::Sort>(c); }
Value* mat_field_sort_bm(MethodCall& c) { return denseOrder<uint8_t, Order::Sort>(c); }
Value* mat_field_rowsort_rm(MethodCall& c) { return denseOrder<double, Order::RowSort>(c); }
Value* mat_field_rowsort_im(MethodCall& c) { return denseOrder<int32_t, Order::RowSort>(c); }
Value* mat_field_rowsort_bm(MethodCall& c) { return denseOrder<uint8_t, Order::RowSort>(c); }
Value* mat_field_columnsort_rm(MethodCall& c) { return denseOrder<double, Order::ColumnSort>(c); }
Value* mat_field_columnsort_im(MethodCall& c) { return denseOrder<int32_t, Order::ColumnSort>(c); }
Value* mat_field_columnsort_bm(MethodCall& c) { return denseOrder<uint8_t, Order::ColumnSort>(c); }
// Strings reverse their characters as bytes; the NUL after them stays where it is.
Value* mat_field_reverse_bm(MethodCall& c) { return denseOrder<uint8_t, Order::Reverse>(c); }
Value* mat_field_reverse_rm(MethodCall& c) { return denseOrder<double, Order::Reverse>(c); }
Value* mat_field_reverse_im(MethodCall& c) { return denseOrder<int32_t, Order::Reverse>(c); }
Value* mat_field_rowreverse_rm(MethodCall& c) { return denseOrder<double, Order::RowReverse>(c); }
Value* mat_field_rowreverse_im(MethodCall& c) { return denseOrder<int32_t, Order::RowReverse>(c); }
Value* mat_field_columnreverse_rm(MethodCall& c) { return denseOrder<double, Order::ColumnReverse>(c); }
Value* mat_field_columnreverse_im(MethodCall& c) { return denseOrder<int32_t, Order::ColumnReverse>(c); }

Value* mat_field_sort_rng(MethodCall& c) { return sortRange(c); }
Value* mat_field_reverse_rng(MethodCall& c) { return turnRange(c); }
Value* mat_field_rowsort_rng(MethodCall& c) { return rangeLine<true, true>(c); }
Value* mat_field_columnsort_rng(MethodCall& c) { return rangeLine<false, true>(c); }
Value* mat_field_rowreverse_rng(MethodCall& c) { return rangeLine<true, false>(c); }
Value* mat_field_columnreverse_rng(MethodCall& c) { return rangeLine<false, false>(c); }

// Items move as pointers; their links stay as they are.
Value* mat_field_sort_ls(MethodCall& c) {
  InPlace p(c);
  Value* v = p.value();
  if (v->len > 1) {
    KeptOrder keep(listData(v), size_t(v->len) * sizeof(Value*));
    stable_sort_items(listData(v), v->len, mat_compare_str_num);
  }
  return p.commit();
}

Value* mat_field_reverse_ls(MethodCall& c) {
  InPlace p(c);
  Value* v = p.value();
  mreverse(listData(v), v->len);
  return p.commit();
}

namespace {

// Items under 64-bit keys in one open table (linear probing, a power of two of slots, at most
// half of them full): finding or placing an item is a probe or two along one array, where a set
// of nodes took a division and a chase of pointers through memory for each.
class KeyedItems {
 public:
  // The item kept under key that same(item) accepts, or null.
  template <class Same>
  Value* find(uint64_t key, Same same) const {
    if (count_ == 0) return nullptr;
    for (size_t i = slotOf(key);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[i];
      if (!s.item) return nullptr;
      if (s.key == key && same(s.item)) return s.item;
    }
  }

  void add(uint64_t key, Value* item) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    place(key, item);
    ++count_;
  }

 private:
  struct Slot {
    uint64_t key;
    Value* item;  // null: the slot is free
  };

  // The high bits of the key times the golden ratio: keys that differ only in their low or only
  // in their high bits (numbers' bit patterns) still spread over the table.
  size_t slotOf(uint64_t key) const { return size_t((key * 0x9e3779b97f4a7c15u) >> shift_); }

  void place(uint64_t key, Value* item) {
    size_t i = slotOf(key);
    while (slots_[i].item) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = Slot{key, item};
  }

  void grow() {
    std::vector<Slot> old = std::move(slots_);
    size_t size = old.empty() ? 64 : 2 * old.size();
    slots_.assign(size, Slot{0, nullptr});
    shift_ = 64 - std::countr_zero(size);
    for (const Slot& s : old)
      if (s.item) place(s.key, s.item);
  }

  std::vector<Slot> slots_;
  size_t count_ = 0;
  int shift_ = 64;
};

// The items unique has kept, found by hashing where equality allows it. A real number and a
// string of one character equal when the number is the character's signed code, so both are
// found by that number (NaNs all equal, and 0 equals -0); a longer string equals only the
// strings of the same characters. Every other item, and a string with a zero byte inside
// (which compares as the shorter text), is compared with the kept items one by one, as the
// whole list was before. A real matrix of several different numbers and no NaN equals only
// values of its shape and numbers, so it is found by a hash of them among the kept matrices of
// its kind and compared with the others one by one.
class KeptItems {
 public:
  explicit KeptItems(Value* out) : out_(out) {}

  // Keeps the item unless one equal to it is kept already.
  void keepIfNew(Value* item) {
    double x;
    std::string_view text;
    switch (keyOf(item, &x, &text)) {
      case Key::Number: {
        uint64_t bits = numberBits(x);
        if (numbers_.find(bits, [](Value*) { return true; }) || anyEqual(others_, item)) return;
        numbers_.add(bits, item);
        break;
      }
      case Key::Text: {
        uint64_t h = std::hash<std::string_view>{}(text);
        auto same = [text](Value* kept) { return std::string_view(strData(kept), kept->len) == text; };
        if (texts_.find(h, same) || anyEqual(others_, item)) return;
        texts_.add(h, item);
        break;
      }
      case Key::Vector: {
        uint64_t h = vectorHash(item);
        if (vectors_.find(h, [item](Value* kept) { return are_equal(kept, item); }) || anyEqual(others_, item))
          return;
        vectors_.add(h, item);
        break;
      }
      default:
        if (anyEqual(std::span<Value* const>(listData(out_), out_->len), item)) return;
        others_.push_back(item);
    }
    listData(out_)[out_->len++] = linkMat(item);
  }

 private:
  enum class Key { Number, Text, Vector, None };

  static Key keyOf(Value* item, double* x, std::string_view* text) {
    if (item->l2type == L2_REAL_SCALAR) {
      *x = item->rdata[0];
      return Key::Number;
    }
    if (item->l2type == L2_REAL_MATRIX) return hashableVector(item) ? Key::Vector : Key::None;
    if (item->l2type != L2_STRING) return Key::None;
    const char* s = strData(item);
    if (strlen(s) != item->len) return Key::None;
    if (item->len == 1) {
      *x = static_cast<signed char>(s[0]);
      return Key::Number;
    }
    *text = std::string_view(s, item->len);
    return Key::Text;
  }

  static uint64_t numberBits(double x) {
    if (x != x) return 0x7ff8000000000000u;
    return x == 0.0 ? 0 : std::bit_cast<uint64_t>(x);
  }

  // Several numbers not all equal, none NaN: equal to a number of one element it cannot be.
  static bool hashableVector(Value* m) {
    const double* x = m->rdata;
    bool varies = false;
    for (uint32_t k = 0; k < m->len; ++k) {
      if (x[k] != x[k]) return false;
      varies = varies || x[k] != x[0];
    }
    return varies;
  }

  static uint64_t vectorHash(Value* m) {
    uint64_t h = (uint64_t(m->nrows) << 32 | m->ncols) * 0x9e3779b97f4a7c15u;
    for (uint32_t k = 0; k < m->len; ++k) h = (h ^ numberBits(m->rdata[k])) * 0x100000001b3u + (h >> 29);
    return h;
  }

  static bool anyEqual(std::span<Value* const> kept, Value* item) {
    for (Value* k : kept)
      if (are_equal(k, item)) return true;
    return false;
  }

  Value* out_;
  KeyedItems numbers_;  // keyed by the number's bits, which decide equality alone
  KeyedItems texts_;
  KeyedItems vectors_;
  std::vector<Value*> others_;
};

}  // namespace

Value* mat_field_unique_vl(MethodCall& c) {
  if (c.recv->len == 0) return c.recv;
  InPlace p(c);
  Value* v = p.value();
  Value* u = newVListMat(v->len);
  KeptItems kept(u);
  for (uint32_t i = 0; i < v->len; ++i) {
    pollEvery(i);
    kept.keepIfNew(listData(v)[i]);
  }
  p.put(u);
  return p.commit();
}
