// The running program's state: the function stack, the current frame and its slots.
#pragma once
#include <cstdint>
#include <vector>

struct CallFrame;
struct Matrix;
struct Vector;

struct FrameState {
  // The frames by depth, funcvec[0] the command line's; fvcap entries allocated.
  CallFrame** funcvec = nullptr;
  uint32_t fvcap = 0;
  // The current frame; funcvec[getStackDepth()] except while a yielded-to automaton runs.
  CallFrame* top = nullptr;
  // Spare frames parked while automata run in their place.
  Vector* savedfuncs = nullptr;
  // The depth of the current frame; read through getStackDepth, written only by the stack.
  uint32_t g_stackDepth = 0;
  // The slot array of the current frame: slot k is entry k. Refreshed whenever the current
  // frame changes or its list grows.
  void** topvarvec = nullptr;
  // Raised by a variable that does not hold a real scalar while a scalar tree runs; nothing in
  // a tree has side effects, so the tree runs to its end and its caller looks at the flag once.
  bool g_scalarMiss = false;
  // Links held on the automata whose frames are running: the one each run started and those
  // it yielded to (automata/automaton.cpp).
  std::vector<Matrix*> runHolds;
  // Receivers held by running methods that change them, innermost last (assign/lvalue.cpp).
  std::vector<Matrix*> heldReceivers;
  // Set by tests only: every tree, element and loop then takes the general route, and so do the
  // shortcuts of strings (characters read as singletons, comparisons in place), so that the
  // text the two routes print can be compared.
  bool g_doublesOff = false;
};

extern FrameState g_frameState;
// constexpr so that a member's address stays a constant in static tables.
constexpr FrameState& frameState() { return g_frameState; }
