// Error raisers whose messages describe values.
#include "values/value_errors.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include "core/exits.h"
#include "core/output.h"
#include "core/symbols.h"
#include "platform/finite_test.h"
#include "values/builtin_record.h"
#include "values/extract.h"
#include "values/file_names.h"
#include "values/kinds.h"
#include "values/payload.h"

namespace {
// Reads the kind straight from the record, so v must not be null; a raiser that may be handed a
// null value has to test for it first, as error_undef_opr does.
const char* kindName(Value* v) { return getdatatypestr(v->l2type); }

const char* fieldName(int field) {
  // The index is checked at both ends before the lookup, and an unknown field gives empty text, so
  // the result can go straight to a %s.
  return field >= 0 && field < fieldCount() ? getFieldName(field) : "";
}

// A real scalar, an integer scalar, or a byte or binary matrix of one element.
bool isScalarLike(const Value* v) {
  // Null counts as not scalar. A real or integer matrix of one element does not pass either: the
  // length is considered just for the byte and binary kinds.
  return v && (v->l2type == L2_REAL_SCALAR || v->l2type == L2_INT_SCALAR ||
               ((v->l2type == L2_BYTE_MATRIX || v->l2type == L2_BINARY_MATRIX) && v->len == 1));
}

const char* builtinName(const Bfunc* bf) {
  // bf->name is an index into the symbol table, not text. A null record or an index outside the
  // table gives an empty name, so the message still comes out, with '' in that place.
  return bf && bf->name >= 0 && bf->name < symbolCount() ? getSymbolName(bf->name) : "";
}


// One part of a range (start, end or step) and its two messages: the kind when it is not a
// number, the value when it is not finite (or zero, for a step).
struct RangePart {
  Value* value;
  // typeFormat must hold one %s, for the kind, and valueFormat one %g, for the number. Both reach
  // snprintf through a pointer, where the compiler may not catch a mismatch.
  const char* typeFormat;
  const char* valueFormat;
  bool zeroIsBad;
};

// The range raisers check the parts in order; the last bad part names the message. In the
// program that counts only the infinities as not finite, a NaN part is not reported.
bool rangePartMessage(PcNode* node, const RangePart& p, std::string* out) {
  double x = 0;
  char buf[512];
  std::string prefix = errorPrefix(node);
  // The kind is tested first because x means something only once the extraction has succeeded.
  if (!extract_RS(p.value, &x)) {
    snprintf(buf, sizeof buf, p.typeFormat, kindName(p.value));
  } else if (vIsInf(x) || (p.zeroIsBad && x == 0)) {
    // A step of 0 comes here through zeroIsBad and reads "invalid range step value 0"; a start or
    // end of 0 is accepted.
    snprintf(buf, sizeof buf, p.valueFormat, x);
  } else {
    // *out is left untouched for an acceptable part. raiseRange relies on this to keep the message
    // of an earlier bad part.
    return false;
  }
  *out = prefix + buf;
  return true;
}

// Needs n of at least 1, since the fallback reads parts[n - 1].
[[noreturn]] void raiseRange(PcNode* node, const RangePart* parts, int n) {
  std::string message;
  // Each bad part overwrites the message of the one before. With a string as start and an infinite
  // end, the end's message is what remains.
  for (int i = 0; i < n; ++i) rangePartMessage(node, parts[i], &message);
  if (message.empty()) {
    // Nothing is wrong with the parts one by one: the last part names the failure.
    double x = 0;
    // This extraction succeeds, since a part that is not a number would have left a message in the
    // loop. A range refused for a step of -1, for instance, ends as "invalid range step value -1".
    extract_RS(parts[n - 1].value, &x);
    char buf[512];
    snprintf(buf, sizeof buf, parts[n - 1].valueFormat, x);
    message = errorPrefix(node) + buf;
  }
  // The finished message goes in as an argument, not as the format, so a percent sign that came
  // with the prefix is not read as a conversion.
  saveErrorMesg("%s", message.c_str());
  xAbort(nullptr);
}

const RangePart startPart(Value* v) {
  return {v, "invalid range starting value type %s, scalar expected", "invalid range starting value %g", false};
}
}  // namespace

// ---- operators and values ----

