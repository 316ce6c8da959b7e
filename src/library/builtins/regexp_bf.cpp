// The regular-expression builtins regexp and regsub with their all-matches forms reggexp
// and reggsub: the pattern kept compiled beside the attributes that made it.
#include <cstring>
#include "library/builtins/text_bf.h"
#include "core/symbols.h"
#include "values/construct.h"
#include "values/pools.h"
#include "values/regex.h"

namespace {
// Option letters; "g" is read apart, choosing the all-matches body.
enum : int { RE_OPT_I = 1, RE_OPT_M = 2, RE_OPT_A = 4 };

int getReOptions(const char* options) {
  int bits = 0;
  if (strchr(options, 'i')) bits |= RE_OPT_I;
  if (strchr(options, 'm')) bits |= RE_OPT_M;
  if (strchr(options, 'a')) bits |= RE_OPT_A;
  return bits;
}

bool isGlobal(const char* options) { return strchr(options, 'g') != nullptr; }

// A new regular-expression value, or null when the engine refuses the pattern.
Value* compileRe(const char* pattern, const char* options) {
  int bits = getReOptions(options);
  RxPattern* re = rxCompileWith(pattern, (bits & (RE_OPT_I | RE_OPT_A)) != 0, (bits & RE_OPT_M) != 0);
  return re ? newRegexpMat(re) : nullptr;
}

// What tells the two families apart: the name and body of the all-matches form (the listed
// ones serve the first-match form), parameters with their defaults, and the attribute slots
// of the options and of the compiled pattern (after the parameters).
struct ReFamily {
  const char* globalName;
  BfBody globalBody;
  uint32_t nparams;
  const char* attrNames[3];
  const char* defaults[3];
  uint32_t optionsSlot;
  int substituteSlot;  // -1: none
};

// The all-matches bodies, defined below beside their first-match kin.
Value* reggexp_bf(Value* target, Vector* attrs, PcNode* node);
Value* reggsub_bf(Value* target, Vector* attrs, PcNode* node);

const ReFamily kRegexpFamily = {"reggexp", reggexp_bf, 2,
                                {"pattern", "options", "match"}, {"Velmo", "", nullptr},
                                1, -1};
const ReFamily kRegsubFamily = {"reggsub", reggsub_bf, 3,
                                {"pattern", "substitute", "options"}, {"Capitalism", "Communism", "ig"},
                                2, 1};

const char* attrText(Vector* attrs, uint32_t k) { return strData(valueAt(attrs, k)); }
RxPattern* compiledOf(const ReFamily& fam, Vector* attrs) { return regexpOf(valueAt(attrs, fam.nparams)); }

void chooseForm(Bfunc* f, const ReFamily& fam, const char* options) {
  bool global = isGlobal(options);
  const BfListing* line = f->maintainer.listed;
  f->name = findSymbolIndex(global ? fam.globalName : line->name);
  f->body = global ? fam.globalBody : line->body;
}

Bfunc* buildRe(const ReFamily& fam, const BfListing& line) {
  Bfunc* f = buildListedBf(line);
  f->nparams = fam.nparams;
  f->attrNames = newVector(3);
  for (const char* n : fam.attrNames)
    if (n) addIndexVectorElement(f->attrNames, findFieldIndexByStr(n));
  for (uint32_t k = 0; k < fam.nparams; ++k) appendMatVecEntry(f->attrValues, newStrMatCopy(fam.defaults[k]));
  appendMatVecEntry(f->attrValues, compileRe(fam.defaults[0], fam.defaults[fam.optionsSlot]));
  return f;
}

Bfunc* spawnRe(const ReFamily& fam, Bfunc* bf, Vector* parmvec) {
  if (!parmvec || parmvec->count != fam.nparams) return nullptr;
  for (uint32_t k = 0; k < fam.nparams; ++k)
    if (valueAt(parmvec, k)->l2type != L2_STRING) return nullptr;
  const char* options = attrText(parmvec, fam.optionsSlot);
  Value* re = compileRe(attrText(parmvec, 0), options);
  if (!re) return nullptr;
  Bfunc* f = newBfuncRecord();
  COPY_BF_COMMON(f, bf);
  f->attrValues = appendMatVecEntry(parmvec, re);
  chooseForm(f, fam, options);
  return f;
}

// Pattern and options are compiled together before anything changes, so a refused pattern
// leaves the builtin as it was.
Bfunc* changeRe(const ReFamily& fam, Bfunc* bf, Value* value, index_t field) {
  if (value->l2type != L2_STRING) return nullptr;
  Vector* attrs = bf->attrValues;
  const char* text = strData(value);
  if (field == findFieldIndexByStr("pattern") || field == findFieldIndexByStr("options")) {
    bool isPattern = field == findFieldIndexByStr("pattern");
    const char* options = isPattern ? attrText(attrs, fam.optionsSlot) : text;
    Value* re = compileRe(isPattern ? text : attrText(attrs, 0), options);
    if (!re) return nullptr;
    updateMatVecEntry(attrs, fam.nparams, re);
    if (!isPattern) chooseForm(bf, fam, options);
    updateMatVecEntry(attrs, isPattern ? 0 : fam.optionsSlot, value);
    return bf;
  }
  if (fam.substituteSlot < 0) return nullptr;
  if (field == findFieldIndexByStr("substitute"))
    updateMatVecEntry(attrs, static_cast<uint32_t>(fam.substituteSlot), value);
  return bf;
}

template <const ReFamily& fam>
constexpr BfMaintainerSteps kReSteps = {
    [](const BfListing& line) { return buildRe(fam, line); },
    [](Bfunc* bf, Vector* parmvec) { return spawnRe(fam, bf, parmvec); },
    [](Bfunc* bf, Value* value, index_t field) { return value ? changeRe(fam, bf, value, field) : nullptr; }};

Value* substituted(Value* target, Value* result) { return result ? result : target; }
}  // namespace

Value* regexp_bf(Value* target, Vector* attrs, PcNode*) {
  if (target->l2type != L2_STRING) return theEmptyMat();
  return regexp_match_one(compiledOf(kRegexpFamily, attrs), strData(target));
}

namespace {
Value* reggexp_bf(Value* target, Vector* attrs, PcNode*) {
  if (target->l2type != L2_STRING) return theEmptyMat();
  return regexp_match_all(compiledOf(kRegexpFamily, attrs), strData(target));
}
}  // namespace

Value* regsub_bf(Value* target, Vector* attrs, PcNode*) {
  if (target->l2type != L2_STRING) return theEmptyMat();
  int position = 0;
  return substituted(target, regexp_sub_one(compiledOf(kRegsubFamily, attrs), strData(target), &position,
                                            attrText(attrs, 1)));
}

namespace {
Value* reggsub_bf(Value* target, Vector* attrs, PcNode*) {
  if (target->l2type != L2_STRING) return theEmptyMat();
  return substituted(target, regexp_sub_all(compiledOf(kRegsubFamily, attrs), strData(target), attrText(attrs, 1)));
}
}  // namespace

const BfMaintainerSteps regexp_bf_maintainer = kReSteps<kRegexpFamily>;

const BfMaintainerSteps regsub_bf_maintainer = kReSteps<kRegsubFamily>;
