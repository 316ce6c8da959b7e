// One value in every numeric kind gives one answer: each builtin of the list in five argument
// positions, and each operator, with the value dense and real beside its sparse, band,
// complex, multiprecision, big-integer and integer twins, the numbers compared as dense reals at
// the display's precision; and a store into the result, and into a shared copy of it, after.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "support/builtin_names.h"
#include "support/checked_share.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"
#include "values/convert.h"
#include "values/kinds.h"
#include "values/payload.h"
#include "values/matrix.h"
#include "values/pools.h"

namespace {

// Builtins whose output is not a function of their arguments, and those whose answer is the
// kind itself, with the reason.
bool kaSkipped(const std::string& name) {
  // These are compared by exact name. Each one is expected to answer differently for a twin than
  // for the dense value, so comparing it would report the kind itself and not a wrong result. A
  // builtin added here drops out of all five of its argument positions, so a name belongs here
  // only when its whole answer depends on the storage. A difference in one kind alone belongs in
  // kKaDocumented.
  static const std::set<std::string> kindItself = {
      "type",      // names the kind
      "sparsity",  // measures what the storage holds
      "convert",   // makes the kind asked for, from whatever kind it is given
      "hashcode",  // hashes the stored form
  };
  // The domain builtins (_D, _Z33, _sparse ...) answer whether the value is of their kind.
  return name[0] == '_' || builtinAnswersFromElsewhere(name) || kindItself.count(name) > 0;
}

// kaSkipped is handed over as the filter, so the rule for leaving a builtin out stands in one
// place. The order of the names returned here fixes the order of the calls in kaCalls, and with it
// which part of the test runs which call.
std::vector<std::string> kaBuiltinNames() { return listedBuiltinNames(kaSkipped); }

// ---- the values and their twins ----

struct KaValue {
  // This text appears in the failure messages, seeds the choice of calls through checkedOffset,
  // and becomes the test name once kaPartName has turned every character that is not a letter or
  // digit into an underscore. Two values must therefore still have different names after that
  // replacement: "a b" and "a-b" would both give a_b, and the test framework needs unique
  // parameter names.
  const char* what;
  // The elements row by row. There must be at least one row, and all rows must have the same
  // length, because kaTwin takes the number of columns from rows[0] and then indexes every row up
  // to it.
  std::vector<std::vector<double>> rows;
};

// The shapes are chosen so that each branch of kaTwin is reached. The square values have band
// twins of different widths: one diagonal on each side for the tridiagonal, two for the positive
// definite, none for the identity. The row and the column have no band twin, and the scalar has
// neither a band nor a sparse one. The scalar must stay 3, since kaTwin writes some of its twins
// as the fixed literals 3M, 3L and 3Z. kaParts keeps pointers to these elements, so the array must
// outlive the tests.
const KaValue kKaValues[] = {
    {"tridiagonal", {{2, -1, 0, 0}, {-1, 2, -1, 0}, {0, -1, 2, -1}, {0, 0, -1, 2}}},
    {"positive definite", {{4, 1, 2}, {1, 5, 3}, {2, 3, 6}}},
    {"identity", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"row", {{1, 0, 2, 3}}},
    {"column", {{1}, {0}, {2}}},
    {"scalar", {{3}}},
};

// Chooses the branch in kaTwin. That switch has no default, so a new enumerator without a case
// there would fall through to the convert command at its end, which needs a letter. It would also
// not be run at all until it has a row in kKaKinds.
enum class KaKind { Sparse, Band, Complex, Multi, Big, Integer };

// Ties together the three ways the test refers to a kind: the enumerator that kaTwin switches on,
// the name used for looking up documented differences, and the letter put into the convert
// command.
struct KaKindFacts {
  KaKind kind;
  // The lookups compare this text exactly with the kind column of kKaDocumented and kKaLeft. A
  // changed spelling here, such as "bigint" for "big integer", would leave all entries of that
  // kind unmatched, and their differences would be reported as failures.
  const char* name;    // as the table of documented differences names it
  // Null for the sparse and band kinds only. Both return from kaTwin before the letter is used,
  // which matters because appending a null pointer to a std::string is undefined behaviour.
  const char* letter;  // the letter convert takes, or null
};

// The test walks this table in order and numbers the twins it manages to make, so the variable
// that holds a kind depends on the value. For the tridiagonal the complex twin is the third and is
// held in kaT3. For the scalar, which has no sparse or band twin, it is the first and is held in
// kaT1.
const KaKindFacts kKaKinds[] = {
    {KaKind::Sparse, "sparse", nullptr},          {KaKind::Band, "band", nullptr},
    {KaKind::Complex, "complex", "C"},            {KaKind::Multi, "multiprecision", "M"},
    {KaKind::Big, "big integer", "L"},            {KaKind::Integer, "integer", "Z"},
};

// Seventeen significant digits are enough for a double to survive the trip through text, so the
// console reads back the number the table holds: 2 is written as 2, and 0.1 would be written as
// 0.10000000000000001. The longest such text, a sign, seventeen digits with a point and a
// three-digit exponent, has 24 characters and fits the buffer with its terminator.
std::string kaNumber(double v) {
  char s[32];
  std::snprintf(s, sizeof s, "%.17g", v);
  return s;
}

// Commas separate the elements of a row and semicolons the rows, each put before every item but
// the first so that none trails. The row value gives [1, 0, 2, 3], the column gives [1; 0; 2] and
// the scalar gives [3], in brackets like the others. The same text makes the dense value in kaT0
// and the argument of convert, so both sides start from identical numbers.
std::string kaLiteral(const KaValue& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.rows.size(); ++i) {
    if (i) s += "; ";
    for (size_t j = 0; j < v.rows[i].size(); ++j) s += (j ? ", " : "") + kaNumber(v.rows[i][j]);
  }
  return s + "]";
}

// Stores of the elements that are not zero, one statement each.
std::string kaFill(const KaValue& v) {
  // Works on a kaX that already exists with its full shape, so the command that creates it has to
  // come first in the same text. Indices are shifted from C++'s zero base to the console's one
  // base: the column {1, 0, 2} gives " kaX[1, 1] = 1; kaX[3, 1] = 2;". Leaving the zeros out means
  // a sparse twin is not asked to store them, and a band twin gets no store outside its diagonals.
  std::string s;
  for (size_t i = 0; i < v.rows.size(); ++i)
    for (size_t j = 0; j < v.rows[i].size(); ++j)
      if (v.rows[i][j] != 0)
        s += " kaX[" + std::to_string(i + 1) + ", " + std::to_string(j + 1) + "] = " + kaNumber(v.rows[i][j]) + ";";
  return s;
}

// The row count is tested first, so rows[0] is read only when there is exactly one row.
bool kaIsScalar(const KaValue& v) { return v.rows.size() == 1 && v.rows[0].size() == 1; }

// The command that makes the twin in kaX and the kind it must hold; an empty command where
// the kind has no form of that value (a band is square, of two rows at least).
struct KaTwin {
  // Used in two ways. As kaTwin returns it, this is the command text that builds the twin in kaX,
  // or empty when there is none. In the list the test keeps, the field is set to the name of the
  // variable that holds the finished twin, for example kaT2, and that name is what kaRun receives.
  std::string setup;
  // The storage type the console value must have once the command has run. The test checks it
  // before comparing anything, because a command that quietly made another kind would turn the
  // comparison into one of that other kind.
  L2Type kind;
};

// Builds the command in one of three ways. Sparse and band twins are created empty and filled
// element by element. The multiprecision, big-integer and integer scalars are written as suffixed
// literals. Everything else is converted from the dense literal. An empty setup tells the caller
// to skip the kind, and the type beside it is then not used.
KaTwin kaTwin(const KaValue& v, const KaKindFacts& k) {
  // Precondition: the value has at least one row, and every row is as long as the first.
  const size_t r = v.rows.size(), c = v.rows[0].size();
  const bool scalar = kaIsScalar(v);
  // The cases that return are complete. Those that break leave the command to the shared convert
  // line below the switch, so only kinds with a letter may reach it.
  switch (k.kind) {
    case KaKind::Sparse:
      // No sparse twin is made of a single number. The empty command makes the test pass over this
      // kind for the scalar value.
      if (scalar) return {"", L2_SPARSE};
      // For the row value this yields "kaX = zeros(1, 4, _sparse); kaX[1, 1] = 1; kaX[1, 3] = 2;
      // kaX[1, 4] = 3;". The size is given in full at the start, so the zero in the second column
      // still counts towards the shape although it is never stored.
      return {"kaX = zeros(" + std::to_string(r) + ", " + std::to_string(c) + ", _sparse);" + kaFill(v), L2_SPARSE};
    case KaKind::Band: {
      // This rejects the 1x4 row and the 3x1 column because they are not square, and the scalar
      // because it has fewer than two rows.
      if (r != c || r < 2) return {"", L2_BAND};
      // The two widths are the furthest distances of a nonzero element below and above the
      // diagonal. They start at 0, which is already right for the identity, where only the
      // diagonal is filled. The tridiagonal gives 1 and 1, and the full positive definite matrix
      // gives 2 and 2, the widest a 3x3 matrix can have.
      int lower = 0, upper = 0;
      for (size_t i = 0; i < r; ++i)
        for (size_t j = 0; j < c; ++j)
          if (v.rows[i][j] != 0) {
            // Both indices are cast before the subtraction because they are unsigned: for an
            // element above the diagonal, such as i = 0 and j = 1, the difference would wrap to a
            // huge number instead of -1. With signed values the -1 loses against the current
            // maximum and the width stays as it was.
            lower = std::max(lower, static_cast<int>(i) - static_cast<int>(j));
            // The mirror of the line above: an element at i = 0, j = 1 raises the upper width to
            // 1, while one below the diagonal gives a negative distance and changes nothing.
            upper = std::max(upper, static_cast<int>(j) - static_cast<int>(i));
          }
      // The order of the arguments is size, width below, width above. The tridiagonal starts with
      // "kaX = band(4, 1, 1);" followed by the stores of its ten nonzero elements. Since the
      // widths were measured on the same elements, every store of kaFill falls inside the band.
      return {"kaX = band(" + std::to_string(r) + ", " + std::to_string(lower) + ", " + std::to_string(upper) + ");" +
                  kaFill(v),
              L2_BAND};
    }
    case KaKind::Multi:
      // The literal repeats the number 3 of the scalar in kKaValues. If that value changes, this
      // literal and the two like it below must change with it, or the twins would stand for a
      // different number than the dense value they are compared with.
      if (scalar) return {"kaX = 3M;", L2_MPF};
      break;
    case KaKind::Big:
      // As with the multiprecision literal, the digit is tied to the scalar of kKaValues. A matrix
      // of big integers takes the convert route instead, and the expected type is L2_BIGINT on
      // both routes.
      if (scalar) return {"kaX = 3L;", L2_BIGINT};
      break;
    case KaKind::Integer:
      // The integer kind has separate types for a single number and for a matrix. The scalar is
      // expected as L2_INT_SCALAR here, while the other values reach L2_INT_MATRIX below the
      // switch.
      if (scalar) return {"kaX = 3Z;", L2_INT_SCALAR};
      break;
    case KaKind::Complex: break;
  }
  // Only complex, multiprecision, big-integer and integer twins arrive here. Complex is the one
  // whose scalar also comes this way, so it alone must choose between a scalar and a matrix type.
  // Multiprecision and big-integer values have one type whatever their shape, and the last arm is
  // left for the integer matrices.
  L2Type kind = k.kind == KaKind::Complex ? (scalar ? L2_COMPLEX_SCALAR : L2_COMPLEX_MATRIX)
                : k.kind == KaKind::Multi ? L2_MPF
                : k.kind == KaKind::Big   ? L2_BIGINT
                                          : L2_INT_MATRIX;
  // The column as a complex twin becomes kaX = convert([1; 0; 2], "C"); and the scalar becomes kaX
  // = convert([3], "C");. The letter cannot be null at this point, because both kinds without one
  // have returned inside the switch.
  return {"kaX = convert(" + kaLiteral(v) + ", \"" + k.letter + "\");", kind};
}

