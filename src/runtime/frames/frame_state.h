// The running program's state in a session: the scalar evaluator's miss flag, the links held
// by running automata and methods, the tests' switch of the doubles route. The function stack
// itself is persistent()'s: its frames are reused from one session to the next.
#pragma once
#include <cstdint>
#include <vector>
#include "core/persistent.h"

struct CallFrame;
struct PcNode;
struct Value;
struct Vector;

struct FrameState {
  // Raised by a variable that does not hold a real scalar while a scalar tree runs; nothing in
  // a tree has side effects, so the tree runs to its end and its caller looks at the flag once.
  bool g_scalarMiss = false;
  // Links held on the automata whose frames are running: the one each run started and those
  // it yielded to (automata/automaton.cpp).
  std::vector<Value*> runHolds;
  // The bodies of the automata alive, each kept once for every automaton whose text parses to
  // it (automata/proc_code.cpp).
  std::vector<struct ProcCode*> procCodes;
  // A run of an automaton going on inside try bodies: the try statements to enter, outermost
  // first, and last the node to go on from in the innermost body; each try takes its own
  // node off the front as it starts (automata/automaton.cpp, exec/exec.cpp).
  std::vector<PcNode*> tryResumePath;
  // Receivers held by running methods that change them, innermost last (assign/lvalue.cpp).
  std::vector<Value*> heldReceivers;
  // Set by tests only: every tree, element and loop then takes the general route, and so do the
  // shortcuts of strings (characters read as singletons, comparisons in place), so that the
  // text the two routes print can be compared.
  bool g_doublesOff = false;
  // The member call x.f(args) whose argument list is being passed, innermost first: a refusal
  // of an argument is placed at the whole call, which names the member, not at the list
  // (calls/object_member_calls.cpp, frames/argdomains.cpp).
  PcNode* memberArgs = nullptr;
  PcNode* memberCall = nullptr;
  // The builtin call running, innermost, for the messages raised at it (frames/bfcall_errors.h).
  class BfCallSite* bfCall = nullptr;
  // The multiple assignment waiting for the outputs of its call's frame, innermost (below).
  struct OutputsWait* outputsWait = nullptr;
};

// A multiple assignment to plain variables, [a, b] = f(...), waits for the frame its call node
// makes: the call entry takes the wait once the arguments are read (`call` cleared, the frame's
// `depth` noted), and that frame's assembly of its `count` outputs hands them, each linked, into
// `values` (setting `handed`) instead of making the list the statement would take apart. The
// statement holds the wait on its stack and puts back the one it found, whatever happens.
constexpr uint32_t kHandedOutputs = 8;
struct OutputsWait {
  PcNode* call;
  uint32_t count;
  uint32_t depth;  // 0 until the call's frame is known: a body never runs at the command line's
  bool handed;
  Value* values[kHandedOutputs];
};

extern FrameState g_frameState;
// constexpr so that a member's address stays a constant in static tables.
constexpr FrameState& frameState() { return g_frameState; }
