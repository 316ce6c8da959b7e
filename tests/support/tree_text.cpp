// Built node trees as text, and commands parsed from a script source, for the parser's tests.
#include "support/tree_text.h"
#include <gtest/gtest.h>
#include <array>
#include <cstdio>
#include <utility>
#include <vector>
#include "core/exits.h"
#include "core/opcodes.h"
#include "runtime/exec/routine_table.h"
#include "frontend/globals.h"
#include "frontend/index.h"
#include "frontend/input.h"
#include "frontend/scopes.h"
#include "core/symbols.h"
#include "frontend/token.h"
#include "frontend/tree.h"
#include "support/recent_lines.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/pools.h"
#include "values/vlfield.h"

namespace {
// With "%g" six significant digits remain: 1234567 reads "1.23457e+06".
std::string format(const char* fmt, double x) {
  char buf[64];
  snprintf(buf, sizeof buf, fmt, x);
  return buf;
}

// Elements are stored row by row: a 2 by 2 matrix reads "[1,2;3,4]".
std::string realElements(Value* m) {
  std::string s = "[";
  for (uint32_t r = 0; r < m->nrows; ++r) {
    if (r) s += ";";
    for (uint32_t c = 0; c < m->ncols; ++c) {
      if (c) s += ",";
      s += format("%g", m->rdata[r * m->ncols + c]);
    }
  }
  return s + "]";
}

// Runs through the elements in storage order with no row marks, so a 2 by 2 matrix reads
// "Z[1,2,3,4]".
std::string intElements(Value* m) {
  std::string s = "Z[";
  for (uint32_t i = 0; i < m->len; ++i) {
    if (i) s += ",";
    s += std::to_string(intData(m)[i]);
  }
  return s + "]";
}

std::string literalText(Value* m) {
  // These two shared values are known by their address, so they must be tested before the type is
  // looked at.
  if (m == theEmptyMat()) return "[]";
  if (m == theRng0Mat()) return ":";
  switch (m->l2type) {
    case L2_REAL_SCALAR: return format("%g", m->rdata[0]);
    case L2_REAL_MATRIX: return realElements(m);
    case L2_INT_SCALAR: return std::to_string(intData(m)[0]) + "Z";
    case L2_INT_MATRIX: return intElements(m);
    case L2_BYTE_MATRIX: return std::to_string(byteData(m)[0]) + "B";
    case L2_STRING: return "\"" + std::string(strData(m)) + "\"";
    default: return std::string("<") + getdatatypestr(m->l2type) + ">";
  }
}

// The name is looked up when the text is made, in the variable table as it then stands. A slot
// past its end reads "?7" rather than being looked up.
std::string slotName(uint32_t slot) {
  if (slot >= static_cast<uint32_t>(ctVarCount())) return "?" + std::to_string(slot);
  return getSymbolName(getCtVar(static_cast<int>(slot))->symbol);
}

// Opcodes whose value is the slot of a local variable.
bool valueIsSlot(uint32_t op) {
  // The ranges lean on the order of the opcode list: an opcode added inside one of them is
  // rendered with a variable's name.
  return op <= OP_DVD_ASGN || op == OP_PRE_INC || op == OP_PRE_DEC || op == OP_POST_INC ||
         op == OP_POST_DEC || op == OP_COPY_VAR || op == OP_TAKE_ADDR ||
         (op >= OP_VAR_CALL_0 && op <= OP_VAR_CALL_N) || op == OP_PREP_FOR_1A ||
         op == OP_PREP_FOR_1B || op == OP_FOR_1A || op == OP_FOR_1B || op == OP_PREP_FOR_3 ||
         op == OP_FOR_3;
}

// Opcodes whose value is a field index.
bool valueIsField(uint32_t op) {
  // Depends on the opcode order in the same way.
  return (op >= OP_FIELD && op <= OP_PAR_FIELD) || (op >= OP_FIELD_ASGN && op <= OP_PAR_FIELD_ASGN);
}

// Literals and variables return early, without symbol or operands; other nodes recurse. The depth
// limit ends a very deep tree, or one that loops back on itself, with "...".
std::string render(const PcNode* n, int depth) {
  if (!n) return "null";
  if (depth > 64) return "...";
  if (n->opcode == OP_LITERAL) return "#" + literalText(n->literal);
  if (n->opcode == OP_VAR) return slotName(n->value);
  if (n->opcode == OP_GVAR) return "g." + std::string(getSymbolName(getGlobalVariable(static_cast<int>(n->value))->field));
  std::string s = opcodeSymbol(n->opcode);
  // The mark of a named-argument block is no value of its own.
  if (n->value != NO_VALUE && !(n->opcode == OP_STRUCT && n->value == NAMED_ARGS_BLOCK)) {
    s += ":";
    if (valueIsSlot(n->opcode)) s += slotName(n->value);
    else if (valueIsField(n->opcode)) s += getFieldName(static_cast<int>(n->value));
    else s += std::to_string(n->value);
  }
  if (n->noperands) {
    s += "(";
    for (uint32_t i = 0; i < n->noperands; ++i) {
      if (i) s += ", ";
      s += render(n->operands[i], depth + 1);
    }
    s += ")";
  }
  return s;
}

// The first three characters are the console's mark. "?" stands in when nothing was printed, so
// that ParseResult::text() still sees an error.
std::string lastMessage() {
  std::vector<std::string> lines = recentLines(1);
  if (lines.empty()) return "?";
  const std::string& l = lines.back();
  return l.size() >= 3 ? l.substr(3) : l;
}
}  // namespace

