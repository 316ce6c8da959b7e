// Start-up registration of every builtin in its fixed order, the settings, constants and Pi.
#include "builtins/register.h"
#include "values/objects.h"
#include <cmath>
#include <cstdint>
#include "builtins/bftable.h"
#include "builtins/collection_bf.h"
#include "builtins/matdata_bf.h"
#include "builtins/misc_bf.h"
#include "builtins/predicate_bf.h"
#include "builtins/screen_bf.h"
#include "builtins/text_bf.h"
#include "linalg/fft_bf.h"
#include "linalg/linalg_bf.h"
#include "math/cspline_bf.h"
#include "math/elementary_bf.h"
#include "math/integrate_bf.h"
#include "math/random_bf.h"
#include "math/spfun_bf.h"
#include "console/dispsettings.h"
#include "builtins/setting_domains.h"
#include "frontend/globals.h"
#include "frontend/parser.h"
#include "frontend/scopes.h"
#include "core/symbols.h"
#include "values/construct.h"
#include "values/mpf.h"
#include "values/mpffunc.h"
#include "values/pools.h"
#include "values/vector.h"

// Fills the tables through which scripts reach builtins, settings and constants. setBfunc walks
// the registration table and asks each maintainer to build its record, then wraps that record in
// one matrix and enters it in both the globals and the builtin table. Settings and Pi then go to
// the globals alone, while the remaining constants go to the builtin table alone, each leaving its
// index in a bf_index_ variable. The order matters: symbols come before the maintainers, paired
// entries before the unpaired ones, and the parser's hooks last, when the names they look up are
// registered.
Matrix* Class_ST = nullptr;