namespace {
// A variable that holds nothing (never given a value, its assignment having failed, or given
// []) is named as such: "(null)' undefined" says neither which name nor why.
void raiseIfNoValue(PcNode* node, const Value* value, unsigned operand) {
  // Returns without effect unless the operand is a plain name holding the empty value. Callers go
  // on to their own message then, for example when an expression and not a variable gave the empty
  // value.
  if (!node || !value || value->l2type != L2_NULL || !errorOperandIsName(node, operand)) return;
  raiseAt(node, "variable \"%s\" has no value", errorOperandText(node, operand).c_str());
}
}  // namespace

void error_undef_opr(PcNode* node, Value* value, int code) {
  // A dereference skips this test and keeps its own wording, even for a variable without a value.
  if (code != OP_DEREF) raiseIfNoValue(node, value, 0);
  // The empty value's kind is named as it is written: "(null)" would read as a text missing.
  const char* kind = !value ? "data of type ???" : value->l2type == L2_NULL ? "[]" : kindName(value);
  // The cases have no break: raiseAt does not return, and a new case must end in a raiser too or
  // it would run into the next message.
  switch (code) {
    case OP_PRE_INC: raiseAt(node, "++(%s) undefined", kind);
    case OP_PRE_DEC: raiseAt(node, "--(%s) undefined", kind);
    case OP_DEREF: raiseAt(node, ", dereferencing non-pointer");
    case OP_REF: case OP_REF2: case OP_REF3: case OP_REFMD: case OP_REFM: case OP_MAT_ENTRY1:
    case OP_MAT_ENTRY2: case OP_MAT_ENTRY_ROWS: case OP_MAT_ENTRY_COLS: case OP_DIAG:
    case OP_DIAGM:
      raiseAt(node, "(%s)[] undefined", kind);
    case OP_NEG: raiseAt(node, "-(%s) undefined", kind);
    case OP_MBF_CALL_NP: case OP_NP_CALL: raiseAt(node, "(%s){} undefined", kind);
    case OP_PARTIAL_CALL: raiseAt(node, "(%s)() undefined", kind);
    case OP_TRANSPOSE: raiseAt(node, "(%s)' undefined", kind);
    case OP_DFLT_ARG: raiseAt(node, "(%s)(*) 'function default arg value' undefined", kind);
    case OP_PROC_RECV: raiseAt(node, "(%s).get undefined", kind);
    case OP_PROC_SEND: raiseAt(node, "(%s).put undefined", kind);
    case OP_UPD_STATE: raiseAt(node, "(%s) 'automaton state update' undefined", kind);
    default: {
      // The prefix stands inside this message.
      std::string prefix = errorPrefix(node);
      raiseWhole("undefined operation between %s and %s", prefix.c_str(), kind);
    }
  }
}

void error_undef_opr2(PcNode* node, Value* left, Value* right, int code) {
  // Builtins reach the kernels without a node; their operation code names the operator then.
  int opcode = errorNodeOpcode(node, code);
  // The left operand is looked at first, so when both variables are empty the left one is named.
  raiseIfNoValue(node, left, 0);
  raiseIfNoValue(node, right, 1);
  switch (opcode) {
    // The three messages below quote the left operand's source text, which needs a node. Without
    // one they are passed over and the general message at the end names the operator.
    case OP_REF: case OP_REF2:
      if (node) raiseAt(node, "\"%s\" not a matrix", errorOperandText(node, 0).c_str());
      break;
    case OP_FIELD:
      if (node) raiseAt(node, "\"%s\" not a structure", errorOperandText(node, 0).c_str());
      break;
    case OP_HASH_ENTRY:
      if (node) raiseAt(node, "\"%s\" not a hash table", errorOperandText(node, 0).c_str());
      break;
    default:
      break;
  }
  // An operation a builtin's body met on its arguments is the builtin's refusal of them: the
  // node is its call, whose name is no operator a user could look up.
  if (const char* name = node && builtinErrorHooks.calledName ? builtinErrorHooks.calledName(node) : nullptr) {
    // Becomes the first operand, left before right, that the hook recognises as an argument of the
    // call. It stays null when the hook is not set or neither operand is an argument.
    const Value* given = nullptr;
    if (builtinErrorHooks.argumentPosition)
      for (const Value* v : {left, right})
        if (!given && builtinErrorHooks.argumentPosition(node, v)) given = v;
    error_bf_arg_domain(node, name, given, nullptr);
  }
  raiseAt(node, "'%s' cannot be evaluated", opr2str(opcode));
}