// Rewound so that reading starts at the first byte. The file stays open here, because the text is
// read only later, when tokens are asked for.
void pushScript(const std::string& text, const char* name) {
  FILE* f = tmpfile();
  fwrite(text.data(), 1, text.size(), f);
  rewind(f);
  updateCurrentFile(newStrMatCopy(name), f);
}

std::string treeText(const PcNode* node) { return render(node, 0); }

std::string parsedTree(const std::string& text) { return parseCommand(text).text(); }

void expectTrees(const std::vector<TreeCase>& cases) {
  for (const TreeCase& c : cases) EXPECT_EQ(parsedTree(c.text), c.tree) << c.text;
}

// An error wins over the head, which is null then.
std::string ParseResult::text() const {
  if (!error.empty()) return "error: " + error;
  return treeText(commandExpr(head));
}

// Unwraps at most two layers: the one-statement list, then one wrapper between OP_SET_ANS and
// OP_DISCARD. Any other head, null included, comes back as it is.
const PcNode* commandExpr(const PcNode* head) {
  if (!head || head->opcode != OP_CMDLIST_1) return head;
  const PcNode* e = head->operands[0];
  if (e->opcode >= OP_SET_ANS && e->opcode <= OP_DISCARD) e = e->operands[0];
  return e;
}

// The reset has to come before the push, as it would pop the new script as well.
ParseResult parseCommand(const std::string& text, const char* source, bool recycle) {
  initVelmoForTests();
  if (recycle) resetParseState();
  // A script line ends with its line feed; at the very end of a script the source would be
  // gone before the statement is parsed.
  pushScript(text.empty() || text.back() != '\n' ? text + "\n" : text, source);
  ParseResult r;
  try {
    // A parse error leaves by exception once its message is printed, so head keeps its null and
    // the message is read back from the screen.
    r.head = buildPcTree();
  } catch (const CommandLoopJump&) {
    r.error = lastMessage();
  }
  return r;
}

// The token that ends the statement is not in the list; a text with no token before it gives null.
Token* lexTokens(const std::string& text) {
  initVelmoForTests();
  resetParseState();
  pushScript(text + "\n", "t.vm");
  Token* first = nullptr;
  // Points at the link to fill next, first the head and then each token's next, so the first token
  // needs no case of its own.
  Token** tail = &first;
  int state = LEX_START_STMT;
  for (Token* t = getToken(state); !isStopSignal(t); t = getToken(state)) {
    *tail = t;
    tail = &t->next;
    // The category of this token is the state in which the lexer reads the next one.
    state = getTokCat(t->kind);
  }
  *tail = nullptr;
  return first;
}

void resetParseState() {
  resetFileList();
  recycleCompileState();
}

// ---- stand-in routines ----

