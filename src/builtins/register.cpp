// Start-up registration of every builtin in its fixed order, the settings, constants and Pi.
#include "builtins/register.h"
#include <cmath>
#include <cstdint>
#include "builtins/bftable.h"
#include "builtins/misc_bf.h"
#include "console/dispsettings.h"
#include "frontend/globals.h"
#include "frontend/parser.h"
#include "frontend/scopes.h"
#include "frontend/symbols.h"
#include "values/construct.h"
#include "values/mpf.h"
#include "values/mpffunc.h"
#include "values/pools.h"
#include "values/vector.h"

Matrix* Class_ST = nullptr;

namespace {
struct BfRegistration {
  const char* name;
  BfMaintainer maintainer;
};

// Every builtin function in registration order: the order fixes each builtin's index, the
// same in the global table and in the builtin table, and the parser relies on the two
// agreeing. A null maintainer marks a builtin whose body comes with a later change; it is
// skipped in both tables alike, so they stay in step. The position comments count every
// entry, as the indices will be once all are registered. A name listed twice is registered
// twice; lookups by name find the later one.
constexpr BfRegistration kBuiltinRegistrations[] = {
    // 0-9
    {"trivial", trivial_bf_maintainer},
    {"rand", nullptr},
    {"abs", nullptr},
    {"sign", nullptr},
    {"arg", nullptr},
    {"size", nullptr},
    {"length", nullptr},
    {"nrows", nullptr},
    {"ncols", nullptr},
    {"sin", nullptr},
    // 10-19
    {"asin", nullptr},
    {"cos", nullptr},
    {"acos", nullptr},
    {"tan", nullptr},
    {"cot", nullptr},
    {"atan", nullptr},
    {"atan2", nullptr},
    {"exp", nullptr},
    {"sec", nullptr},
    {"csc", nullptr},
    // 20-29
    {"log", nullptr},
    {"ln", nullptr},
    {"log10", nullptr},
    {"sinh", nullptr},
    {"cosh", nullptr},
    {"tanh", nullptr},
    {"sqrt", nullptr},
    {"cbrt", nullptr},
    {"choose", nullptr},
    {"factorial", nullptr},
    // 30-39
    {"gamma", nullptr},
    {"beta", nullptr},
    {"j0", nullptr},
    {"j1", nullptr},
    {"jn", nullptr},
    {"y0", nullptr},
    {"y1", nullptr},
    {"yn", nullptr},
    {"identity", nullptr},
    {"symm", nullptr},
    // 40-49
    {"upper", nullptr},
    {"lower", nullptr},
    {"band", nullptr},
    {"clock", clock_bf_maintainer},
    {"time", time_bf_maintainer},
    {"etime", etime_bf_maintainer},
    {"diff", nullptr},
    {"ceil", nullptr},
    {"fix", nullptr},
    {"floor", nullptr},
    // 50-59
    {"round", nullptr},
    {"real", nullptr},
    {"imag", nullptr},
    {"conj", nullptr},
    {"linspace", nullptr},
    {"range", nullptr},
    {"rowrange", nullptr},
    {"columnrange", nullptr},
    {"max", nullptr},
    {"min", nullptr},
    // 60-69
    {"rowmax", nullptr},
    {"rowmin", nullptr},
    {"columnmax", nullptr},
    {"columnmin", nullptr},
    {"trace", nullptr},
    {"det", nullptr},
    {"inverse", nullptr},
    {"sum", nullptr},
    {"mean", nullptr},
    {"var", nullptr},
    // 70-79
    {"stddev", nullptr},
    {"rowsum", nullptr},
    {"rowmean", nullptr},
    {"rowvar", nullptr},
    {"rowstddev", nullptr},
    {"columnsum", nullptr},
    {"columnmean", nullptr},
    {"columnvar", nullptr},
    {"columnstddev", nullptr},
    {"dot", nullptr},
    // 80-89
    {"cross", nullptr},
    {"norm", nullptr},
    {"cond", nullptr},
    {"trans", nullptr},
    {"sort", nullptr},
    {"rowsort", nullptr},
    {"columnsort", nullptr},
    {"indexsort", nullptr},
    {"rowindexsort", nullptr},
    {"columnindexsort", nullptr},
    // 90-99
    {"reverse", nullptr},
    {"rowreverse", nullptr},
    {"columnreverse", nullptr},
    {"find", nullptr},
    {"findall", nullptr},
    {"substitute", nullptr},
    {"reshape", nullptr},
    {"gcd", nullptr},
    {"lcm", nullptr},
    {"qr", nullptr},
    // 100-109
    {"svd", nullptr},
    {"rank", nullptr},
    {"lu", nullptr},
    {"LU", nullptr},
    {"QR", nullptr},
    {"SVD", nullptr},
    {"fft", nullptr},
    {"ifft", nullptr},
    {"isnan", nullptr},
    {"hasnan", nullptr},
    // 110-119
    {"isfinite", nullptr},
    {"eig", nullptr},
    {"cholesky", nullptr},
    {"binary", nullptr},
    {"newlist", nullptr},
    {"newstring", nullptr},
    {"zeros", nullptr},
    {"ones", nullptr},
    {"_sparse", nullptr},
    {"sparsity", nullptr},
    // 120-129
    {"reptile", nullptr},
    {"gauss", nullptr},
    {"normal", nullptr},
    {"gammarv", nullptr},
    {"betarv", nullptr},
    {"binomial", nullptr},
    {"poisson", nullptr},
    {"chi", nullptr},
    {"frv", nullptr},
    {"student", nullptr},
    // 130-139
    {"geometric", nullptr},
    {"hypergeom", nullptr},
    {"multinomial", nullptr},
    {"poly", nullptr},
    {"regexp", nullptr},
    {"regsub", nullptr},
    {"fopen", nullptr},
    {"close", nullptr},
    {"mode", nullptr},
    {"status", nullptr},
    // 140-149
    {"readline", nullptr},
    {"writeline", nullptr},
    {"sprintf", nullptr},
    {"sscanf", nullptr},
    {"fscanf", nullptr},
    {"fprintf", nullptr},
    {"print", nullptr},
    {"printf", nullptr},
    {"pause", pause_bf_maintainer},
    {"panic", panic_bf_maintainer},
    // 150-159
    {"disp", disp_bf_maintainer},
    {"type", type_bf_maintainer},
    {"int1d", nullptr},
    {"dsolve", nullptr},
    {"cspline", nullptr},
    {"splinefit", nullptr},
    {"run", run_bf_maintainer},
    {"with", with_bf_maintainer},
    {"matinfo", matinfo_bf_maintainer},
    {"exist", exist_bf_maintainer},
    // 160-169
    {"to_set", nullptr},
    {"_R", nullptr},
    {"_R2", nullptr},
    {"_R3", nullptr},
    {"_R4", nullptr},
    {"_Rn", nullptr},
    {"_R22", nullptr},
    {"_R33", nullptr},
    {"_R44", nullptr},
    {"_Rnn", nullptr},
    // 170-179
    {"_R21", nullptr},
    {"_R31", nullptr},
    {"_R41", nullptr},
    {"_Rn1", nullptr},
    {"_R12", nullptr},
    {"_R13", nullptr},
    {"_R14", nullptr},
    {"_R1n", nullptr},
    {"_Rmn", nullptr},
    {"_Z", nullptr},
    // 180-189
    {"_Z2", nullptr},
    {"_Z3", nullptr},
    {"_Z4", nullptr},
    {"_Zn", nullptr},
    {"_Z22", nullptr},
    {"_Z33", nullptr},
    {"_Z44", nullptr},
    {"_Znn", nullptr},
    {"_Z21", nullptr},
    {"_Z31", nullptr},
    // 190-199
    {"_Z41", nullptr},
    {"_Zn1", nullptr},
    {"_Z12", nullptr},
    {"_Z13", nullptr},
    {"_Z14", nullptr},
    {"_Z1n", nullptr},
    {"_Zmn", nullptr},
    {"_C", nullptr},
    {"_C2", nullptr},
    {"_C3", nullptr},
    // 200-209
    {"_C4", nullptr},
    {"_Cn", nullptr},
    {"_C22", nullptr},
    {"_C33", nullptr},
    {"_C44", nullptr},
    {"_Cnn", nullptr},
    {"_C21", nullptr},
    {"_C31", nullptr},
    {"_C41", nullptr},
    {"_Cn1", nullptr},
    // 210-219
    {"_C12", nullptr},
    {"_C13", nullptr},
    {"_C14", nullptr},
    {"_C1n", nullptr},
    {"_Cmn", nullptr},
    {"_D", nullptr},
    {"_D2", nullptr},
    {"_D3", nullptr},
    {"_D4", nullptr},
    {"_Dn", nullptr},
    // 220-229
    {"_D22", nullptr},
    {"_D33", nullptr},
    {"_D44", nullptr},
    {"_Dnn", nullptr},
    {"_D21", nullptr},
    {"_D31", nullptr},
    {"_D41", nullptr},
    {"_Dn1", nullptr},
    {"_D12", nullptr},
    {"_D13", nullptr},
    // 230-239
    {"_D14", nullptr},
    {"_D1n", nullptr},
    {"_Dmn", nullptr},
    {"_I", nullptr},
    {"_I2", nullptr},
    {"_I3", nullptr},
    {"_I4", nullptr},
    {"_In", nullptr},
    {"_I22", nullptr},
    {"_I33", nullptr},
    // 240-249
    {"_I44", nullptr},
    {"_Inn", nullptr},
    {"_I21", nullptr},
    {"_I31", nullptr},
    {"_I41", nullptr},
    {"_In1", nullptr},
    {"_I12", nullptr},
    {"_I13", nullptr},
    {"_I14", nullptr},
    {"_I1n", nullptr},
    // 250-259
    {"_Imn", nullptr},
    {"_B", nullptr},
    {"_L", nullptr},
    {"_M", nullptr},
    {"_B2", nullptr},
    {"_B3", nullptr},
    {"_B4", nullptr},
    {"_Bn", nullptr},
    {"_B22", nullptr},
    {"_B33", nullptr},
    // 260-269
    {"_B44", nullptr},
    {"_Bnn", nullptr},
    {"_B21", nullptr},
    {"_B31", nullptr},
    {"_B41", nullptr},
    {"_Bn1", nullptr},
    {"_B12", nullptr},
    {"_B13", nullptr},
    {"_B14", nullptr},
    {"_B1n", nullptr},
    // 270-279
    {"_Bmn", nullptr},
    {"_DC", nullptr},
    {"_DC2", nullptr},
    {"_DC3", nullptr},
    {"_DC4", nullptr},
    {"_DCn", nullptr},
    {"_DC22", nullptr},
    {"_DC33", nullptr},
    {"_DC44", nullptr},
    {"_DCnn", nullptr},
    // 280-289
    {"_DC21", nullptr},
    {"_DC31", nullptr},
    {"_DC41", nullptr},
    {"_DCn1", nullptr},
    {"_DC12", nullptr},
    {"_DC13", nullptr},
    {"_DC14", nullptr},
    {"_DC1n", nullptr},
    {"_DCmn", nullptr},
    {"_string", nullptr},
    // 290-299
    {"_list", nullptr},
    {"_hash", nullptr},
    {"_obj", nullptr},
    {"_class", nullptr},
    {"_bf", nullptr},
    {"_uf", nullptr},
    {"_C", nullptr},
    {"asinh", nullptr},
    {"atanh", nullptr},
    {"acosh", nullptr},
    // 300-309
    {"jn", nullptr},
    {"yn", nullptr},
    {"jv", nullptr},
    {"airy", nullptr},
    {"i0", nullptr},
    {"i0e", nullptr},
    {"i1", nullptr},
    {"i1e", nullptr},
    {"k0", nullptr},
    {"k0e", nullptr},
    // 310-319
    {"k1", nullptr},
    {"k1e", nullptr},
    {"jn", nullptr},
    {"iv", nullptr},
    {"hyperg", nullptr},
    {"ei", nullptr},
    {"ellie", nullptr},
    {"ellik", nullptr},
    {"ellpe", nullptr},
    {"ellpj", nullptr},
    // 320-329
    {"ellpk", nullptr},
    {"fresnl", nullptr},
    {"hyp2f1", nullptr},
    {"igamc", nullptr},
    {"igam", nullptr},
    {"igami", nullptr},
    {"incbet", nullptr},
    {"incbi", nullptr},
    {"log2", nullptr},
    {"psi", nullptr},
    // 330-339
    {"rgamma", nullptr},
    {"shichi", nullptr},
    {"sici", nullptr},
    {"spence", nullptr},
    {"zeta", nullptr},
    {"zetac", nullptr},
    {"ndtr", nullptr},
    {"erf", nullptr},
    {"erfc", nullptr},
    {"ndtri", nullptr},
    // 340-349
    {"stack", newstack_bf_maintainer},
    {"queue", newqueue_bf_maintainer},
    {"newpointer", newpointer_bf_maintainer},
    {"newptrset", newptrset_bf_maintainer},
    {"newptrnset", newptrnset_bf_maintainer},
    {"trim", nullptr},
    {"ltrim", nullptr},
    {"rtrim", nullptr},
    {"split", nullptr},
    {"strcmp", nullptr},
    // 350-359
    {"hashcode", hashcode_bf_maintainer},
    {"convert", nullptr},
    {"_sparse", nullptr},
    {"objsizes", objsizes_bf_maintainer},
    {"screen_init", nullptr},
    {"screen_end", nullptr},
    {"screen_getch", nullptr},
    {"screen_erase", nullptr},
    {"screen_paint", nullptr},
    {"screen_putch", nullptr},
    // 360-368
    {"screen_drawbox", nullptr},
    {"screen_size", nullptr},
    {"screen_resize", nullptr},
    {"screen_drawtext", nullptr},
    {"screen_moveto", nullptr},
    {"screen_getyx", nullptr},
    {"screen_setcolor", nullptr},
    {"screen_refresh", nullptr},
    {"sleep", sleep_bf_maintainer},
};

// The element-kind names that constructors read from domain builtins.
struct KindName {
  int* symbol;
  const char* name;
};
const KindName kKindNames[] = {
    {&Z_BF_NAME, "_Z"}, {&C_BF_NAME, "_C"}, {&D_BF_NAME, "_D"},      {&B_BF_NAME, "_B"},
    {&L_BF_NAME, "_L"}, {&M_BF_NAME, "_M"}, {&T_BF_NAME, "_string"}, {&S_BF_NAME, "_sparse"},
};

// A setting variable: its start value and the domain builtin that checks and applies every
// later assignment. Domains are values of their own: neither globals nor table entries.
void addSetting(const char* name, Matrix* value, BfMaintainer domain) {
  addGvWithDomain(findSymbolIndex(name), value, newBfMat(domain(BF_BUILD, nullptr, nullptr)));
}

void addConstant(int* index, const char* name, Matrix* value) {
  *index = addBf(findSymbolIndex(name), value);
}

Matrix* newPiMat() {
  Matrix* m = allocMpfMat(1, 1);
  Mpf* x = static_cast<Mpf**>(m->xdata)[0];
  mpf_pi(x);
  return m;
}

Bfunc* spawnRegexp(const char* pattern, const char* options) {
  Vector* v = newVector(2);
  appendMatVecEntry(v, newStrMatCopy(pattern));
  appendMatVecEntry(v, newStrMatCopy(options));
  return spawnBfByName("regexp", v);
}

Bfunc* spawnRegsub(const char* pattern, const char* replacement, const char* options) {
  Vector* v = newVector(3);
  appendMatVecEntry(v, newStrMatCopy(pattern));
  appendMatVecEntry(v, newStrMatCopy(replacement));
  appendMatVecEntry(v, newStrMatCopy(options));
  return spawnBfByName("regsub", v);
}
}  // namespace

