// Methods of automata (running them, feeding and draining their ports from outside) and
// their states read as fields.
#include "runtime/eval/field_lookup.h"
#include "runtime/eval/index_eval.h"
#include "runtime/automata/automaton.h"
#include "runtime/automata/automaton_methods.h"
#include "frontend/tree.h"
#include "values/pools.h"
#include "values/objects.h"
#include "values/stackqueue.h"
#include "values/vector.h"

namespace {
Value* evalArg(PcNode* args, uint32_t k) {
  PcNode* n = args->operands[k];
  return n->fn(n);
}

uint32_t portArg(PcNode* args, uint32_t k) { return static_cast<uint32_t>(evalIndex(args->operands[k])); }
}  // namespace

// The run takes its own hold on the receiver, and what the body puts out stays queued on its
// ports, so the call itself yields only the empty matrix.
Value* mat_field_run_proc(PcNode*, Value* recv, PcNode*) {
  runAutoMaton(recv);
  return theEmptyMat();
}

Value* mat_field_output_proc(PcNode*, Value* recv, PcNode*) {
  return queOutput(getProcPort(procOf(recv), 1)->output);
}

Value* mat_field_output1_proc(PcNode*, Value* recv, PcNode* args) {
  uint32_t k = portArg(args, 0);
  // A port not there yet is made with those before it: asking a new automaton for port 3 adds
  // ports 2 and 3.
  return queOutput(getProcPort(procOf(recv), k)->output);
}

Value* mat_field_input_proc(PcNode*, Value* recv, PcNode* args) {
  queInput(getProcPort(procOf(recv), 1)->input, evalArg(args, 0));
  return theEmptyMat();
}

Value* mat_field_input2_proc(PcNode*, Value* recv, PcNode* args) {
  // The port number is evaluated, and the port made, before the value, the reverse of procSend.
  uint32_t k = portArg(args, 1);
  Xport* port = getProcPort(procOf(recv), k);
  queInput(port->input, evalArg(args, 0));
  return theEmptyMat();
}

Value* procStateField(Value* automaton, int field, PcNode*) {
  Vector* states = procOf(automaton)->params;
  // An automaton without a state block has no table.
  if (states)
    for (uint32_t i = 0; i < states->count; ++i) {
      Sfield* s = static_cast<Sfield*>(elementAt(states, i));
      if (s->symbol == field) return s->value;
    }
  return theDneMat();
}
