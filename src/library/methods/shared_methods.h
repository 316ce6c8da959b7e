// The method-table form of the file and automaton methods, which never copy their receiver.
#pragma once
#include "runtime/automata/automaton_methods.h"
#include "library/methods/file_methods.h"
#include "library/methods/methods.h"

// A file or an automaton is shared by every holder, so its methods need neither the receiver's
// place nor the in-place protocol: the kernel gets the receiver's node (its messages name the
// receiver), the receiver and the arguments.
template <Value* (*Kernel)(PcNode* node, Value* recv, PcNode* args)>
Value* sharedMethod(MethodCall& c) {
  return Kernel(c.recvNode, c.recv, c.args);
}