void setBfunc() {
  // PENDING: the empty class of structure objects waits for class records.
  Class_ST = nullptr;
  resetBfTable();

  for (const KindName& k : kKindNames) *k.symbol = findSymbolIndex(k.name);
  int dSymbol = findSymbolIndex("_D");
  for (const BfRegistration& r : kBuiltinRegistrations) {
    if (!r.maintainer) continue;
    Bfunc* record = r.maintainer(BF_BUILD, nullptr, nullptr);
    Matrix* value = newBfMat(record);
    addGv(record->name, value);
    addBf(record->name, value);
    if (record->name == dSymbol && !Class_D) Class_D = value;
  }

  addSetting("mpf_ndigits", newIntScalarMat(128), _mpf_ndig_domain_bf_maintainer);
  Matrix* format = newStrMatCopy("g");
  addSetting("disp_format", format, _disp_format_domain_bf_maintainer);
  addSetting("disp_format_scalar", format, _disp_format_scalar_domain_bf_maintainer);
  Matrix* ndigits = newRealScalarMat(6.0);
  addSetting("disp_ndigits", ndigits, _disp_ndigits_domain_bf_maintainer);
  addSetting("disp_ndigits_scalar", ndigits, _disp_ndigits_scalar_domain_bf_maintainer);

  addConstant(&bf_index_pi, "pi", newRealScalarMat(3.141592653589793));
  addConstant(&bf_index_e, "e", newRealScalarMat(2.718281828459045));
  addConstant(&bf_index_inf, "inf", newRealScalarMat(HUGE_VAL));
  addConstant(&bf_index_nan, "nan", newRealScalarMat(-NAN));
  addConstant(&bf_index_eps, "eps", newRealScalarMat(2.220446049250313e-16));
  addConstant(&bf_index_realmin, "realmin", newRealScalarMat(2.2250738585072014e-308));
  addConstant(&bf_index_realmax, "realmax", newRealScalarMat(1.7976931348623157e308));
  addConstant(&bf_index_intmin, "intmin", newIntScalarMat(INT32_MIN));
  addConstant(&bf_index_intmax, "intmax", newIntScalarMat(INT32_MAX));
  addConstant(&bf_index_true, "true", theTrueMat());
  addConstant(&bf_index_false, "false", theFalseMat());
  addConstant(&bf_index_null, "null", theEmptyMat());
  addConstant(&bf_index__ALL, "_ALL", theCompleteMat());

  addGv(findSymbolIndex("Pi"), newPiMat());

  Matrix* unit = newCompScalarMat(0.0, 1.0);
  addConstant(&bf_index_i, "i", unit);
  addConstant(&bf_index_j, "j", unit);
  addConstant(&bf_index_I, "I", unit);
  addConstant(&bf_index_J, "J", unit);

  parseServices.findBuiltin = findBuiltin;
  parseServices.regexpMaintainer = spawnRegexp;
  parseServices.regsubMaintainer = spawnRegsub;
}
