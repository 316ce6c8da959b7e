// The builtin calls running, for the messages raised at them: the name each was called by and
// the argument at fault.
#pragma once

struct Bfunc;
struct PcNode;
struct Value;

// A builtin call in progress, held on the stack of the call for its body's run; the innermost
// is the frame state's, each pointing at the one it runs inside.
class BfCallSite {
 public:
  BfCallSite(const Bfunc* f, Value* args, PcNode* node);
  ~BfCallSite();
  BfCallSite(const BfCallSite&) = delete;
  BfCallSite& operator=(const BfCallSite&) = delete;

  const Bfunc* f;
  Value* args;
  PcNode* node;
  BfCallSite* outer;
};

// Sets the raisers' notes of running builtin calls (core/errors.h).
void installBuiltinErrorNotes();
