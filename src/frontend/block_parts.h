// The try bodies of an automaton's code, noted as its body is built, and the region of nodes
// such a body spans: a run going on inside one after a failure or a stop enters its try first.
#pragma once
#include <unordered_set>
#include <vector>

struct PcNode;

struct BlockPart {
  PcNode* statement;   // the try's node
  PcNode* body;        // the body's first node
  PcNode* bound;       // where the body's statements lead when they end: its region stops there
};

// The nodes of a part or a try body: everything reachable from `start` without passing `after`,
// and without following the jumps of break, continue and return, which are the only ways out
// other than `after`.
void collectBlockRegion(PcNode* start, PcNode* after, std::unordered_set<PcNode*>* region);
