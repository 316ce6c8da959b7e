// Start-up registration of every builtin in its fixed order, the settings, constants and Pi.
#include "library/registry/register.h"
#include "frontend/start_tables.h"
#include "values/objects.h"
#include <cmath>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include "library/builtins/builtin_index.h"
#include "library/builtins/builtin_maintainers.h"
#include "runtime/frames/bftable.h"
#include "console/dispsettings.h"
#include "library/builtins/setting_domains.h"
#include "frontend/globals.h"
#include "frontend/parser.h"
#include "frontend/scopes.h"
#include "core/symbols.h"
#include "values/construct.h"
#include "values/mpf.h"
#include "kernels/mp/mpffunc.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {
// Fills the interpreter's tables at start-up with the builtin functions, settings and constants.
// The builtin list is included twice, once to make the table of listings and once to check each
// line's optional columns at compile time. registerBuiltins then has each listing's maintainer
// build a record, wraps it in a value and enters that value both as a global and in the function
// table. Settings, constants and Pi follow, and the parser's hooks are set last. The order
// matters: the table is reset before anything is added, and a builtin's index comes from its place
// in the list.
template <class... Given>
constexpr bool onlyListedColumns(Given...) {
  // The types must match exactly. A line without optional columns passes, because a fold over &&
  // with nothing in it is true.
  return ((std::is_same_v<Given, BfDenseForms> || std::is_same_v<Given, BfDomainRoute> ||
           std::is_same_v<Given, BfWorld> || std::is_same_v<Given, BfArgCounts> ||
           std::is_same_v<Given, BfArgsAsList>) && ...);
}

// Every builtin function in the list's order, which fixes each builtin's index. Each record
// holds its line for good, so the table outlives every record.
constexpr BfListing kBuiltinListings[] = {
#define BUILTIN(name, body, args, maintainer, ...)                                            \
  {#name, body, args, &maintainer, listedColumn(BF_PLAIN_FORMS __VA_OPT__(, ) __VA_ARGS__),     \
   listedColumn(BfArgCounts{} __VA_OPT__(, ) __VA_ARGS__).fewest,                               \
   listedColumn(BfArgCounts{} __VA_OPT__(, ) __VA_ARGS__).most,                                 \
   listedColumn(BF_DOMAIN_BY_CALL __VA_OPT__(, ) __VA_ARGS__),                                  \
   listedColumn(BF_PURE __VA_OPT__(, ) __VA_ARGS__)},
#define BUILTIN_SHADOWED(name, body, args, maintainer, n) BUILTIN(name, body, args, maintainer)
#include "library/builtins/builtin_list.h"
#undef BUILTIN_SHADOWED
#undef BUILTIN
};
// Shadowed lines count too, since they expand to ordinary ones above. A line added or removed
// without the count following stops the build.
static_assert(std::size(kBuiltinListings) == BF_BUILTIN_COUNT);
// A column of a type that is none of the list's would be dropped silently by listedColumn.
#define BUILTIN(name, body, args, maintainer, ...) \
  static_assert(onlyListedColumns(__VA_ARGS__), "an unknown column in the line of " #name);
// Shadowed lines have no optional columns, so this pass has nothing to check in them.
#define BUILTIN_SHADOWED(name, body, args, maintainer, n)
#include "library/builtins/builtin_list.h"
#undef BUILTIN_SHADOWED
#undef BUILTIN

// The element-kind names that constructors read from domain builtins.
struct KindName {
  // Where registerBuiltins writes the symbol index found for the name.
  int* symbol;
  const char* name;
};
const KindName kKindNames[] = {
    {&builtinIndexes().Z_BF_NAME, "_Z"}, {&builtinIndexes().C_BF_NAME, "_C"}, {&builtinIndexes().D_BF_NAME, "_D"},      {&builtinIndexes().B_BF_NAME, "_B"},
    {&builtinIndexes().L_BF_NAME, "_L"}, {&builtinIndexes().M_BF_NAME, "_M"}, {&builtinIndexes().T_BF_NAME, "_string"}, {&builtinIndexes().S_BF_NAME, "_sparse"},
};

// A setting variable: its start value and the domain builtin that checks and applies every
// later assignment. Domains are values of their own: neither globals nor table entries.
void addSetting(const char* name, Value* value, const BfListing& domain) {
  // The record keeps the address of its listing, so domain must be a lasting object and not a
  // temporary.
  addGvWithDomain(findSymbolIndex(name), value, newBfMat(BfMaintainer(&domain)(BF_BUILD, nullptr, nullptr)));
}

// Enters the value in the function table only, not among the globals, and keeps the index it got
// there.
void addConstant(int* index, const char* name, Value* value) {
  *index = addBf(findSymbolIndex(name), value);
}

// The multiple-precision counterpart of the double "pi". The matrix has one element, which mpf_pi
// fills in place.
Value* newPiMat() {
  Value* m = allocMpfMat(1, 1);
  Mpf* x = static_cast<Mpf**>(m->xdata)[0];
  mpf_pi(x);
  return m;
}

// The vector holds the arguments in call order, pattern and then options. The builtin is looked up
// by name, so renaming it in the list would break this.
Bfunc* spawnRegexp(const char* pattern, const char* options) {
  Vector* v = newVector(2);
  appendMatVecEntry(v, newStrMatCopy(pattern));
  appendMatVecEntry(v, newStrMatCopy(options));
  return spawnBfByName("regexp", v);
}

// Here the replacement stands between the pattern and the options.
Bfunc* spawnRegsub(const char* pattern, const char* replacement, const char* options) {
  Vector* v = newVector(3);
  appendMatVecEntry(v, newStrMatCopy(pattern));
  appendMatVecEntry(v, newStrMatCopy(replacement));
  appendMatVecEntry(v, newStrMatCopy(options));
  return spawnBfByName("regsub", v);
}
}  // namespace

