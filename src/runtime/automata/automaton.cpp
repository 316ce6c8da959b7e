// Automata: their state record, runs as coroutines on the function stack, stop, yield and ports.
#include "runtime/automata/automaton.h"
#include "runtime/automata/proc_code.h"
#include <algorithm>
#include <unordered_set>
#include <vector>
#include "runtime/frames/frame_state.h"
#include "core/errors.h"
#include "core/exits.h"
#include "core/opcodes.h"
#include "frontend/block_parts.h"
#include "core/output.h"
#include "frontend/parser_state.h"
#include "runtime/eval/index_eval.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/dispatch.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "frontend/literals.h"
#include "frontend/scopes.h"
#include "frontend/tree.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/objects.h"
#include "values/pools.h"
#include "values/setmember.h"
#include "values/stackqueue.h"
#include "values/vector.h"

namespace {
// Links held on the automata whose frames are running: the one each run started and those it
// yielded to. A run lets go of what it added when it ends, so no holder dropping an automaton
// in mid-run can free the frame being run.

void freeXportEntry(void* p) { freeXport(static_cast<Xport*>(p)); }

void freeXproc(Xproc* xp) {
  if (xp->params) freeVector(xp->params, freeSfieldEntry);
  freeVector(xp->ports, freeXportEntry);
  releaseProcCode(xp->code);
  recycleBlockOf(xp);
}

// The frame of the running automaton, or none.
Xproc* runningProc() { return persistent().top->xproc; }

void letGoAbove(size_t mark, bool failed) {
  while (frameState().runHolds.size() > mark) {
    Value* held = frameState().runHolds.back();
    frameState().runHolds.pop_back();
    // After a failure the frame may still stand on the stack until the catching site unwinds
    // it, so the link becomes the temporary mark and the sweep after that frees it.
    if (failed) unlinkAsResult(held);
    else if (held->status >= 2 * MAT_LINK) held->status -= MAT_LINK;  // held elsewhere: a step's case
    else ucReleaseMat(held);
  }
}

// The port number of a get or put: an index of 1 or more; port 1 without one.
uint32_t portNumber(PcNode* indexNode) { return indexNode ? static_cast<uint32_t>(evalIndex(indexNode)) : 1; }
}  // namespace

Xproc* procOf(Value* automaton) { return procFrameOf(automaton)->xproc; }

Vector* procStates(Xproc* proc) { return proc->params; }

Value* newProcMat(CallFrame* frame) { return newBareOf(L2_AUTOMATON, frame); }

void freeProcMat(Value* automaton) {
  CallFrame* f = procFrameOf(automaton);
  if (!f) return;
  Xproc* xp = f->xproc;
  destroyFunction(f);
  if (xp) freeXproc(xp);
  automaton->xdata = nullptr;
}

// Ports come into being with every port before them: a port number the machine cannot hold
// ports for up to is the allocation error at once, and a large but possible one polls the
// interrupt while the ports are made.
Xport* getMoreProcPorts(Xproc* proc, uint32_t k) {
  Vector* ports = proc->ports;
  if (ports->count < k) {
    constexpr uint64_t kPortBytes = sizeof(Xport) + 2 * sizeof(Queue) + sizeof(void*);
    uint64_t bytes = uint64_t{k - ports->count} * kPortBytes;
    if (!m_request_possible(bytes)) allocFailed(bytes);
    while (ports->count < k) {
      pollEvery(ports->count);
      addElement(ports, newXport());
    }
  }
  return static_cast<Xport*>(elementAt(ports, k - 1));
}

