// The operation table and the variant-routine table, filled at start-up.
#include "executor/optable.h"
#include <string>
#include "console/console.h"
#include "console/shell.h"
#include "executor/exits.h"
#include "frontend/keywords.h"
#include "frontend/tree.h"

PcOprn pcOprn[N_OPCODES];
PcOprn pcVariantOprn[N_VARIANT_OPRNS];

namespace {
// The message of an operation without a routine, by opcode; the value is never evaluated
// here, so its kind shows as unknown.
const char* undefinedOprFormat(uint32_t opcode) {
  switch (opcode) {
    case OP_PRE_INC: return "%s++(%s) undefined";
    case OP_PRE_DEC: return "%s--(%s) undefined";
    case OP_DEREF: return "%s, dereferencing non-pointer";
    case OP_REF: case OP_REF2: case OP_REFMD:
    case OP_REFM: case OP_MAT_ENTRY1: case OP_MAT_ENTRY2: case OP_MAT_ENTRY_ROWS:
    case OP_MAT_ENTRY_COLS: return "%s(%s)[] undefined";
    case OP_NEG: return "%s-(%s) undefined";
    case OP_MBF_CALL_NP: case OP_NP_CALL: return "%s(%s){} undefined";
    case OP_PARTIAL_CALL: return "%s(%s)() undefined";
    case OP_TRANSPOSE: return "%s(%s)' undefined";
    case OP_DFLT_ARG: return "%s(%s)(*) 'function default arg value' undefined";
    case OP_PROC_RECV: return "%s(%s).get undefined";
    case OP_PROC_SEND: return "%s(%s).put undefined";
    case OP_UPD_STATE: return "%s(%s) 'automaton state update' undefined";
    default: return "undefined operation between %s and %s";
  }
}

std::string errorPrefix(const PcNode* node) {
  char buf[512];
  const char* text = opr2str(static_cast<int>(node->opcode));
  if (node->file && node->file->l2type == L2_STRING)
    snprintf(buf, sizeof buf, "Error %s %ld \"%s\": ", strData(node->file),
             static_cast<long>(node->line), text);
  else
    snprintf(buf, sizeof buf, "Error %ld \"%s\": ", static_cast<long>(node->line), text);
  return buf;
}

// Shell commands run here only as far as ending the program; the command table comes later.
Matrix* execSyscmdExitOnly(PcNode* node) {
  if (node->value == static_cast<uint32_t>(findSyscmd("exit"))) exit_bf();
  return undefinedOprn(node);
}

// Opcodes whose entries stay empty: codes of the parser that never label a node that runs.
bool isParserOnly(uint32_t op) {
  return op == OP_REV_MEMBER || (op > OP_YIELD && op != OP_DCOLON && op != OP_IMPLIES &&
                                 op != OP_FORMAL_ARG && op != OP_OPERAND);
}
}  // namespace

Matrix* undefinedOprn(PcNode* node) {
  std::string prefix = errorPrefix(node);
  const char* format = undefinedOprFormat(node->opcode);
  saveErrorMesg(format, prefix.c_str(), "data of type ???");
  xAbort(nullptr);
}

namespace {
struct OprnEntry {
  uint32_t opcode;
  PcOprn fn;
};

// The routine of each opcode, grouped by the layer that provides it; an opcode not listed
// raises the undefined-operation error when it runs.
const OprnEntry kOprnRoutines[] = {
    // Shell commands.
    {OP_SYSCMD, execSyscmdExitOnly},
    // Statements and control flow.
    // Expression evaluation.
    // Assignment.
    // Calls and builtins.
};

struct VariantEntry {
  VariantOprn variant;
  PcOprn fn;
};

// The faster routines the parser installs in nodes, grouped by layer as above.
const VariantEntry kVariantRoutines[] = {
    // Expression evaluation.
    // Assignment.
    {VR_doVarAsgnChkDomain, undefinedOprn},
};
}  // namespace

void setTreeOprnFunc() {
  for (uint32_t op = 0; op < N_OPCODES; ++op) pcOprn[op] = isParserOnly(op) ? nullptr : undefinedOprn;
  for (const OprnEntry& e : kOprnRoutines) pcOprn[e.opcode] = e.fn;
  for (PcOprn& fn : pcVariantOprn) fn = undefinedOprn;
  for (const VariantEntry& e : kVariantRoutines) pcVariantOprn[e.variant] = e.fn;
}

bool hasOprnRoutine(uint32_t opcode) {
  return opcode < N_OPCODES && pcOprn[opcode] && pcOprn[opcode] != undefinedOprn;
}