void error_fail_conv_to_string(PcNode* node, Value* value) {
  raiseAt(node, "cannot convert %s to string", kindName(value));
}

void error_mat_building(PcNode* node, Value* block, int expected) {
  raiseAt(node, "building matrix using block with %d columns, while %d expected",
        static_cast<int>(block->ncols), expected);
}

void error_mat_building_row(PcNode* node, Value* block, int expected) {
  raiseAt(node, "building matrix using block with %d rows, while %d expected",
        static_cast<int>(block->nrows), expected);
}

void error_mat_element_type(PcNode* node, Value* value) {
  raiseAt(node, "%s cannot be used to build matrix", kindName(value));
}

// ---- assignment ----

void error_forced_field_asgn(PcNode* node, Value* value, Value*, Value*, Value*, int code) {
  // For this code the kind of the value tells which side of 'as' to name: an object puts it on the
  // right, and anything else, null included, on the left.
  if (code == 117) {
    if (value && value->l2type == L2_OBJECT) raiseAt(node, "right of 'as' is not a class");
    raiseAt(node, "left of 'as' is not an object");
  }
  if (code == 101) raiseAt(node, "left of 'as' is not a member of the right");
  raiseAt(node, "resetting member attribute failed -- no permission");
}

void error_list_asgn_nomatch(PcNode* node, Value*, Value* index, Value* value) {
  // Both lengths are reported as they stand: a list of 3 given to an index of 2 reads "assigning 3
  // items to 2 array entries".
  raiseAt(node, "assigning %d items to %d array entries", static_cast<int>(value->len),
        static_cast<int>(index->len));
}

void error_list_asgn_index_nolist(PcNode* node, Value* value) {
  raiseAt(node, "data is a %s but used as a list", kindName(value));
}

void error_hash_asgn_index_nohash(PcNode* node, Value* value) {
  raiseAt(node, "data is a %s but used as a hash table", kindName(value));
}

void error_sparse_reshape(PcNode* node, Value* sparse, int row) {
  // Rows count from 0 here. With 4 rows, row 2 exists, so the columns must have been exceeded; row
  // 4 does not exist and gives the message about rows, as does a negative row.
  if (row >= 0 && static_cast<uint32_t>(row) < sparse->nrows) raiseAt(node, "cannot add columns to sparse matrix");
  raiseAt(node, "cannot add rows to sparse matrix");
}

void error_ref3asgn(PcNode* node, Value*, Value* target) {
  unsigned k = target->l2type;
  // These targets are taken as able to hold numbers, so the assigned value is named as the cause;
  // for other targets it is the target itself. The first comparison depends on the numeric order
  // of the kind constants, so a kind inserted at or before L2_COMPLEX_MATRIX would join this
  // group.
  if (k <= L2_COMPLEX_MATRIX || k == L2_RMDM || k == L2_CMDM) raiseAt(node, "assigned value is not numerical");
  raiseAt(node, "data is not multi-dimensional matrix");
}

// The middle argument is ignored by error_ref3asgn, so the target's kind alone chooses the
// message.
void error_refMasgn(PcNode* node, Value* value, Value* target) { error_ref3asgn(node, value, target); }

// ---- classes and objects ----

void error_forcing_no_obj(PcNode* node, Value* value) {
  raiseAt(node, "forcing the type of '%s' using ::", kindName(value));
}

// ---- calls ----

std::string argOutOfDomainMessage(PcNode* call, Value* value, int k) {
  // The called name is the call's text up to its argument list.
  const std::string text = errorNodeText(call);
  // For the text "f(1,2)" the name is "f". Text without a parenthesis, or beginning with one,
  // leaves the name empty and selects the wording without a name.
  const size_t open = text.find('(');
  const std::string name = open == std::string::npos ? std::string() : text.substr(0, open);
  // The name is cut at 120 characters below, so that a long callee text cannot push the argument
  // number and kind out of this buffer.
  char body[256];
  if (name.empty())
    std::snprintf(body, sizeof body, "in function call, argument No. %d (%s) is out of domain", k, kindName(value));
  else
    std::snprintf(body, sizeof body, "in function call of '%.120s', argument No. %d (%s) is out of domain",
                  name.c_str(), k, kindName(value));
  // The text is returned, not raised, so the caller decides what to do with it.
  return errorPrefix(call) + body;
}

