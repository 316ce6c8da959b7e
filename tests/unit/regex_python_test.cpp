// Matches and substitutions typed at the console against the answers of Python's re for the
// same patterns, subjects and substitutes (regex_python_rows.inc, written by
// regex_python_rows.py beside this file, which says which cases it leaves out and why).
#include <gtest/gtest.h>
#include <string>
#include "support/console_harness.h"
#include "support/velmo_env.h"
#include "values/matrix.h"

namespace {

struct PythonReRow {
  const char* form;  // regexp, reggexp, regsub or reggsub
  const char* pattern;
  const char* options;
  const char* subject;
  const char* substitute;
  const char* answer;  // positions as "first last ..." rows joined by ";", [] for none, or the text
};

const PythonReRow kPythonReRows[] = {
#include "regex_python_rows.inc"
};

// A string literal of the language holding the text as it is.
std::string quotedForVelmo(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// The value as the rows write it: a string as its text, an integer matrix row by row.
std::string answerOf(const Value* v) {
  if (!v) return "<none>";
  if (v->l2type == L2_STRING) return std::string(static_cast<const char*>(v->xdata), v->len);
  if (v->len == 0) return "[]";
  if (v->l2type != L2_INT_MATRIX && v->l2type != L2_INT_SCALAR) return "<kind " + std::to_string(v->l2type) + ">";
  const int32_t* x = static_cast<const int32_t*>(v->xdata);
  std::string out;
  for (uint32_t r = 0; r < v->nrows; ++r) {
    if (r) out += ";";
    for (uint32_t c = 0; c < v->ncols; ++c) out += (c ? " " : "") + std::to_string(x[size_t(r) * v->ncols + c]);
  }
  return out;
}

TEST(RegexPythonTest, MatchesAndSubstitutionsAgreeWithPythonsRe) {
  initVelmoForTests();
  resetConsole();
  for (const PythonReRow& row : kPythonReRows) {
    const std::string form = row.form;
    const bool global = form == "reggexp" || form == "reggsub";
    const std::string options = quotedForVelmo(std::string(row.options) + (global ? "g" : ""));
    const std::string maker = form == "regexp" || form == "reggexp"
                                  ? "regexp[" + quotedForVelmo(row.pattern) + ", " + options + "]"
                                  : "regsub[" + quotedForVelmo(row.pattern) + ", " + quotedForVelmo(row.substitute) +
                                        ", " + options + "]";
    runConsole("rp_r = 0; rp_m = " + maker + "; rp_r = rp_m(" + quotedForVelmo(row.subject) + ");\n");
    EXPECT_EQ(answerOf(topValue("rp_r")), row.answer)
        << form << " /" << row.pattern << "/" << row.options << " on \"" << row.subject << "\" with \""
        << row.substitute << "\"";
  }
  runConsole("rp_r = 0; rp_m = 0;\n");
}

}  // namespace
