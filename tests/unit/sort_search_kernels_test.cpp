// The comparison, sort and search kernels: each family's move order, the total orders of
// the comparators, a failing comparison, and the searches of every target kind.
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>
#include "runtime/frames/bfcall.h"
#include "runtime/frames/bftable.h"
#include "kernels/sorting/search_kernels.h"
#include "kernels/sorting/sort_kernels.h"
#include "library/builtins/text_bf.h"
#include "kernels/sorting/value_order.h"
#include "runtime/calls/list_sorts.h"
#include "runtime/frames/errors.h"
#include "core/symbols.h"
#include "support/value_makers.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/extract.h"
#include "values/hash.h"
#include "values/pools.h"

namespace {
const double kSortNaN = std::nan("");

std::vector<double> sortedD(std::vector<double> v, bool up = true) {
  (up ? quick_i_sort_d : quick_d_sort_d)(v.data(), 0, static_cast<int64_t>(v.size()) - 1);
  return v;
}

std::string shown(const std::vector<double>& v) {
  std::string s;
  for (double x : v) s += (std::isnan(x) ? std::string("nan") : std::to_string(static_cast<int>(x))) + " ";
  return s;
}

// NaNs go past the numbers going up and before them going down, wherever they start; the
// numbers stay in order around them.
TEST(SortKernelTest, DoublesKeepTheMoveOrder) {
  EXPECT_EQ(shown(sortedD({3, kSortNaN, 1})), "1 3 nan ");
  EXPECT_EQ(shown(sortedD({2, 1, kSortNaN})), "1 2 nan ");
  EXPECT_EQ(shown(sortedD({kSortNaN, 2, 1})), "1 2 nan ");
  EXPECT_EQ(shown(sortedD({2, kSortNaN, 3, kSortNaN, 1}, false)), "nan nan 3 2 1 ");
  EXPECT_EQ(shown(sortedD({1, 3, 2}, false)), "3 2 1 ");
  EXPECT_EQ(shown(sortedD({5})), "5 ");
  std::vector<double> none;
  quick_i_sort_d(none.data(), 0, -1);  // an empty range is left alone
  // Larger than the insertion range: a permutation of the values, ordered.
  std::mt19937 gen(25);
  std::vector<double> v(1000);
  for (double& x : v) x = static_cast<double>(gen() % 100);
  std::vector<double> want = v;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(sortedD(v), want);
  std::reverse(want.begin(), want.end());
  EXPECT_EQ(sortedD(v, false), want);
}

TEST(SortKernelTest, IntegersBytesAndIndexes) {
  std::vector<int32_t> i = {2147483647, -2, 5, INT32_MIN};
  quick_i_sort_i(i.data(), 0, 3);
  EXPECT_EQ(i, (std::vector<int32_t>{INT32_MIN, -2, 5, 2147483647}));
  quick_d_sort_i(i.data(), 0, 3);
  EXPECT_EQ(i, (std::vector<int32_t>{2147483647, 5, -2, INT32_MIN}));
  std::vector<uint8_t> b = {200, 3, 255, 0, 17, 3, 9, 1, 2, 250, 4, 8, 100};
  std::vector<uint8_t> want = b;
  std::sort(want.begin(), want.end());
  quick_i_sort_b(b.data(), 0, static_cast<int64_t>(b.size()) - 1);
  EXPECT_EQ(b, want);
  // The index kernels move only the positions.
  std::vector<double> vals(40);
  for (size_t k = 0; k < vals.size(); ++k) vals[k] = static_cast<double>((k * 17) % 40);
  std::vector<int32_t> idx(40);
  for (int k = 0; k < 40; ++k) idx[k] = k;
  quick_d_indexsort(vals.data(), idx.data(), 0, 39);
  for (int k = 1; k < 40; ++k) EXPECT_LE(vals[idx[k - 1]], vals[idx[k]]);
  for (size_t k = 0; k < vals.size(); ++k) EXPECT_EQ(vals[k], static_cast<double>((k * 17) % 40));
}

// mat_compare is a total order: numbers, NaN, strings by bytes, then other kinds by kind.
TEST(ValueCompareTest, GeneralOrderIsTotal) {
  initVelmoForTests();
  std::vector<Value*> vals = {newRealScalarMat(kSortNaN), str("b"), newIntScalarMat(3), realRow({1, 2}),
                               newRealScalarMat(-1), str("\xc3"), str("a"), theEmptyMat(),
                               newRealScalarMat(HUGE_VAL), byteRow({7}), newRealScalarMat(kSortNaN)};
  for (Value* a : vals)
    for (Value* b : vals) {
      EXPECT_EQ(mat_compare(a, b) > 0, mat_compare(b, a) < 0);
      for (Value* c : vals)
        if (mat_compare(a, b) <= 0 && mat_compare(b, c) <= 0) {
          EXPECT_LE(mat_compare(a, c), 0);
        }
    }
  std::vector<Value*> items = vals;
  qsort(items.data(), items.size(), sizeof(Value*), mat_compare_str_num);
  double x;
  EXPECT_TRUE(extract_RS(items[0], &x) && x == -1);
  EXPECT_TRUE(extract_RS(items[3], &x) && x == HUGE_VAL);
  EXPECT_TRUE(std::isnan(items[4]->rdata[0]) && std::isnan(items[5]->rdata[0]));
  EXPECT_EQ(text(items[6]), "a");
  EXPECT_EQ(text(items[8]), "\xc3");
  // The numeric comparators put NaN last (and first, reversed).
  Value* one = newRealScalarMat(1);
  Value* nan = vals[0];
  EXPECT_LT(mat_num_compare(&one, &nan), 0);
  EXPECT_GT(mat_num_compare(&nan, &one), 0);
  EXPECT_EQ(mat_num_compare(&nan, &nan), 0);
  EXPECT_GT(mat_num_compare_reverse(&one, &nan), 0);
  cleanTempMats();
}

TEST(ValueCompareTest, CaseBlindStringOrder) {
  EXPECT_EQ(str_compare_ic("abc", "ABD"), -1);
  EXPECT_EQ(str_compare_ic("ab", "AB"), 0);
  EXPECT_EQ(str_compare_ic("a", "ab"), -66);
  EXPECT_LT(str_compare_ic("\xc3", "a"), 0);  // high bytes order first here
}

// A comparison builtin that raises leaves every item in the list once; one returning 0.5
// makes the items equal.
TEST(SortKernelTest, FailingComparisonKeepsEachItemOnce) {
  initVelmoForTests();
  Bfunc* strcmpBf = bfOf(getBf(findBuiltin(findSymbolIndex("strcmp"))));
  std::vector<Value*> items;
  for (const char* s : {"m", "c", "x", "a", "q", "b", "z", "k", "e", "f", "g", "h", "d", "y"})
    items.push_back(linkMat(str(s)));
  items[9] = linkMat(newRealScalarMat(1));  // not a string: strcmp raises on it
  std::vector<Value*> before = items;
  EXPECT_ANY_THROW(quick_sort_ml_cmpbf(items.data(), 0, static_cast<int64_t>(items.size()) - 1, strcmpBf, nullptr));
  std::vector<Value*> a = before, b = items;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b);
  // The pair being compared when it failed goes with the sweep of temporaries.
  cleanTempMats();
  for (Value* m : items) EXPECT_EQ(m->status, 3u);
  // Without the odd item the same builtin sorts, and the descending twin reverses.
  items.erase(std::find(items.begin(), items.end(), before[9]));
  quick_sort_ml_cmpbf_dec(items.data(), 0, static_cast<int64_t>(items.size()) - 1, strcmpBf, nullptr);
  EXPECT_EQ(text(items.front()), "z");
  EXPECT_EQ(text(items.back()), "a");
  for (Value* m : before) ucReleaseMat(m);
  cleanTempMats();
}