void registerBuiltins() {
  auto& bi = builtinIndexes();
  bi.Class_ST = classLessClass();
  resetBfTable();

  // Done before any record is built, so that code reading these names during building finds them
  // set.
  for (const KindName& k : kKindNames) *k.symbol = findSymbolIndex(k.name);
  int dSymbol = findSymbolIndex("_D");
  for (const BfListing& line : kBuiltinListings) {
    // BF_BUILD asks the maintainer for a new record; the other two arguments are not used for
    // this.
    Bfunc* record = BfMaintainer(&line)(BF_BUILD, nullptr, nullptr);
    record->takesDenseForms = line.takesDenseForms;
    // The global and the table entry share this one value.
    Value* value = newBfMat(record);
    addGv(record->name, value);
    addBf(record->name, value);
    // A value already in Class_D stays, so a later record of the same name does not replace it.
    if (record->name == dSymbol && !startTables().Class_D) startTables().Class_D = value;
  }

  addSetting("mpf_ndigits", newIntScalarMat(128), _mpf_ndig_domain_line);
  // One string value starts both format settings, as one number starts both digit settings below.
  Value* format = newStrMatCopy("g");
  addSetting("disp_format", format, _disp_format_domain_line);
  addSetting("disp_format_scalar", format, _disp_format_scalar_domain_line);
  Value* ndigits = newRealScalarMat(6.0);
  addSetting("disp_ndigits", ndigits, _disp_ndigits_domain_line);
  addSetting("disp_ndigits_scalar", ndigits, _disp_ndigits_scalar_domain_line);

  addConstant(&bi.bf_index_pi, "pi", newRealScalarMat(3.141592653589793));
  addConstant(&bi.bf_index_e, "e", newRealScalarMat(2.718281828459045));
  addConstant(&bi.bf_index_inf, "inf", newRealScalarMat(HUGE_VAL));
  // The minus changes only the sign bit; the value is still a NaN and unequal to itself.
  addConstant(&bi.bf_index_nan, "nan", newRealScalarMat(-NAN));
  // 2^-52, the gap between 1 and the next double; the two after it are the smallest normal and the
  // largest finite double.
  addConstant(&bi.bf_index_eps, "eps", newRealScalarMat(2.220446049250313e-16));
  addConstant(&bi.bf_index_realmin, "realmin", newRealScalarMat(2.2250738585072014e-308));
  addConstant(&bi.bf_index_realmax, "realmax", newRealScalarMat(1.7976931348623157e308));
  addConstant(&bi.bf_index_intmin, "intmin", newIntScalarMat(INT32_MIN));
  addConstant(&bi.bf_index_intmax, "intmax", newIntScalarMat(INT32_MAX));
  addConstant(&bi.bf_index_true, "true", theTrueMat());
  addConstant(&bi.bf_index_false, "false", theFalseMat());
  addConstant(&bi.bf_index_null, "null", theEmptyMat());
  addConstant(&bi.bf_index__ALL, "_ALL", theCompleteMat());

  // A global only, so unlike "pi" it has no table index to keep.
  addGv(findSymbolIndex("Pi"), newPiMat());

  // The imaginary unit, 0 + 1i: one value under four names, each with its own index.
  Value* unit = newCompScalarMat(0.0, 1.0);
  addConstant(&bi.bf_index_i, "i", unit);
  addConstant(&bi.bf_index_j, "j", unit);
  addConstant(&bi.bf_index_I, "I", unit);
  addConstant(&bi.bf_index_J, "J", unit);

  // Set once the table is full, so that lookups through these hooks find every builtin.
  parseServices.findBuiltin = findBuiltin;
  parseServices.regexpMaintainer = spawnRegexp;
  parseServices.regsubMaintainer = spawnRegsub;
}