// ---- the calls ----

std::vector<std::string> kaBuiltinCalls(const std::string& name) {
  // The value is tried alone, as first and as second of two arguments, as both, and as third of
  // three. No regard is paid to how many arguments a builtin takes: a form it does not accept is
  // expected to be refused for the dense value and the twin alike, and two refusals compare as
  // equal. For sum the five forms are sum(kaX), sum(kaX, 2), sum(2, kaX), sum(kaX, kaX) and sum(1,
  // 2, kaX).
  return {name + "(kaX)", name + "(kaX, 2)", name + "(2, kaX)", name + "(kaX, kaX)", name + "(1, 2, kaX)"};
}

// The name a call goes by in the table of documented differences: the builtin, or the
// operator.
struct KaCall {
  // An expression over kaX, without an assignment or a closing semicolon. kaRun adds both when it
  // puts the result into kaR.
  std::string command;
  // The key for the documented and left-over differences, and also for asking whether the call
  // draws random numbers. Several commands share one name, so an entry in those tables covers all
  // of them.
  std::string name;
};

// The list must come out the same each time it is built. Every part of the test builds it afresh
// and takes the indices that belong to it, so an order that varied between parts would run some
// calls twice and others not at all. Builtins come first, then the binary operators, then the
// unary, indexing and member forms.
std::vector<KaCall> kaCalls() {
  std::vector<KaCall> calls;
  // Each name adds five consecutive calls. With four parts taking every fourth index, the forms of
  // one builtin are spread over all the parts and do not fall into one.
  for (const std::string& name : kaBuiltinNames())
    for (const std::string& c : kaBuiltinCalls(name)) calls.push_back({c, name});
  // Each operator here is paired with each operand below on both sides, which gives 19 * 5 * 2 =
  // 190 calls.
  const char* binary[] = {"+", "-", "*", "/", "\\", "%", ".*", "./", "^", ".^", "==", "!=", "<", ">", "<=",
                          ">=", "&&", "||", "in"};
  // The operands cover a zero, which matters for quotients and remainders, an ordinary number, a
  // column, a full matrix, and the value itself. Their shapes suit some of the values and not
  // others: the column of three goes with the 3x3 values but not with the 4x4 one. A refused shape
  // is a useful case too, since the twin then has to refuse as well.
  const char* others[] = {"0", "2", "[1; 2; 3]", "ones(3, 3)", "kaX"};
  for (const char* op : binary)
    for (const char* other : others) {
      // The bare operator is the key, so the entry for % in complex covers every operand and both
      // sides. For op "%" and other "2" the two calls are "kaX % 2" and "2 % kaX".
      calls.push_back({std::string("kaX ") + op + " " + other, op});
      // The value stands on the right here. This is a case of its own for operators that do not
      // commute: for / and % it makes the twin the divisor.
      calls.push_back({std::string(other) + " " + op + " kaX", op});
    }
  // Forms with the value as their only operand: signs, negation, transposition, indexing by
  // element, row, column and end, and the members. They share the key "operators", except the
  // index by a list of positions, which keeps its own text as key. The shape difference the help
  // describes for sparse and band values is thus excused for that form alone, and a difference of
  // any other index in those kinds still fails.
  for (const char* unary : {"-kaX", "+kaX", "!kaX", "kaX'", "kaX[2]", "kaX[2, 1]", "kaX[2, :]", "kaX[:, 2]",
                            "kaX[$]", "kaX[[1, 2]]", "#kaX", "kaX.length", "kaX.sum", "kaX.max", "kaX.min",
                            "kaX.columnsum", "kaX.rowsum", "kaX.columnmean", "kaX.columnvar", "kaX.rowvar"})
    calls.push_back({unary, std::string(unary) == "kaX[[1, 2]]" ? unary : "operators"});
  // A position in this vector is what the test divides among its parts, so adding a call moves the
  // later ones to other parts but loses none.
  return calls;
}

// ---- what a call gives, read as dense reals ----

std::string kaShown(double v) {
  // A NaN is caught first because printf may write it with a sign, and two NaNs of different sign
  // would then look like different answers. It also fails every comparison, so the test against
  // the small limit below could not catch it.
  if (std::isnan(v)) return "nan";
  // The limit is absolute and not relative to the other elements. A true result of 1e-13 is
  // therefore shown as 0 as well, and a difference below this size goes unseen. The assigned 0 is
  // positive, so -1e-17 does not end up as "-0".
  if (std::fabs(v) < 1e-12) v = 0;  // another order of rounding leaves residues, not values
  char s[32];
  // Six significant digits: 1/3 becomes 0.333333, and 0.1 + 0.2 becomes 0.3, the same text as a
  // plain 0.3. Results that differ only beyond the sixth digit pass as equal. Infinities come out
  // as inf and -inf.
  std::snprintf(s, sizeof s, "%.6g", v + 0.0);
  return s;
}

// The numbers of a text at the display's precision, the rest as it stands.
std::string kaNumbersShown(const std::string& text, bool mask) {
  // Matches an optional minus followed by nan, inf, or digits with an optional fraction and
  // exponent. It has no notion of words, so it also finds the digits inside a name such as kaT1.
  // These are written back as the same short number, and both sides of a comparison go through the
  // same treatment. The object is static because building a std::regex is costly and this function
  // runs for every printed line.
  static const std::regex number("-?(nan|inf|[0-9]+(\\.[0-9]*)?([eE][-+]?[0-9]+)?)");
  std::string out;
  // Marks the end of the last number handled. Everything from here to the next match is copied
  // unchanged.
  size_t at = 0;
  // Walks the matches from left to right, without overlap. A default-constructed iterator marks
  // the end, so a text without numbers skips the loop and is copied whole by the line after it.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it) {
    // The position of a match is counted from the start of the whole text, not from the previous
    // match, so the length of the gap is the difference from at.
    out += text.substr(at, it->position() - at);
    const std::string n = it->str();
    // With mask set, each number becomes "#", so a random result is compared only in its layout
    // and in how many numbers it shows. Otherwise a NaN, signed or not, gets one spelling, and any
    // other number is parsed and printed again through kaShown: "2.50000" becomes "2.5" and
    // "1e-15" becomes "0".
    out += mask ? "#" : n.find("nan") != std::string::npos ? "nan" : kaShown(std::stod(n));
    // Steps past the original number and not past its replacement, which can have a different
    // length.
    at = it->position() + it->length();
  }
  // The tail after the last number. When nothing matched, at is still 0 and this is the entire
  // text.
  out += text.substr(at);
  // The kinds align their columns to their own widths.
  std::string collapsed;
  // A space is kept only when something stands before it and that something is not a space.
  // Leading spaces vanish and runs shrink to one; the loop after this takes off a trailing one. "
  // 1    2 " becomes "1 2". Other white space, such as a tab, is left as it is.
  for (char ch : out)
    if (ch != ' ' || (!collapsed.empty() && collapsed.back() != ' ')) collapsed += ch;
  while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
  // Both the printed lines and the values shown by the console come through here, so they are
  // compared under the same rules.
  return collapsed;
}

// A numeric value as its dense real and imaginary parts (the imaginary only when not all
// zero), with its shape; a list item by item; any other value as the console shows the
// expression that names it.
std::string kaValueShown(const Value* value, const std::string& named, bool mask) {
  // A name with no value gets a text of its own, so a missing result on one side differs from any
  // real result on the other.
  if (!value) return "(none)";
  // The helpers used below take a pointer to a non-const Value. The code here only reads through
  // it.
  Value* v = const_cast<Value*>(value);
  // Lists are taken first, since they have no numeric form to convert. Each item is shown through
  // this same function, so a list of matrices is compared number by number, and nested lists work
  // to any depth.
  if (v->l2type == L2_LIST || v->l2type == L2_VLIST) {
    std::string s = "(";
    // The name grows with the path to the item, using the console's one-based # operator: the
    // second item of kaR is kaR#2, and the first item inside that is kaR#2#1. An item that has to
    // be shown by the console can thus be addressed by an expression. An empty list gives "()".
    for (uint32_t k = 0; k < v->len; ++k)
      s += (k ? ", " : "") + kaValueShown(listData(v)[k], named + "#" + std::to_string(k + 1), mask);
    // The brackets keep a list apart from a bare value: a list holding the number 3 is "(1x1: 3)",
    // while the number alone is "1x1: 3".
    return s + ")";
  }
  // Relies on the order of the L2Type codes: those up to L2_COMPLEX_MATRIX are treated as numeric
  // and converted below, and those above it are printed. A numeric type added after
  // L2_COMPLEX_MATRIX would be compared by its console text, which depends on the kind, and not by
  // its numbers.
  if (v->l2type > L2_COMPLEX_MATRIX) {
    std::string s;
    // Runs the name as a command of its own, so it must still be bound to the value at this
    // moment. Each output line is brought to the common precision and spacing before it is added.
    for (const std::string& line : outputsWithoutLineNumbers({named})) s += kaNumbersShown(line, mask) + "\n";
    return s;
  }
  // Converts one matrix to dense doubles and lists its elements in storage order, each with a
  // space before it. This is where the twins lose their kind, so that sparse and dense storage of
  // the same matrix give the same text.
  auto parts = [mask](Value* m) {
    Value* d = convToDb(m);
    std::string s;
    // Under the mask one "#" is written per element, so the number of elements is still compared
    // when their values are random.
    for (uint32_t k = 0; k < d->len; ++k) s += " " + (mask ? std::string("#") : kaShown(d->rdata[k]));
    // The converted matrix is released as soon as its numbers are in the text. This must come
    // after the loop, which reads d.
    releaseMat(d);
    return s;
  };
  // The shape comes first because the elements alone do not tell it: [1, 2] gives "1x2: 1 2" and
  // [1; 2] gives "2x1: 1 2", which differ although the numbers are the same.
  std::string s = std::to_string(v->nrows) + "x" + std::to_string(v->ncols) + ":";
  if (isComplex(v)) {
    // Both halves go through the same conversion and rounding as a real matrix, so the text of the
    // real part is exactly what a real twin would give.
    std::string re = parts(compParts(v)->re), im = parts(compParts(v)->im);
    // Works on the finished text. An imaginary part of rounding residues has already been shown as
    // zeros, so " 0 0 0" contains nothing outside the set and the value counts as real, while " 0
    // 1" contains a 1 and does not. A masked part consists of "#" marks only and also counts as
    // real, so whether a random result has an imaginary part is not compared.
    bool real = im.find_first_not_of(" 0#") == std::string::npos;
    // A complex twin with a zero imaginary part gives "1x3: 1 2 3", the same as its dense real
    // counterpart. With the imaginary numbers 0, 1 and 0 it would end in " i 0 1 0" and differ
    // from every real result.
    return s + re + (real ? "" : " i" + im);
  }
  // Real values of every numeric kind end here, whatever their storage.
  return s + parts(v);
}