// Collected positions: the empty value, an integer scalar, or a column.
std::vector<int32_t> positions(Value* r) {
  if (ISEMPTY(r)) return {};
  std::vector<int32_t> v = ints(r);
  releaseMat(r);
  return v;
}

TEST(SearchKernelTest, SequentialAndNonZero) {
  initVelmoForTests();
  const double x[] = {0, 3, 0, 5};
  EXPECT_EQ(positions(d_seq_search_nz(x, 4)), (std::vector<int32_t>{2, 4}));
  const double z[] = {0, 0};
  EXPECT_TRUE(ISEMPTY(d_seq_search_nz(z, 2)));
  const double y[] = {1, 2, 1, kSortNaN};
  EXPECT_EQ(positions(d_seq_search(y, 4, 1, true)), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(positions(d_seq_search(y, 4, 1, false)), (std::vector<int32_t>{1}));
  EXPECT_TRUE(ISEMPTY(d_seq_search(y, 4, kSortNaN, true)));
  const double nz[] = {kSortNaN, -0.0};
  EXPECT_EQ(positions(d_seq_search_nz(nz, 2)), (std::vector<int32_t>{1}));
  EXPECT_EQ(positions(d_seq_search(nz, 2, 0.0, true)), (std::vector<int32_t>{2}));
  // Ranges: the positions among the elements, every one of a range of step 0, and the
  // non-zero elements.
  EXPECT_EQ(positions(r_seq_search(0, 0.5, 7, 1.5, true)), (std::vector<int32_t>{4}));
  EXPECT_EQ(positions(r_seq_search(3, -0.5, 7, 1.5, true)), (std::vector<int32_t>{4}));
  EXPECT_TRUE(ISEMPTY(r_seq_search(0, 0.5, 7, 1.4, true)));
  EXPECT_TRUE(ISEMPTY(r_seq_search(0, 0.5, 7, 3.5, true)));
  EXPECT_TRUE(ISEMPTY(r_seq_search(0, 0.5, 7, kSortNaN, true)));
  EXPECT_TRUE(ISEMPTY(r_seq_search(0, 0.5, 7, 1e300, true)));
  EXPECT_EQ(positions(r_seq_search(2, 0, 3, 2, true)), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(positions(r_seq_search(2, 0, 3, 2, false)), (std::vector<int32_t>{1}));
  EXPECT_TRUE(ISEMPTY(r_seq_search(2, 0, 3, 1, true)));
  EXPECT_EQ(positions(r_seq_search_nz(-1, 0.1, 21)).size(), 21u);
  const double re[] = {0, 0, 1}, im[] = {0, 2, 0};
  EXPECT_EQ(positions(c_seq_search_nz(re, im, 3)), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(positions(c_seq_search(re, im, 3, 0, 2, true)), (std::vector<int32_t>{2}));
}

TEST(SearchKernelTest, SetsAndIntervals) {
  initVelmoForTests();
  Xset* one = newXSet();
  addSetMember(one, newIntScalarMat(300));
  Value* set300 = newSetMat(one);
  const uint8_t bytes[] = {44, 255, 44};  // 300 wraps to 44 nowhere: no match
  EXPECT_TRUE(ISEMPTY(b_search_set(bytes, 3, set300, true)));
  Xset* two = newXSet();
  addSetMember(two, newRealScalarMat(2));
  addSetMember(two, str("x"));
  Value* set2 = newSetMat(two);
  const double x[] = {2, 3, 2};
  EXPECT_EQ(positions(d_search_set(x, 3, set2, true)), (std::vector<int32_t>{1, 3}));
  const int32_t xi[] = {5, 2};
  EXPECT_EQ(positions(i_search_set(xi, 2, set2, false)), (std::vector<int32_t>{2}));
  Value* itv = newItvMat(1, 3, 1.0, 0.0);
  const double w[] = {1, 3, 2, 0.5};
  EXPECT_EQ(positions(d_search_itv(w, 4, itv, true)), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(positions(r_search_itv(0, 1, 5, itv, true)), (std::vector<int32_t>{2, 3}));
  for (Value* m : {set300, set2, itv}) releaseMat(m);
  cleanTempMats();
}

// 10^6 random doubles against the standard sort (run by hand: timing is not a test).
TEST(SortKernelTest, DISABLED_SpeedAgainstStdSort) {
  std::mt19937_64 gen(1);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<double> v(1000000);
  for (double& x : v) x = u(gen);
  std::vector<double> a = v, b = v;
  auto t0 = std::chrono::steady_clock::now();
  quick_i_sort_d(a.data(), 0, static_cast<int64_t>(a.size()) - 1);
  auto t1 = std::chrono::steady_clock::now();
  std::sort(b.begin(), b.end());
  auto t2 = std::chrono::steady_clock::now();
  EXPECT_EQ(a, b);
  double ratio = std::chrono::duration<double>(t1 - t0).count() / std::chrono::duration<double>(t2 - t1).count();
  printf("quick_i_sort_d / std::sort = %.2f\n", ratio);
}

}  // namespace