namespace {
// One row of the registration table. The table is constexpr, so a row holds nothing but a string
// literal and a maintainer known at compile time; records and symbol indexes come into being when
// setBfunc runs.
struct BfRegistration {
  // The script-level name, which need not match the prefix of the C++ function: "fopen" goes with
  // open_bf_maintainer, "readline" with getline_bf_maintainer and "substitute" with
  // subs_bf_maintainer.
  const char* name;
  // Called with BF_BUILD, a maintainer returns a record for its builtin. The mode argument selects
  // the request, and a maintainer may answer nullptr to modes it does not handle, as those of
  // sscanf and fscanf do, so registration has to pass BF_BUILD.
  BfMaintainer maintainer;
};

// Every builtin function in registration order: the order fixes each builtin's index, the
// same in the global table and in the builtin table, and the parser relies on the two
// agreeing.
// An entry with a null maintainer would be skipped in both tables alike, so that they stay in
// step. The position comments count every entry. A name listed twice is registered twice;
// lookups by name find the later one.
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
    {"trace", trace_bf_maintainer},
    {"det", det_bf_maintainer},
    {"inverse", inverse_bf_maintainer},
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
    {"cond", cond_bf_maintainer},
    {"trans", trans_bf_maintainer},
    {"sort", sort_bf_maintainer},
    {"rowsort", rowsort_bf_maintainer},
    {"columnsort", columnsort_bf_maintainer},
    {"indexsort", indexsort_bf_maintainer},
    {"rowindexsort", rowindexsort_bf_maintainer},
    {"columnindexsort", columnindexsort_bf_maintainer},
    // 90-99
    {"reverse", reverse_bf_maintainer},
    {"rowreverse", rowreverse_bf_maintainer},
    {"columnreverse", columnreverse_bf_maintainer},
    {"find", find_bf_maintainer},
    {"findall", findall_bf_maintainer},
    {"substitute", subs_bf_maintainer},
    {"reshape", reshape_bf_maintainer},
    {"gcd", gcd_bf_maintainer},
    {"lcm", lcm_bf_maintainer},
    {"qr", qr_bf_maintainer},
    // 100-109
    {"svd", svd_bf_maintainer},
    {"rank", rank_bf_maintainer},
    {"lu", lu_bf_maintainer},
    {"LU", LU_bf_maintainer},
    {"QR", QR_bf_maintainer},
    {"SVD", SVD_bf_maintainer},
    {"fft", fft_bf_maintainer},
    {"ifft", ifft_bf_maintainer},
    {"isnan", isnan_bf_maintainer},
    {"hasnan", hasnan_bf_maintainer},
    // 110-119
    {"isfinite", isfinite_bf_maintainer},
    {"eig", eig_bf_maintainer},
    {"cholesky", cholesky_bf_maintainer},
    {"binary", binary_bf_maintainer},
    {"newlist", newlist_bf_maintainer},
    {"newstring", newstring_bf_maintainer},
    {"zeros", zeros_bf_maintainer},
    {"ones", ones_bf_maintainer},
    {"_sparse", _sparse_bf_maintainer},
    {"sparsity", sparsity_bf_maintainer},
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
    {"int1d", int1d_bf_maintainer},
    {"dsolve", dsolve_bf_maintainer},
    {"cspline", cspline_bf_maintainer},
    {"splinefit", splinefit_bf_maintainer},
    {"run", run_bf_maintainer},
    {"with", with_bf_maintainer},
    {"matinfo", matinfo_bf_maintainer},
    {"exist", exist_bf_maintainer},
    // 160-169
    {"to_set", to_set_bf_maintainer},
    {"_R", _R_bf_maintainer},
    {"_R2", _R2_bf_maintainer},
    {"_R3", _R3_bf_maintainer},
    {"_R4", _R4_bf_maintainer},
    {"_Rn", _Rn_bf_maintainer},
    {"_R22", _R22_bf_maintainer},
    {"_R33", _R33_bf_maintainer},
    {"_R44", _R44_bf_maintainer},
    {"_Rnn", _Rnn_bf_maintainer},
    // 170-179
    {"_R21", _R21_bf_maintainer},
    {"_R31", _R31_bf_maintainer},
    {"_R41", _R41_bf_maintainer},
    {"_Rn1", _Rn1_bf_maintainer},
    {"_R12", _R12_bf_maintainer},
    {"_R13", _R13_bf_maintainer},
    {"_R14", _R14_bf_maintainer},
    {"_R1n", _R1n_bf_maintainer},
    {"_Rmn", _Rmn_bf_maintainer},
    {"_Z", _Z_bf_maintainer},
    // 180-189
    {"_Z2", _Z2_bf_maintainer},
    {"_Z3", _Z3_bf_maintainer},
    {"_Z4", _Z4_bf_maintainer},
    {"_Zn", _Zn_bf_maintainer},
    {"_Z22", _Z22_bf_maintainer},
    {"_Z33", _Z33_bf_maintainer},
    {"_Z44", _Z44_bf_maintainer},
    {"_Znn", _Znn_bf_maintainer},
    {"_Z21", _Z21_bf_maintainer},
    {"_Z31", _Z31_bf_maintainer},
    // 190-199
    {"_Z41", _Z41_bf_maintainer},
    {"_Zn1", _Zn1_bf_maintainer},
    {"_Z12", _Z12_bf_maintainer},
    {"_Z13", _Z13_bf_maintainer},
    {"_Z14", _Z14_bf_maintainer},
    {"_Z1n", _Z1n_bf_maintainer},
    {"_Zmn", _Zmn_bf_maintainer},
    {"_C", _C_bf_maintainer},
    {"_C2", _C2_bf_maintainer},
    {"_C3", _C3_bf_maintainer},
    // 200-209
    {"_C4", _C4_bf_maintainer},
    {"_Cn", _Cn_bf_maintainer},
    {"_C22", _C22_bf_maintainer},
    {"_C33", _C33_bf_maintainer},
    {"_C44", _C44_bf_maintainer},
    {"_Cnn", _Cnn_bf_maintainer},
    {"_C21", _C21_bf_maintainer},
    {"_C31", _C31_bf_maintainer},
    {"_C41", _C41_bf_maintainer},
    {"_Cn1", _Cn1_bf_maintainer},
    // 210-219
    {"_C12", _C12_bf_maintainer},
    {"_C13", _C13_bf_maintainer},
    {"_C14", _C14_bf_maintainer},
    {"_C1n", _C1n_bf_maintainer},
    {"_Cmn", _Cmn_bf_maintainer},
    {"_D", _D_bf_maintainer},
    {"_D2", _D2_bf_maintainer},
    {"_D3", _D3_bf_maintainer},
    {"_D4", _D4_bf_maintainer},
    {"_Dn", _Dn_bf_maintainer},
    // 220-229
    {"_D22", _D22_bf_maintainer},
    {"_D33", _D33_bf_maintainer},
    {"_D44", _D44_bf_maintainer},
    {"_Dnn", _Dnn_bf_maintainer},
    {"_D21", _D21_bf_maintainer},
    {"_D31", _D31_bf_maintainer},
    {"_D41", _D41_bf_maintainer},
    {"_Dn1", _Dn1_bf_maintainer},
    {"_D12", _D12_bf_maintainer},
    {"_D13", _D13_bf_maintainer},
    // 230-239
    {"_D14", _D14_bf_maintainer},
    {"_D1n", _D1n_bf_maintainer},
    {"_Dmn", _Dmn_bf_maintainer},
    {"_I", _I_bf_maintainer},
    {"_I2", _I2_bf_maintainer},
    {"_I3", _I3_bf_maintainer},
    {"_I4", _I4_bf_maintainer},
    {"_In", _In_bf_maintainer},
    {"_I22", _I22_bf_maintainer},
    {"_I33", _I33_bf_maintainer},
    // 240-249
    {"_I44", _I44_bf_maintainer},
    {"_Inn", _Inn_bf_maintainer},
    {"_I21", _I21_bf_maintainer},
    {"_I31", _I31_bf_maintainer},
    {"_I41", _I41_bf_maintainer},
    {"_In1", _In1_bf_maintainer},
    {"_I12", _I12_bf_maintainer},
    {"_I13", _I13_bf_maintainer},
    {"_I14", _I14_bf_maintainer},
    {"_I1n", _I1n_bf_maintainer},
    // 250-259
    {"_Imn", _Imn_bf_maintainer},
    {"_B", _B_bf_maintainer},
    {"_L", _L_bf_maintainer},
    {"_M", _M_bf_maintainer},
    {"_B2", _B2_bf_maintainer},
    {"_B3", _B3_bf_maintainer},
    {"_B4", _B4_bf_maintainer},
    {"_Bn", _Bn_bf_maintainer},
    {"_B22", _B22_bf_maintainer},
    {"_B33", _B33_bf_maintainer},
    // 260-269
    {"_B44", _B44_bf_maintainer},
    {"_Bnn", _Bnn_bf_maintainer},
    {"_B21", _B21_bf_maintainer},
    {"_B31", _B31_bf_maintainer},
    {"_B41", _B41_bf_maintainer},
    {"_Bn1", _Bn1_bf_maintainer},
    {"_B12", _B12_bf_maintainer},
    {"_B13", _B13_bf_maintainer},
    {"_B14", _B14_bf_maintainer},
    {"_B1n", _B1n_bf_maintainer},
    // 270-279
    {"_Bmn", _Bmn_bf_maintainer},
    {"_DC", _DC_bf_maintainer},
    {"_DC2", _DC2_bf_maintainer},
    {"_DC3", _DC3_bf_maintainer},
    {"_DC4", _DC4_bf_maintainer},
    {"_DCn", _DCn_bf_maintainer},
    {"_DC22", _DC22_bf_maintainer},
    {"_DC33", _DC33_bf_maintainer},
    {"_DC44", _DC44_bf_maintainer},
    {"_DCnn", _DCnn_bf_maintainer},
    // 280-289
    {"_DC21", _DC21_bf_maintainer},
    {"_DC31", _DC31_bf_maintainer},
    {"_DC41", _DC41_bf_maintainer},
    {"_DCn1", _DCn1_bf_maintainer},
    {"_DC12", _DC12_bf_maintainer},
    {"_DC13", _DC13_bf_maintainer},
    {"_DC14", _DC14_bf_maintainer},
    {"_DC1n", _DC1n_bf_maintainer},
    {"_DCmn", _DCmn_bf_maintainer},
    {"_string", _string_bf_maintainer},
    // 290-299
    {"_list", _list_bf_maintainer},
    {"_hash", _hash_bf_maintainer},
    {"_obj", _obj_bf_maintainer},
    {"_class", _class_bf_maintainer},
    {"_bf", _bf_bf_maintainer},
    {"_uf", _uf_bf_maintainer},
    {"_C", _C_bf_maintainer},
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
    {"_sparse", _sparse_bf_maintainer},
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
  // Points at the global integer that receives the symbol index. The table itself is const, but
  // the integers it points at are written by setBfunc.
  int* symbol;
  // The text looked up in the symbol table; it has to be spelled exactly like the registered
  // domain builtin, or the stored index would belong to a different symbol.
  const char* name;
};
// The variable's letter does not always match the name: T_BF_NAME receives the symbol of "_string"
// and S_BF_NAME that of "_sparse". Go by the pairs here when looking for the name behind a
// variable.
const KindName kKindNames[] = {
    {&Z_BF_NAME, "_Z"}, {&C_BF_NAME, "_C"}, {&D_BF_NAME, "_D"},      {&B_BF_NAME, "_B"},
    {&L_BF_NAME, "_L"}, {&M_BF_NAME, "_M"}, {&T_BF_NAME, "_string"}, {&S_BF_NAME, "_sparse"},
};