// ---- indexing and ranges ----

void error_index_bound(PcNode* node, Value* index, double k, int n) {
  // Whole numbers are written out in full; only those beyond any count go to an exponent.
  char shown[40];
  // NaN is handled apart because printf may spell it differently between platforms. Below 1e15,
  // "%.0f" gives at most 16 digits and a sign, well within the buffer, and prints 1234567 in full
  // where "%g" would give 1.23457e+06.
  if (std::isnan(k)) std::snprintf(shown, sizeof shown, "nan");
  else if (std::fabs(k) < 1e15) std::snprintf(shown, sizeof shown, "%.0f", k);
  else std::snprintf(shown, sizeof shown, "%g", k);
  // Without an index value there is no kind to judge, so only the number and the bound are
  // reported.
  if (!index) raiseAt(node, "index value %s out of bound 1-%d -- xxvv", shown, n);
  if (!isScalarLike(index)) raiseAt(node, "invalid index value");
  // Written as a negation so that NaN is caught along with zero and negative numbers, since every
  // comparison with NaN is false.
  if (!(k > 0)) raiseAt(node, "invalid index %s", shown);
  // What is left is a positive number: 7 on a length of 5 reads "index value 7 out of bound 1-5".
  raiseAt(node, "index value %s out of bound 1-%d", shown, n);
}

void error_colon1(PcNode* node, Value* start, Value* end) {
  const RangePart parts[2] = {
      startPart(start),
      {end, "invalid range end value type %s, scalar expected", "invalid range ending value %g", false}};
  raiseRange(node, parts, 2);
}

void error_colon2(PcNode* node, Value* start, Value* end, Value* step) {
  // The order matters. The step stands last, so its message replaces those of the ends, and it is
  // also the part named when each part is acceptable alone. A string as start with a step of 0 is
  // reported as the step.
  const RangePart parts[3] = {
      startPart(start),
      {end, "invalid range ending value type %s, scalar expected", "iniiiiiivalid range ending value %g", false},
      {step, "invalid range step value type %s, scalar expected", "invalid range step value %g", true}};
  raiseRange(node, parts, 3);
}

void error_colon_stepsize(PcNode* node, Value* step, double x) {
  // x is used only when the step is scalar-like; otherwise its kind is reported and x is ignored.
  if (isScalarLike(step)) raiseAt(node, "invalid range step value %g", x);
  raiseAt(node, "invalid range step value type %s, scalar expected", kindName(step));
}

void error_interval_limit(PcNode* node, Value* a, double x, Value* b, double y) {
  // With neither value given, the limits are known as numbers only, so the trouble lies in the
  // numbers and not in a kind.
  if (!a && !b) {
    // Only NaN differs from itself. It is tested first because "greater than" would be untrue of a
    // limit that is NaN.
    if (x != x || y != y) raiseAt(node, "interval limit not a number");
    raiseAt(node, "interval left limit %g greater than right limit %g", x, y);
  }
  // Picks the limit that is not a scalar, a before b. A number for a and a string for b names b; a
  // string for a names a whatever b is. If one of them is null the other is named, so kindName
  // does not get a null here.
  Value* named = (a && (!b || !isScalarLike(a))) ? a : b;
  raiseAt(node, "invalid interval limit value type %s", kindName(named));
}

void error_dim_val(PcNode* node, Value* value) {
  double x;
  // A value that yields a number had the right kind, so the number is shown; otherwise the kind
  // is.
  if (extract_RS(value, &x)) raiseAt(node, "invalid matrix dimension value %g", x);
  raiseAt(node, "invalid matrix dimension value type '%s'", kindName(value));
}

void error_dim_RC_val(PcNode* node, Value* value) {
  // Two elements are read as rows and columns, each kind through its own accessor and format,
  // because the payload's element type differs. A real pair -1, 3 reads "rows = -1, columns = 3".
  // Other lengths and kinds drop to the message naming the kind.
  if (value->len == 2) {
    if (value->l2type == L2_REAL_MATRIX)
      raiseAt(node, "invalid matrix dimension values rows = %g, columns = %g", value->rdata[0], value->rdata[1]);
    if (value->l2type == L2_INT_MATRIX)
      raiseAt(node, "invalid matrix dimension values rows = %d, columns = %d", intData(value)[0], intData(value)[1]);
    if (value->l2type == L2_BYTE_MATRIX || value->l2type == L2_BINARY_MATRIX)
      raiseAt(node, "invalid matrix dimension values rows = %d, columns = %d", byteData(value)[0], byteData(value)[1]);
  }
  raiseAt(node, "invalid matrix dimension values type '%s'", kindName(value));
}

