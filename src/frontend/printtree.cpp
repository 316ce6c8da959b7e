// Source-like text of an executable node, rebuilt from the node itself (no source is kept).
#include "frontend/printtree.h"
#include <cmath>
#include <cstdio>
#include <string>
#include "frontend/funccode.h"
#include "frontend/globals.h"
#include "frontend/index.h"
#include "frontend/keywords.h"
#include "frontend/scopes.h"
#include "core/symbols.h"
#include "frontend/tree.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/mpfconv.h"
#include "values/objects.h"
#include "values/payload.h"
#include "values/vlfield.h"

// Each hook is tested before it is called, so while one is unset the names it supplies print as
// empty text and the rest of the tree still prints.
TreeTextHooks treeTextHooks;

namespace {
// Declared early because the recursion is mutual: the helpers below print child nodes through it,
// and it prints operand lists through them.
void appendNode(std::string& out, PcNode* node);

void appendOperand(std::string& out, PcNode* node, uint32_t k) {
  // The opcode is tested first because a literal node carries its value in literal and its
  // operands must not be read. An operand past the end adds nothing.
  if (node->opcode != OP_LITERAL && k < node->noperands) appendNode(out, node->operands[k]);
}

void appendList(std::string& out, PcNode* node, const char* open, const char* close, const char* sep) {
  out += open;
  // The brackets are written even for a null or literal node, so a call without arguments still
  // reads "f()".
  if (node && node->opcode != OP_LITERAL) {
    for (uint32_t i = 0; i < node->noperands; ++i) {
      if (i) out += sep;
      appendNode(out, node->operands[i]);
    }
  }
  out += close;
}

// The list of operand k of the node (the argument or index group of a call or reference).
void appendOperandList(std::string& out, PcNode* node, uint32_t k, const char* open,
                       const char* close, const char* sep) {
  // A missing operand becomes a null list, which appendList prints as an empty pair of brackets.
  appendList(out, node->opcode != OP_LITERAL && k < node->noperands ? node->operands[k] : nullptr,
             open, close, sep);
}

// Operand 0 applied to the list of operand 1 (references and method calls): the list in its
// brackets, and those inside outer ones where the form has them.
void appendApplied(std::string& out, PcNode* node, const char* outerOpen, const char* open,
                   const char* close, const char* outerClose, const char* sep) {
  // Operand 0 is the thing called or indexed; the arguments are the children of operand 1, not
  // further operands of this node.
  appendOperand(out, node, 0);
  out += outerOpen;
  appendOperandList(out, node, 1, open, close, sep);
  out += outerClose;
}

const char* symbolText(int symbol) {
  // An index outside the symbol table, negative ones included, gives empty text instead of
  // reaching getSymbolName.
  return symbol >= 0 && symbol < symbolCount() ? getSymbolName(symbol) : "";
}

const char* fieldText(uint32_t field) {
  // The unsigned index is tested as an int, so a value too large for int turns negative and is
  // refused as well.
  return static_cast<int>(field) >= 0 && static_cast<int>(field) < fieldCount()
             ? getFieldName(static_cast<int>(field))
             : "";
}

bool isGlobalIndex(uint32_t index) { return index < static_cast<uint32_t>(globalCount()); }

const char* globalName(uint32_t index) {
  return isGlobalIndex(index) ? symbolText(getGlobalVariable(static_cast<int>(index))->field) : "";
}

// The names below the front end: the builtin table's entries and the variables of a frame.
const char* builtinName(uint32_t index) {
  return treeTextHooks.builtinName ? treeTextHooks.builtinName(index) : "";
}

const char* variableName(uint32_t slot) {
  return treeTextHooks.variableName ? treeTextHooks.variableName(slot) : "";
}

const char* parameterName(uint32_t k) {
  // A parameter is named in two steps, from its number to a field index and from that to the
  // field's name; -1 stands for no field.
  const int field = treeTextHooks.parameterField ? treeTextHooks.parameterField(k) : -1;
  return field >= 0 ? fieldText(static_cast<uint32_t>(field)) : "";
}

// The digits a big-integer or multiprecision literal is shown with, at most.
constexpr int kLiteralDigits = 40;
// The elements or items a matrix or list literal is shown with, at most: a message names the
// argument, and a long one by its start.
constexpr uint32_t kLiteralItems = 12;

void appendLiteral(std::string& out, Value* m);

// A complex number as written: "2i", "1+2i".
void appendComplex(std::string& out, double re, double im) {
  char buf[64];
  // A real part of plus zero is left out, but minus zero is kept: (0, 2) gives "2i" and (-0.0, 2)
  // gives "-0+2i". The "+" flag in the other format always writes the sign of the imaginary part,
  // so (1, -2) gives "1-2i".
  if (re == 0 && !std::signbit(re)) snprintf(buf, sizeof buf, "%gi", im);
  else snprintf(buf, sizeof buf, "%g%+gi", re, im);
  out += buf;
}

// Element k of a real, integer or complex matrix literal.
void appendElement(std::string& out, Value* m, uint32_t k) {
  char buf[32];
  // Complex elements lie in two separate real matrices, so this kind is settled before the element
  // is read as an int or a double.
  if (m->l2type == L2_COMPLEX_MATRIX) {
    appendComplex(out, compParts(m)->re->rdata[k], compParts(m)->im->rdata[k]);
    return;
  }
  if (m->l2type == L2_INT_MATRIX) snprintf(buf, sizeof buf, "%d", intData(m)[k]);
  else snprintf(buf, sizeof buf, "%g", m->rdata[k]);
  out += buf;
}

// A matrix literal as it is written, rows split by ';'.
void appendMatrixLiteral(std::string& out, Value* m) {
  out += '[';
  const uint32_t shown = m->len < kLiteralItems ? m->len : kLiteralItems;
  for (uint32_t k = 0; k < shown; ++k) {
    // Elements are stored row by row, so a multiple of ncols starts a new row: with 3 columns, k=3
    // writes ";" and six elements read "[1,2,3;4,5,6]". ncols must not be zero here, which
    // appendLiteral checks before calling.
    if (k) out += k % m->ncols ? "," : ";";
    appendElement(out, m, k);
  }
  // A matrix of 20 elements shows the first 12 and then ",...".
  if (shown < m->len) out += ",...";
  out += ']';
}

void appendListLiteral(std::string& out, Value* m) {
  out += '(';
  const uint32_t shown = m->len < kLiteralItems ? m->len : kLiteralItems;
  for (uint32_t k = 0; k < shown; ++k) {
    if (k) out += ',';
    // Items may be lists themselves. The item limit applies to each list separately, so nested
    // lists can print more than 12 values in total.
    appendLiteral(out, listData(m)[k]);
  }
  if (shown < m->len) out += ",...";
  out += ')';
}

// A function written in the expression, by its inputs: "(t,y)->...".
void appendFunctionLiteral(std::string& out, Value* m) {
  const FuncCode* code = static_cast<FuncRec*>(m->xdata)->code;
  out += '(';
  // Inputs are entries 1 to nin of the compile-time variables; entry 0 is passed over. The loop
  // also stops at the end of the table, and without a table the text is "()->...".
  for (int k = 1; k <= code->nin && code->ctvars && static_cast<uint32_t>(k) < code->ctvars->count; ++k) {
    if (k > 1) out += ',';
    out += symbolText(static_cast<CtVar*>(elementAt(code->ctvars, static_cast<uint32_t>(k)))->symbol);
  }
  out += ")->...";
}

void appendLiteral(std::string& out, Value* m) {
  // The whole-range value a lone ":" index reads as.
  if (m == theRng0Mat()) {
    out += ":";
    return;
  }
  char buf[64];
  switch (m->l2type) {
    case L2_REAL_SCALAR:
      // "%g" keeps six significant digits, so 1234567 prints as "1.23457e+06". The text is meant
      // for reading and need not give back the same value.
      snprintf(buf, sizeof buf, "%g", m->rdata[0]);
      out += buf;
      return;
    case L2_INT_SCALAR:
      snprintf(buf, sizeof buf, "%d", intData(m)[0]);
      out += buf;
      return;
    case L2_STRING:
      // Strings go in bare, without quotes.
      out += strData(m);
      return;
    case L2_REAL_MATRIX:
    case L2_INT_MATRIX:
    case L2_COMPLEX_MATRIX:
      // An empty matrix adds nothing, not even brackets. The test of ncols also protects the
      // remainder in appendMatrixLiteral from a division by zero.
      if (m->len && m->ncols) appendMatrixLiteral(out, m);
      return;
    case L2_COMPLEX_SCALAR:
      appendComplex(out, compParts(m)->re->rdata[0], compParts(m)->im->rdata[0]);
      return;
    case L2_LIST:
      appendListLiteral(out, m);
      return;
    case L2_UFUNC:
      appendFunctionLiteral(out, m);
      return;
    case L2_BIGINT:
      // A literal of thousands of digits is named by its first ones.
      if (m->len == 1) {
        std::string digits = bigIntDecimal(static_cast<BigInt**>(m->xdata)[0]);
        // The cut counts characters: a text of 50 becomes its first 40, then "...", then the "L"
        // suffix.
        if (digits.size() > size_t(kLiteralDigits)) digits = digits.substr(0, kLiteralDigits) + "...";
        out += digits + "L";
      }
      return;
    case L2_MPF:
      if (m->len == 1) {
        // The buffer is sized for the digit limit and only lends space; the text appended is what
        // the conversion returns, not the whole buffer.
        std::string text(mpf_text_size(kLiteralDigits), '\0');
        out += mpf_to_string(static_cast<Mpf**>(m->xdata)[0], text.data(), kLiteralDigits);
        out += "M";
      }
      return;
    default:
      return;
  }
}

// Items of a structure literal carry a field index rather than a symbol; named arguments
// carry the symbol.
void appendStruct(std::string& out, PcNode* node) {
  out += "{";
  for (uint32_t i = 0; i < node->noperands; ++i) {
    if (i) out += ",";
    PcNode* item = node->operands[i];
    // The block's own value decides how an item's value is read. In a named-argument block it is a
    // symbol, which appendNode handles; otherwise it is a field index and is looked up here.
    // Mixing the two would print an unrelated name.
    if (item->opcode == OP_NAMED_ITEM && node->value == NAMED_ARGS_BLOCK) {
      appendNode(out, item);
    } else if (item->opcode == OP_NAMED_ITEM) {
      out += fieldText(item->value);
      out += "=";
      appendOperand(out, item, 0);
    } else {
      appendNode(out, item);
    }
  }
  out += "}";
}

// What node->value means depends on the opcode: a variable slot, a symbol, a field, or an index of
// a global, builtin or parameter. Each case must therefore use the matching name helper. An opcode
// without a case adds nothing, leaving a gap in the text around it.
void appendNode(std::string& out, PcNode* node) {
  if (!node) return;
  const uint32_t op = node->opcode;
  const char* name = opr2str(static_cast<int>(op));
  switch (op) {
    case OP_ASGN: case OP_ADD_ASGN: case OP_SUB_ASGN: case OP_MUL_ASGN: case OP_DVD_ASGN:
      if (node->value == NO_VALUE) return;  // a statement head not yet given its shape
      // The target is a slot held in value, so operand 0 is the right-hand side. In the indexed
      // and field assignments below, the target is a tree in operand 0 and the right-hand side is
      // operand 1.
      out += variableName(node->value);
      out += name;
      appendOperand(out, node, 0);
      return;
    case OP_NAMED_ITEM:
      out += symbolText(static_cast<int>(node->value));
      out += "=";
      appendOperand(out, node, 0);
      return;
    case OP_REF_ASGN: case OP_REF2_ASGN: case OP_REF3_ASGN: case OP_REFMD_ASGN: case OP_PTR_ASGN:
    case OP_REFM_ASGN: case OP_DIAG_ASGN: case OP_DIAGM_ASGN:
    case OP_LIST_ASGN: case OP_FIELD_ASGN: case OP_FORCED_FIELD_ASGN: case OP_PAR_FIELD_ASGN:
    case OP_HASH_ASGN: case OP_MULTI_ASGN: case OP_PARAM_ASGN:
      appendOperand(out, node, 0);
      out += "=";
      appendOperand(out, node, 1);
      return;
    case OP_PRE_INC: case OP_PRE_DEC:
      out += name;
      out += variableName(node->value);
      return;
    case OP_POST_INC: case OP_POST_DEC:
      out += variableName(node->value);
      out += name;
      return;
    case OP_VAR:
    case OP_COPY_VAR:  // a loop counter read as an argument: named as the variable it copies
      out += variableName(node->value);
      return;
    case OP_GVAR:
      out += globalName(node->value);
      return;
    case OP_BUILTIN:
      out += builtinName(node->value);
      return;
    case OP_PARAM:
      out += parameterName(node->value);
      return;
    case OP_DEREF: case OP_POST_INCDEC: case OP_DFLT_HASH_ENTRY: case OP_TRANSPOSE:
      appendOperand(out, node, 0);
      out += name;
      return;
    case OP_DFLT_HASH_ASGN: case OP_TAKE_ADDR: case OP_NOT: case OP_NEG: case OP_LIST_LENGTH:
      out += name;
      appendOperand(out, node, 0);
      return;
    case OP_VAR_CALL_0: case OP_VAR_CALL_1: case OP_VAR_CALL_2: case OP_VAR_CALL_3: case OP_VAR_CALL_N:
      // The function called is named by value and the operands are the arguments themselves, so
      // the node is passed as its own list.
      out += variableName(node->value);
      appendList(out, node, "(", ")", ",");
      return;
    case OP_GV_CALL_0: case OP_GV_CALL_1: case OP_GV_CALL_2: case OP_GV_CALL_3: case OP_GV_CALL_N:
      out += globalName(node->value);
      appendList(out, node, "(", ")", ",");
      return;
    case OP_BF_CALL:
      out += builtinName(node->value);
      appendList(out, node, "(", ")", ",");
      return;
    case OP_REF:
      // A single index is operand 1 itself, while the forms with several indexes keep them as
      // children of operand 1.
      appendOperand(out, node, 0);
      out += "[";
      appendOperand(out, node, 1);
      out += "]";
      return;
    case OP_REF2: case OP_REF3: case OP_REFMD:
      appendApplied(out, node, "", "[", "]", "", ",");
      return;
    case OP_REFM:
      // The inner brackets surround the list and the outer ones come from the form: x with the
      // indexes 1 and 2 reads "x[[1;2]]".
      appendApplied(out, node, "[", "[", "]", "]", ";");
      return;
    case OP_LIST_ENTRY: case OP_HASH_ENTRY: case OP_OR: case OP_AND: case OP_EQ: case OP_GT:
    case OP_LT: case OP_NE: case OP_GE: case OP_LE: case OP_ADD: case OP_SUB: case OP_MUL:
    case OP_BSL: case OP_MOD: case OP_DIV: case OP_DOTMUL: case OP_DOTDIV: case OP_POW:
    case OP_DOTPOW: case OP_FUNC_MUL: case OP_FUNC_DIV: case OP_COMPOSE: case OP_MEMBER:
    case OP_SUBSET: case OP_SUPERSET: case OP_TSUBSET: case OP_TSUPERSET: case OP_INTERSECT:
    case OP_UNION: case OP_LIST_JOIN: case OP_CONNECT: case OP_CONNECT2: case OP_DCOLON:
    case OP_KEY_VALUE: case OP_IMPLIES:
      // No brackets are added for precedence; the grouping is in the shape of the tree and not in
      // the text.
      appendOperand(out, node, 0);
      out += name;
      appendOperand(out, node, 1);
      return;
    case OP_FIELD: case OP_FORCED_FIELD:
      appendOperand(out, node, 0);
      out += ".";
      out += fieldText(node->value);
      return;
    case OP_PAR_FIELD:
      out += "parent.";
      out += fieldText(node->value);
      return;
    case OP_MAT_ROWS:
      // Rows print through their own case and keep their brackets, so two rows can read
      // "[[1,2];[3,4]]".
      appendList(out, node, "[", "]", ";");
      return;
    case OP_MAT_ROW:
      appendList(out, node, "[", "]", ",");
      return;
    case OP_SEQ: case OP_LIST: case OP_LVALUE_LIST:
      appendList(out, node, "(", ")", ",");
      return;
    case OP_RANGE: case OP_RANGE_STEP:
      // Two operands read "1:9" and three read "1:2:9"; the list has no brackets of its own.
      appendList(out, node, "", "", ":");
      return;
    case OP_VLIST:
      appendList(out, node, "(", "~)", ",");
      return;
    case OP_STRUCT:
      appendStruct(out, node);
      return;
    case OP_HASH: case OP_SET:
      appendList(out, node, "{", "}", ",");
      return;
    case OP_LITERAL:
      appendLiteral(out, node->literal);
      return;
    case OP_FUNC_CLOSURE:  // the function it closes over is its last operand's literal
      // The shape is checked in full before the literal is read; a closure of another shape adds
      // nothing.
      if (node->noperands == 4 && node->operands[3] && node->operands[3]->opcode == OP_LITERAL)
        appendLiteral(out, node->operands[3]->literal);
      return;
    case OP_MBF_CALL_0: case OP_MBF_CALL_1: case OP_MBF_CALL_2: case OP_MBF_CALL_3: case OP_MBF_CALL_N:
      appendApplied(out, node, "", "(", ")", "", ",");
      return;
    case OP_MBF_CALL_NP:
      // The braces sit inside the call's parentheses: f with one named argument reads "f({a=1})".
      appendApplied(out, node, "(", "{", "}", ")", ",");
      return;
    case OP_SELF_CALL_0: case OP_SELF_CALL_1: case OP_SELF_CALL_2: case OP_SELF_CALL_3: case OP_SELF_CALL_N:
      out += "this(";
      // The arguments keep their own parentheses inside those of "this", giving "this((a,b))".
      appendList(out, node, "(", ")", ",");
      out += ")";
      return;
    case OP_INTERVAL: {
      static const char* const kOpen[4] = {"(", "(", "[", "["};
      static const char* const kClose[4] = {")", "]", ")", "]"};
      // Bit 1 of value closes the left end and bit 0 the right: 2 gives "[a,b)" and 1 gives
      // "(a,b]". Values of 4 and above are shown as 3, closed at both ends, which keeps the table
      // index in range.
      uint32_t k = node->value < 4 ? node->value : 3;
      out += kOpen[k];
      appendOperand(out, node, 0);
      out += ",";
      appendOperand(out, node, 1);
      out += kClose[k];
      return;
    }
    case OP_DIAG:
      appendOperand(out, node, 0);
      out += "[\\]";
      return;
    case OP_DIAGM:
      appendOperand(out, node, 0);
      out += "[\\,";
      // The diagonal's number is the second item of the index group; the first is not printed.
      // Without a second item the text ends in "[\,]".
      if (node->noperands > 1 && node->operands[1]->noperands > 1)
        appendOperand(out, node->operands[1], 1);
      out += "]";
      return;
    case OP_MAX_INDEX: case OP_MAX_INDEX_ROW: case OP_MAX_INDEX_COL: case OP_MAX_LIST_INDEX:
    case OP_MAX_INDEX_DIAG:
      // The limit of an index is written "$" whichever dimension or list it belongs to.
      out += "$";
      return;
    case OP_PARENT:
      out += "parent";
      return;
    case OP_DFLT_ARG:
      appendOperand(out, node, 0);
      out += "(*";
      // The argument's position comes from the second operand when there is one, and otherwise
      // from the number in value, so 2 reads "(*2)".
      if (node->noperands > 1) appendOperand(out, node, 1);
      else out += std::to_string(node->value);
      out += ")";
      return;
    case OP_COLON:
      out += ":";
      return;
    default:
      return;
  }
}

Value* asString(const std::string& text) {
  // Empty text gives the shared empty-string value. Other text is copied into a new value, because
  // the caller's string ends when pcnode2str returns.
  return text.empty() ? theEmptyStrMat() : newStrMatCopy(text.c_str());
}
}  // namespace

Value* pcnode2str(PcNode* node) {
  // A string literal is returned as the node's own value, not a copy, so the result may be shared
  // with the tree and must not be changed. A null node falls through and gives the empty string.
  if (node && node->opcode == OP_LITERAL && node->literal->l2type == L2_STRING) return node->literal;
  std::string text;
  appendNode(text, node);
  return asString(text);
}