// A setting variable: its start value and the domain builtin that checks and applies every
// later assignment. Domains are values of their own: neither globals nor table entries.
void addSetting(const char* name, Matrix* value, BfMaintainer domain) {
  // The domain is built with the same BF_BUILD request as a table builtin, and newBfMat turns the
  // record into a matrix, the form in which addGvWithDomain takes it. The start value is passed
  // beside it, so a new setting needs a start value that its own domain would accept.
  addGvWithDomain(findSymbolIndex(name), value, newBfMat(domain(BF_BUILD, nullptr, nullptr)));
}

// Enters a value in the builtin table only and keeps the index addBf returns in *index, so that
// other code can refer to the constant by number without a lookup by name. The index must not be
// null, since it is written unconditionally.
void addConstant(int* index, const char* name, Matrix* value) {
  *index = addBf(findSymbolIndex(name), value);
}

// Builds the value of the global "Pi": a 1 by 1 multi-precision matrix, in contrast to the builtin
// constant "pi", which is an ordinary double. The two names differ only in case and live in
// different tables.
Matrix* newPiMat() {
  Matrix* m = allocMpfMat(1, 1);
  // The data of a multi-precision matrix is an array of pointers to numbers, not the numbers
  // themselves, hence the cast to Mpf**. Element 0 is the only one in a 1 by 1 matrix.
  Mpf* x = static_cast<Mpf**>(m->xdata)[0];
  // Writes through the pointer taken from the matrix, so the matrix holds the result without
  // anything being stored back.
  mpf_pi(x);
  return m;
}