// One comparable step of a call. It holds text and plain numbers and no pointers to console
// values, so it stays valid after later commands have overwritten kaR and kaZ.
struct KaOutcome {
  // Set when any printed line begins with "Error". The text then consists of the printed lines
  // only, without a value.
  bool error = false;
  std::string shown;  // printed lines, then the value
  // Tells kaRun that the result has elements to store into. It stays false for an error, a single
  // number, an empty result, a range and anything that is not numeric.
  bool matrix = false;
  // The shape of the result, set only together with matrix. kaRun uses it to place its two stores.
  uint32_t nrows = 0, ncols = 0;
  // Two refusals are equal whatever their messages say, since the wording may name the kind. A
  // refusal never equals an answer. For two answers only the text counts: it already carries the
  // shape, so the separate fields for it need no comparison.
  bool operator==(const KaOutcome& o) const { return error == o.error && (error || shown == o.shown); }
};

// Joins the printed lines of one command and looks for an error among them. The flag is only ever
// set here and never cleared, so the caller has to start it as false.
std::string kaLines(const std::vector<std::string>& lines, bool mask, bool* error) {
  std::string s;
  for (const std::string& l : lines) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. A line that merely mentions an error further on does not count as a refusal.
    if (l.rfind("Error", 0) == 0) *error = true;
    // Anything the command printed becomes part of the outcome. A twin that gives the right value
    // but prints an extra line therefore differs too.
    s += kaNumbersShown(l, mask) + "\n";
  }
  return s;
}

// Reads the outcome right after the command has run, from the lines it printed and from the
// variable it should have set.
KaOutcome kaRead(const std::vector<std::string>& printed, const char* variable, bool mask) {
  KaOutcome o;
  // The flag has to be filled in before the variable is looked at, because the line below decides
  // by it.
  o.shown = kaLines(printed, mask, &o.error);
  // After an error the variable may still hold the result of an earlier call, which would be
  // mistaken for the result of this one. So neither its value nor its shape is read.
  if (o.error) return o;
  // The pointer is used only within this function, before another command can replace the
  // variable.
  const Value* v = topValue(variable);
  o.shown += kaValueShown(v, variable, mask);
  // Only a numeric result of at least two elements goes on to the stores. A range is left out,
  // although its code is among the numeric ones. One factor is widened to 64 bits before the
  // multiplication, because the product of two 32-bit sizes can wrap: 65536 x 65536 would come out
  // as 0 and look empty.
  if (v && v->l2type <= L2_COMPLEX_MATRIX && v->l2type != L2_RANGE && uint64_t(v->nrows) * v->ncols > 1) {
    o.matrix = true;
    o.nrows = v->nrows;
    o.ncols = v->ncols;
  }
  return o;
}

// The call, then (when it gives a matrix) a store into the result and one into a shared copy
// of it, read back: the outcomes in order.
// The form is held in the variable named by `form`, copied to kaX (the typed command is kept
// short: the console draws every character of it).
std::vector<KaOutcome> kaRun(const std::string& form, const std::string& command, bool mask) {
  // The name of a variable holding the dense value or a twin, such as kaT0 or kaT3, not a command.
  // It is assigned to kaX anew for every call, so a command that changes or replaces kaX does not
  // affect the next one.
  const std::string& setup = form;
  std::vector<KaOutcome> out;
  // For the dense value and sum this runs "kaX=kaT0;kaR=sum(kaX, 2);". The semicolons suppress the
  // display of the assignments, so the lines captured are what the call itself printed, such as an
  // error message.
  out.push_back(kaRead(outputsWithoutLineNumbers({"kaX=" + setup + ";kaR=" + command + ";"}), "kaR", mask));
  // An error or a result without elements to store into ends the run with a single outcome. The
  // caller compares only as many steps as both sides have.
  if (!out[0].matrix) return out;
  const uint32_t nrows = out[0].nrows, ncols = out[0].ncols;
  // Below the diagonal into the result, then above it in a copy that shares the record: a
  // symmetric result mirrors each, and the copy's store may not reach the result.
  const std::string r = std::to_string(nrows), c = std::to_string(ncols);
  // The last row and first column, [3, 1] for a 3x3 result. A result of one row has nothing below
  // the diagonal, so its last element is used: [1, 4] for a 1x4 result.
  const std::string low = nrows > 1 ? "[" + r + ", 1]" : "[1, " + c + "]";
  // The first row and last column, [1, 3] for a 3x3 result, or the last element of a single
  // column. For a row or a column both stores hit the same element, which still tells the two
  // variables apart: the copy must end with 5 there and the result must keep its 7.
  const std::string high = ncols > 1 ? "[1, " + c + "]" : "[" + r + ", 1]";
  // For a 3x3 result the command is "kaR[3, 1]=7;kaZ=kaR;kaZ[1, 3]=5;". The copy has to be made
  // between the two stores: made earlier, it would not carry the 7, and made later, the store of 5
  // would not act on a shared record. The outcome read here is the copy, which should hold both
  // numbers.
  KaOutcome stored = kaRead(outputsWithoutLineNumbers({"kaR" + low + "=7;kaZ=kaR;kaZ" + high + "=5;"}), "kaZ", mask);
  // The original result is read again after the store into its copy. It should show the 7 but not
  // the 5, so a store that reached through the sharing changes this text. After a refused store
  // nothing is added, since the text of a refusal is not compared.
  if (!stored.error) stored.shown += "\nthe result after: " + kaValueShown(topValue("kaR"), "kaR", mask);
  out.push_back(stored);
  return out;
}

// ---- differences the help documents ----

// A difference a kind may show: the call's name (a builtin or an operator), the kind, and the
// help file and line that say so. An entry whose line is not in its help fails the test.
struct KaDocumented {
  // Compared exactly with KaCall::name: a builtin, a bare operator such as "%", the group key
  // "operators", or the one index form that has a key of its own.
  const char* name;
  // Must be spelled as in KaKindFacts::name, for instance "big integer" with a space.
  const char* kind;
  // The base name of the file in the share directory, without its extension. It equals the name
  // for a builtin, while operators point to "operators" and the list index to "sparse".
  const char* help;
  // Looked up as plain text, so it must match the help character for character, including where
  // the help breaks its lines. When a paragraph there is wrapped anew, the entries that quote it
  // have to be updated. A part of a line is enough to match.
  const char* line;
};