void error_dim_vec(PcNode* node, Value* value) {
  raiseAt(node, "invalid matrix dimension values type '%s'", kindName(value));
}

void error_for_loop_counter(PcNode* node, Value* value) {
  // A scalar-like counter has an acceptable kind, so its value is what was refused.
  if (isScalarLike(value)) raiseAt(node, "loop counter is not a positive number");
  raiseAt(node, "loop counter is supposed to be a number, but a %s given", kindName(value));
}

// ---- builtins, formatted output and files ----

void error_bf_set(PcNode* node, Bfunc* bf, int field) {
  raiseAt(node, "resetting built-in function '%s' parameter '%s' failed", builtinName(bf), fieldName(field));
}

void error_bf_spawn(PcNode* node, Bfunc* bf) {
  raiseAt(node, "spawning built-in function '%s' failed", builtinName(bf));
}

void error_fprintf(PcNode* node, Value* value) { raiseAt(node, "'%s' not a string", kindName(value)); }

void error_file_open(PcNode* node, Value* name, Value* mode, int reason) {
  // The name's kind is settled first, since the messages below read its payload as text.
  if (name->l2type != L2_STRING) raiseAt(node, "file name '%s' not a string", kindName(name));
  // The system's reason, where the caller has it, follows the message.
  std::string why = reason ? std::string(": ") + fileReasonText(reason) : std::string();
  // A null mode means that there is none to report. A reason of 0 leaves why empty, and the
  // message then ends at "failed".
  if (!mode) raiseAt(node, "opening file '%s' failed%s", strData(name), why.c_str());
  if (mode->l2type == L2_STRING)
    raiseAt(node, "opening file '%s' with mode '%s' failed%s", strData(name), strData(mode), why.c_str());
  // The system's reason is left out here, as the kind of the mode already explains the failure.
  raiseAt(node, "opening file '%s', mode '%s' is not a string", strData(name), kindName(mode));
}

void error_file_read(PcNode* node, FileRec* file) {
  // The tests run from the broadest cause to the narrowest: not open, open in another mode, and
  // last a failure of the read itself. The null test has to precede the look at file->open.
  if (!file || !file->open) raiseAt(node, "file '%s' not open", fileName(file));
  if (!fileReadable(file)) raiseAt(node, "file '%s' not in read mode", fileName(file));
  raiseAt(node, "file '%s' reading failed", fileName(file));
}

void error_file_write(PcNode* node, FileRec* file) {
  if (!file || !file->open) raiseAt(node, "file '%s' not open", fileName(file));
  if (!fileWritable(file)) raiseAt(node, "file '%s' not in writing mode", fileName(file));
  raiseAt(node, "file '%s' writing failed", fileName(file));
}

void error_file_write_failed(PcNode* node, const FileRec* file, int reason) {
  // reason is an errno value, which strerror turns into text. The caller must pick it up right
  // after the failing call, before another library call can change it.
  raiseAt(node, "file '%s' writing failed: %s", fileName(file), strerror(reason));
}

void error_file_read_failed(PcNode* node, const FileRec* file, int reason) {
  raiseAt(node, "file '%s' reading failed: %s", fileName(file), strerror(reason));
}

void error_file_seek(PcNode* node, FileRec* file, Value*, Value* position) {
  int k;
  // A position that converts to an integer is acceptable, so the seeking base is named instead. k
  // only receives the conversion and is not used; a null position counts as not a number.
  if (position && extract_integer(position, &k))
    raiseAt(node, "file seeking '%s', invalid seeking base option", fileName(file));
  raiseAt(node, "file seeking '%s', position is not a number", fileName(file));
}

void error_file_writeline(PcNode* node, Value* first, Value* second) {
  // When the first argument is a file, the second is the one at issue; otherwise the first is
  // named and the second is not looked at.
  if (first->l2type == L2_FILE) raiseAt(node, "'%s' not a string", kindName(second));
  raiseAt(node, "'%s' not a file", kindName(first));
}
