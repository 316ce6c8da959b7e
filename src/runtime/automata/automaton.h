// Automata: their state record, runs as coroutines on the function stack, stop, yield and ports.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct PcNode;
struct Vector;
struct ProcCode;
struct CallFrame;
struct Xport;
struct Sfield;

// The state of an automaton, kept in its own frame.
// What a step reads comes first, so that it lies in the line the run's start reads.
struct Xproc {
  PcNode* resume;    // where the next run starts; none to go on from the frame's next node
  Xport* port1;      // port 1 again, reached without the vector by every put and get of one
  Vector* params;    // its states (Sfield*), in the order written; none without a state block
  Vector* ports;     // Xport*, port k at position k-1; port 1 exists from the start
  ProcCode* code;    // its body, shared with the automata read from texts that parse alike
  int32_t lineShift; // how far its text lies from the one the shared code was read from
};

inline CallFrame* procFrameOf(Value* automaton) { return static_cast<CallFrame*>(automaton->xdata); }
Xproc* procOf(Value* automaton);

// A new automaton value over the frame, which owns the state record.
Value* newProcMat(CallFrame* frame);
// Frees the frame and the state record of an automaton value (the value layer's hook).
void freeProcMat(Value* automaton);
Vector* procStates(Xproc* proc);

// Port k (1-based) of the automaton, made with the ports before it when missing.
Xport* getMoreProcPorts(Xproc* proc, uint32_t k);
inline Xport* getProcPort(Xproc* proc, uint32_t k) { return k == 1 ? proc->port1 : getMoreProcPorts(proc, k); }

// Runs the automaton once: until its code ends, or it stops, or what it yielded to stops.
void runAutoMaton(Value* automaton);
// The same run for a caller that holds the automaton from before the run until after it, also
// when the run fails (letting go of it then as a temporary, which the sweep after the unwinding
// frees): the run takes no hold of its own.
void stepHeldAutoMaton(Value* automaton);

// Node operations.
Value* setProcStates(PcNode* node);  // an automaton literal with its state block
Value* procStop(PcNode* node);       // stop
Value* procYield(PcNode* node);      // yield a
Value* procRecv(PcNode* node);       // this.get, this.get(k)
Value* procSend(PcNode* node);       // this.put(v), this.put(v, k)

// The state named by the field index, as field access reads it; the DNE value when none.
Value* procStateField(Value* automaton, int field, PcNode* node);

// Makes the automaton reader and the state lookups known to the layers below (start-up).
void registerAutomata();
