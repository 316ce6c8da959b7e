// The function stack: frames of running calls, with the command-line frame at depth 0.
#pragma once
#include <cstdint>
#include "executor/variables.h"
#include "values/matrix.h"

struct FuncRec;
struct Xproc;
struct PcNode;

struct CallFrame {
  FuncRec* func;    // the running user function; null in frame 0 and automaton frames
  Xproc* xproc;     // set only in an automaton's own frame
  PcNode* pc;       // the node run next; null when the frame has finished
  VarList* vars;    // the slots
  Matrix* parent;   // receiver of a member call, not linked; null when none
  int* addrstatus;  // status word shared by the addresses taken in this activation, or null
};

// The deepest frame that may run; asking for the frame past it is the recursion error.
constexpr uint32_t MAX_FUNC_DEPTH = 2048;
// After a command, a grown stack is cut back to this many frames.
constexpr uint32_t FUNCVEC_TRIM = 512;

extern CallFrame** funcvec;
extern uint32_t fvcap;
// The current frame; funcvec[getStackDepth()] except while a yielded-to automaton runs.
extern CallFrame* top;
// Spare frames parked while automata run in their place.
extern Vector* savedfuncs;

void initFuncStack();
uint32_t getStackDepth();
// The counter getStackDepth reads, for the pools to stamp records without a call.
const uint32_t* stackDepthCounter();
// The frame for depth+1, growing the array when needed; depth is unchanged.
CallFrame* getNextFunc();
// A new frame of n slots (16 when n is 0).
CallFrame* newFunction(int n);
void destroyFunction(CallFrame* f);
// Unwinds to the command line (printing the call-stack lines when deeper) and trims the array.
void dumpFuncStack();
// Unwinds to depth d (a try statement catching); nothing happens when depth <= d.
void dumpFuncStackTo(uint32_t d);

FuncRec* getTopFuncRec();
// The receiver of the running member call; without one, null for no node, else the error.
Matrix* getParent(PcNode* node);
Matrix** getParentP(PcNode* node);

// The call protocol. pushFrame makes f (from getNextFunc, filled by the caller) the current
// frame one level up. popFrame empties slots 1 to nslots-1, takes slot 0's value out with its
// link turned into the temporary mark, clears slot 0's domain, goes back one level and kills
// the addresses taken in the call.
void pushFrame(CallFrame* f);
Matrix* popFrame(uint32_t nslots);
// Empties slots 0 to nslots-1 of a frame as unwinding does (never an automaton's own frame).
void emptyFrame(CallFrame* f, uint32_t nslots);
// Refreshes topvarvec after the current frame's list has grown.
void refreshTopVarVec();
// Slot count of a frame: its function's compile-time variable count, else its list's capacity.
uint32_t frameSlotCount(const CallFrame* f);

// Automaton runs: the automaton's own frame takes the place at depth+1 and the spare frame it
// displaces is parked; unparking puts the spare back (unwinding does it for abandoned runs).
void parkSpareFrame(CallFrame* automatonFrame);
void unparkSpareFrame(uint32_t d);
// Ends the automaton run at the current depth: its spare goes back and the caller is current.
void leaveAutomatonRun();