namespace {
// The try bodies of the code that hold `node`, outermost first: an outer body's region holds an
// inner try besides its own nodes.
std::vector<const BlockPart*> procTriesHolding(ProcCode* code, const PcNode* node) {
  if (code->regions.size() != code->parts.size()) {
    code->regions.assign(code->parts.size(), {});
    for (size_t i = 0; i < code->parts.size(); ++i)
      collectBlockRegion(code->parts[i].body, code->parts[i].bound, &code->regions[i]);
  }
  std::vector<size_t> holding;
  for (size_t i = 0; i < code->parts.size(); ++i)
    if (code->regions[i].count(const_cast<PcNode*>(node))) holding.push_back(i);
  std::sort(holding.begin(), holding.end(),
            [code](size_t a, size_t b) { return code->regions[a].size() > code->regions[b].size(); });
  std::vector<const BlockPart*> parts;
  for (size_t i : holding) parts.push_back(&code->parts[i]);
  return parts;
}

// A run going on at `from` inside try bodies enters each try on the way, so that its body is
// protected as a run from the try's start would have it: the first try's node, with the way to
// `from` left for the tries to take; `from` itself anywhere else.
PcNode* procEnterTriesOnTheWay(ProcCode* code, PcNode* from) {
  frameState().tryResumePath.clear();
  if (!from) return from;
  std::vector<PcNode*> path;
  for (const BlockPart* part : procTriesHolding(code, from)) path.push_back(part->statement);
  if (path.empty()) return from;
  path.push_back(from);
  frameState().tryResumePath = std::move(path);
  return frameState().tryResumePath.front();
}

// Sets where the automaton's frame, now on top of the stack, goes on: after its stop or yield,
// else where its pc stands (the statement group that failed, when its last run failed), by way
// of the tries around that place.
void procSetGoOn(CallFrame* frame) {
  Xproc* xp = frame->xproc;
  ProcCode* code = xp->code;
  PcNode* from = frame->pc;
  if (xp->resume) {
    from = xp->resume;
    xp->resume = nullptr;
  } else if (!from || from == code->code) {
    return;  // not started yet, or at its end
  }
  frame->pc = code->parts.empty() ? from : procEnterTriesOnTheWay(code, from);
}

// One run of the automaton's frame, its holder's link kept by the caller for the whole run:
// what it yields to is held on runHolds above mark and let go when the run ends.
inline void runHeldProcFrame(Value* automaton, size_t mark) {
  CallFrame* af = procFrameOf(automaton);
  parkSpareFrame(af, getNextFunc());  // the recursion error comes before anything changes
  pushFrame(af);
  try {
    procSetGoOn(af);
    runDispatchLoop();
  } catch (...) {
    letGoAbove(mark, true);
    throw;
  }
  leaveAutomatonRun();
  if (frameState().runHolds.size() > mark) letGoAbove(mark, false);
}
}  // namespace

void runAutoMaton(Value* automaton) {
  size_t mark = frameState().runHolds.size();
  getNextFunc();  // the recursion error before the hold
  frameState().runHolds.push_back(linkMat(automaton));
  runHeldProcFrame(automaton, mark);  // lets go of that hold with the rest above mark
}

void stepHeldAutoMaton(Value* automaton) { runHeldProcFrame(automaton, frameState().runHolds.size()); }

Value* procStop(PcNode* node) {
  persistent().top->pc = node->next;
  if (Xproc* xp = runningProc()) xp->resume = node->operands[0];
  return theNullMat();
}

Value* procYield(PcNode* node) {
  Xproc* xp = runningProc();
  if (!xp) error_undef_opr(node, nullptr, static_cast<int>(node->opcode));
  PcNode* target = node->operands[0];
  Value* other = target->fn(target);
  if (other->l2type != L2_AUTOMATON) error_undef_opr(node, other, static_cast<int>(node->opcode));
  frameState().runHolds.push_back(linkMat(other));
  xp->resume = node->operands[1];
  persistent().top->pc = nullptr;
  CallFrame* of = procFrameOf(other);
  // The other takes this one's place on the stack too: a call it makes returns to the frame
  // at this depth, which must be its own, not the one that yielded.
  persistent().funcvec[getStackDepth()] = of;
  persistent().top = of;
  refreshTopVarVec();
  procSetGoOn(of);
  return theNullMat();
}

Value* procRecv(PcNode* node) {
  Xproc* xp = runningProc();
  if (!xp) error_undef_opr(node, nullptr, OP_PROC_RECV);
  PcNode* args = node->operands[1];
  uint32_t k = portNumber(args->noperands ? args->operands[0] : nullptr);
  return queOutput(getProcPort(xp, k)->input);
}

Value* procSend(PcNode* node) {
  Xproc* xp = runningProc();
  if (!xp) error_undef_opr(node, nullptr, OP_PROC_SEND);
  PcNode* args = node->operands[1];
  PcNode* item = args->operands[0];
  Value* value = item->fn(item);
  uint32_t k = portNumber(args->noperands > 1 ? args->operands[1] : nullptr);
  queInput(getProcPort(xp, k)->output, value);
  return theEmptyMat();
}

Value* setProcStates(PcNode* node) {
  Value* automaton = node->operands[1]->literal;
  if (isShared(automaton)) xMesg("fmat multi-linked");
  Xproc* xp = procOf(automaton);
  PcNode* block = node->operands[0];
  if (!xp->params || !block) return automaton;
  for (uint32_t i = 0; i < block->noperands && i < xp->params->count; ++i) {
    PcNode* item = block->operands[i];
    BlockItem b = evalBlockItem(item);
    // A state outside its domain would be silently kept at its old value; it is an error.
    if (!memberOfSet(b.value, b.domain, node)) error_proc_field_domain(item, automaton, b.field);
    storeBlockItem(static_cast<Sfield*>(elementAt(xp->params, i)), b);
  }
  return automaton;
}
