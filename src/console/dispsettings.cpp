// How numbers are shown: the display formats, their setters, and the domain builtins of the
// setting variables that change them.
#include "console/dispsettings.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "console/console_state.h"
#include "frontend/globals.h"
#include "values/construct.h"
#include "values/extract.h"
#include "values/mpf.h"
#include "values/mpfcore.h"
#include "values/vector.h"

namespace {

// The digit counts the domains accept; a setter called directly is held to them too.
constexpr int kMinDigits = 3, kMaxDigits = 17;

// 'g' is left-justified in P + 6 columns, 'e' right-justified in P + 1; both keep a blank
// for the sign and end in a blank.
void buildRealFormat(char* out, size_t size, char letter, int digits) {
  digits = std::clamp(digits, kMinDigits, kMaxDigits);
  if (letter == 'e')
    snprintf(out, size, "%% %d.%de ", digits + 1, digits);
  else
    snprintf(out, size, "%% -%d.%dg ", digits + 6, digits);
}

void rebuildEntryFormat() {
  auto& cs = consoleState();
  buildRealFormat(cs.rm_disp_format, sizeof cs.rm_disp_format, cs.disp_format, cs.disp_ndigits);
  cs.disp_uw_r = cs.disp_ndigits + (cs.disp_format == 'e' ? 8 : 7);
}

void rebuildScalarFormat() {
  auto& cs = consoleState();
  buildRealFormat(cs.rs_disp_format, sizeof cs.rs_disp_format, cs.disp_format_scalar, cs.disp_ndigits_scalar);
}

// "g" and "G" name 'g', "e" and "E" name 'e'; 0 for anything else.
char formatLetter(Value* value) {
  if (value->l2type != L2_STRING) return 0;
  const char* s = strData(value);
  if (!strcmp(s, "g") || !strcmp(s, "G")) return 'g';
  if (!strcmp(s, "e") || !strcmp(s, "E")) return 'e';
  return 0;
}

Value* applyFormatLetter(Value* value, char current, void (*setter)(char)) {
  char letter = formatLetter(value);
  if (!letter) return theFalseMat();
  if (letter != current) setter(letter);
  return theTrueMat();
}

Value* applyDigitCount(Value* value, int current, void (*setter)(int)) {
  int k = 0;
  if (!extract_integer(value, &k) || k < kMinDigits || k > kMaxDigits) return theFalseMat();
  if (k != current) setter(k);
  return theTrueMat();
}

Mpf* firstMpf(Value* m) { return static_cast<Mpf**>(m->xdata)[0]; }

// A value that "Pi" shares with another holder gets a fresh copy; one held only there is
// recomputed in place.
void recomputePi() {
  int gv = findGvByStr("Pi");
  if (gv == NO_INDEX || !mpfHooks.pi) return;
  Value* pi = getGv(gv);
  if (pi->l2type != L2_MPF || pi->len != 1) return;
  if (isShared(pi)) {
    Value* fresh = allocMpfMat(1, 1);
    mpfHooks.pi(firstMpf(fresh));
    updGv(gv, fresh);
  } else {
    mpfHooks.pi(firstMpf(pi));
  }
}

}  // namespace

void initDisplayFormat() {
  auto& cs = consoleState();
  rebuildEntryFormat();
  rebuildScalarFormat();
  // The complex formats are fixed. An entry's printed width is counted by the caller from
  // what the format wrote, and the entry padded up to disp_uw_c from there.
  snprintf(cs.cm_disp_format, sizeof cs.cm_disp_format, "%s", "% 12.6g%-+0.6gi");
  cs.disp_uw_c = 27;
  snprintf(cs.cs_disp_format, sizeof cs.cs_disp_format, "%s", "%0.10g % c %0.10gi");
}

void setDispFormat(char letter) {
  consoleState().disp_format = letter;
  rebuildEntryFormat();
}

void setDispNdigits(int digits) {
  consoleState().disp_ndigits = std::clamp(digits, kMinDigits, kMaxDigits);
  rebuildEntryFormat();
}

void setDispFormatScalar(char letter) {
  consoleState().disp_format_scalar = letter;
  rebuildScalarFormat();
}

void setDispNdigitsScalar(int digits) {
  consoleState().disp_ndigits_scalar = std::clamp(digits, kMinDigits, kMaxDigits);
  rebuildScalarFormat();
}

Value* _disp_format_domain_bf(Value* value, Vector*, PcNode*) {
  return applyFormatLetter(value, consoleState().disp_format, setDispFormat);
}

Value* _disp_format_scalar_domain_bf(Value* value, Vector*, PcNode*) {
  return applyFormatLetter(value, consoleState().disp_format_scalar, setDispFormatScalar);
}

Value* _disp_ndigits_domain_bf(Value* value, Vector*, PcNode*) {
  return applyDigitCount(value, consoleState().disp_ndigits, setDispNdigits);
}

Value* _disp_ndigits_scalar_domain_bf(Value* value, Vector*, PcNode*) {
  return applyDigitCount(value, consoleState().disp_ndigits_scalar, setDispNdigitsScalar);
}

Value* _mpf_ndig_domain_bf(Value* value, Vector*, PcNode*) {
  int k = 0;
  if (!extract_integer(value, &k) || k < 64 || k % 32 != 0 || k > kMpfMaxNdigits) return theFalseMat();
  set_mpf_ndigits(k);
  recomputePi();
  return theTrueMat();
}
