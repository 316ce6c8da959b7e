// Start-up registration of every builtin in its fixed order, the settings, constants and Pi.
#include "builtins/register.h"
#include <cmath>
#include <cstdint>
#include "builtins/bftable.h"
#include "builtins/matdata_bf.h"
#include "builtins/misc_bf.h"
#include "builtins/screen_bf.h"
#include "builtins/text_bf.h"
#include "linalg/fft_bf.h"
#include "math/cspline_bf.h"
#include "math/elementary_bf.h"
#include "math/random_bf.h"
#include "math/spfun_bf.h"
#include "console/dispsettings.h"
#include "frontend/globals.h"
#include "frontend/parser.h"
#include "frontend/scopes.h"
#include "core/symbols.h"
#include "values/construct.h"
#include "values/mpf.h"
#include "values/mpfconv.h"
#include "values/pools.h"
#include "values/vector.h"

// Pi at the working precision comes with the multiprecision functions.
// UNBUILT: those functions, which values/ brings; until they are linked in (the weak symbol
// is then null), the start-up value is read from its decimal digits.
Mpf* mpf_pi(Mpf* dst) __attribute__((weak));

Matrix* Class_ST = nullptr;

namespace {
struct BfRegistration {
  const char* name;
  BfMaintainer maintainer;
};

// Every builtin function in registration order: the order fixes each builtin's index, the
// same in the global table and in the builtin table, and the parser relies on the two
// agreeing.
// UNBUILT: a null maintainer marks a builtin whose body is not built yet (the builtin areas,
// builtins/, linalg/ and math/, bring them); it is skipped in both tables alike, so they
// stay in step. The position comments count every entry, as the indices will be once all
// are registered. A name listed twice is registered twice; lookups by name find the later
// one.
constexpr BfRegistration kBuiltinRegistrations[] = {
    // 0-9
    {"trivial", trivial_bf_maintainer},
    {"rand", rand_bf_maintainer},
    {"abs", abs_bf_maintainer},
    {"sign", sign_bf_maintainer},
    {"arg", arg_bf_maintainer},
    {"size", size_bf_maintainer},
    {"length", length_bf_maintainer},
    {"nrows", nrows_bf_maintainer},
    {"ncols", ncols_bf_maintainer},
    {"sin", sin_bf_maintainer},
    // 10-19
    {"asin", asin_bf_maintainer},
    {"cos", cos_bf_maintainer},
    {"acos", acos_bf_maintainer},
    {"tan", tan_bf_maintainer},
    {"cot", cot_bf_maintainer},
    {"atan", atan_bf_maintainer},
    {"atan2", atan2_bf_maintainer},
    {"exp", exp_bf_maintainer},
    {"sec", sec_bf_maintainer},
    {"csc", csc_bf_maintainer},
    // 20-29
    {"log", log_bf_maintainer},
    {"ln", ln_bf_maintainer},
    {"log10", log10_bf_maintainer},
    {"sinh", sinh_bf_maintainer},
    {"cosh", cosh_bf_maintainer},
    {"tanh", tanh_bf_maintainer},
    {"sqrt", sqrt_bf_maintainer},
    {"cbrt", cbrt_bf_maintainer},
    {"choose", choose_bf_maintainer},
    {"factorial", factorial_bf_maintainer},
    // 30-39
    {"gamma", gamma_bf_maintainer},
    {"beta", beta_bf_maintainer},
    {"j0", j0_bf_maintainer},
    {"j1", j1_bf_maintainer},
    {"jn", jn_bf_maintainer},
    {"y0", y0_bf_maintainer},
    {"y1", y1_bf_maintainer},
    {"yn", yn_bf_maintainer},
    {"identity", identity_bf_maintainer},
    {"symm", symm_bf_maintainer},
    // 40-49
    {"upper", upper_bf_maintainer},
    {"lower", lower_bf_maintainer},
    {"band", band_bf_maintainer},
    {"clock", clock_bf_maintainer},
    {"time", time_bf_maintainer},
    {"etime", etime_bf_maintainer},
    {"diff", diff_bf_maintainer},
    {"ceil", ceil_bf_maintainer},
    {"fix", fix_bf_maintainer},
    {"floor", floor_bf_maintainer},
    // 50-59
    {"round", round_bf_maintainer},
    {"real", real_bf_maintainer},
    {"imag", imag_bf_maintainer},
    {"conj", conj_bf_maintainer},
    {"linspace", linspace_bf_maintainer},
    {"range", range_bf_maintainer},
    {"rowrange", rowrange_bf_maintainer},
    {"columnrange", columnrange_bf_maintainer},
    {"max", max_bf_maintainer},
    {"min", min_bf_maintainer},
    // 60-69
    {"rowmax", rowmax_bf_maintainer},
    {"rowmin", rowmin_bf_maintainer},
    {"columnmax", columnmax_bf_maintainer},
    {"columnmin", columnmin_bf_maintainer},
    {"trace", nullptr},
    {"det", nullptr},
    {"inverse", nullptr},
    {"sum", sum_bf_maintainer},
    {"mean", mean_bf_maintainer},
    {"var", var_bf_maintainer},
    // 70-79
    {"stddev", stddev_bf_maintainer},
    {"rowsum", rowsum_bf_maintainer},
    {"rowmean", rowmean_bf_maintainer},
    {"rowvar", rowvar_bf_maintainer},
    {"rowstddev", rowstddev_bf_maintainer},
    {"columnsum", columnsum_bf_maintainer},
    {"columnmean", columnmean_bf_maintainer},
    {"columnvar", columnvar_bf_maintainer},
    {"columnstddev", columnstddev_bf_maintainer},
    {"dot", dot_bf_maintainer},
    // 80-89
    {"cross", cross_bf_maintainer},
    {"norm", norm_bf_maintainer},
    {"cond", nullptr},
    {"trans", trans_bf_maintainer},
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
    {"reshape", reshape_bf_maintainer},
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
    {"fft", fft_bf_maintainer},
    {"ifft", ifft_bf_maintainer},
    {"isnan", isnan_bf_maintainer},
    {"hasnan", hasnan_bf_maintainer},
    // 110-119
    {"isfinite", isfinite_bf_maintainer},
    {"eig", nullptr},
    {"cholesky", nullptr},
    {"binary", binary_bf_maintainer},
    {"newlist", newlist_bf_maintainer},
    {"newstring", newstring_bf_maintainer},
    {"zeros", zeros_bf_maintainer},
    {"ones", ones_bf_maintainer},
    {"_sparse", nullptr},
    {"sparsity", nullptr},
    // 120-129
    {"reptile", reptile_bf_maintainer},
    {"gauss", gauss_bf_maintainer},
    {"normal", normal_bf_maintainer},
    {"gammarv", gammarv_bf_maintainer},
    {"betarv", betarv_bf_maintainer},
    {"binomial", binomial_bf_maintainer},
    {"poisson", poisson_bf_maintainer},
    {"chi", chi_bf_maintainer},
    {"frv", frv_bf_maintainer},
    {"student", student_bf_maintainer},
    // 130-139
    {"geometric", geometric_bf_maintainer},
    {"hypergeom", hypergeom_bf_maintainer},
    {"multinomial", multinomial_bf_maintainer},
    {"poly", poly_bf_maintainer},
    {"regexp", regexp_bf_maintainer},
    {"regsub", regsub_bf_maintainer},
    {"fopen", open_bf_maintainer},
    {"close", close_bf_maintainer},
    {"mode", mode_bf_maintainer},
    {"status", status_bf_maintainer},
    // 140-149
    {"readline", getline_bf_maintainer},
    {"writeline", writeline_bf_maintainer},
    {"sprintf", sprintf_bf_maintainer},
    {"sscanf", sscanf_bf_maintainer},
    {"fscanf", fscanf_bf_maintainer},
    {"fprintf", fprintf_bf_maintainer},
    {"print", print_bf_maintainer},
    {"printf", printf_bf_maintainer},
    {"pause", pause_bf_maintainer},
    {"panic", panic_bf_maintainer},
    // 150-159
    {"disp", disp_bf_maintainer},
    {"type", type_bf_maintainer},
    {"int1d", nullptr},
    {"dsolve", nullptr},
    {"cspline", cspline_bf_maintainer},
    {"splinefit", splinefit_bf_maintainer},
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
    {"asinh", asinh_bf_maintainer},
    {"atanh", atanh_bf_maintainer},
    {"acosh", acosh_bf_maintainer},
    // 300-309
    {"jn", jn_bf_maintainer},
    {"yn", yn_bf_maintainer},
    {"jv", jv_bf_maintainer},
    {"airy", airy_bf_maintainer},
    {"i0", i0_bf_maintainer},
    {"i0e", i0e_bf_maintainer},
    {"i1", i1_bf_maintainer},
    {"i1e", i1e_bf_maintainer},
    {"k0", k0_bf_maintainer},
    {"k0e", k0e_bf_maintainer},
    // 310-319
    {"k1", k1_bf_maintainer},
    {"k1e", k1e_bf_maintainer},
    {"jn", jn_bf_maintainer},
    {"iv", iv_bf_maintainer},
    {"hyperg", hyperg_bf_maintainer},
    {"ei", ei_bf_maintainer},
    {"ellie", ellie_bf_maintainer},
    {"ellik", ellik_bf_maintainer},
    {"ellpe", ellpe_bf_maintainer},
    {"ellpj", ellpj_bf_maintainer},
    // 320-329
    {"ellpk", ellpk_bf_maintainer},
    {"fresnl", fresnl_bf_maintainer},
    {"hyp2f1", hyp2f1_bf_maintainer},
    {"igamc", igamc_bf_maintainer},
    {"igam", igam_bf_maintainer},
    {"igami", igami_bf_maintainer},
    {"incbet", incbet_bf_maintainer},
    {"incbi", incbi_bf_maintainer},
    {"log2", log2_bf_maintainer},
    {"psi", psi_bf_maintainer},
    // 330-339
    {"rgamma", rgamma_bf_maintainer},
    {"shichi", shichi_bf_maintainer},
    {"sici", sici_bf_maintainer},
    {"spence", spence_bf_maintainer},
    {"zeta", zeta_bf_maintainer},
    {"zetac", zetac_bf_maintainer},
    {"ndtr", ndtr_bf_maintainer},
    {"erf", erf_bf_maintainer},
    {"erfc", erfc_bf_maintainer},
    {"ndtri", ndtri_bf_maintainer},
    // 340-349
    {"stack", newstack_bf_maintainer},
    {"queue", newqueue_bf_maintainer},
    {"newpointer", newpointer_bf_maintainer},
    {"newptrset", newptrset_bf_maintainer},
    {"newptrnset", newptrnset_bf_maintainer},
    {"trim", trim_bf_maintainer},
    {"ltrim", ltrim_bf_maintainer},
    {"rtrim", rtrim_bf_maintainer},
    {"split", split_bf_maintainer},
    {"strcmp", strcmp_bf_maintainer},
    // 350-359
    {"hashcode", hashcode_bf_maintainer},
    {"convert", convert_bf_maintainer},
    {"_sparse", nullptr},
    {"objsizes", objsizes_bf_maintainer},
    {"screen_init", screen_init_bf_maintainer},
    {"screen_end", screen_end_bf_maintainer},
    {"screen_getch", screen_getch_bf_maintainer},
    {"screen_erase", screen_erase_bf_maintainer},
    {"screen_paint", screen_paint_bf_maintainer},
    {"screen_putch", screen_putch_bf_maintainer},
    // 360-368
    {"screen_drawbox", screen_drawbox_bf_maintainer},
    {"screen_size", screen_size_bf_maintainer},
    {"screen_resize", screen_resize_bf_maintainer},
    {"screen_drawtext", screen_drawtext_bf_maintainer},
    {"screen_moveto", screen_moveto_bf_maintainer},
    {"screen_getyx", screen_getyx_bf_maintainer},
    {"screen_setcolor", screen_setcolor_bf_maintainer},
    {"screen_refresh", screen_refresh_bf_maintainer},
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

constexpr const char* kPiDigits =
    "3.14159265358979323846264338327950288419716939937510582097494459230781640628620899862803"
    "482534211706798214808651328230664709384460955058223172535940812848111745028410270193852"
    "110555964462294895493038196";

Matrix* newPiMat() {
  Matrix* m = allocMpfMat(1, 1);
  Mpf* x = static_cast<Mpf**>(m->xdata)[0];
  if (mpf_pi) mpf_pi(x);
  else string_to_mpf(kPiDigits, x);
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
  // UNBUILT: the empty class of structure objects, which comes with the class records
  // (values/).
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
