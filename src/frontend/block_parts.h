// The parts of an automaton's block statements that run only where the statement leads (an
// arm of an if, the body of a while or until loop, a case of a switch, the body of a try),
// noted as the automaton's body is built, and the region of nodes such a part spans.
#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

struct PcNode;

enum class BlockPartKind : uint8_t { IfArm, Loop, SwitchCase, TryBody };

struct BlockPart {
  PcNode* statement;   // the statement's first node: its first arm's jump, the loop's head, the switch, the try
  PcNode* body;        // the part's first node
  PcNode* bound;       // where the part's statements lead when they end: its region stops there
  BlockPartKind kind;
  uint32_t arms;       // an if: the jumps of its arms, which follow one another from `statement`
};

// The nodes of a part or a try body: everything reachable from `start` without passing `after`,
// and without following the jumps of break, continue and return, which are the only ways out
// other than `after`.
void collectBlockRegion(PcNode* start, PcNode* after, std::unordered_set<PcNode*>* region);
