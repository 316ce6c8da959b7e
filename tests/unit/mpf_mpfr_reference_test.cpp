// Every multiprecision function the help lists, typed at the console over a generated table of
// precisions and arguments, against MPFR's value truncated toward zero at the same precision:
// each result must be MPFR's bit for bit. MPFR is independent of our kernels, and only this test
// links it.
#include <gtest/gtest.h>
#include <mpfr.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "support/checked_share.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"
#include "values/bigint.h"
#include "values/matrix.h"
#include "values/mpf.h"
#include "values/mpfcore.h"

// A namespace of its own: the test files are compiled several to a unit.
namespace mpfr_reference {
namespace {

using MpfrUnary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

struct Reference {
  const char* name;  // the builtin typed
  MpfrUnary exact;
};

const Reference kUnaryFunctions[] = {
    {"exp", mpfr_exp},     {"log", mpfr_log},     {"ln", mpfr_log},       {"log10", mpfr_log10},
    {"log2", mpfr_log2},   {"sqrt", mpfr_sqrt},   {"cbrt", mpfr_cbrt},    {"sin", mpfr_sin},
    {"cos", mpfr_cos},     {"tan", mpfr_tan},     {"cot", mpfr_cot},      {"sec", mpfr_sec},
    {"csc", mpfr_csc},     {"asin", mpfr_asin},   {"acos", mpfr_acos},    {"atan", mpfr_atan},
    {"sinh", mpfr_sinh},   {"cosh", mpfr_cosh},   {"tanh", mpfr_tanh},    {"asinh", mpfr_asinh},
    {"acosh", mpfr_acosh}, {"atanh", mpfr_atanh},
};

// MPFR's exponent range made ours: a value is finite while 2^-(2^30 + 1) <= |x| < 2^(2^30).
struct MpfrRange {
  MpfrRange() {
    mpfr_set_emin(-(mpfr_exp_t(1) << 30));
    mpfr_set_emax((mpfr_exp_t(1) << 30) - 1);
  }
};

// An MPFR number freed with its scope.
struct Big {
  mpfr_t v;
  explicit Big(mpfr_prec_t p) { mpfr_init2(v, p); }
  ~Big() { mpfr_clear(v); }
  Big(const Big&) = delete;
  Big& operator=(const Big&) = delete;
};

// x exactly, whatever its length.
void readExactly(Big& out, const Mpf* x) {
  switch (x->kind) {
    case MPF_NAN: return mpfr_set_nan(out.v);
    case MPF_PINF: return mpfr_set_inf(out.v, 1);
    case MPF_NINF: return mpfr_set_inf(out.v, -1);
    default: break;
  }
  mpfr_set_prec(out.v, std::max<mpfr_prec_t>(2, mpfr_prec_t(mpz_sizeinbase(x->mantissa, 2))));
  mpfr_set_z_2exp(out.v, x->mantissa, x->exponent, MPFR_RNDN);
}

std::string shown(const Big& v) {
  if (mpfr_nan_p(v.v)) return "nan";
  char* s = nullptr;
  mpfr_asprintf(&s, "%.40Rg", v.v);
  std::string r(s);
  mpfr_free_str(s);
  return r;
}

// The reference truncated toward zero at n bits: on overflow MPFR's truncation is its largest
// number, where ours is infinite.
template <class Call>
void referenceOf(Big& ref, int n, Call call) {
  mpfr_set_prec(ref.v, n);
  mpfr_clear_flags();
  call(ref.v);
  if (mpfr_overflow_p()) mpfr_set_inf(ref.v, mpfr_sgn(ref.v));
}

bool sameValue(const Big& a, const Big& b) {
  if (mpfr_nan_p(a.v) || mpfr_nan_p(b.v)) return mpfr_nan_p(a.v) && mpfr_nan_p(b.v);
  return mpfr_equal_p(a.v, b.v) != 0;
}

const Mpf* element(const Value* v, uint32_t i) { return static_cast<Mpf* const*>(v->xdata)[i]; }

// A fixed xorshift: the table is the same on every run.
struct Draws {
  uint64_t state;
  uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
};

// A typed argument; `cachedPiMultiple` marks the multiples of the cached pi whose sine and cosine
// are the exact values of the angle (help "multiprecision").
struct Argument {
  std::string text;
  bool cachedPiMultiple = false;
};

// n random bits as a hexadecimal literal times a power of two: top bit at 2^(top - 1).
std::string drawnNumber(Draws& d, int n, int top, bool negative) {
  std::string hex = "0x";
  static const char kDigits[] = "0123456789abcdef";
  for (int i = 0; i < n / 4; ++i) hex += kDigits[i == 0 ? 8 + d.next() % 8 : d.next() % 16];
  return std::string(negative ? "-" : "") + hex + "M * 2M^" + std::to_string(top - n / 4 * 4);
}

std::vector<Argument> argumentsAt(int n, Draws& d) {
  std::vector<Argument> args;
  for (const char* t : {"0M", "1M", "2M", "4M", "8M", "9M", "27M", "0.5M", "0.25M", "1.5M", "0.75M", "3M", "10M",
                        "100M", "0.1M", "-1M", "-0.5M", "-0.75M", "-3M", "-8M", "-1e-5M", "1000.5M"})
    args.push_back({t});
  // Tiny: where each series' second term passes the last place.
  for (int k : {n / 4, n / 2 - 2, n / 2, n / 2 + 2, n - 1, n + 3, 2 * n}) {
    args.push_back({"2M^-" + std::to_string(k)});
    args.push_back({"-3M * 2M^-" + std::to_string(k)});
  }
  // Next to 1.
  for (int k : {3, n / 4, n / 2, n - 2, n - 1}) {
    args.push_back({"(1M + 2M^-" + std::to_string(k) + ")"});
    args.push_back({"(1M - 2M^-" + std::to_string(k) + ")"});
  }
  // Multiples of pi/4 and their neighbours a few places away.
  for (int k = 1; k <= 8; ++k) {
    std::string m = "Pi * " + std::to_string(k) + " / 4";
    args.push_back({m, k == 1 || k == 2 || k == 4 || k == 8});
    args.push_back({"(" + m + " + 2M^-" + std::to_string(n - 3) + ")"});
    args.push_back({"(" + m + " - 2M^-" + std::to_string(n - 3) + ")"});
  }
  // Where the results were once garbage.
  for (const char* t : {"2M^-1000", "3M / 2M^1001", "convert(2L^128 - 1L, \"M\") / 2M^128", "1.001M"})
    args.push_back({t});
  // Huge.
  for (const char* t : {"1e30M", "-1e30M", "1e300M", "1e5M", "-1e5M"}) args.push_back({t});
  args.push_back({"2M^" + std::to_string(n)});
  // Random mantissas of the full precision.
  for (int top : {-3, 0, 1, 2, 5, 12}) args.push_back({drawnNumber(d, n, top, top == 2)});
  // The widest row every third argument: the checked build is several times slower.
  if (n >= 16384) {
    std::vector<Argument> some;
    for (size_t i = 0; i < args.size(); i += 3) some.push_back(args[i]);
    args.swap(some);
  }
  return args;
}

std::string listOf(const std::vector<Argument>& args) {
  std::string s = "xs = [";
  for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + args[i].text;
  return s + "];";
}

// Types the command and gives the multiprecision value it left in `name`.
const Value* typedValue(const std::string& command, const char* name) {
  runConsole(command + "\n");
  const Value* v = topValue(name);
  EXPECT_TRUE(v && v->l2type == L2_MPF) << command;
  return v && v->l2type == L2_MPF ? v : nullptr;
}

class MpfMpfrReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override { initVelmoForTests(); }
  MpfrRange range;
};

// Each function of every argument at n bits; returns the number of cases compared.
int compareUnaryAt(int n, const std::vector<Argument>& args, bool skipPiMultiples) {
  runConsole("global.mpf_ndigits = " + std::to_string(n) + ";\n");
  const Value* xs = typedValue(listOf(args), "xs");
  if (!xs || xs->len != args.size()) {
    ADD_FAILURE() << "the arguments at " << n << " bits were not read";
    return 0;
  }
  std::vector<Big*> inputs;
  for (uint32_t i = 0; i < xs->len; ++i) {
    inputs.push_back(new Big(2));
    readExactly(*inputs.back(), element(xs, i));
  }
  int cases = 0;
  Big got(2), ref(2);
  for (const Reference& f : kUnaryFunctions) {
    const Value* ys = typedValue(std::string("ys = ") + f.name + "(xs);", "ys");
    if (!ys) continue;
    for (uint32_t i = 0; i < ys->len; ++i) {
      bool exception = args[i].cachedPiMultiple && (std::string(f.name) == "sin" || std::string(f.name) == "cos");
      if (exception && skipPiMultiples) continue;
      if (exception) continue;  // checked by the test of the documented exceptions
      readExactly(got, element(ys, i));
      referenceOf(ref, n, [&](mpfr_ptr r) { f.exact(r, inputs[i]->v, MPFR_RNDZ); });
      ++cases;
      EXPECT_TRUE(sameValue(got, ref)) << f.name << "(" << args[i].text << ") at " << n << " bits: " << shown(got)
                                       << " where MPFR gives " << shown(ref);
    }
  }
  // log to a base of the setting: log x / log b at three times the bits, then truncated; a
  // quotient that close to a whole number is that number (log[3](9) is 2).
  for (double base : {3.0, 0.5}) {
    std::string b = base == 3.0 ? "3" : "0.5";
    const Value* ys = typedValue("lg = log[" + b + "]; ys = lg(xs);", "ys");
    if (!ys) continue;
    Big lb(3 * n + 200), q(3 * n + 200), whole(3 * n + 200);
    mpfr_set_d(lb.v, base, MPFR_RNDN);
    mpfr_log(lb.v, lb.v, MPFR_RNDN);
    for (uint32_t i = 0; i < ys->len; ++i) {
      readExactly(got, element(ys, i));
      mpfr_log(q.v, inputs[i]->v, MPFR_RNDN);
      mpfr_div(q.v, q.v, lb.v, MPFR_RNDN);
      mpfr_round(whole.v, q.v);
      mpfr_sub(whole.v, whole.v, q.v, MPFR_RNDN);
      if (mpfr_number_p(q.v) && (mpfr_zero_p(whole.v) || mpfr_get_exp(whole.v) < mpfr_get_exp(q.v) - 2 * n - 100))
        mpfr_round(q.v, q.v);
      referenceOf(ref, n, [&](mpfr_ptr r) { mpfr_set(r, q.v, MPFR_RNDZ); });
      ++cases;
      EXPECT_TRUE(sameValue(got, ref)) << "log[" << b << "](" << args[i].text << ") at " << n << " bits: " << shown(got)
                                       << " where MPFR gives " << shown(ref);
    }
  }
  for (Big* b : inputs) delete b;
  return cases;
}

// The precisions compared, 64 to 16384 bits. The widest takes most of a test's time: the checked
// build, several times slower, stops at 4096 bits, past every change of method below it.
std::vector<int> comparedPrecisions(std::vector<int> narrow) {
  std::vector<int> all = checkedSample(narrow);
  all.push_back(4096);
  if (kCheckedShare == 1) all.push_back(16384);
  return all;
}

TEST_F(MpfMpfrReferenceTest, EveryFunctionTruncatesAsMpfrDoes) {
  int cases = 0;
  for (int n : comparedPrecisions({64, 128, 256, 1024})) {
    Draws d{88172645463325252ull + uint64_t(n)};
    cases += compareUnaryAt(n, argumentsAt(n, d), true);
  }
  EXPECT_GT(cases, 0);
}

// Functions that reduce their argument by a multiple of pi / 2 or of log 2 (and the logarithms,
// which add a multiple of log 2), over arguments up to 2^1000 at every precision the setting takes
// up to 1,024 bits and two wider: the reduction needs as many more bits as the argument has above
// the point, and more again where the argument lies next to a multiple (the multiples of the
// cached pi, the double closest to one, log 2 times powers of two). 1e30 truncated to 64 bits is
// typed as the integer it is: the text 1e30M reads to nearest.
const Reference kReducingFunctions[] = {
    {"sin", mpfr_sin},   {"cos", mpfr_cos},   {"tan", mpfr_tan},   {"cot", mpfr_cot},   {"sec", mpfr_sec},
    {"csc", mpfr_csc},   {"exp", mpfr_exp},   {"sinh", mpfr_sinh}, {"cosh", mpfr_cosh}, {"tanh", mpfr_tanh},
    {"log", mpfr_log},   {"log2", mpfr_log2}, {"asinh", mpfr_asinh}, {"acosh", mpfr_acosh},
};

std::vector<Argument> hugeArgumentsAt(int n, Draws& d) {
  std::vector<Argument> args;
  for (int k : {n - 1, n, n + 1, 100, 333, 500, 999, 1000}) {
    args.push_back({"2M^" + std::to_string(k)});
    args.push_back({"-3M * 2M^" + std::to_string(k - 2)});
  }
  for (int top : {40, 70, 130, 300, 601, 1000}) {
    args.push_back({drawnNumber(d, n, top, false)});
    args.push_back({drawnNumber(d, n, top, true)});
  }
  for (const char* t : {"1e30M", "-1e30M", "1e100M", "1e300M", "6381956970095103M * 2M^797",
                        "-6381956970095103M * 2M^797", "5505665954740211M * 2M^-1",
                        "convert(999999999999999999955976585216L, \"M\")"})
    args.push_back({t});
  // Within 2^(k - n) of a multiple of pi, and beyond it past n.
  for (int k : {3, 10, n / 2, n - 8, n + 8, 997}) {
    args.push_back({"Pi * 2M^" + std::to_string(k)});
    args.push_back({"Pi * 3M * 2M^" + std::to_string(k - 1)});
  }
  // Where the exponential and its kin reduce by log 2: up to and past where exp overflows.
  for (int k : {20, 29, 30, 31, 33}) {
    args.push_back({"2M^" + std::to_string(k) + " + 0.5M"});
    args.push_back({"-(2M^" + std::to_string(k) + " + 0.25M)"});
    args.push_back({"log(2M) * 2M^" + std::to_string(k - 1)});
  }
  for (int top : {12, 25, 30}) args.push_back({drawnNumber(d, n, top, top == 25)});
  // The widest row every third argument, as above.
  if (n >= 16384) {
    std::vector<Argument> some;
    for (size_t i = 0; i < args.size(); i += 3) some.push_back(args[i]);
    args.swap(some);
  }
  return args;
}

TEST_F(MpfMpfrReferenceTest, HugeArgumentsReduceAsMpfrDoes) {
  std::vector<int> narrow;
  for (int n = 64; n <= 1024; n += 32) narrow.push_back(n);
  for (int n : comparedPrecisions(narrow)) {
    Draws d{0x5851f42d4c957f2dull + uint64_t(n)};
    std::vector<Argument> args = hugeArgumentsAt(n, d);
    runConsole("global.mpf_ndigits = " + std::to_string(n) + ";\n");
    const Value* xs = typedValue(listOf(args), "xs");
    ASSERT_TRUE(xs && xs->len == args.size()) << "the arguments at " << n << " bits were not read";
    std::vector<Big*> inputs;
    for (uint32_t i = 0; i < xs->len; ++i) {
      inputs.push_back(new Big(2));
      readExactly(*inputs.back(), element(xs, i));
    }
    Big got(2), ref(2);
    for (const Reference& f : kReducingFunctions) {
      const Value* ys = typedValue(std::string("ys = ") + f.name + "(xs);", "ys");
      if (!ys) continue;
      for (uint32_t i = 0; i < ys->len; ++i) {
        readExactly(got, element(ys, i));
        referenceOf(ref, n, [&](mpfr_ptr r) { f.exact(r, inputs[i]->v, MPFR_RNDZ); });
        EXPECT_TRUE(sameValue(got, ref)) << f.name << "(" << args[i].text << ") at " << n << " bits: " << shown(got)
                                         << " where MPFR gives " << shown(ref);
      }
    }
    for (Big* b : inputs) delete b;
  }
}

// One case per function at the widest precision the setting takes.
TEST_F(MpfMpfrReferenceTest, WidestPrecisionOneCaseEach) {
  compareUnaryAt(kMpfMaxNdigits, {{"0.75M"}}, true);
}

// The documented exceptions: the sine and cosine of the cached pi times 1/4, 1/2, 1 and 2 are
// those of the angles, whatever the precision.
TEST_F(MpfMpfrReferenceTest, CachedPiMultiplesKeepTheAnglesValues) {
  const char* kCases[][2] = {
      {"sin(Pi)", "0M"},      {"cos(Pi)", "-1M"},    {"sin(-Pi)", "0M"},     {"cos(Pi / 2)", "0M"},
      {"sin(Pi / 2)", "1M"},  {"sin(-Pi / 2)", "-1M"}, {"sin(2 * Pi)", "0M"}, {"cos(2 * Pi)", "1M"},
      {"sin(Pi / 4)", "sqrt(0.5M)"}, {"cos(Pi / 4)", "sqrt(0.5M)"}, {"cos(-Pi / 4)", "sqrt(0.5M)"},
  };
  for (int n : {64, 1024, 4096}) {
    runConsole("global.mpf_ndigits = " + std::to_string(n) + ";\n");
    for (const auto& c : kCases) {
      runConsole(std::string("same = (") + c[0] + ") == (" + c[1] + ");\n");
      EXPECT_EQ(topNumber("same"), 1) << c[0] << " at " << n << " bits";
    }
  }
}

// (x) ^ (y) typed at n bits (the precision set) against MPFR's power of the two values as typed;
// a big integer x counts with all its bits.
void comparePower(int n, const std::string& xText, const std::string& yText) {
  Big x(2), y(64), got(2), ref(2);
  runConsole("px = " + xText + ";\n");
  const Value* xv = topValue("px");
  if (xv && xv->l2type == L2_BIGINT) {
    mpz_srcptr z = static_cast<BigInt* const*>(xv->xdata)[0];
    mpfr_set_prec(x.v, std::max<mpfr_prec_t>(2, mpfr_prec_t(mpz_sizeinbase(z, 2))));
    mpfr_set_z(x.v, z, MPFR_RNDN);
  } else if (xv && xv->l2type == L2_MPF) {
    readExactly(x, element(xv, 0));
  } else {
    ADD_FAILURE() << xText << " is not a number";
    xv = nullptr;
  }
  // A whole exponent may be a plain number.
  runConsole("py = " + yText + ";\n");
  const Value* yv = topValue("py");
  if (yv && yv->l2type == L2_MPF) readExactly(y, element(yv, 0));
  else mpfr_set_prec(y.v, 64), mpfr_set_d(y.v, topNumber("py"), MPFR_RNDN);
  const Value* r = typedValue("pr = (" + xText + ") ^ (" + yText + ");", "pr");
  if (!xv || !r) return;
  readExactly(got, element(r, 0));
  referenceOf(ref, n, [&](mpfr_ptr out) { mpfr_pow(out, x.v, y.v, MPFR_RNDZ); });
  EXPECT_TRUE(sameValue(got, ref)) << "(" << xText << ") ^ (" << yText << ") at " << n << " bits: " << shown(got)
                                   << " where MPFR gives " << shown(ref);
}

// x ^ y typed, with whole and fractional exponents, exact results among them.
TEST_F(MpfMpfrReferenceTest, PowersTruncateAsMpfrDoes) {
  const char* kPairs[][2] = {
      {"9M", "1.5M"},   {"9M", "0.5M"},    {"6.25M", "0.5M"}, {"100M", "0.5M"}, {"4M", "1.5M"},   {"49M", "0.5M"},
      {"36M", "0.5M"},  {"81M", "0.75M"},  {"2.25M", "0.5M"}, {"4M", "0.5M"},   {"8M", "1M / 3M"}, {"2M", "0.5M"},
      {"1.1M", "100"},  {"1.001M", "100000"}, {"-3M", "5M"},  {"-1.5M", "-7M"}, {"0.3M", "-20M"}, {"7M", "2M^40"},
      {"1.0000001M", "2M^40"}, {"convert(10L^300, \"M\")", "0.5M"}, {"1e300M", "-0.25M"}, {"2M", "-0.5M"},
      {"0.5M", "1000.125M"}, {"3M", "1e-30M"}, {"1e-30M", "1.5M"}, {"10M", "1e9M"}, {"-1.1M", "101"},
      {"-0.7M", "-33"}, {"-1.1M", "100M"}, {"Pi", "-3"}, {"2M", "0.1"}, {"1.5M", "-0.3"},
      {"2L^300 + 1L", "-0.5M"}, {"3L^200", "-1.5M"}, {"1.5M", "2M^30 + 0.5M"}, {"3M", "-(2M^29 + 0.25M)"},
      {"0.75M", "-(2M^31 + 0.125M)"},
  };
  for (int n : comparedPrecisions({64, 128, 256, 1024})) {
    runConsole("global.mpf_ndigits = " + std::to_string(n) + ";\n");
    for (const auto& p : kPairs) comparePower(n, p[0], p[1]);
  }
}

// Bases within a few units in the last place of 1, to exponents around 2^(n-1) and far beyond:
// y log x is then as small as x - 1 times y, and the power anything from 1 to 0 or infinity.
TEST_F(MpfMpfrReferenceTest, PowersNextToOneTruncateAsMpfrDoes) {
  for (int n : {64, 128, 256, 1024, 4096}) {
    runConsole("global.mpf_ndigits = " + std::to_string(n) + ";\n");
    const std::string below = "2M^-" + std::to_string(n), above = "2M^-" + std::to_string(n - 1);
    const std::string bases[] = {"1M - " + below, "1M - 3M * " + below, "1M + " + above, "1M + 5M * " + above};
    const std::string ups[] = {"2M^" + std::to_string(n - 1), "2M^" + std::to_string(n),
                               "3M * 2M^" + std::to_string(n - 2), "2M^" + std::to_string(n + 3),
                               "-2M^" + std::to_string(n - 1), "2M^" + std::to_string(n + 40),
                               "1e30M", "1e30M + 0.5M", "2M^" + std::to_string(n - 12) + " + 0.5M", "12345.5M"};
    for (const std::string& x : bases)
      for (const std::string& y : ups) comparePower(n, x, y);
  }
}

// Pairs of random numbers with every sign and every gap between their places, each of the full
// precision or shorter, and operands next to each other that cancel: x + y and x - y against
// MPFR's exact sum truncated; then the same with doubles and big integers longer than the
// precision as the other operand.
TEST_F(MpfMpfrReferenceTest, SumsAndDifferencesTruncateAsMpfrDoes) {
  for (int n : {64, 128, 256, 1024, 4096}) {
    runConsole("global.mpf_ndigits = " + std::to_string(n) + ";\n");
    Draws d{0x9e3779b97f4a7c15ull + uint64_t(n)};
    std::vector<std::string> xs, ys;
    for (int gap : {0, 1, 2, 3, n / 2, n - 2, n - 1, n, n + 1, n + 2, n + 3, 2 * n, 5 * n + 7, 100000}) {
      for (int signs = 0; signs < 4; ++signs) {
        int top = int(d.next() % 64) - 32;
        int shortBits = 4 + 4 * int(d.next() % uint64_t(n / 4));
        xs.push_back(drawnNumber(d, n, top, signs & 1));
        ys.push_back(drawnNumber(d, signs < 2 ? n : shortBits, top - gap, signs & 2));
      }
    }
    // Next to each other: the same number, one unit off, or a short number off its end.
    for (int k : {0, 1, 2, n / 2}) {
      std::string x = drawnNumber(d, n, 1, false);
      xs.push_back(x);
      ys.push_back(x + " - 2M^" + std::to_string(1 - n + k));
    }
    for (const char* t : {"1M", "-1M", "3M"}) {
      xs.push_back(t);
      ys.push_back("2M^-" + std::to_string(n));
    }
    std::string xl = "sx = [", yl = "sy = [";
    for (size_t i = 0; i < xs.size(); ++i) xl += (i ? ", " : "") + xs[i], yl += (i ? ", " : "") + ys[i];
    const Value* xv = typedValue(xl + "];", "sx");
    const Value* yv = typedValue(yl + "];", "sy");
    const Value* sums = typedValue("ss = sx + sy;", "ss");
    const Value* diffs = typedValue("sd = sx - sy;", "sd");
    if (!xv || !yv || !sums || !diffs) continue;
    Big x(2), y(2), got(2), ref(2);
    for (uint32_t i = 0; i < xv->len; ++i) {
      readExactly(x, element(xv, i));
      readExactly(y, element(yv, i));
      for (bool minus : {false, true}) {
        readExactly(got, element(minus ? diffs : sums, i));
        referenceOf(ref, n, [&](mpfr_ptr r) { (minus ? mpfr_sub : mpfr_add)(r, x.v, y.v, MPFR_RNDZ); });
        EXPECT_TRUE(sameValue(got, ref)) << xs[i] << (minus ? " - " : " + ") << ys[i] << " at " << n
                                         << " bits: " << shown(got) << " where MPFR gives " << shown(ref);
      }
    }
    // A double or a big integer on either side, taken with all its bits.
    struct Mixed {
      std::string other;  // typed
      bool bigInteger;
      double value;       // a double's
    };
    const std::string longInt = "(2L^" + std::to_string(n + 37) + " + 3L^" + std::to_string(n / 2) + ")";
    const Mixed others[] = {{"0.1", false, 0.1}, {"-1e-30", false, -1e-30}, {"3.0e10", false, 3.0e10},
                            {"-0.7", false, -0.7}, {longInt, true, 0}, {"-" + longInt, true, 0}};
    std::string x0 = drawnNumber(d, n, 35, false), x1 = drawnNumber(d, n, -2, true);
    for (const std::string& xt : {x0, x1}) {
      for (const Mixed& o : others) {
        const Value* xm = typedValue("mx = " + xt + ";", "mx");
        if (!xm) continue;
        readExactly(x, element(xm, 0));
        if (o.bigInteger) {
          runConsole("my = " + o.other + ";\n");
          const Value* z = topValue("my");
          ASSERT_TRUE(z && z->l2type == L2_BIGINT);
          mpz_srcptr zz = static_cast<BigInt* const*>(z->xdata)[0];
          mpfr_set_prec(y.v, std::max<mpfr_prec_t>(2, mpfr_prec_t(mpz_sizeinbase(zz, 2))));
          mpfr_set_z(y.v, zz, MPFR_RNDN);
        } else {
          mpfr_set_prec(y.v, 53);
          mpfr_set_d(y.v, o.value, MPFR_RNDN);
        }
        const char* forms[] = {"mx + my", "my + mx", "mx - my", "my - mx"};
        runConsole("my = " + o.other + ";\n");
        for (int f = 0; f < 4; ++f) {
          const Value* r = typedValue(std::string("mr = ") + forms[f] + ";", "mr");
          if (!r) continue;
          readExactly(got, element(r, 0));
          referenceOf(ref, n, [&](mpfr_ptr out) {
            if (f < 2) mpfr_add(out, x.v, y.v, MPFR_RNDZ);
            else if (f == 2) mpfr_sub(out, x.v, y.v, MPFR_RNDZ);
            else mpfr_sub(out, y.v, x.v, MPFR_RNDZ);
          });
          EXPECT_TRUE(sameValue(got, ref)) << forms[f] << " with x = " << xt << ", y = " << o.other << " at " << n
                                           << " bits: " << shown(got) << " where MPFR gives " << shown(ref);
        }
      }
    }
  }
}

// Big integers and multiprecision numbers reach a double rounded once to the nearest, ties to the
// even one: through convert, a row made with a real number and sprintf, each against MPFR's
// rounding of the exact value. The cases: bits far below the double's last place deciding a tie
// (past 128 bits, past the precision), ties themselves, the edge of overflow, and the subnormal
// range down to half the least subnormal, at three precisions.
TEST_F(MpfMpfrReferenceTest, ConversionsToDoubleRoundOnceToNearest) {
  for (int n : {64, 128, 1024}) {
    runConsole("global.mpf_ndigits = " + std::to_string(n) + ";\n");
    Draws d{0x7a3c9e1f5b2d4c6bull + uint64_t(n)};
    std::vector<std::string> bigs = {
        "2L^130 + 2L^77 + 1L", "2L^130 + 2L^77", "2L^130 + 3L * 2L^77", "-(2L^130 + 2L^77 + 1L)", "2L^53 + 1L",
        "2L^53 + 3L", "2L^1000 + 2L^947 + 1L", "2L^1000 + 2L^947 + 2L^900", "2L^1024 - 2L^970",
        "2L^1024 - 2L^970 - 1L", "2L^1024", "-2L^1025", "10L^300 + 1L", "123456789L", "0L"};
    for (int bits : {60, 100, 200, 700, 1023}) {
      // Ties in the double, the last bit kept even and odd, and one bit far below deciding.
      const std::string head = drawnNumber(d, 52, 0, false), shift = " * 2L^" + std::to_string(bits - 54);
      const std::string tie = "convert(" + head + " * 2M^54 + 1M, \"L\")" + shift;
      bigs.push_back(tie);
      bigs.push_back("convert(" + head + " * 2M^54 + 3M, \"L\")" + shift);
      bigs.push_back(tie + " + 1L");
      bigs.push_back("-(" + tie + " - 1L)");
    }
    std::vector<std::string> mpfs = {
        "2.4703282292062328e-324M", "-2.4703282292062328e-324M", "2M^-1075", "3M * 2M^-1076",
        "(1M + 2M^-" + std::to_string(n - 1) + ") * 2M^-1075", "5M * 2M^-1075", "7M * 2M^-1075",
        "(2M^53 - 1M) * 2M^-1075", "(2M^53 - 3M) * 2M^-1075", "2M^-1076", "2M^-1022", "(2M^54 - 1M) * 2M^970",
        "(2M^54 - 1M) * 2M^970 - 2M^900", "2M^1024", "(1M + 2M^-60) * 2M^-1030",
        "(1M + 2M^-" + std::to_string(n - 1) + ")", "(1M + 2M^-53 + 2M^-" + std::to_string(n - 1) + ")", "0M", "0.1M",
        "-1e300M", "1e-310M"};
    for (int top : {-1080, -1074, -1073, -1060, -1023, -1022, -1021, -500, 0, 1, 700, 1023, 1024, 1025})
      mpfs.push_back(drawnNumber(d, n, top, top % 2 != 0));
    for (bool big : {true, false}) {
      const std::vector<std::string>& texts = big ? bigs : mpfs;
      std::string list = "cx = [";
      for (size_t i = 0; i < texts.size(); ++i) list += (i ? ", " : "") + texts[i];
      runConsole(list + "]; cd = convert(cx, \"D\"); cr = [cx, 1.5];\n");
      const Value* xs = topValue("cx");
      const Value* byConvert = topValue("cd");
      const Value* byRow = topValue("cr");
      ASSERT_TRUE(xs && xs->l2type == (big ? L2_BIGINT : L2_MPF) && xs->len == texts.size()) << list;
      ASSERT_TRUE(byConvert && byRow && byConvert->len == texts.size() && byRow->len == texts.size() + 1);
      for (uint32_t i = 0; i < xs->len; ++i) {
        Big x(2);
        if (big) {
          mpz_srcptr z = static_cast<BigInt* const*>(xs->xdata)[i];
          mpfr_set_prec(x.v, std::max<mpfr_prec_t>(2, mpfr_prec_t(mpz_sizeinbase(z, 2))));
          mpfr_set_z(x.v, z, MPFR_RNDN);
        } else {
          readExactly(x, element(xs, i));
        }
        const double want = mpfr_get_d(x.v, MPFR_RNDN);
        char wantText[64];
        snprintf(wantText, sizeof wantText, "%.17g", want);
        runConsole("ct = sprintf(\"%.17g\", cx[" + std::to_string(i + 1) + "]);\n");
        const Value* t = topValue("ct");
        const std::string text =
            t && t->l2type == L2_STRING ? std::string(static_cast<const char*>(t->xdata), t->len) : "(none)";
        for (double got : {byConvert->rdata[i], byRow->rdata[i]})
          EXPECT_TRUE(std::memcmp(&got, &want, sizeof got) == 0)
              << texts[i] << " at " << n << " bits: " << got << " where the nearest is " << want;
        EXPECT_EQ(text, wantText) << "sprintf of " << texts[i] << " at " << n << " bits";
      }
    }
  }
}

// The exact decimal digits of m 2^e (m > 0) as a text: m 5^k followed by "e-k" for e = -k.
std::string exactDecimal(mpz_srcptr m, long e) {
  mpz_t t;
  mpz_init(t);
  if (e >= 0) mpz_mul_2exp(t, m, static_cast<mp_bitcnt_t>(e));
  else mpz_ui_pow_ui(t, 5, static_cast<unsigned long>(-e)), mpz_mul(t, t, m);
  char* digits = mpz_get_str(nullptr, 10, t);
  std::string text(digits);
  void (*freeText)(void*, size_t) = nullptr;
  mp_get_memory_functions(nullptr, nullptr, &freeText);
  freeText(digits, strlen(digits) + 1);
  mpz_clear(t);
  return e >= 0 ? text : text + "e-" + std::to_string(-e);
}

// Decimal texts read at n bits: random digits with exponents from -10^5 to 10^5, the halfway
// points between two numbers of n bits written out exactly (ties go to the even one) and texts a
// hair off them, and texts beyond the exponent range; as literals and through convert(..., "M"),
// each against MPFR's reading to nearest.
TEST_F(MpfMpfrReferenceTest, DecimalTextsReadToNearestAsMpfrDoes) {
  for (int n : {64, 128, 256, 1024, 4096, 16384}) {
    runConsole("global.mpf_ndigits = " + std::to_string(n) + ";\n");
    Draws d{0x2545f4914f6cdd1dull + uint64_t(n)};
    std::vector<std::string> texts = {"0.1", "0.5", "1e300", "2.5e100000", "2.5e-100000", "1e-100000", "1e100000",
                                      "123456789.987654321e-5", "0.000000000000000000000000000123",
                                      "3.14159265358979323846264338327950288419716939937510582097494459230781640628",
                                      "9.99999999999999999999999999999999999999999999999999999999999e99999",
                                      "1e-400000000", "1e400000000", "17", "4503599627370497"};
    for (int i = 0; i < 12; ++i) {
      static const int kLengths[] = {1, 5, 17, 40, 80, 300};
      std::string digits;
      for (int k = kLengths[i % 6]; k > 0; --k) digits += char('0' + (digits.empty() ? 1 + d.next() % 9 : d.next() % 10));
      long e = long(d.next() % 200001) - 100000;
      if (i % 3 == 0) e = long(d.next() % 41) - 20;
      texts.push_back(digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(e));
    }
    // Halfway points m 2^e, m = 2^n + an odd number, and just above and below them.
    mpz_t m;
    mpz_init(m);
    for (long odd : {1L, 3L, 5L, long(d.next() % 1000) * 2 + 1}) {
      for (long e : {-long(n), -long(n) - 333, 5L * n}) {
        mpz_set_ui(m, 0);
        mpz_setbit(m, static_cast<mp_bitcnt_t>(n));
        mpz_add_ui(m, m, static_cast<unsigned long>(odd));
        std::string tie = exactDecimal(m, e);
        texts.push_back(tie);
        if (odd > 3) continue;
        size_t at = tie.find('e');
        std::string digits = tie.substr(0, at);
        long k = at == std::string::npos ? 0 : -std::stol(tie.substr(at + 2));
        texts.push_back(digits + "0000000001e" + std::to_string(k - 10));
        std::string less = digits;
        for (size_t j = less.size(); j-- > 0;) {  // one less, then nines
          if (less[j] != '0') {
            --less[j];
            break;
          }
          less[j] = '9';
        }
        texts.push_back(less + "9999999999e" + std::to_string(k - 10));
      }
    }
    mpz_clear(m);
    std::string lits = "dl = [", convs = "dc = [";
    for (size_t i = 0; i < texts.size(); ++i) {
      lits += (i ? ", " : "") + texts[i] + "M";
      convs += std::string(i ? ", " : "") + "convert(\"" + texts[i] + "\", \"M\")";
    }
    const Value* byLiteral = typedValue(lits + "];", "dl");
    const Value* byConvert = typedValue(convs + "];", "dc");
    if (!byLiteral || !byConvert) continue;
    Big got(2), ref(2);
    for (uint32_t i = 0; i < texts.size(); ++i) {
      referenceOf(ref, n, [&](mpfr_ptr r) { mpfr_strtofr(r, texts[i].c_str(), nullptr, 10, MPFR_RNDN); });
      for (const Value* v : {byLiteral, byConvert}) {
        readExactly(got, element(v, i));
        EXPECT_TRUE(sameValue(got, ref)) << (v == byLiteral ? "literal " : "convert of ") << texts[i].substr(0, 60)
                                         << (texts[i].size() > 60 ? "..." : "") << " at " << n
                                         << " bits: " << shown(got) << " where MPFR gives " << shown(ref);
      }
    }
  }
}

// The text of a number read back is the number: the texts carry the 1 + (n + 1) log10(2) digits
// that needs at every precision the setting takes (64, 96 and up by 32). Random numbers of every
// size the decimal exponents from -10^5 to 10^5 reach.
TEST_F(MpfMpfrReferenceTest, TextsReadBackAsTheirNumbers) {
  for (int n : {64, 96, 128, 256, 1024, 4096}) {
    runConsole("global.mpf_ndigits = " + std::to_string(n) + ";\n");
    Draws d{0x853c49e6748fea9bull + uint64_t(n)};
    std::string list = "rx = [";
    for (int i = 0; i < 24; ++i) {
      int top = i < 8 ? int(d.next() % 41) - 20 : int(d.next() % 664000) - 332000;
      list += (i ? ", " : "") + drawnNumber(d, n, top, i % 3 == 0);
    }
    runConsole(list + "]; rt = 0; for i = 1:length(rx), rt += convert(convert(rx[i], \"T\"), \"M\") == rx[i]; end;\n");
    EXPECT_EQ(topNumber("rt"), 24) << "at " << n << " bits";
  }
}

}  // namespace
}  // namespace mpfr_reference