// Makes a regexp builtin with its parameters already set, for the parser to call through
// parseServices. Both strings become string matrices in a parameter vector, and the builtin is
// found by its registered name, so renaming "regexp" means changing it here too.
Bfunc* spawnRegexp(const char* pattern, const char* options) {
  Vector* v = newVector(2);
  // Entries are told apart by position alone: the pattern is entry 0 and the options are entry 1.
  // Swapping the two appends would compile and hand the options over as the pattern.
  appendMatVecEntry(v, newStrMatCopy(pattern));
  appendMatVecEntry(v, newStrMatCopy(options));
  return spawnBfByName("regexp", v);
}

// The substitution counterpart of spawnRegexp, with the replacement as an extra parameter between
// pattern and options. The options are therefore entry 2 here but entry 1 there.
Bfunc* spawnRegsub(const char* pattern, const char* replacement, const char* options) {
  Vector* v = newVector(3);
  appendMatVecEntry(v, newStrMatCopy(pattern));
  appendMatVecEntry(v, newStrMatCopy(replacement));
  appendMatVecEntry(v, newStrMatCopy(options));
  return spawnBfByName("regsub", v);
}
}  // namespace

// Runs the whole registration once at start-up, before anything is parsed. Only the builtin table
// is reset here; the globals are added to as they stand, so the positions in the two tables agree
// only if the globals hold nothing beforehand.
void setBfunc() {
  // Set before the first record or matrix is built below, so that code run during registration
  // already finds it filled in.
  Class_ST = classLessClass();
  resetBfTable();

  // The kind symbols are stored before the loop calls a maintainer, so a domain builtin built
  // there already sees its final kind symbol instead of an unset one.
  for (const KindName& k : kKindNames) *k.symbol = findSymbolIndex(k.name);
  // Looked up once, so that the loop can recognise "_D" by comparing two integers rather than
  // strings on each pass.
  int dSymbol = findSymbolIndex("_D");
  for (const BfRegistration& r : kBuiltinRegistrations) {
    if (!r.maintainer) continue;
    Bfunc* record = r.maintainer(BF_BUILD, nullptr, nullptr);
    Matrix* value = newBfMat(record);
    // The name comes from the record that the maintainer built, as a symbol index, not from the
    // string in the table row. The same matrix is passed to both calls, and the two calls must
    // stay paired: an entry added to one table alone would shift the positions of all later
    // builtins against the other.
    addGv(record->name, value);
    addBf(record->name, value);
    // Class_D takes the very matrix registered for "_D". The null test keeps a value that is
    // already there, so the first one found stays.
    if (record->name == dSymbol && !Class_D) Class_D = value;
  }

  // Settings are globals without a partner in the builtin table, so they have to follow the loop.
  // One added before it would push each builtin's global position one past its builtin index.
  addSetting("mpf_ndigits", newIntScalarMat(128), _mpf_ndig_domain_bf_maintainer);
  // One string matrix serves as the start value of both the general and the scalar format.
  Matrix* format = newStrMatCopy("g");
  addSetting("disp_format", format, _disp_format_domain_bf_maintainer);
  addSetting("disp_format_scalar", format, _disp_format_scalar_domain_bf_maintainer);
  // Again one matrix for two settings. The display digits start as the real number 6.0, whereas
  // mpf_ndigits starts as the integer 128.
  Matrix* ndigits = newRealScalarMat(6.0);
  addSetting("disp_ndigits", ndigits, _disp_ndigits_domain_bf_maintainer);
  addSetting("disp_ndigits_scalar", ndigits, _disp_ndigits_scalar_domain_bf_maintainer);

  // From here on entries go to the builtin table alone, so they too must come after the loop. The
  // decimal literals have enough digits to give the doubles nearest to pi and e.
  addConstant(&bf_index_pi, "pi", newRealScalarMat(3.141592653589793));
  addConstant(&bf_index_e, "e", newRealScalarMat(2.718281828459045));
  // HUGE_VAL is positive infinity in IEEE arithmetic; negative infinity has no constant of its own
  // and is written as a negation.
  addConstant(&bf_index_inf, "inf", newRealScalarMat(HUGE_VAL));
  // Negating NAN changes at most its sign bit, so the value is still not a number and compares
  // unequal even to itself.
  addConstant(&bf_index_nan, "nan", newRealScalarMat(-NAN));
  // This is 2 to the power -52, the gap between 1.0 and the next larger double.
  addConstant(&bf_index_eps, "eps", newRealScalarMat(2.220446049250313e-16));
  // The smallest positive normal double, 2 to the power -1022; subnormal values lie still closer
  // to zero.
  addConstant(&bf_index_realmin, "realmin", newRealScalarMat(2.2250738585072014e-308));
  // The largest finite double; doubling it overflows to infinity.
  addConstant(&bf_index_realmax, "realmax", newRealScalarMat(1.7976931348623157e308));
  // Integers in the language are 32 bits wide, so the limits are -2147483648 and 2147483647. The
  // negative side reaches one further, which means that -intmin does not fit.
  addConstant(&bf_index_intmin, "intmin", newIntScalarMat(INT32_MIN));
  addConstant(&bf_index_intmax, "intmax", newIntScalarMat(INT32_MAX));
  // The next four values are obtained from accessors rather than built here. "null", for instance,
  // comes from theEmptyMat, which sscanf also returns when its format has no conversions.
  addConstant(&bf_index_true, "true", theTrueMat());
  addConstant(&bf_index_false, "false", theFalseMat());
  addConstant(&bf_index_null, "null", theEmptyMat());
  addConstant(&bf_index__ALL, "_ALL", theCompleteMat());

  // Uses addGv rather than addConstant, so Pi gets no builtin index and is found as a global
  // variable.
  addGv(findSymbolIndex("Pi"), newPiMat());

  Matrix* unit = newCompScalarMat(0.0, 1.0);
  addConstant(&bf_index_i, "i", unit);
  addConstant(&bf_index_j, "j", unit);
  addConstant(&bf_index_I, "I", unit);
  addConstant(&bf_index_J, "J", unit);

  // The parser reaches the builtins through these function pointers. They are set last because
  // spawnRegexp and spawnRegsub look up names that the loop above registers, and as both are local
  // to this source file, the pointers are the way in from outside.
  parseServices.findBuiltin = findBuiltin;
  parseServices.regexpMaintainer = spawnRegexp;
  parseServices.regsubMaintainer = spawnRegsub;
}