namespace {
// Hands out the node's own literal, not a copy; the two builders below only read from it.
Value* fakePickup(PcNode* n) { return n->literal; }

// One row: the operands' elements side by side.
Value* fakeRow(PcNode* n) {
  std::vector<double> xs;
  for (uint32_t i = 0; i < n->noperands; ++i) {
    // Each operand runs through its own routine, so literals and nested rows are evaluated alike.
    Value* m = n->operands[i]->fn(n->operands[i]);
    xs.insert(xs.end(), m->rdata, m->rdata + m->len);
  }
  Value* r = allocRealMat(static_cast<uint32_t>(xs.size()), 1, static_cast<uint32_t>(xs.size()));
  for (size_t i = 0; i < xs.size(); ++i) r->rdata[i] = xs[i];
  return r;
}

// Rows of equal length stacked.
Value* fakeRows(PcNode* n) {
  // Two rows of three collect six elements, and 6 / 3 gives the row count. The column count is
  // that of the last operand, so the rows must be equally long; with no columns the division is
  // skipped.
  std::vector<double> xs;
  uint32_t cols = 0;
  for (uint32_t i = 0; i < n->noperands; ++i) {
    Value* m = n->operands[i]->fn(n->operands[i]);
    cols = m->len;
    xs.insert(xs.end(), m->rdata, m->rdata + m->len);
  }
  uint32_t len = static_cast<uint32_t>(xs.size());
  Value* r = allocRealMat(len, cols ? len / cols : 0, cols);
  for (size_t i = 0; i < xs.size(); ++i) r->rdata[i] = xs[i];
  return r;
}

struct Install {
  uint32_t opcode;
  PcOprn fn;
};
const Install kKernels[] = {{OP_LITERAL, fakePickup}, {OP_MAT_ROW, fakeRow}, {OP_MAT_ROWS, fakeRows}};
constexpr size_t kKernelCount = sizeof kKernels / sizeof *kKernels;

// The bodies are all alike: what tells the routines apart is the address of each instantiation,
// which VariantMarks::of() compares.
template <int N>
Value* variantMark(PcNode*) {
  return theNullMat();
}
template <int... N>
constexpr std::array<PcOprn, sizeof...(N)> marks(std::integer_sequence<int, N...>) {
  return {variantMark<N>...};
}
// Entry i is variantMark<i>, so a position in this array is the variant's index.
const std::array<PcOprn, N_VARIANT_OPRNS> kMarks = marks(std::make_integer_sequence<int, N_VARIANT_OPRNS>());
}  // namespace

struct FoldingKernels::Saved {
  PcOprn before[kKernelCount];
};

FoldingKernels::FoldingKernels() : saved_(new Saved) {
  initVelmoForTests();
  for (size_t i = 0; i < kKernelCount; ++i) {
    saved_->before[i] = pcOprn[kKernels[i].opcode];
    pcOprn[kKernels[i].opcode] = kKernels[i].fn;
  }
}

FoldingKernels::~FoldingKernels() {
  resetParseState();
  for (size_t i = 0; i < kKernelCount; ++i) pcOprn[kKernels[i].opcode] = saved_->before[i];
  delete saved_;
}

struct VariantMarks::Saved {
  PcOprn before[N_VARIANT_OPRNS];
};

// Replaces the whole variant table, so a node given a variant while the fixture lives carries a
// mark.
VariantMarks::VariantMarks() : saved_(new Saved) {
  initVelmoForTests();
  for (int i = 0; i < N_VARIANT_OPRNS; ++i) {
    saved_->before[i] = pcVariantOprn[i];
    pcVariantOprn[i] = kMarks[static_cast<size_t>(i)];
  }
}

VariantMarks::~VariantMarks() {
  resetParseState();
  for (int i = 0; i < N_VARIANT_OPRNS; ++i) pcVariantOprn[i] = saved_->before[i];
  delete saved_;
}

// Works on nodes built while the fixture was alive; one built before holds a routine that is not
// among the marks and gives -1.
int VariantMarks::of(const PcNode* node) {
  for (int i = 0; i < N_VARIANT_OPRNS; ++i)
    if (node->fn == kMarks[static_cast<size_t>(i)]) {
      // The variant list names the opcodes of the nodes each routine stands in for.
      EXPECT_TRUE(variantStandsFor(static_cast<VariantOprn>(i), node->opcode))
          << "variant " << i << " on a node of opcode " << node->opcode;
      return i;
    }
  return -1;
}
