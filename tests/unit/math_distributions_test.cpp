// The random builtins through their maintainers and bodies: descriptors as registered,
// spawning against changing a parameter, derived attributes, saved sub-builtins, each
// family's pdf, cdf, prob and quantile at textbook values, and rand's element kinds.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>
#include "runtime/frames/bftable.h"
#include "core/symbols.h"
#include "library/math/random_bf.h"
#include "kernels/numeric/urand.h"
#include "platform/ranlib.h"
#include "support/builtin_records.h"
#include "support/command_fixtures.h"
#include "support/real_elements.h"
#include "support/recent_lines.h"
#include "support/value_makers.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/mpf.h"
#include "values/mpfconv.h"
#include "values/pools.h"

namespace {

// Calls the random builtins directly through their descriptors: a test looks one up by name, has
// its maintainer spawn a copy with other parameters, then runs the body or the sub-builtins held
// in its attributes. The registered descriptors and the random generator are shared by the tests,
// so parameters are changed only on spawned copies. Tests that compare sequences or means of draws
// seed the generator first.
class RandomBuiltinsTest : public ParsedCommandTest {};

// Returns the live descriptor from the builtin table, not a copy. Callers must neither set its
// parameters nor free it; spawn gives a copy for that.
Bfunc* registered(const char* name) { return bfOf(getBf(findBuiltin(findSymbolIndex(name)))); }

// A missing attribute is reported and read as NAN, so the caller's own comparison fails too
// instead of following a null pointer.
double attrOf(Bfunc* f, const char* field) {
  Value* v = bfAttrValue(f, findFieldIndexByStr(field));
  EXPECT_TRUE(v && v->l2type == L2_REAL_SCALAR) << field;
  return v ? v->rdata[0] : NAN;
}

Value* num(double x) { return newRealScalarMat(x); }
// allocRealMat takes the element count before the rows and columns: {5, 1} is allocated as (2, 1,
// 2).
Value* realRowOf(std::initializer_list<double> xs) {
  Value* m = allocRealMat(static_cast<uint32_t>(xs.size()), 1, static_cast<uint32_t>(xs.size()));
  uint32_t k = 0;
  for (double x : xs) m->rdata[k++] = x;
  return m;
}

// Spawns a copy of the registered builtin with these parameter values; null when refused.
Bfunc* spawn(const char* name, std::initializer_list<Value*> values) {
  // The registered descriptor serves as the template, and the values must come in the order of the
  // family's parameters.
  Bfunc* f = registered(name);
  Vector* v = newVector(static_cast<uint32_t>(values.size()));
  for (Value* m : values) appendMatVecEntry(v, m);
  Bfunc* s = f->maintainer(BF_SPAWN, f, v);
  // A refusing maintainer leaves the vector and its entries with the caller, so they are freed
  // here. After an accepted spawn they must not be.
  if (!s) freeVector(v, ucFreeMatrix);
  return s;
}

bool set(Bfunc* f, const char* field, Value* value) {
  return changeBfParm(f, findFieldIndexByStr(field), value) != nullptr;
}

// The value still belongs to the descriptor. A test that needs it after a parameter is set has to
// link it first, since setting a parameter replaces the sub-builtins.
Value* subOf(Bfunc* f, const char* which) { return bfAttrValue(f, findFieldIndexByStr(which)); }

// Calls a sub-builtin value with one argument as a call hands it over.
Value* call(Value* sub, Value* arg) { return bfOf(sub)->body(arg, bfOf(sub)->attrValues, nullptr); }
// Fetches the sub-builtin anew on every call, so a call after set sees the recomputed one. The
// kind is checked with EXPECT because the fatal ASSERT macros work only in functions returning
// void.
double callNum(Bfunc* f, const char* which, Value* arg) {
  Value* r = call(subOf(f, which), arg);
  EXPECT_EQ(r->l2type, L2_REAL_SCALAR) << which;
  return r->rdata[0];
}
// Two arguments travel as one list value. For prob they are the ends of the interval, for a
// family's own body the rows and columns of the result.
Value* pair(double a, double b) { return vlist({num(a), num(b)}); }

// The message is the last line the console showed. When nothing fails the text "no error" comes
// back, which contains none of the expected messages, so the caller's search fails as it should.
std::string errorOf(const std::function<void()>& f) {
  if (!endsWithError(f)) return "no error";
  return recentLines(1).back();
}

void expectNear(double want, double got, const std::string& what) {
  // Infinity and zero are compared exactly: a tolerance relative to zero would be zero, and the
  // difference of two infinities is not a number. Other values may be off by one part in 1e9, so
  // 48 allows 4.8e-8.
  if (std::isinf(want) || want == 0.0) EXPECT_EQ(want, got) << what;
  else EXPECT_NEAR(want, got, 1e-9 * std::fabs(want)) << what;
}

TEST_F(RandomBuiltinsTest, RegisteredFamiliesStartWithTheirDefaultsAndMoments) {
  struct Start {
    const char* name;
    double mean, variance;
  };
  // The moments follow from the parameters by the usual formulas. For example 10 and 10 degrees of
  // freedom give frv the mean 10 / 8 = 1.25, and p = 0.5 gives geometric the mean 1 / p = 2 and
  // the variance (1 - p) / p^2 = 2.
  const Start starts[] = {
      {"normal", 0, 1},        {"gammarv", 1, 1},       {"betarv", 0.5, 1.0 / 12}, {"chi", 10, 20},
      {"frv", 1.25, 0.9375},   {"student", 0, 1.25},    {"binomial", 5, 2.5},       {"poisson", 1, 1},
      {"geometric", 2, 2},     {"hypergeom", 0.5, 0.25},
  };
  for (const Start& s : starts) {
    Bfunc* f = registered(s.name);
    EXPECT_EQ(f->is_volatile, 1) << s.name;
    expectNear(s.mean, attrOf(f, "mean"), std::string(s.name) + ".mean");
    expectNear(s.variance, attrOf(f, "variance"), std::string(s.name) + ".variance");
    expectNear(std::sqrt(s.variance), attrOf(f, "stddev"), std::string(s.name) + ".stddev");
    Value* cdf = subOf(f, "cdf");
    ASSERT_TRUE(cdf && cdf->l2type == L2_BFUNC) << s.name;
    EXPECT_EQ(std::string(bfName(bfOf(cdf))), std::string(s.name) + "_cdf");
    EXPECT_EQ(bfOf(subOf(f, "prob"))->ninputs, 2u);
    // The cdf carries one attribute value for each parameter of its family, which is what lets
    // call run a sub-builtin with nothing but its own attrValues.
    EXPECT_EQ(bfOf(cdf)->attrValues->count, f->nparams);
  }
  // This compares pointers: the default mu is the very value theTrueMat() returns, not just a
  // number equal to 1.
  EXPECT_EQ(bfAttrValue(registered("poisson"), findFieldIndexByStr("mu")), theTrueMat());
  EXPECT_EQ(registered("rand")->is_volatile, 1);
  EXPECT_EQ(registered("gauss")->is_volatile, 1);
}

// The rules for spawning differ from those for setting a parameter: student with df 0.5 and
// binomial with n 2.5 are refused here, yet set accepts both in SetRulesOfEveryFamily.
TEST_F(RandomBuiltinsTest, SpawnRulesRefuseWhatTheFamiliesCannotTake) {
  struct Spawn {
    const char* name;
    std::function<Bfunc*()> make;
    bool ok;
  };
  // Each row holds a function, so its values are made only when the row runs and spawn can dispose
  // of them if the family refuses. A range for rand needs exactly two finite ends, the first below
  // the second.
  const Spawn spawns[] = {
      {"normal sigma 0", [] { return spawn("normal", {num(5), num(0)}); }, false},
      {"normal string", [] { return spawn("normal", {newStrMatCopy("a"), num(1)}); }, false},
      {"normal 2 elements", [] { return spawn("normal", {realRowOf({1, 2}), num(1)}); }, false},
      {"normal int", [] { return spawn("normal", {newIntScalarMat(5), num(2)}); }, true},
      {"gammarv shape 0", [] { return spawn("gammarv", {num(0), num(1), num(0)}); }, false},
      {"betarv a -1", [] { return spawn("betarv", {num(-1), num(1)}); }, false},
      {"chi df nan", [] { return spawn("chi", {num(NAN)}); }, false},
      {"student df .5", [] { return spawn("student", {num(0.5)}); }, false},
      {"student df 1.5", [] { return spawn("student", {num(1.5)}); }, true},
      {"binomial n 2.5", [] { return spawn("binomial", {num(2.5), num(0.5)}); }, false},
      {"binomial p 1.5", [] { return spawn("binomial", {num(10), num(1.5)}); }, false},
      {"poisson mu 0", [] { return spawn("poisson", {num(0)}); }, false},
      {"geometric p 1", [] { return spawn("geometric", {num(1)}); }, false},
      {"hypergeom D > N", [] { return spawn("hypergeom", {num(10), num(11), num(1)}); }, false},
      {"hypergeom n > N", [] { return spawn("hypergeom", {num(10), num(5), num(11)}); }, false},
      {"hypergeom D 0", [] { return spawn("hypergeom", {num(10), num(0), num(3)}); }, true},
      {"multinomial sum 1.1", [] { return spawn("multinomial", {num(10), realRowOf({0.5, 0.6})}); }, false},
      {"multinomial n .5", [] { return spawn("multinomial", {num(0.5), realRowOf({0.5, 0.5})}); }, false},
      {"rand [5, 1]", [] { return spawn("rand", {realRowOf({5, 1})}); }, false},
      {"rand [1, 1]", [] { return spawn("rand", {realRowOf({1, 1})}); }, false},
      {"rand 3 elements", [] { return spawn("rand", {realRowOf({1, 2, 3})}); }, false},
      {"rand [0, inf]", [] { return spawn("rand", {realRowOf({0, HUGE_VAL})}); }, false},
  };
  for (const Spawn& s : spawns) {
    Bfunc* f = s.make();
    EXPECT_EQ(f != nullptr, s.ok) << s.name;
    // No value was made around this descriptor, so the test frees it directly.
    if (f) freeBfunc(f);
  }
}

TEST_F(RandomBuiltinsTest, SpawnedNormalHasItsMomentsAndFunctions) {
  Bfunc* n2 = spawn("normal", {num(5), num(2)});
  ASSERT_TRUE(n2);
  // The value made around the descriptor is linked to keep both alive through the calls below. The
  // test ends by releasing that value instead of calling freeBfunc.
  Value* keep = linkMat(newBfMat(n2));
  EXPECT_EQ(attrOf(n2, "mean"), 5.0);
  EXPECT_EQ(attrOf(n2, "variance"), 4.0);
  EXPECT_EQ(attrOf(n2, "stddev"), 2.0);
  EXPECT_EQ(callNum(n2, "quantile", num(0.5)), 5.0);
  expectNear(0.19947114020071635, callNum(n2, "pdf", num(5)), "pdf(5)");
  // The point 7 lies one sigma above the mean, so the standard density exp(-1/2) / sqrt(2 pi) is
  // divided by sigma = 2, giving about 0.121.
  expectNear(std::exp(-0.5) * 0.3989422804014327 / 2, callNum(n2, "pdf", num(7)), "pdf(7)");
  expectNear(0.5, callNum(n2, "cdf", num(5)), "cdf(5)");
  // From 3 to 7 is one sigma either side of the mean, the familiar 68.27 percent.
  expectNear(0.6826894921370859, callNum(n2, "prob", pair(3, 7)), "prob(3, 7)");
  // An interval with its ends reversed, or with only one end given, has probability 0 and is not
  // an error.
  EXPECT_EQ(callNum(n2, "prob", pair(7, 3)), 0.0);
  EXPECT_EQ(callNum(n2, "prob", num(3)), 0.0);
  // The registered descriptor is untouched by the spawn.
  EXPECT_EQ(attrOf(registered("normal"), "mean"), 0.0);
  ucReleaseMat(keep);
}

TEST_F(RandomBuiltinsTest, SettingAParameterRecomputesAndLeavesSavedSubBuiltins) {
  Bfunc* n = spawn("normal", {num(0), num(1)});
  ASSERT_TRUE(n);
  Value* keep = linkMat(newBfMat(n));
  // The link keeps the old cdf alive when the sets below replace it. It also keeps its address
  // from being reused, without which the pointer comparison further down would prove nothing.
  Value* savedCdf = linkMat(subOf(n, "cdf"));  // a script's saved c = n.cdf
  EXPECT_TRUE(set(n, "mu", num(2)));
  // An integer is accepted and kept as a real: attrOf insists on a real scalar when sigma is read
  // back at the end of the test.
  EXPECT_TRUE(set(n, "sigma", newIntScalarMat(3)));
  EXPECT_EQ(attrOf(n, "mu"), 2.0);
  EXPECT_EQ(attrOf(n, "mean"), 2.0);
  EXPECT_EQ(attrOf(n, "variance"), 9.0);
  EXPECT_EQ(attrOf(n, "stddev"), 3.0);
  EXPECT_EQ(callNum(n, "cdf", num(2)), 0.5);
  // With the new mu 2 and sigma 3 the cdf at 0 would be about 0.25, so 0.5 shows that the saved
  // sub-builtin kept its own parameters.
  EXPECT_EQ(call(savedCdf, num(0))->rdata[0], 0.5);  // still mu 0
  EXPECT_NE(subOf(n, "cdf"), savedCdf);
  // Refused: sigma 0 or negative, a derived attribute, a string.
  EXPECT_FALSE(set(n, "sigma", num(0)));
  EXPECT_FALSE(set(n, "sigma", num(-1)));
  EXPECT_FALSE(set(n, "mean", num(2)));
  EXPECT_FALSE(set(n, "mu", newStrMatCopy("x")));
  // The four refused sets left the earlier sigma in place.
  EXPECT_EQ(attrOf(n, "sigma"), 3.0);
  ucReleaseMat(savedCdf);
  ucReleaseMat(keep);
}

// A set must either recompute the derived attributes or change nothing. Each case spawns its own
// copy, so no case sees what another has set.
TEST_F(RandomBuiltinsTest, SetRulesOfEveryFamily) {
  struct SetCase {
    const char* family;
    std::initializer_list<double> params;
    const char* field;
    double value;
    bool ok;
    const char* checked;  // an attribute to read after an accepted set
    double want;
  };
  // Rows that expect a refusal read the same field back to show it kept its value. The parameters
  // of gammarv are location, scale and shape in that order: {0, 2, 3} with location 3 has the mean
  // 3 + 2 * 3 = 9, and with scale 4 the variance 3 * 4^2 = 48.
  const SetCase cases[] = {
      {"gammarv", {0, 1, 1}, "scale", -1, false, "scale", 1},
      {"gammarv", {0, 1, 1}, "shape", 0, false, "shape", 1},
      {"gammarv", {0, 2, 3}, "location", 3, true, "mean", 9},
      {"gammarv", {0, 2, 3}, "scale", 4, true, "variance", 48},
      {"betarv", {2, 3}, "b", 0, false, "b", 3},
      {"betarv", {2, 3}, "a", 3, true, "mean", 0.5},
      {"chi", {2}, "df", 6, true, "variance", 12},
      {"frv", {10, 10}, "dfd", 2, true, "mean", HUGE_VAL},
      {"frv", {10, 10}, "dfd", 4, true, "variance", HUGE_VAL},
      {"student", {10}, "df", 2, true, "variance", HUGE_VAL},
      {"student", {10}, "df", 0.5, true, "stddev", HUGE_VAL},
      {"binomial", {10, 0.5}, "n", 2.5, true, "mean", 1.25},
      {"binomial", {10, 0.5}, "p", 1.5, false, "p", 0.5},
      {"poisson", {1}, "mu", 4, true, "stddev", 2},
      {"geometric", {0.5}, "p", 0.2, true, "mean", 5},
      {"geometric", {0.5}, "p", -1, true, "mean", -1},
      {"geometric", {0.5}, "p", 1, false, "p", 0.5},
      {"hypergeom", {10, 5, 1}, "n", 3, true, "mean", 1.5},
      {"hypergeom", {10, 5, 1}, "D", 11, false, "D", 5},
      {"hypergeom", {10, 5, 4}, "N", 3, false, "N", 10},
  };
  for (const SetCase& c : cases) {
    // The 3 is room, not a count: chi, student, poisson and geometric append a single value.
    Vector* v = newVector(3);
    for (double p : c.params) appendMatVecEntry(v, num(p));
    Bfunc* reg = registered(c.family);
    // The maintainer is called directly because spawn takes a braced list of values, while these
    // are built from numbers in a loop.
    Bfunc* f = reg->maintainer(BF_SPAWN, reg, v);
    ASSERT_TRUE(f) << c.family;
    std::string what = std::string(c.family) + "." + c.field;
    EXPECT_EQ(set(f, c.field, num(c.value)), c.ok) << what;
    expectNear(c.want, attrOf(f, c.checked), what + " then " + c.checked);
    freeBfunc(f);
  }
}

// One row per family: point, pdf, cdf there, and the quantile of that cdf back at the point.
TEST_F(RandomBuiltinsTest, EveryFamilyAtTextbookValues) {
  struct Row {
    const char* family;
    std::initializer_list<double> params;
    double x, pdf, cdf;
  };
  // The discrete rows can be checked by hand. For geometric with p = 0.2 at 3 the pdf is 0.8^2 *
  // 0.2 = 0.128 and the cdf 1 - 0.8^3 = 0.488. For hypergeom with N = 10, D = 3 and n = 4 at 1 the
  // pdf is 3 * 35 / 210 = 0.5, and adding 35 / 210 for 0 gives the cdf 2/3.
  const Row rows[] = {
      {"normal", {5, 2}, 5, 0.19947114020071635, 0.5},
      {"gammarv", {1, 2, 3}, 5, 0.1353352832366127, 0.32332358381693654},
      {"betarv", {2, 3}, 0.5, 1.5, 0.6875},
      {"chi", {2}, 2, 0.18393972058572117, 0.6321205588285577},
      {"frv", {10, 10}, 1, 0.615234375, 0.5},
      {"student", {10}, 0, 0.38910838396603104, 0.5},
      {"binomial", {20, 0.3}, 6, 0.19163898275344257, 0.608009812200924},
      {"poisson", {4}, 2, 0.14652511110987343, 0.23810330555354434},
      {"geometric", {0.2}, 3, 0.128, 0.488},
      {"hypergeom", {10, 3, 4}, 1, 0.5, 2.0 / 3.0},
  };
  for (const Row& r : rows) {
    Vector* v = newVector(3);
    for (double p : r.params) appendMatVecEntry(v, num(p));
    Bfunc* reg = registered(r.family);
    Bfunc* f = reg->maintainer(BF_SPAWN, reg, v);
    ASSERT_TRUE(f) << r.family;
    std::string name = r.family;
    expectNear(r.pdf, callNum(f, "pdf", num(r.x)), name + ".pdf");
    expectNear(r.cdf, callNum(f, "cdf", num(r.x)), name + ".cdf");
    // The quantile is given the table's cdf, not the computed one, so a wrong cdf does not show up
    // as a wrong quantile as well. The tolerance is absolute because the student row expects 0.
    double back = callNum(f, "quantile", num(r.cdf));
    EXPECT_NEAR(r.x, back, 1e-7) << name << ".quantile";
    freeBfunc(f);
  }
}

TEST_F(RandomBuiltinsTest, SubBuiltinEdgesAndMessages) {
  Bfunc* c2 = spawn("chi", {num(2)});
  Bfunc* g = spawn("geometric", {num(0.2)});
  // The descriptors h and fr are the registered ones, so only c2, g and b are freed at the end.
  Bfunc* h = registered("hypergeom");
  Bfunc* fr = registered("frv");
  Bfunc* b = spawn("betarv", {num(1), num(1)});
  ASSERT_TRUE(c2 && g && b);
  expectNear(0.6321205588285577, callNum(c2, "cdf", num(2)), "chi.cdf(2)");
  EXPECT_EQ(callNum(c2, "pdf", num(0)), 0.5);
  // A point below the support gives 0 here, while frv refuses a negative point in the table below.
  EXPECT_EQ(callNum(c2, "cdf", num(-1)), 0.0);
  // geometric: trials 1, 2, ...; an interval from 0 starts before the support.
  expectNear(0.2, callNum(g, "cdf", num(1)), "geometric.cdf(1)");
  expectNear(0.488, callNum(g, "prob", pair(0, 3)), "geometric.prob(0, 3)");
  // The lower end is left out of the interval: 0.488 - 0.2 = 0.288 covers trials 2 and 3 only.
  expectNear(0.288, callNum(g, "prob", pair(1, 3)), "geometric.prob(1, 3)");
  EXPECT_EQ(callNum(g, "prob", pair(1.5, 3)), 0.0);
  EXPECT_EQ(callNum(g, "quantile", num(1)), HUGE_VAL);
  // The quantile is not rounded up to a whole trial: it is log(0.5) / log(0.8), about 3.106.
  expectNear(3.10628371950539, callNum(g, "quantile", num(0.5)), "geometric.quantile(.5)");
  // hypergeom counts the D items: half of the ten, one drawn.
  expectNear(0.5, callNum(h, "cdf", num(0)), "hypergeom.cdf(0)");
  EXPECT_EQ(callNum(h, "cdf", num(1)), 1.0);
  expectNear(0.5, callNum(h, "pdf", num(0)), "hypergeom.pdf(0)");
  Value* both = call(subOf(h, "pdf"), realRowOf({0, 1}));
  ASSERT_EQ(both->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(both->ncols, 2u);
  // One item drawn is either a D item or not, so the probabilities of 0 and 1 add up to 1.
  EXPECT_NEAR(both->rdata[0] + both->rdata[1], 1.0, 1e-15);
  EXPECT_EQ(callNum(fr, "prob", pair(3, 2)), 0.0);
  EXPECT_EQ(callNum(b, "pdf", num(0.5)), 1.0);
  // A pdf of a matrix keeps its shape; other numeric kinds are converted where the family does.
  Value* m = allocRealMat(6, 2, 3);
  for (uint32_t k = 0; k < 6; ++k) m->rdata[k] = 0.1 * (k + 1);
  Value* r = call(subOf(b, "pdf"), m);
  EXPECT_EQ(r->nrows, 2u);
  EXPECT_EQ(r->ncols, 3u);
  EXPECT_EQ(callNum(c2, "pdf", newIntScalarMat(0)), 0.5);

  struct Refusal {
    std::function<void()> run;
    const char* message;
  };
  // The element named in the geometric.pdf message is counted from zero: in {1, 2, 0.5} the bad
  // value 0.5 is No. 2.
  const Refusal refusals[] = {
      {[&] { call(subOf(registered("normal"), "cdf"), newStrMatCopy("a")); }, "'normal.cdf' argument not in domain"},
      {[&] { call(subOf(registered("normal"), "prob"), newStrMatCopy("a")); }, "'normal.prob' argument not in domain"},
      {[&] { call(subOf(registered("student"), "quantile"), num(1.5)); }, "'student.quantile' argument not in domain"},
      {[&] { call(subOf(registered("student"), "quantile"), num(NAN)); }, "'student.quantile' argument not in domain"},
      {[&] { call(subOf(registered("normal"), "pdf"), newStrMatCopy("a")); }, "'normal.pdf' argument not in domain"},
      {[&] { call(subOf(fr, "cdf"), num(-1)); }, "'frv.cdf' argument not in domain"},
      {[&] { call(subOf(fr, "prob"), pair(-1, 2)); }, "'frv.prob' argument not in domain"},
      {[&] { call(subOf(g, "cdf"), num(0)); }, "'geometric.cdf' argument not in domain"},
      {[&] { call(subOf(g, "cdf"), num(1.5)); }, "'geometric.cdf' argument not in domain"},
      {[&] { call(subOf(g, "pdf"), realRowOf({1, 2, 0.5})); }, "calling 'geometric.pdf', invalid value for argument No. 2"},
      {[&] { call(subOf(h, "pdf"), num(11)); }, "calling 'hypergeom.pdf', argument value should be in between 0 and 10"},
      {[&] { call(subOf(h, "cdf"), num(1.5)); }, "'hypergeom.cdf' argument not in domain"},
      {[&] { call(subOf(h, "prob"), pair(-1, 2)); }, "'hypergeom.prob' argument not in domain"},
      {[&] { call(subOf(registered("binomial"), "pdf"), newStrMatCopy("a")); }, "'binomial.pdf' argument not in domain"},
  };
  for (const Refusal& x : refusals) EXPECT_NE(errorOf(x.run).find(x.message), std::string::npos) << x.message;
  freeBfunc(c2);
  freeBfunc(g);
  freeBfunc(b);
}

TEST_F(RandomBuiltinsTest, VariatesHaveTheShapeRangeAndLooseMean) {
  struct Draws {
    const char* family;
    double mean, sd, lo, hi;
    bool whole;
  };
  // The sd column only sets the tolerance of the mean, so rounded values do. The limits lo and hi
  // are themselves allowed.
  const Draws draws[] = {
      {"normal", 0, 1, -HUGE_VAL, HUGE_VAL, false},
      {"gammarv", 1, 1, 0, HUGE_VAL, false},
      {"betarv", 0.5, 0.2887, 0, 1, false},
      {"chi", 10, 4.4721, 0, HUGE_VAL, false},
      {"frv", 1.25, 1.0, 0, HUGE_VAL, false},
      {"student", 0, 1.118, -HUGE_VAL, HUGE_VAL, false},
      {"binomial", 5, 1.5811, 0, 10, true},
      {"poisson", 1, 1, 0, HUGE_VAL, true},
      {"geometric", 2, 1.4142, 1, HUGE_VAL, true},
      {"hypergeom", 0.5, 0.5, 0, 1, true},
  };
  // A fixed seed makes the draws the same on every run, so the check of the mean cannot fail now
  // and then by chance.
  setall(5, 6);
  for (const Draws& d : draws) {
    Bfunc* f = registered(d.family);
    // A single number as the size asks for a column of that many draws.
    Value* m = f->body(num(4000), f->attrValues, nullptr);
    ASSERT_EQ(m->l2type, L2_REAL_MATRIX) << d.family;
    EXPECT_EQ(m->nrows, 4000u);
    EXPECT_EQ(m->ncols, 1u);
    double s = 0;
    for (uint32_t k = 0; k < m->len; ++k) {
      double x = m->rdata[k];
      ASSERT_TRUE(x >= d.lo && x <= d.hi) << d.family << " drew " << x;
      if (d.whole) {
        ASSERT_EQ(x, std::trunc(x)) << d.family;
      }
      s += x;
    }
    // The mean may be off by six standard errors: for normal 6 * 1 / sqrt(4000), about 0.095.
    EXPECT_NEAR(s / m->len, d.mean, 6 * d.sd / std::sqrt(4000.0)) << d.family;
  }
  Bfunc* n = registered("normal");
  Value* two = n->body(pair(2, 3), n->attrValues, nullptr);
  EXPECT_EQ(two->nrows, 2u);
  EXPECT_EQ(two->ncols, 3u);
  // A request for one draw gives a scalar, not a matrix of one element.
  EXPECT_EQ(n->body(num(1), n->attrValues, nullptr)->l2type, L2_REAL_SCALAR);
  EXPECT_NE(errorOf([&] { n->body(theEmptyMat(), n->attrValues, nullptr); }).find("invalid matrix dimension"),
            std::string::npos);
}

// A call for many variates gives the ones that as many calls for one give at the same seed,
// bit for bit and in order (the calls for many fill in bulk, and gauss and normal share the
// second deviate of a pair).
TEST_F(RandomBuiltinsTest, ManyVariatesAtOnceAreTheSingleDrawsInOrder) {
  struct Family {
    const char* name;
    std::initializer_list<double> params;
  };
  const Family families[] = {
      {"rand", {}}, {"gauss", {}}, {"normal", {1, 2}}, {"gammarv", {1, 3, 0.4}}, {"betarv", {2, 3}},
      {"chi", {3}}, {"frv", {3, 5}}, {"student", {5}}, {"binomial", {10, 0.3}}, {"poisson", {4}},
      {"geometric", {0.3}}, {"hypergeom", {50, 20, 10}},
  };
  constexpr uint32_t kCount = 75;  // past the point where the counts are drawn from tables; odd
  for (const Family& fam : families) {
    Bfunc* f = registered(fam.name);
    // A family with no parameters listed runs on its registered descriptor, which is why the end
    // of the loop frees f only when there are some.
    if (fam.params.size()) {
      std::vector<Value*> values;
      for (double p : fam.params) values.push_back(num(p));
      Vector* v = newVector(static_cast<uint32_t>(values.size()));
      for (Value* m : values) appendMatVecEntry(v, m);
      f = f->maintainer(BF_SPAWN, f, v);
      ASSERT_TRUE(f) << fam.name;
    }
    setall(77, 78);
    // Seeding does not replace this call: a second deviate held from an earlier pair would be
    // handed out first and shift the whole sequence. Both runs must start at the beginning of a
    // pair.
    gaussnForget();
    Value* many = f->body(num(kCount), f->attrValues, nullptr);
    setall(77, 78);
    gaussnForget();
    for (uint32_t k = 0; k < kCount; ++k) {
      double one = f->body(num(1), f->attrValues, nullptr)->rdata[0];
      // Bits are compared because == would take 0.0 and -0.0 for the same draw.
      ASSERT_TRUE(sameBits(one, many->rdata[k])) << fam.name << " draw " << k << ": " << one << " against " << many->rdata[k];
    }
    if (fam.params.size()) freeBfunc(f);
  }
  // An odd number of draws can leave half a pair waiting, so it is dropped before another test
  // draws.
  gaussnForget();
}

TEST_F(RandomBuiltinsTest, MultinomialRowsAndParameters) {
  Bfunc* m = registered("multinomial");
  Value* r = m->body(num(4), m->attrValues, nullptr);
  ASSERT_EQ(r->nrows, 4u);
  ASSERT_EQ(r->ncols, 3u);
  // Each row is one draw of ten trials over three categories, and the elements are stored row by
  // row, so row i starts at 3 * i.
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(r->rdata[3 * i] + r->rdata[3 * i + 1] + r->rdata[3 * i + 2], 10.0);
  for (double bad : {0.0, 1.5, -2.0})
    EXPECT_NE(errorOf([&] { m->body(num(bad), m->attrValues, nullptr); }).find("'multinomial' argument not in domain"),
              std::string::npos);
  // A scalar p of 1 stands for a single category, which must receive all seven trials in every
  // draw.
  Bfunc* one = spawn("multinomial", {num(7), num(1)});
  ASSERT_TRUE(one);
  Value* all = one->body(num(2), one->attrValues, nullptr);
  EXPECT_EQ(all->rdata[0], 7.0);
  EXPECT_EQ(all->rdata[1], 7.0);
  EXPECT_TRUE(set(one, "n", newIntScalarMat(3)));
  EXPECT_FALSE(set(one, "n", num(2.5)));
  // The new p may have another length than the old one. The draw below then has two counts adding
  // up to 3, which shows that the new n and the new p are both in use.
  EXPECT_TRUE(set(one, "p", realRowOf({0.5, 0.5})));
  EXPECT_FALSE(set(one, "p", realRowOf({0.5, 0.6})));
  EXPECT_FALSE(set(one, "q", num(1)));
  Value* split = one->body(num(1), one->attrValues, nullptr);
  EXPECT_EQ(split->rdata[0] + split->rdata[1], 3.0);
  freeBfunc(one);
}

// ---- rand and gauss ----

// A domain builtin value as a size argument names its element kind.
Value* kind(const char* name) { return newBfMat(makeTestBuiltin(name, nullptr, nullptr)); }
Value* sizeAndKind(double m, double n, const char* k) { return vlist({num(m), num(n), kind(k)}); }

TEST_F(RandomBuiltinsTest, RandGivesEveryElementKindInItsRange) {
  Bfunc* r = registered("rand");
  setall(1, 2);
  Value* d = r->body(pair(2, 3), r->attrValues, nullptr);
  ASSERT_EQ(d->l2type, L2_REAL_MATRIX);
  for (uint32_t k = 0; k < 6; ++k) EXPECT_TRUE(d->rdata[k] >= 0 && d->rdata[k] <= 1);
  EXPECT_EQ(r->body(num(1), r->attrValues, nullptr)->l2type, L2_REAL_SCALAR);
  // A kind with no size asks for one element. The integer range includes both ends, so the default
  // range gives 0 or 1.
  Value* z = r->body(kind("_Z"), r->attrValues, nullptr);
  ASSERT_EQ(z->l2type, L2_INT_SCALAR);
  EXPECT_TRUE(intData(z)[0] == 0 || intData(z)[0] == 1);
  Value* b = r->body(sizeAndKind(2, 2, "_B"), r->attrValues, nullptr);
  ASSERT_EQ(b->l2type, L2_BYTE_MATRIX);
  for (uint32_t k = 0; k < 4; ++k) EXPECT_LE(byteData(b)[k], 1);
  Value* l = r->body(sizeAndKind(1, 3, "_L"), r->attrValues, nullptr);
  ASSERT_EQ(l->l2type, L2_BIGINT);
  EXPECT_EQ(l->len, 3u);
  // Big integers are stored as pointers in xdata. The comparison ignores the sign and accepts a
  // magnitude of at most 1.
  EXPECT_LE(mpz_cmpabs_ui(static_cast<BigInt**>(l->xdata)[0], 1), 0);

  // A spawned range reaches every path; multiprecision values lie strictly above lo.
  Bfunc* wide = spawn("rand", {realRowOf({-3, 5})});
  ASSERT_TRUE(wide);
  Value* mp = wide->body(sizeAndKind(2, 2, "_M"), wide->attrValues, nullptr);
  ASSERT_EQ(mp->l2type, L2_MPF);
  for (uint32_t k = 0; k < 4; ++k) {
    double x = mpf_to_double(static_cast<Mpf**>(mp->xdata)[k]);
    EXPECT_TRUE(x > -3 && x < 5) << x;
  }
  Value* zs = wide->body(sizeAndKind(50, 1, "_Z"), wide->attrValues, nullptr);
  for (uint32_t k = 0; k < 50; ++k) EXPECT_TRUE(intData(zs)[k] >= -3 && intData(zs)[k] <= 5);
  // Here the size is one row of three dimensions, not a list of arguments, and it gives an array
  // of 2 * 2 * 2 = 8 elements.
  Value* md = wide->body(realRowOf({2, 2, 2}), wide->attrValues, nullptr);
  EXPECT_EQ(md->l2type, L2_RMDM);
  EXPECT_EQ(md->len, 8u);
  freeBfunc(wide);
}

TEST_F(RandomBuiltinsTest, RandRefusesKindsAndSpansItCannotDraw) {
  Bfunc* r = registered("rand");
  // Both ends fit a signed 32-bit integer but the span of 4e9 does not; in the next range the
  // upper end itself is too large. The integer kinds are refused when drawn, not at the spawn, so
  // real draws from the same range still work below.
  Bfunc* huge = spawn("rand", {realRowOf({-2e9, 2e9})});
  Bfunc* beyond = spawn("rand", {realRowOf({0, 1e10})});
  ASSERT_TRUE(huge && beyond);
  struct Refusal {
    std::function<void()> run;
    const char* message;
  };
  const Refusal refusals[] = {
      {[&] { r->body(kind("_C"), r->attrValues, nullptr); }, "calling rand() with invalid arguments"},
      {[&] { r->body(kind("_sparse"), r->attrValues, nullptr); }, "calling rand() with invalid arguments"},
      {[&] { r->body(kind("_R"), r->attrValues, nullptr); }, "calling rand() with invalid arguments"},
      {[&] { huge->body(kind("_Z"), huge->attrValues, nullptr); }, "the range requested in rand is too big"},
      {[&] { huge->body(kind("_L"), huge->attrValues, nullptr); }, "the range requested in rand is too big"},
      {[&] { huge->body(kind("_B"), huge->attrValues, nullptr); }, "the range requested in rand is too big"},
      {[&] { beyond->body(kind("_Z"), beyond->attrValues, nullptr); }, "the range requested in rand is too big"},
      {[&] { r->body(theEmptyMat(), r->attrValues, nullptr); }, "invalid matrix dimension"},
  };
  for (const Refusal& x : refusals) EXPECT_NE(errorOf(x.run).find(x.message), std::string::npos) << x.message;
  Value* real = huge->body(num(3), huge->attrValues, nullptr);
  for (uint32_t k = 0; k < 3; ++k) EXPECT_TRUE(real->rdata[k] >= -2e9 && real->rdata[k] <= 2e9);
  freeBfunc(huge);
  freeBfunc(beyond);
}

TEST_F(RandomBuiltinsTest, RandRangeIsSetInPlaceAndGaussCannotBeSpawned) {
  Bfunc* r = spawn("rand", {realRowOf({0, 1})});
  ASSERT_TRUE(r);
  // The range is given as integers on purpose of the check: set has to accept them, and the real
  // draws below must then lie between 1 and 5.
  Value* ints = newIntMat(1, 2);
  intData(ints)[0] = 1;
  intData(ints)[1] = 5;
  EXPECT_TRUE(set(r, "range", ints));
  Value* x = r->body(num(100), r->attrValues, nullptr);
  for (uint32_t k = 0; k < 100; ++k) EXPECT_TRUE(x->rdata[k] >= 1 && x->rdata[k] <= 5);
  EXPECT_FALSE(set(r, "range", realRowOf({5, 1})));
  EXPECT_FALSE(set(r, "range", realRowOf({1, 2, 3})));
  EXPECT_FALSE(set(r, "range", newStrMatCopy("ab")));
  EXPECT_FALSE(set(r, "other", realRowOf({1, 2})));
  freeBfunc(r);
  Bfunc* g = registered("gauss");
  Vector* v = newVector(1);
  appendMatVecEntry(v, num(1));
  // gauss refuses to be spawned, so the vector is still the test's to free.
  EXPECT_EQ(g->maintainer(BF_SPAWN, g, v), nullptr);
  freeVector(v, ucFreeMatrix);
  setall(17, 18);
  gaussnForget();
  Value* four = g->body(num(4), g->attrValues, nullptr);
  EXPECT_EQ(four->nrows, 4u);
  EXPECT_EQ(four->ncols, 1u);
  gaussnForget();
}

}  // namespace
