// Opcodes of executable nodes and their facts (printed name, priority), all from the opcode list.
#pragma once
#include <cstdint>

enum : uint32_t {
#define OPCODE(symbol, number, printed, routine, priority) OP_##symbol = number,
#include "core/opcode_list.h"
#undef OPCODE
};

// One per line of the list.
constexpr uint32_t N_OPCODES = 0
#define OPCODE(symbol, number, printed, routine, priority) +1
#include "core/opcode_list.h"
#undef OPCODE
    ;

// Operation codes that kernels hand to the error raisers to name their operator when there
// is no node (a builtin reached the kernel).
enum OprCode : int {
  OPR_SUM = OP_ADD, OPR_SUB = OP_SUB, OPR_MPY = OP_MUL, OPR_BSL = OP_BSL,
  OPR_MOD = OP_MOD, OPR_DVD = OP_DIV, OPR_DMU = OP_DOTMUL, OPR_DDV = OP_DOTDIV,
  OPR_POW = OP_POW, OPR_DPW = OP_DOTPOW, OPR_NEG = OP_NEG, OPR_TRS = OP_TRANSPOSE
};

// The small operand of a node that has none.
constexpr uint32_t NO_VALUE = 2147483647;

namespace opcode_list {
// The priority of codes that never split an expression: binds tighter than any operator.
constexpr int NONE = 2147483647;

struct Facts {
  uint32_t number;
  const char* symbol;
  const char* printed;
  int priority;
};

constexpr Facts kFacts[] = {
#define OPCODE(symbol, number, printed, routine, priority) {number, #symbol, printed, priority},
#include "core/opcode_list.h"
#undef OPCODE
};

// Facts are looked up by number, so every number from 0 up must sit at its own place.
constexpr bool inNumberOrder() {
  for (uint32_t i = 0; i < N_OPCODES; ++i)
    if (kFacts[i].number != i) return false;
  return true;
}
static_assert(inNumberOrder(), "the opcode list must give each number 0 .. N_OPCODES-1 once, in order");
}  // namespace opcode_list

// Runs of the list that code tests by range. ORDER: each is a run of consecutive lines of the
// opcode list, marked there; a line moved out of its run changes what these answer.
// = += -= *= /=: a plain variable target takes the value in place.
constexpr bool isPlainOrCompoundAssign(uint32_t op) { return op <= OP_DVD_ASGN; }
constexpr bool isCompoundAssign(uint32_t op) { return op >= OP_ADD_ASGN && op <= OP_DVD_ASGN; }
// ASGN .. PARAM_ASGN: statements that store; their value is neither kept in ans nor shown.
constexpr bool isStoringStatement(uint32_t op) { return op <= OP_PARAM_ASGN; }
// == > < != >= <=, in that order.
constexpr uint32_t kComparisonCount = OP_LE - OP_EQ + 1;
constexpr bool isComparison(uint32_t op) { return op - OP_EQ < kComparisonCount; }
// + - * and /: the operators whose scalar trees compile to routines.
constexpr bool isScalarArithmetic(uint32_t op) { return op - OP_ADD <= OP_DIV - OP_ADD; }
// From the index limits on: codes an expression statement keeps as they are, unwrapped.
constexpr bool standsUnwrapped(uint32_t op) { return op >= OP_MAX_INDEX; }
constexpr bool isCommandList(uint32_t op) { return op >= OP_CMDLIST_1 && op <= OP_CMDLIST_N; }
// Every code up to YIELD labels a node that runs; the parser-only codes follow.
constexpr bool hasRoutine(uint32_t op) { return op <= OP_YIELD; }

// The priority the parser gives an operator; codes without one bind tightest.
constexpr int thePriorityOf(uint32_t opcode) {
  return opcode < N_OPCODES ? opcode_list::kFacts[opcode].priority : opcode_list::NONE;
}

// The name messages and node texts print for an opcode; "undefined" when it has none.
constexpr const char* opr2str(int opcode) {
  return opcode >= 0 && static_cast<uint32_t>(opcode) < N_OPCODES && opcode_list::kFacts[opcode].printed
             ? opcode_list::kFacts[opcode].printed
             : "undefined";
}

// The symbol of an opcode as the list spells it ("ADD" for OP_ADD).
constexpr const char* opcodeSymbol(uint32_t opcode) {
  return opcode < N_OPCODES ? opcode_list::kFacts[opcode].symbol : "?";
}
