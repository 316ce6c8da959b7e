// Executable nodes, their pool, and the building of statement code from statement nodes.
#pragma once
#include <cstdint>
#include "core/opcodes.h"
#include "frontend/routines.h"
#include "values/hash.h"
#include "values/matrix.h"

struct InstNode;

// What a node's compiled slot holds, each block beginning with this: its size in bytes, by which
// the node's owner frees it, what it is, and a block of another kind kept for the same node (a
// function body's program at the body's first node, and the program of the loop that node
// begins beside it).
enum CompiledKind : uint32_t { kCompiledSteps, kCompiledCondition, kProgramLoop, kProgramBody, kLiteralClass, kSmallPlan };
struct CompiledBlock {
  size_t bytes;
  uint32_t kind;
  uint32_t tag;  // the kind's own use: a loop refused for good keeps its refusal there, plus one
  CompiledBlock* beside;
};
// kLiteralClass: the class a structure literal makes its objects of, linked; let go with the node.
struct LiteralClassBlock : CompiledBlock {
  Value* cls;
};

struct PcNode {
  uint32_t opcode;
  uint32_t value;      // slot, global index, count, field index...; NO_VALUE when none
  uint32_t noperands;
  uint32_t line;
  Value* file;        // name of the source the node was read from, linked
  PcOprn fn;
  union {
    PcNode** operands; // child nodes, from the compile context's pods
    Value* literal;   // OP_LITERAL: the literal value itself, linked
  };
  PcNode* next;        // the statement run after this one
  PcNode* plink;       // owner list or free list
  // Arithmetic over real scalars keeps the tree's compiled form here, made at its first run,
  // and so do a loop's head, the first node of a function body run in doubles and the root of a
  // jump's condition (its compiled steps): blocks that begin with a CompiledBlock, freed with
  // the node.
  void* scalarCode;
};

// A text of other than one character written as a literal keeps in its node's `value` the code
// a table files it under (textKeyCode), made once as it is read: T@"name" hashes nothing.
inline bool isCodedTextLiteral(const PcNode* n) { return n->opcode == OP_LITERAL && hasTextKeyCode(n->literal); }

// A node's value: what its compiled function makes of it.
inline Value* evalNode(PcNode* n) { return n->fn(n); }

// What the `value` of a `^` node holds: the exponent written as the literal 2, 3 or 0.5, which
// the node runs as a square, a cube or the builtin square root, without the general power
// (NO_VALUE for any other exponent).
enum PowerShortcut : uint32_t { POW_SQUARE = 2, POW_CUBE = 3, POW_SQUARE_ROOT = 12 };

// Node pool.
PcNode* newPcNode(uint32_t opcode, uint32_t value, uint32_t noperands, uint32_t line);
// Lets go of the name record the nodes of the last source shared; nodes keep their links.
void forgetSourceName();
PcNode* newMatPcNode(Value* value, uint32_t line);
inline void setPcCub(PcNode* node, uint32_t k, PcNode* child) { node->operands[k] = child; }
// x.f of a variable x.
inline bool isVariableField(const PcNode* n) {
  return n->opcode == OP_FIELD && n->noperands == 1 && n->operands[0]->opcode == OP_VAR;
}
// T@k of a variable T.
inline bool isEntryOfVariable(const PcNode* n) {
  return n->opcode == OP_HASH_ENTRY && n->noperands == 2 && n->operands[0]->opcode == OP_VAR;
}
// T@k of a variable T under a key that is a variable or a literal.
inline bool isVariableEntry(const PcNode* n) {
  return isEntryOfVariable(n) && (n->operands[1]->opcode == OP_VAR || n->operands[1]->opcode == OP_LITERAL);
}
void addPcCub(PcNode* node, PcNode* child);
void recyclePcLib(PcNode* list);
void recycleSMPcLib(PcNode* list);

// Statement code.
PcNode* buildPcTree();
PcNode* buildFuncCodeTree(InstNode* list);
InstNode* transformInstructList(InstNode* list);
InstNode* appendInstNode(InstNode* list, InstNode* statement);
