// The code of an automaton's body, kept once for every automaton read from a text that parses to
// the same tree: each step then runs nodes that stay in the cache however many automata take turns.
#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>
#include "frontend/block_parts.h"

struct PcNode;
struct MemPod;
struct Vector;

struct ProcCode {
  uint32_t refs = 1;
  uint64_t shape = 0;       // a digest of the tree, compared before the tree itself
  PcNode* code = nullptr;   // the body's first node
  PcNode* nodes = nullptr;  // what the body is made of, freed with the last automaton
  PcNode* literals = nullptr;
  MemPod* pods = nullptr;
  // What the body's parse depended on beside its tree: the symbols and kinds of the frame's
  // slots, and the symbols and access codes of the states.
  std::vector<int> names;
  // Its try bodies, and the nodes of each, found the first time a run goes on after a failure
  // or a stop (automaton.cpp).
  std::vector<BlockPart> parts;
  std::vector<std::unordered_set<PcNode*>> regions;
};

// The code the parser made for a new automaton, given up to the record: the one of an automaton
// alive whose tree is the same, but for its lines, which lie *lineShift away; else a new record.
// `parts` are the try bodies the parser noted, kept with a new record.
ProcCode* shareProcCode(PcNode* code, Vector* ctvars, Vector* states, PcNode* nodes, PcNode* literals,
                        MemPod* pods, std::vector<BlockPart>&& parts, int32_t* lineShift);
// Lets go of an automaton's hold of its code, freeing it with the last one.
void releaseProcCode(ProcCode* code);
// How far the line a node of running code was read from lies from the line it keeps: nonzero
// only in an automaton that shares the code of one read elsewhere in the text.
long procCodeLineShift(const PcNode* node);