// Each entry excuses every difference of that name in that kind, in any argument position and in
// the stores after it, not just the one its line speaks of. An entry that is no longer needed
// therefore hides later differences. The order has no effect on the result beyond which quotation
// is found first if a pair were listed twice, and the same builtin may have its kinds in several
// places of the table.
const KaDocumented kKaDocumented[] = {
    {"kaX[[1, 2]]", "band", "sparse", "A list of positions, A[[1, 2]], gives a column of the elements whatever the shapes."},
    {"kaX[[1, 2]]", "sparse", "sparse", "A list of positions, A[[1, 2]], gives a column of the elements whatever the shapes."},
    {"rowsort", "band", "rowsort", "they stand for. The argument is not changed. Any other value (numbers included) gives the"},
    {"rowsort", "big integer", "rowsort", "they stand for. The argument is not changed. Any other value (numbers included) gives the"},
    {"rowsort", "complex", "rowsort", "they stand for. The argument is not changed. Any other value (numbers included) gives the"},
    {"rowsort", "multiprecision", "rowsort", "they stand for. The argument is not changed. Any other value (numbers included) gives the"},
    {"rowsort", "sparse", "rowsort", "they stand for. The argument is not changed. Any other value (numbers included) gives the"},
    {"columnsort", "band", "columnsort", "they stand for. The argument is not changed. Any other value (numbers included) gives the"},
    {"columnsort", "big integer", "columnsort", "they stand for. The argument is not changed. Any other value (numbers included) gives the"},
    {"columnsort", "complex", "columnsort", "they stand for. The argument is not changed. Any other value (numbers included) gives the"},
    {"columnsort", "multiprecision", "columnsort", "they stand for. The argument is not changed. Any other value (numbers included) gives the"},
    {"columnsort", "sparse", "columnsort", "they stand for. The argument is not changed. Any other value (numbers included) gives the"},
    {"indexsort", "band", "indexsort", "single number gives 1. Any other value (a list of numbers and strings mixed, an empty list,"},
    {"indexsort", "big integer", "indexsort", "single number gives 1. Any other value (a list of numbers and strings mixed, an empty list,"},
    {"indexsort", "complex", "indexsort", "single number gives 1. Any other value (a list of numbers and strings mixed, an empty list,"},
    {"indexsort", "multiprecision", "indexsort", "single number gives 1. Any other value (a list of numbers and strings mixed, an empty list,"},
    {"indexsort", "sparse", "indexsort", "single number gives 1. Any other value (a list of numbers and strings mixed, an empty list,"},
    {"rowindexsort", "band", "rowindexsort", "for. A single number gives 1; any other value gives"},
    {"rowindexsort", "big integer", "rowindexsort", "for. A single number gives 1; any other value gives"},
    {"rowindexsort", "complex", "rowindexsort", "for. A single number gives 1; any other value gives"},
    {"rowindexsort", "multiprecision", "rowindexsort", "for. A single number gives 1; any other value gives"},
    {"rowindexsort", "sparse", "rowindexsort", "for. A single number gives 1; any other value gives"},
    {"columnindexsort", "band", "columnindexsort", "for. A single number gives 1; any other value gives"},
    {"columnindexsort", "big integer", "columnindexsort", "for. A single number gives 1; any other value gives"},
    {"columnindexsort", "complex", "columnindexsort", "for. A single number gives 1; any other value gives"},
    {"columnindexsort", "multiprecision", "columnindexsort", "for. A single number gives 1; any other value gives"},
    {"columnindexsort", "sparse", "columnindexsort", "for. A single number gives 1; any other value gives"},
    {"sort", "band", "sort", "string, a list of numbers and strings mixed, complex or structured matrices, big-integer and"},
    {"sort", "sparse", "sort", "string, a list of numbers and strings mixed, complex or structured matrices, big-integer and"},
    {"sort", "big integer", "sort", "multiprecision matrices) are returned unchanged"},
    {"sort", "multiprecision", "sort", "multiprecision matrices) are returned unchanged"},
    {"to_set", "band", "to_set", "items), or a string (its characters as one-character strings). Any other value is returned"},
    {"to_set", "big integer", "to_set", "items), or a string (its characters as one-character strings). Any other value is returned"},
    {"to_set", "multiprecision", "to_set", "items), or a string (its characters as one-character strings). Any other value is returned"},
    {"to_set", "sparse", "to_set", "items), or a string (its characters as one-character strings). Any other value is returned"},
    {"isnan", "big integer", "isnan", "Any other value gives 0."},
    {"isnan", "multiprecision", "isnan", "Any other value gives 0."},
    {"isfinite", "big integer", "isfinite", "Any other value gives 0."},
    {"isfinite", "multiprecision", "isfinite", "Any other value gives 0."},
    {"log", "multiprecision", "log", "(NaN for a negative one)."},
    {"log10", "multiprecision", "log10", "(NaN for a negative one)."},
    {"log2", "multiprecision", "log2", "(NaN for a negative one)."},
    {"sqrt", "multiprecision", "sqrt", "(NaN for a negative one)."},
    {"find", "sparse", "find", "triangular and symmetric matrices are read as the real matrices they hold. Band and sparse"},
    {"find", "band", "find", "triangular and symmetric matrices are read as the real matrices they hold. Band and sparse"},
    {"LU", "band", "LU", "sparse matrices give band or sparse factors the other way round: L has the ones on its"},
    {"LU", "big integer", "LU", "diagonal and U carries the diagonal. Ranges, complex, big integer, multiprecision"},
    {"LU", "complex", "LU", "diagonal and U carries the diagonal. Ranges, complex, big integer, multiprecision"},
    {"LU", "multiprecision", "LU", "diagonal and U carries the diagonal. Ranges, complex, big integer, multiprecision"},
    {"LU", "sparse", "LU", "sparse matrices give band or sparse factors the other way round: L has the ones on its"},
    {"QR", "big integer", "QR", "big integer, multiprecision and non-numeric values, and empty matrices, are refused."},
    {"QR", "complex", "QR", "are factored as real copies. An upper triangular A gives (identity, A). Ranges, complex,"},
    {"QR", "multiprecision", "QR", "big integer, multiprecision and non-numeric values, and empty matrices, are refused."},
    {"SVD", "big integer", "SVD", "copies. A single number gives the empty value. Complex, big integer, multiprecision and"},
    {"SVD", "complex", "SVD", "copies. A single number gives the empty value. Complex, big integer, multiprecision and"},
    {"SVD", "multiprecision", "SVD", "copies. A single number gives the empty value. Complex, big integer, multiprecision and"},
    {"acos", "complex", "acos", "A real x outside [-1, 1] gives NaN; use a complex x for the complex value."},
    {"acosh", "complex", "acosh", "A real x below 1 gives NaN; use a complex x for the complex value."},
    {"airy", "band", "airy", "band and sparse matrices are refused."},
    {"airy", "big integer", "airy", "variables with (a, b) = airy(x). Complex values, big integers, multiprecision numbers and"},
    {"airy", "complex", "airy", "variables with (a, b) = airy(x). Complex values, big integers, multiprecision numbers and"},
    {"airy", "multiprecision", "airy", "variables with (a, b) = airy(x). Complex values, big integers, multiprecision numbers and"},
    {"airy", "sparse", "airy", "band and sparse matrices are refused."},
    {"arg", "big integer", "arg", "NaN, and NaN for 0 (the angle of 0 is undefined). Big integers and multiprecision numbers are"},
    {"arg", "multiprecision", "arg", "NaN, and NaN for 0 (the angle of 0 is undefined). Big integers and multiprecision numbers are"},
    {"asin", "complex", "asin", "A real x outside [-1, 1] gives NaN; use a complex x for the complex value."},
    {"atanh", "complex", "atanh", "complex value."},
    {"betarv", "band", "betarv", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"betarv", "complex", "betarv", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"betarv", "sparse", "betarv", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"binomial", "band", "binomial", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"binomial", "complex", "binomial", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"binomial", "sparse", "binomial", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"cbrt", "complex", "cbrt", "the same shape. Multiprecision numbers give multiprecision numbers. Complex values are"},
    {"chi", "band", "chi", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"chi", "complex", "chi", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"chi", "sparse", "chi", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"cholesky", "big integer", "cholesky", "the empty value; that is not an error. Ranges, complex, big integer, multiprecision and"},
    {"cholesky", "complex", "cholesky", "the empty value; that is not an error. Ranges, complex, big integer, multiprecision and"},
    {"cholesky", "multiprecision", "cholesky", "the empty value; that is not an error. Ranges, complex, big integer, multiprecision and"},
    {"columnmax", "big integer", "columnmax", "Big integers and multiprecision numbers are refused."},
    {"columnmax", "complex", "columnmax", "Complex values have no order and are refused."},
    {"columnmax", "multiprecision", "columnmax", "Big integers and multiprecision numbers are refused."},
    {"columnmean", "big integer", "columnmean", "Big integers and multiprecision numbers are refused."},
    {"columnmean", "multiprecision", "columnmean", "Big integers and multiprecision numbers are refused."},
    {"columnmin", "big integer", "columnmin", "Big integers and multiprecision numbers are refused."},
    {"columnmin", "complex", "columnmin", "Complex values have no order and are refused."},
    {"columnmin", "multiprecision", "columnmin", "Big integers and multiprecision numbers are refused."},
    {"columnrange", "big integer", "columnrange", "Big integers and multiprecision numbers are refused."},
    {"columnrange", "complex", "columnrange", "Complex values have no order and are refused."},
    {"columnrange", "multiprecision", "columnrange", "Big integers and multiprecision numbers are refused."},
    {"columnstddev", "big integer", "columnstddev", "Big integers and multiprecision numbers are refused."},
    {"columnstddev", "multiprecision", "columnstddev", "Big integers and multiprecision numbers are refused."},
    {"columnsum", "big integer", "columnsum", "Big integers and multiprecision numbers are refused."},
    {"columnsum", "multiprecision", "columnsum", "Big integers and multiprecision numbers are refused."},
    {"columnvar", "big integer", "columnvar", "Big integers and multiprecision numbers are refused."},
    {"columnvar", "multiprecision", "columnvar", "Big integers and multiprecision numbers are refused."},
    {"cond", "big integer", "cond", "the command. Big integer, multiprecision and non-numeric values, and empty matrices, are"},
    {"cond", "complex", "cond", "values with A, as svd does. Complex values print \"complex cond not implemented\" and end"},
    {"cond", "multiprecision", "cond", "the command. Big integer, multiprecision and non-numeric values, and empty matrices, are"},
    {"conj", "big integer", "conj", "Byte and binary matrices, big integers, multiprecision numbers, strings and lists are refused."},
    {"conj", "multiprecision", "conj", "Byte and binary matrices, big integers, multiprecision numbers, strings and lists are refused."},
    {"cross", "complex", "cross", "vector with x1's shape. Complex and other kinds are refused."},
    {"det", "multiprecision", "det", "integer, multiprecision and non-numeric values are refused. The factorizations are library"},
    {"ei", "band", "ei", "numbers and band and sparse matrices are refused."},
    {"ei", "big integer", "ei", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"ei", "complex", "ei", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"ei", "multiprecision", "ei", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"ei", "sparse", "ei", "numbers and band and sparse matrices are refused."},
    {"eig", "big integer", "eig", "NaN in every place of W and V. Big integer, multiprecision and non-numeric values are"},
    {"eig", "multiprecision", "eig", "NaN in every place of W and V. Big integer, multiprecision and non-numeric values are"},
    {"ellie", "complex", "ellie", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"ellie", "multiprecision", "ellie", "Big-integer and multiprecision x are refused."},
    {"ellik", "complex", "ellik", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"ellik", "multiprecision", "ellik", "Big-integer and multiprecision x are refused."},
    {"ellpe", "band", "ellpe", "numbers and band and sparse matrices are refused."},
    {"ellpe", "big integer", "ellpe", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"ellpe", "complex", "ellpe", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"ellpe", "multiprecision", "ellpe", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"ellpe", "sparse", "ellpe", "numbers and band and sparse matrices are refused."},
    {"ellpk", "band", "ellpk", "numbers and band and sparse matrices are refused."},
    {"ellpk", "big integer", "ellpk", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"ellpk", "complex", "ellpk", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"ellpk", "multiprecision", "ellpk", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"ellpk", "sparse", "ellpk", "numbers and band and sparse matrices are refused."},
    {"erf", "band", "erf", "numbers and band and sparse matrices are refused."},
    {"erf", "big integer", "erf", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"erf", "complex", "erf", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"erf", "multiprecision", "erf", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"erf", "sparse", "erf", "numbers and band and sparse matrices are refused."},
    {"erfc", "band", "erfc", "numbers and band and sparse matrices are refused."},
    {"erfc", "big integer", "erfc", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"erfc", "complex", "erfc", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"erfc", "multiprecision", "erfc", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"erfc", "sparse", "erfc", "numbers and band and sparse matrices are refused."},
    {"factorial", "multiprecision", "factorial", "integers (up to 1000000!). A multiprecision whole number gives an exact big integer."},
    {"findall", "sparse", "findall", "x: real, integer, byte, binary, range and complex values, and lists. Band and sparse"},
    {"fresnl", "band", "fresnl", "band and sparse matrices are refused."},
    {"fresnl", "big integer", "fresnl", "variables with (a, b) = fresnl(x). Complex values, big integers, multiprecision numbers and"},
    {"fresnl", "complex", "fresnl", "variables with (a, b) = fresnl(x). Complex values, big integers, multiprecision numbers and"},
    {"fresnl", "multiprecision", "fresnl", "variables with (a, b) = fresnl(x). Complex values, big integers, multiprecision numbers and"},
    {"fresnl", "sparse", "fresnl", "band and sparse matrices are refused."},
    {"frv", "band", "frv", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"frv", "complex", "frv", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"frv", "sparse", "frv", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"gamma", "integer", "gamma", "Integer values (also 5Z), ranges and the other kinds are refused: write gamma(5), not"},
    {"geometric", "band", "geometric", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"geometric", "complex", "geometric", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"geometric", "sparse", "geometric", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"hyperg", "complex", "hyperg", "of the shape of x, with the leading numbers held fixed. Complex and structured values are"},
    {"hypergeom", "band", "hypergeom", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"hypergeom", "complex", "hypergeom", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"hypergeom", "sparse", "hypergeom", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"i0", "band", "i0", "numbers and band and sparse matrices are refused."},
    {"i0", "big integer", "i0", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"i0", "complex", "i0", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"i0", "multiprecision", "i0", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"i0", "sparse", "i0", "numbers and band and sparse matrices are refused."},
    {"i0e", "band", "i0e", "numbers and band and sparse matrices are refused."},
    {"i0e", "big integer", "i0e", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"i0e", "complex", "i0e", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"i0e", "multiprecision", "i0e", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"i0e", "sparse", "i0e", "numbers and band and sparse matrices are refused."},
    {"i1", "band", "i1", "numbers and band and sparse matrices are refused."},
    {"i1", "big integer", "i1", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"i1", "complex", "i1", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"i1", "multiprecision", "i1", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"i1", "sparse", "i1", "numbers and band and sparse matrices are refused."},
    {"i1e", "band", "i1e", "numbers and band and sparse matrices are refused."},
    {"i1e", "big integer", "i1e", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"i1e", "complex", "i1e", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"i1e", "multiprecision", "i1e", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"i1e", "sparse", "i1e", "numbers and band and sparse matrices are refused."},
    {"igam", "complex", "igam", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"igam", "multiprecision", "igam", "Big-integer and multiprecision x are refused."},
    {"igamc", "complex", "igamc", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"igamc", "multiprecision", "igamc", "Big-integer and multiprecision x are refused."},
    {"igami", "complex", "igami", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"igami", "multiprecision", "igami", "Big-integer and multiprecision x are refused."},
    {"imag", "big integer", "imag", "Byte and binary matrices, big integers, multiprecision numbers, strings and lists are refused."},
    {"imag", "multiprecision", "imag", "Byte and binary matrices, big integers, multiprecision numbers, strings and lists are refused."},
    {"incbet", "complex", "incbet", "of the shape of x, with the leading numbers held fixed. Complex and structured values are"},
    {"incbi", "complex", "incbi", "of the shape of x, with the leading numbers held fixed. Complex and structured values are"},
    {"iv", "complex", "iv", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"iv", "multiprecision", "iv", "Big-integer and multiprecision x are refused."},
    {"j0", "band", "j0", "numbers and band and sparse matrices are refused."},
    {"j0", "big integer", "j0", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"j0", "complex", "j0", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"j0", "multiprecision", "j0", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"j0", "sparse", "j0", "numbers and band and sparse matrices are refused."},
    {"j1", "band", "j1", "numbers and band and sparse matrices are refused."},
    {"j1", "big integer", "j1", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"j1", "complex", "j1", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"j1", "multiprecision", "j1", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"j1", "sparse", "j1", "numbers and band and sparse matrices are refused."},
    {"jn", "complex", "jn", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"jn", "multiprecision", "jn", "Big-integer and multiprecision x are refused."},
    {"jv", "complex", "jv", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"jv", "multiprecision", "jv", "Big-integer and multiprecision x are refused."},
    {"k0", "band", "k0", "numbers and band and sparse matrices are refused."},
    {"k0", "big integer", "k0", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"k0", "complex", "k0", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"k0", "multiprecision", "k0", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"k0", "sparse", "k0", "numbers and band and sparse matrices are refused."},
    {"k0e", "band", "k0e", "numbers and band and sparse matrices are refused."},
    {"k0e", "big integer", "k0e", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"k0e", "complex", "k0e", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"k0e", "multiprecision", "k0e", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"k0e", "sparse", "k0e", "numbers and band and sparse matrices are refused."},
    {"k1", "band", "k1", "numbers and band and sparse matrices are refused."},
    {"k1", "big integer", "k1", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"k1", "complex", "k1", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"k1", "multiprecision", "k1", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"k1", "sparse", "k1", "numbers and band and sparse matrices are refused."},
    {"k1e", "band", "k1e", "numbers and band and sparse matrices are refused."},
    {"k1e", "big integer", "k1e", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"k1e", "complex", "k1e", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"k1e", "multiprecision", "k1e", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"k1e", "sparse", "k1e", "numbers and band and sparse matrices are refused."},
    {"linspace", "complex", "linspace", "A complex n or m is refused, even with the imaginary part 0."},
    {"ln", "multiprecision", "ln", "Multiprecision numbers give multiprecision numbers (NaN for a negative one)."},
    {"lu", "big integer", "lu", "sparse matrices hold their band or sparse factor. Ranges, complex, big integer,"},
    {"lu", "complex", "lu", "sparse matrices hold their band or sparse factor. Ranges, complex, big integer,"},
    {"lu", "multiprecision", "lu", "multiprecision and non-numeric values are refused."},
    {"lu", "sparse", "lu", "sparse matrices hold their band or sparse factor. Ranges, complex, big integer,"},
    {"max", "complex", "max", "does. Complex values have no order and are refused."},
    {"max", "sparse", "max", "In the form of several arguments, band, sparse, big-integer and multiprecision arguments"},
    {"mean", "big integer", "mean", "Big integers and multiprecision numbers are refused."},
    {"mean", "multiprecision", "mean", "Big integers and multiprecision numbers are refused."},
    {"min", "complex", "min", "x.min does. Complex values have no order and are refused."},
    {"min", "sparse", "min", "In the form of several arguments, band, sparse, big-integer and multiprecision arguments"},
    {"ndtr", "band", "ndtr", "numbers and band and sparse matrices are refused."},
    {"ndtr", "big integer", "ndtr", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"ndtr", "complex", "ndtr", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"ndtr", "multiprecision", "ndtr", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"ndtr", "sparse", "ndtr", "numbers and band and sparse matrices are refused."},
    {"ndtri", "band", "ndtri", "numbers and band and sparse matrices are refused."},
    {"ndtri", "big integer", "ndtri", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"ndtri", "complex", "ndtri", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"ndtri", "multiprecision", "ndtri", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"ndtri", "sparse", "ndtri", "numbers and band and sparse matrices are refused."},
    {"norm", "big integer", "norm", "Big integer and multiprecision values give a multiprecision number (orders 1, 2 and inf of"},
    {"norm", "complex", "norm", "a copy larger than the memory is refused. The 2-norm of a complex matrix (not a vector) is not"},
    {"norm", "multiprecision", "norm", "Big integer and multiprecision values give a multiprecision number (orders 1, 2 and inf of"},
    {"ones", "sparse", "ones", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"poisson", "band", "poisson", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"poisson", "complex", "poisson", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"poisson", "sparse", "poisson", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"psi", "band", "psi", "numbers and band and sparse matrices are refused."},
    {"psi", "big integer", "psi", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"psi", "complex", "psi", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"psi", "multiprecision", "psi", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"psi", "sparse", "psi", "numbers and band and sparse matrices are refused."},
    {"qr", "big integer", "qr", "Ranges, complex, big integer, multiprecision and non-numeric values, and empty matrices,"},
    {"qr", "complex", "qr", "Ranges, complex, big integer, multiprecision and non-numeric values, and empty matrices,"},
    {"qr", "multiprecision", "qr", "Ranges, complex, big integer, multiprecision and non-numeric values, and empty matrices,"},
    {"qr", "sparse", "qr", "an upper triangular matrix are returned unchanged. Sparse matrices hold a sparse factor."},
    {"range", "big integer", "range", "Big integers and multiprecision numbers are refused."},
    {"range", "complex", "range", "Complex values have no order and are refused."},
    {"range", "multiprecision", "range", "Big integers and multiprecision numbers are refused."},
    {"rank", "big integer", "rank", "rank, cond or SVD reuses them. Triangular, symmetric, complex, big integer,"},
    {"rank", "complex", "rank", "rank, cond or SVD reuses them. Triangular, symmetric, complex, big integer,"},
    {"rank", "multiprecision", "rank", "multiprecision and non-numeric values, and empty matrices, are refused."},
    {"real", "big integer", "real", "Byte and binary matrices, big integers, multiprecision numbers, strings and lists are refused."},
    {"real", "multiprecision", "real", "Byte and binary matrices, big integers, multiprecision numbers, strings and lists are refused."},
    {"reshape", "big integer", "reshape", "counting where other kinds would pad with zeros. Big integer, multiprecision and"},
    {"reshape", "multiprecision", "reshape", "counting where other kinds would pad with zeros. Big integer, multiprecision and"},
    {"rgamma", "band", "rgamma", "numbers and band and sparse matrices are refused."},
    {"rgamma", "big integer", "rgamma", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"rgamma", "complex", "rgamma", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"rgamma", "multiprecision", "rgamma", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"rgamma", "sparse", "rgamma", "numbers and band and sparse matrices are refused."},
    {"rowmax", "big integer", "rowmax", "Big integers and multiprecision numbers are refused."},
    {"rowmax", "complex", "rowmax", "Complex values have no order and are refused."},
    {"rowmax", "multiprecision", "rowmax", "Big integers and multiprecision numbers are refused."},
    {"rowmean", "big integer", "rowmean", "Big integers and multiprecision numbers are refused."},
    {"rowmean", "multiprecision", "rowmean", "Big integers and multiprecision numbers are refused."},
    {"rowmin", "big integer", "rowmin", "Big integers and multiprecision numbers are refused."},
    {"rowmin", "complex", "rowmin", "Complex values have no order and are refused."},
    {"rowmin", "multiprecision", "rowmin", "Big integers and multiprecision numbers are refused."},
    {"rowrange", "big integer", "rowrange", "Big integers and multiprecision numbers are refused."},
    {"rowrange", "complex", "rowrange", "Complex values have no order and are refused."},
    {"rowrange", "multiprecision", "rowrange", "Big integers and multiprecision numbers are refused."},
    {"rowstddev", "big integer", "rowstddev", "Big integers and multiprecision numbers are refused."},
    {"rowstddev", "multiprecision", "rowstddev", "Big integers and multiprecision numbers are refused."},
    {"rowsum", "big integer", "rowsum", "Big integers and multiprecision numbers are refused."},
    {"rowsum", "multiprecision", "rowsum", "Big integers and multiprecision numbers are refused."},
    {"rowvar", "big integer", "rowvar", "Big integers and multiprecision numbers are refused."},
    {"rowvar", "multiprecision", "rowvar", "Big integers and multiprecision numbers are refused."},
    {"shichi", "band", "shichi", "band and sparse matrices are refused."},
    {"shichi", "big integer", "shichi", "variables with (a, b) = shichi(x). Complex values, big integers, multiprecision numbers and"},
    {"shichi", "complex", "shichi", "variables with (a, b) = shichi(x). Complex values, big integers, multiprecision numbers and"},
    {"shichi", "multiprecision", "shichi", "variables with (a, b) = shichi(x). Complex values, big integers, multiprecision numbers and"},
    {"shichi", "sparse", "shichi", "band and sparse matrices are refused."},
    {"sici", "band", "sici", "band and sparse matrices are refused."},
    {"sici", "big integer", "sici", "variables with (a, b) = sici(x). Complex values, big integers, multiprecision numbers and"},
    {"sici", "complex", "sici", "variables with (a, b) = sici(x). Complex values, big integers, multiprecision numbers and"},
    {"sici", "multiprecision", "sici", "variables with (a, b) = sici(x). Complex values, big integers, multiprecision numbers and"},
    {"sici", "sparse", "sici", "band and sparse matrices are refused."},
    {"sign", "band", "sign", "real values and multiprecision numbers multiprecision numbers. Complex values, band and sparse"},
    {"sign", "complex", "sign", "real values and multiprecision numbers multiprecision numbers. Complex values, band and sparse"},
    {"sign", "sparse", "sign", "real values and multiprecision numbers multiprecision numbers. Complex values, band and sparse"},
    {"sort", "complex", "sort", "string, a list of numbers and strings mixed, complex or structured matrices, big-integer and"},
    {"spence", "band", "spence", "numbers and band and sparse matrices are refused."},
    {"spence", "big integer", "spence", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"spence", "complex", "spence", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"spence", "multiprecision", "spence", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"spence", "sparse", "spence", "numbers and band and sparse matrices are refused."},
    {"stddev", "big integer", "stddev", "Big integers and multiprecision numbers are refused."},
    {"stddev", "multiprecision", "stddev", "Big integers and multiprecision numbers are refused."},
    {"student", "band", "student", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"student", "complex", "student", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"student", "sparse", "student", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"sum", "big integer", "sum", "Big integers and multiprecision numbers are refused."},
    {"sum", "multiprecision", "sum", "Big integers and multiprecision numbers are refused."},
    {"svd", "big integer", "svd", "result is then the empty value. Complex, big integer, multiprecision and non-numeric"},
    {"svd", "complex", "svd", "result is then the empty value. Complex, big integer, multiprecision and non-numeric"},
    {"svd", "multiprecision", "svd", "result is then the empty value. Complex, big integer, multiprecision and non-numeric"},
    {"trace", "big integer", "trace", "big integer, multiprecision and non-numeric values are refused."},
    {"trace", "multiprecision", "trace", "big integer, multiprecision and non-numeric values are refused."},
    {"var", "big integer", "var", "Big integers and multiprecision numbers are refused."},
    {"var", "multiprecision", "var", "Big integers and multiprecision numbers are refused."},
    {"y0", "band", "y0", "numbers and band and sparse matrices are refused."},
    {"y0", "big integer", "y0", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"y0", "complex", "y0", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"y0", "multiprecision", "y0", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"y0", "sparse", "y0", "numbers and band and sparse matrices are refused."},
    {"y1", "band", "y1", "numbers and band and sparse matrices are refused."},
    {"y1", "big integer", "y1", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"y1", "complex", "y1", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"y1", "multiprecision", "y1", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"y1", "sparse", "y1", "numbers and band and sparse matrices are refused."},
    {"zeros", "sparse", "zeros", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"zetac", "band", "zetac", "numbers and band and sparse matrices are refused."},
    {"zetac", "big integer", "zetac", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"zetac", "complex", "zetac", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"zetac", "multiprecision", "zetac", "range values are read as real numbers first. Complex values, big integers, multiprecision"},
    {"zetac", "sparse", "zetac", "numbers and band and sparse matrices are refused."},
    {"betarv", "big integer", "betarv", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"betarv", "multiprecision", "betarv", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"binomial", "big integer", "binomial", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"binomial", "multiprecision", "binomial", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"chi", "big integer", "chi", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"chi", "multiprecision", "chi", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"columnreverse", "band", "columnreverse", "returned itself. Lists, byte, binary, band and sparse matrices and other values are refused;"},
    {"columnreverse", "big integer", "columnreverse", "returned itself. Lists, byte, binary, band and sparse matrices and other values are refused;"},
    {"columnreverse", "multiprecision", "columnreverse", "returned itself. Lists, byte, binary, band and sparse matrices and other values are refused;"},
    {"columnreverse", "sparse", "columnreverse", "returned itself. Lists, byte, binary, band and sparse matrices and other values are refused;"},
    {"cross", "big integer", "cross", "vector with x1's shape. Complex and other kinds are refused."},
    {"cross", "multiprecision", "cross", "vector with x1's shape. Complex and other kinds are refused."},
    {"cross", "sparse", "cross", "vector with x1's shape. Complex and other kinds are refused."},
    {"det", "big integer", "det", "integer, multiprecision and non-numeric values are refused. The factorizations are library"},
    {"dot", "big integer", "dot", "number; if either value is complex the result is complex. Binary matrices are refused, as"},
    {"dot", "multiprecision", "dot", "number; if either value is complex the result is complex. Binary matrices are refused, as"},
    {"ellie", "band", "ellie", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"ellie", "big integer", "ellie", "Big-integer and multiprecision x are refused."},
    {"ellie", "sparse", "ellie", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"ellik", "band", "ellik", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"ellik", "big integer", "ellik", "Big-integer and multiprecision x are refused."},
    {"ellik", "sparse", "ellik", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"find", "big integer", "find", "matrices, strings and other values are refused."},
    {"find", "multiprecision", "find", "matrices, strings and other values are refused."},
    {"findall", "band", "findall", "matrices, strings and other values are refused."},
    {"findall", "big integer", "findall", "matrices, strings and other values are refused."},
    {"findall", "multiprecision", "findall", "matrices, strings and other values are refused."},
    {"frv", "big integer", "frv", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"frv", "multiprecision", "frv", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"gamma", "band", "gamma", "Integer values (also 5Z), ranges and the other kinds are refused: write gamma(5), not"},
    {"gamma", "big integer", "gamma", "Integer values (also 5Z), ranges and the other kinds are refused: write gamma(5), not"},
    {"gamma", "complex", "gamma", "Integer values (also 5Z), ranges and the other kinds are refused: write gamma(5), not"},
    {"gamma", "multiprecision", "gamma", "Integer values (also 5Z), ranges and the other kinds are refused: write gamma(5), not"},
    {"gamma", "sparse", "gamma", "Integer values (also 5Z), ranges and the other kinds are refused: write gamma(5), not"},
    {"geometric", "big integer", "geometric", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"geometric", "multiprecision", "geometric", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"hyperg", "band", "hyperg", "of the shape of x, with the leading numbers held fixed. Complex and structured values are"},
    {"hyperg", "big integer", "hyperg", "Big-integer and multiprecision x are refused."},
    {"hyperg", "multiprecision", "hyperg", "Big-integer and multiprecision x are refused."},
    {"hyperg", "sparse", "hyperg", "of the shape of x, with the leading numbers held fixed. Complex and structured values are"},
    {"hypergeom", "big integer", "hypergeom", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"hypergeom", "multiprecision", "hypergeom", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"igam", "band", "igam", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"igam", "big integer", "igam", "Big-integer and multiprecision x are refused."},
    {"igam", "sparse", "igam", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"igamc", "band", "igamc", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"igamc", "big integer", "igamc", "Big-integer and multiprecision x are refused."},
    {"igamc", "sparse", "igamc", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"igami", "band", "igami", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"igami", "big integer", "igami", "Big-integer and multiprecision x are refused."},
    {"igami", "sparse", "igami", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"incbet", "band", "incbet", "of the shape of x, with the leading numbers held fixed. Complex and structured values are"},
    {"incbet", "big integer", "incbet", "Big-integer and multiprecision x are refused."},
    {"incbet", "multiprecision", "incbet", "Big-integer and multiprecision x are refused."},
    {"incbet", "sparse", "incbet", "of the shape of x, with the leading numbers held fixed. Complex and structured values are"},
    {"incbi", "band", "incbi", "of the shape of x, with the leading numbers held fixed. Complex and structured values are"},
    {"incbi", "big integer", "incbi", "Big-integer and multiprecision x are refused."},
    {"incbi", "multiprecision", "incbi", "Big-integer and multiprecision x are refused."},
    {"incbi", "sparse", "incbi", "of the shape of x, with the leading numbers held fixed. Complex and structured values are"},
    {"iv", "band", "iv", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"iv", "big integer", "iv", "Big-integer and multiprecision x are refused."},
    {"iv", "sparse", "iv", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"jn", "band", "jn", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"jn", "big integer", "jn", "Big-integer and multiprecision x are refused."},
    {"jn", "sparse", "jn", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"jv", "band", "jv", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"jv", "big integer", "jv", "Big-integer and multiprecision x are refused."},
    {"jv", "sparse", "jv", "shape of x, with the leading numbers held fixed. Complex and structured values are refused."},
    {"max", "band", "max", "In the form of several arguments, band, sparse, big-integer and multiprecision arguments"},
    {"max", "big integer", "max", "In the form of several arguments, band, sparse, big-integer and multiprecision arguments"},
    {"max", "multiprecision", "max", "In the form of several arguments, band, sparse, big-integer and multiprecision arguments"},
    {"min", "band", "min", "In the form of several arguments, band, sparse, big-integer and multiprecision arguments"},
    {"min", "big integer", "min", "In the form of several arguments, band, sparse, big-integer and multiprecision arguments"},
    {"min", "multiprecision", "min", "In the form of several arguments, band, sparse, big-integer and multiprecision arguments"},
    {"normal", "band", "normal", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"normal", "big integer", "normal", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"normal", "complex", "normal", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"normal", "multiprecision", "normal", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"normal", "sparse", "normal", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"ones", "band", "ones", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"ones", "big integer", "ones", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"ones", "complex", "ones", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"ones", "multiprecision", "ones", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"poisson", "big integer", "poisson", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"poisson", "multiprecision", "poisson", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"reshape", "complex", "reshape", "Sizes given as complex numbers are refused, even with the imaginary part 0."},
    {"reverse", "band", "reverse", "empty list gives the empty value). Byte, binary, band and sparse matrices and other values"},
    {"reverse", "big integer", "reverse", "empty list gives the empty value). Byte, binary, band and sparse matrices and other values"},
    {"reverse", "multiprecision", "reverse", "empty list gives the empty value). Byte, binary, band and sparse matrices and other values"},
    {"reverse", "sparse", "reverse", "empty list gives the empty value). Byte, binary, band and sparse matrices and other values"},
    {"rowreverse", "band", "rowreverse", "is returned itself. Lists, byte, binary, band and sparse matrices and other values are"},
    {"rowreverse", "big integer", "rowreverse", "is returned itself. Lists, byte, binary, band and sparse matrices and other values are"},
    {"rowreverse", "multiprecision", "rowreverse", "is returned itself. Lists, byte, binary, band and sparse matrices and other values are"},
    {"rowreverse", "sparse", "rowreverse", "is returned itself. Lists, byte, binary, band and sparse matrices and other values are"},
    {"student", "big integer", "student", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"student", "multiprecision", "student", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"zeros", "band", "zeros", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"zeros", "big integer", "zeros", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"zeros", "complex", "zeros", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"zeros", "multiprecision", "zeros", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    // builtins
    {"beta", "big integer", "beta", "Big-integer, multiprecision and complex numbers are refused."},
    {"beta", "complex", "beta", "Big-integer, multiprecision and complex numbers are refused."},
    {"beta", "multiprecision", "beta", "Big-integer, multiprecision and complex numbers are refused."},
    {"binary", "big integer", "binary", "Sizes given as big-integer, multiprecision or complex numbers are refused."},
    {"binary", "complex", "binary", "Sizes given as big-integer, multiprecision or complex numbers are refused."},
    {"binary", "multiprecision", "binary", "Sizes given as big-integer, multiprecision or complex numbers are refused."},
    {"choose", "big integer", "choose", "Big-integer, multiprecision and complex numbers are refused."},
    {"choose", "complex", "choose", "Big-integer, multiprecision and complex numbers are refused."},
    {"choose", "multiprecision", "choose", "Big-integer, multiprecision and complex numbers are refused."},
    {"cspline", "band", "cspline", "Sparse, band, complex, big-integer and multiprecision x are refused."},
    {"cspline", "big integer", "cspline", "Sparse, band, complex, big-integer and multiprecision x are refused."},
    {"cspline", "complex", "cspline", "Sparse, band, complex, big-integer and multiprecision x are refused."},
    {"cspline", "multiprecision", "cspline", "Sparse, band, complex, big-integer and multiprecision x are refused."},
    {"cspline", "sparse", "cspline", "Sparse, band, complex, big-integer and multiprecision x are refused."},
    {"ellpj", "big integer", "ellpj", "Big-integer, multiprecision and complex numbers are refused."},
    {"ellpj", "complex", "ellpj", "Big-integer, multiprecision and complex numbers are refused."},
    {"ellpj", "multiprecision", "ellpj", "Big-integer, multiprecision and complex numbers are refused."},
    {"factorial", "band", "factorial", "Band, sparse and complex values are refused."},
    {"factorial", "complex", "factorial", "Band, sparse and complex values are refused."},
    {"factorial", "sparse", "factorial", "Band, sparse and complex values are refused."},
    {"fft", "big integer", "fft", "Big-integer and multiprecision values are refused."},
    {"fft", "multiprecision", "fft", "Big-integer and multiprecision values are refused."},
    {"ifft", "big integer", "ifft", "Big-integer and multiprecision values are refused."},
    {"ifft", "multiprecision", "ifft", "Big-integer and multiprecision values are refused."},
    {"gammarv", "band", "gammarv", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"gammarv", "big integer", "gammarv", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"gammarv", "complex", "gammarv", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"gammarv", "multiprecision", "gammarv", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"gammarv", "sparse", "gammarv", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"gauss", "band", "gauss", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"gauss", "big integer", "gauss", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"gauss", "complex", "gauss", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"gauss", "multiprecision", "gauss", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"gauss", "sparse", "gauss", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"rand", "band", "rand", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"rand", "big integer", "rand", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"rand", "complex", "rand", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"rand", "multiprecision", "rand", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"rand", "sparse", "rand", "Sizes given in a band or sparse matrix, or as big-integer, multiprecision or complex"},
    {"gcd", "complex", "gcd", "A complex number gives null too, even with the imaginary part 0."},
    {"lcm", "complex", "lcm", "A complex number gives null too, even with the imaginary part 0."},
    {"identity", "complex", "identity", "A complex n is refused, even with the imaginary part 0."},
    {"int1d", "complex", "int1d", "A complex x0 or x1 is refused, even with the imaginary part 0."},
    {"linspace", "big integer", "linspace", "Sparse, big-integer and multiprecision vector ends are refused."},
    {"linspace", "multiprecision", "linspace", "Sparse, big-integer and multiprecision vector ends are refused."},
    {"linspace", "sparse", "linspace", "Sparse, big-integer and multiprecision vector ends are refused."},
    {"lower", "complex", "lower", "A complex n is refused, even with the imaginary part 0."},
    {"upper", "complex", "upper", "A complex n is refused, even with the imaginary part 0."},
    {"symm", "complex", "symm", "A complex n is refused, even with the imaginary part 0."},
    {"newlist", "complex", "newlist", "Complex n or cap are refused, even with the imaginary part 0."},
    {"newstring", "complex", "newstring", "A complex n is refused, even with the imaginary part 0."},
    {"multinomial", "complex", "multinomial", "A complex k is refused, even with the imaginary part 0."},
    {"substitute", "complex", "substitute", "A complex b is refused when x is real, even with the imaginary part 0."},
    {"poly", "band", "poly", "Band, sparse, big-integer and multiprecision values are refused as x;"},
    {"poly", "big integer", "poly", "Band, sparse, big-integer and multiprecision values are refused as x;"},
    {"poly", "multiprecision", "poly", "Band, sparse, big-integer and multiprecision values are refused as x;"},
    {"poly", "sparse", "poly", "Band, sparse, big-integer and multiprecision values are refused as x;"},
    {"yn", "band", "yn", "Sparse, band, complex, big-integer and multiprecision x are refused."},
    {"yn", "big integer", "yn", "Sparse, band, complex, big-integer and multiprecision x are refused."},
    {"yn", "complex", "yn", "Sparse, band, complex, big-integer and multiprecision x are refused."},
    {"yn", "multiprecision", "yn", "Sparse, band, complex, big-integer and multiprecision x are refused."},
    {"yn", "sparse", "yn", "Sparse, band, complex, big-integer and multiprecision x are refused."},
    {"zeta", "band", "zeta", "Sparse, band, complex, big-integer and multiprecision x are refused."},
    {"zeta", "big integer", "zeta", "Sparse, band, complex, big-integer and multiprecision x are refused."},
    {"zeta", "complex", "zeta", "Sparse, band, complex, big-integer and multiprecision x are refused."},
    {"zeta", "multiprecision", "zeta", "Sparse, band, complex, big-integer and multiprecision x are refused."},
    {"zeta", "sparse", "zeta", "Sparse, band, complex, big-integer and multiprecision x are refused."},
    {"atan2", "complex", "atan2", "Complex values are refused, even with the imaginary parts 0."},
    {"print", "big integer", "print", "Each value is shown as its kind shows it: a complex 4 as 4 + 0i, big-integer and"},
    {"print", "complex", "print", "Each value is shown as its kind shows it: a complex 4 as 4 + 0i, big-integer and"},
    {"print", "multiprecision", "print", "Each value is shown as its kind shows it: a complex 4 as 4 + 0i, big-integer and"},
    {"newptrnset", "big integer", "newptrnset", "Each item is shown as its kind shows it: a complex 4 as 4 + 0i, big-integer and"},
    {"newptrnset", "complex", "newptrnset", "Each item is shown as its kind shows it: a complex 4 as 4 + 0i, big-integer and"},
    {"newptrnset", "multiprecision", "newptrnset", "Each item is shown as its kind shows it: a complex 4 as 4 + 0i, big-integer and"},
    {"to_set", "complex", "to_set", "A complex value gives complex items (4 + 0i), even where the imaginary parts are 0."},
    {"csc", "complex", "csc", "A complex 0 gives NaN parts."},
    {"QR", "sparse", "QR", "For a sparse A the result is the sparse factorization (V, beta, p, R): the Householder"},
    {"reptile", "band", "reptile", "more dimensions, end the command with \"not implemented\"."},
    {"reptile", "complex", "reptile", "more dimensions, end the command with \"not implemented\"."},
    {"reptile", "sparse", "reptile", "more dimensions, end the command with \"not implemented\"."},
    {"reptile", "big integer", "reptile", "empty value; big integer, multiprecision and non-numeric matrices, and sizes of three or"},
    {"reptile", "multiprecision", "reptile", "empty value; big integer, multiprecision and non-numeric matrices, and sizes of three or"},
    {"arg", "complex", "arg", "Complex values give real values of the same shape; the complex 0 gives 0."},
    {"cot", "complex", "cot", "Real numbers are computed as tan(pi/2 - x), which at 0 is 1.63312e+16; a multiprecision 0"},
    {"cot", "multiprecision", "cot", "Real numbers are computed as tan(pi/2 - x), which at 0 is 1.63312e+16; a multiprecision 0"},
    // operators
    {"%", "big integer", "operators", "Integer and big-integer quotients and remainders (/, ./ and %) refuse a zero divisor with"},
    {"%", "integer", "operators", "Integer and big-integer quotients and remainders (/, ./ and %) refuse a zero divisor with"},
    {"./", "big integer", "operators", "Integer and big-integer quotients and remainders (/, ./ and %) refuse a zero divisor with"},
    {"./", "integer", "operators", "Integer and big-integer quotients and remainders (/, ./ and %) refuse a zero divisor with"},
    {"/", "big integer", "operators", "real matrix; an integer, big-integer, multiprecision, sparse or complex one is refused."},
    {"/", "integer", "operators", "real matrix; an integer, big-integer, multiprecision, sparse or complex one is refused."},
    {"/", "multiprecision", "operators", "real matrix; an integer, big-integer, multiprecision, sparse or complex one is refused."},
    {"/", "sparse", "operators", "real matrix; an integer, big-integer, multiprecision, sparse or complex one is refused."},
    {"\\", "integer", "operators", "real matrix; an integer, big-integer, multiprecision, sparse or complex one is refused."},
    {"\\", "multiprecision", "operators", "real matrix; an integer, big-integer, multiprecision, sparse or complex one is refused."},
    {"%", "complex", "operators", "A complex divisor of % is refused; a complex dividend is reduced part by part by a real one."},
    {"./", "complex", "operators", "Complex quotients by a complex zero, or by a singular matrix, have NaN parts where real"},
    {"/", "complex", "operators", "Complex quotients by a complex zero, or by a singular matrix, have NaN parts where real"},
    {"\\", "complex", "operators", "Complex quotients by a complex zero, or by a singular matrix, have NaN parts where real"},
    {"<", "complex", "operators", "Complex values have no order: <, <=, > and >= with a complex operand give 0."},
    {"<=", "complex", "operators", "Complex values have no order: <, <=, > and >= with a complex operand give 0."},
    {">", "complex", "operators", "Complex values have no order: <, <=, > and >= with a complex operand give 0."},
    {">=", "complex", "operators", "Complex values have no order: <, <=, > and >= with a complex operand give 0."},
    {"^", "complex", "operators", "A matrix to a complex or multiprecision power is refused; a square big-integer matrix takes"},
    {"^", "multiprecision", "operators", "A matrix to a complex or multiprecision power is refused; a square big-integer matrix takes"},
    {"operators", "big integer", "operators", ".sum, .columnsum, .rowsum, .columnmean, .columnvar or .rowvar, a complex one no .max or .min."},
    {"operators", "multiprecision", "operators", ".sum, .columnsum, .rowsum, .columnmean, .columnvar or .rowvar, a complex one no .max or .min."},
    {"operators", "complex", "operators", ".sum, .columnsum, .rowsum, .columnmean, .columnvar or .rowvar, a complex one no .max or .min."},
};

// Differences this test found that neither a fix nor the help has settled yet: refusals the
// help does not name and results that differ from the dense twin's. Each is counted and
// printed, so that the list only shrinks; a difference of any other call or kind fails.
struct KaLeft {
  // The same key as in the documented table, so one entry covers all calls that share the name.
  const char* name;
  // A kind name as kKaKinds spells it.
  const char* kind;
};

// Empty now: a difference found later goes here until it is fixed or documented.
const std::vector<KaLeft> kKaLeft = {};

// Asked only after kaDocumentedFor has found nothing, so a difference that is both documented and
// listed here counts as documented. While the list is empty the answer is always false, and every
// undocumented difference fails the test.
bool kaLeftFor(const std::string& name, const char* kind) {
  // The kind is turned into a std::string so that the texts are compared. Comparing the two char
  // pointers would only tell whether they are the same address.
  for (const KaLeft& d : kKaLeft)
    if (name == d.name && std::string(kind) == d.kind) return true;
  return false;
}

// Reads the whole file at once, so that a quoted line can be searched for in one step. "operators"
// leads to share/operators.txt, found relative to the script test directory. A file that cannot be
// opened gives an empty text, in which no quotation is found, so a wrong file name fails the test
// in the same way as a wrong line.
std::string kaHelpText(const std::string& file) {
  std::ifstream in(std::string(VELMO_SCRIPT_TEST_DIR) + "/../../share/" + file + ".txt");
  std::stringstream s;
  // Copies the file unchanged, line ends included.
  s << in.rdbuf();
  return s.str();
}

// The entry that documents a difference of this call in this kind, or null.
const KaDocumented* kaDocumentedFor(const std::string& name, const char* kind) {
  // A linear search through the table. It is made only for calls that have already shown a
  // difference, so its cost does not grow with the number of calls that agree.
  for (const KaDocumented& d : kKaDocumented)
    if (name == d.name && std::string(kind) == d.kind) return &d;
  // Null means that the difference has no excuse in the help. The caller uses the result only as a
  // yes or no.
  return nullptr;
}

// Keeps the excuses honest: an entry counts only as long as its help file still contains the
// quoted text. It needs no console, since it reads nothing but files, and so it is a plain test
// without the fixture that starts one.
TEST(KindAxisFormsTest, DocumentedDifferencesNameLinesOfTheirHelp) {
  // The check is an expectation and not an assertion, so a single run lists every entry whose
  // quotation has gone and does not stop at the first.
  for (const KaDocumented& d : kKaDocumented)
    EXPECT_NE(kaHelpText(d.help).find(d.line), std::string::npos)
        << d.name << " (" << d.kind << "): share/" << d.help << ".txt has no line \"" << d.line << "\"";
}

// ---- the comparison ----

constexpr int kKaShown = 300;

// The calls of one value are run in parts, each a test of its own, so that the shards of the
// suite share them: the checked build takes minutes over one value's calls.
constexpr size_t kKaParts = 4;

// The parameter of one test: which value to use, and which share of its calls to run.
struct KaPart {
  // Points into kKaValues and owns nothing.
  const KaValue* value;
  // Counted from 0 and below kKaParts. It is the index of the first call this test takes; names
  // and output show it increased by one.
  size_t part;
};

// Crosses the six values with the four parts, giving 24 tests. Together the parts of one value
// cover each of its calls exactly once.
std::vector<KaPart> kaParts() {
  std::vector<KaPart> parts;
  // The loop variable has to be a reference, because its address is kept: with a copy, every
  // stored pointer would dangle after its turn of the loop.
  for (const KaValue& v : kKaValues)
    for (size_t p = 0; p < kKaParts; ++p) parts.push_back({&v, p});
  return parts;
}

// Test names may contain only letters, digits and underscores. "positive definite" with part 0
// therefore becomes positive_definite_1.
std::string kaPartName(const ::testing::TestParamInfo<KaPart>& info) {
  std::string s = info.param.value->what;
  // Changes the characters in place. The cast to unsigned char is needed because isalnum is
  // undefined for a negative argument, which a plain char can be.
  for (char& ch : s)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return s + "_" + std::to_string(info.param.part + 1);
}

// Takes its value and part from the parameter. The state that matters lives in the console
// variables kaT0, kaT1 and so on, which each test sets itself, so no test depends on another
// having run before it.
class KindAxisFormsTest : public ::testing::TestWithParam<KaPart> {
 protected:
  // The interpreter has to be ready before the test body sends its first statement.
  void SetUp() override { initVelmoForTests(); }
};


// Each call runs once on the dense real value and once on each twin.
TEST_P(KindAxisFormsTest, EveryCallAnswersAsTheDenseRealTwin) {
  // First puts the dense value and all its twins into console variables, then runs each call on
  // the dense one and compares every twin with that outcome, and at the end reports the counts for
  // each twin. An unexcused difference does not stop the run, so one pass shows all of them.
  const KaValue& value = *GetParam().value;
  const size_t part = GetParam().part;
  // The dense value is kept in kaT0 for the whole test. The calls work on kaX, which is assigned
  // from it each time.
  outputsWithoutLineNumbers({"kaT0 = " + kaLiteral(value) + ";"});
  // Pairs one kind with its variable and its counters. For every call the comparison ends in at
  // most one of differing, documented and left, so their sum cannot exceed compared; the rest
  // agreed.
  struct Twin {
    const KaKindFacts* facts;
    // Here setup holds the name of the variable with the finished twin, not the command that made
    // it.
    KaTwin twin;
    int compared = 0, differing = 0, documented = 0, left = 0;
  };
  // Contains only the kinds that can represent the value: six for a square matrix, five for the
  // row and the column, four for the scalar.
  std::vector<Twin> twins;
  // Making each twin once and keeping it saves repeating the conversion and the element stores for
  // every call.
  for (const KaKindFacts& k : kKaKinds) {
    KaTwin t = kaTwin(value, k);
    // The kind has no form of this value. It is passed over without a failure and without using up
    // a number.
    if (t.setup.empty()) continue;
    // The size before the new twin is added gives the number, so the names run without gaps from
    // kaT1, and kaT0 remains the dense value.
    const std::string held = "kaT" + std::to_string(twins.size() + 1);
    // The twin is built in kaX and then copied, because the calls that follow assign kaX again and
    // again.
    outputsWithoutLineNumbers({t.setup, held + " = kaX;"});
    // The held copy is examined and not kaX, since it is the copy that all calls start from.
    const Value* made = topValue(held.c_str());
    // Without this check, a twin that had turned into a dense matrix would agree with the dense
    // value in every call, and the test would pass without having tried the kind. The assertion
    // ends this part at once, as its remaining results would mean nothing.
    ASSERT_TRUE(made && made->l2type == t.kind) << value.what << " as " << k.name << " makes another kind";
    // The name replaces the command in the stored KaTwin, and the four counters begin at their
    // default of 0.
    twins.push_back({&k, {held, t.kind}});
  }
  // Counts the differences of all twins in this test together, so the limit on messages applies to
  // the test and not to each kind.
  int shown = 0;
  // Indexed by the step that differed: 0 is the call itself and 1 the stores after it. kaRun
  // returns two outcomes at most, so these two texts suffice.
  const char* what[] = {"", " then a store into the result and one into a shared copy"};
  const std::vector<KaCall> calls = kaCalls();
  // Starts at the part's own number and advances by the number of parts: part 0 takes calls 0, 4,
  // 8 and so on, part 1 takes 1, 5, 9. No call falls into two parts, and none is left over,
  // whatever the length of the list.
  for (size_t c = part; c < calls.size(); c += kKaParts) {
    // The quotient is the position of the call within this part: for part 1 the indices 1, 5 and 9
    // give 0, 1 and 2. The selection thus sees consecutive numbers in every part. The offset
    // depends on the value's name, so the selection need not fall on the same calls for each
    // value.
    if (!checkedTakes(c / kKaParts, checkedOffset(value.what))) continue;
    const KaCall& call = calls[c];
    // Decided once per call and used for the dense run and for all twins, since a masked text
    // could never equal an unmasked one.
    const bool mask = builtinDrawsRandomNumbers(call.name);
    // Run once and compared with every twin. The outcomes are text, so the later runs that
    // overwrite the same variables do not disturb them.
    const std::vector<KaOutcome> dense = kaRun("kaT0", call.command, mask);
    for (Twin& t : twins) {
      // The twin goes through the very same command text. The only thing that differs is the
      // variable kaX is copied from.
      const std::vector<KaOutcome> other = kaRun(t.twin.setup, call.command, mask);
      // Counted before the comparison, so calls refused on both sides are included.
      ++t.compared;
      // Stops at the shorter of the two. The numbers of steps can differ even when the first step
      // agrees, for instance when one side gives a range, which gets no stores, and the other a
      // matrix with the same numbers.
      for (size_t k = 0; k < dense.size() && k < other.size(); ++k) {
        if (dense[k] == other[k]) continue;
        // The help is consulted first, and the same entry serves for a difference in the call and
        // for one in the stores.
        if (kaDocumentedFor(call.name, t.facts->name)) {
          ++t.documented;
          // Leaves the loop over the steps, so one call is counted once for this twin even if its
          // second step would differ as well.
          break;
        }
        if (kaLeftFor(call.name, t.facts->name)) {
          // Counted apart from the documented ones, so that the printed summary shows how much
          // remains to be settled.
          ++t.left;
          break;
        }
        // Raised before the limit on messages is applied, so the final check sees the true number
        // even when some messages were held back.
        ++t.differing;
        // At most kKaShown differences are written out in full, with both texts. Later ones appear
        // only in the counts, which keeps a change that breaks a whole kind from flooding the log.
        // A twin that is refused where the dense value gives an answer is marked as such.
        if (++shown <= kKaShown)
          ADD_FAILURE() << value.what << " as " << t.facts->name << ": " << call.command << what[k] << " {" << call.name << "}"
                        << (other[k].error && !dense[k].error ? " (an undocumented refusal)" : "")
                        << "\n  dense: " << dense[k].shown << "\n  " << t.facts->name << ": " << other[k].shown;
        // After a wrong first step the stores work on a wrong result, so comparing them would only
        // report the same difference again.
        break;
      }
    }
  }
  // One summary per twin, made after all calls have run.
  for (const Twin& t : twins) {
    // Fails the test by the count itself, independent of how many messages were written above.
    EXPECT_EQ(t.differing, 0) << value.what << " as " << t.facts->name << ", of " << t.compared << " calls";
    // Printed for passing tests too, so the numbers of documented and left differences can be
    // followed from run to run. The part is shown counting from 1, as in the test's name.
    std::printf("[ kinds    ] %s as %s, part %zu of %zu: %d calls compared, %d differences the help documents, %d left\n",
                value.what, t.facts->name, part + 1, kKaParts, t.compared, t.documented, t.left);
  }
}

// Creates one test for each value and part, with names such as
// NumericKinds/KindAxisFormsTest.EveryCallAnswersAsTheDenseRealTwin/row_1. The prefix also keeps
// these apart from the plain test on the help lines, which uses the same suite name without it.
INSTANTIATE_TEST_SUITE_P(NumericKinds, KindAxisFormsTest, ::testing::ValuesIn(kaParts()), kaPartName);

}  // namespace
