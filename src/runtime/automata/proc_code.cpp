// The code of an automaton's body, kept once for every automaton read from a text that parses to
// the same tree, and the lines its errors are placed at in each of them.
#include "runtime/automata/proc_code.h"
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include "core/opcodes.h"
#include "core/persistent.h"
#include "frontend/scopes.h"
#include "frontend/tree.h"
#include "runtime/automata/automaton.h"
#include "runtime/frames/frame_state.h"
#include "runtime/frames/funcstack.h"
#include "values/memory.h"
#include "values/objects.h"
#include "values/vector.h"

namespace {
// A literal two trees may share: the same record, or the same real number to the bit (literals
// of other kinds, functions among them, are changed by what runs them and stay apart).
bool procLiteralsAlike(const Value* a, const Value* b) {
  if (a == b) return true;
  if (a->l2type != L2_REAL_SCALAR || b->l2type != L2_REAL_SCALAR) return false;
  return std::memcmp(a->rdata, b->rdata, sizeof(double)) == 0;
}

uint64_t mixProcShape(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ull; }

// The digest of a tree's first nodes along its statements and first operands: cheap, and
// enough to tell most codes apart before the walk of both trees.
uint64_t procTreeShape(const PcNode* n) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (int k = 0; n && k < 64; ++k) {
    h = mixProcShape(h, (uint64_t{n->opcode} << 32) | n->value);
    h = mixProcShape(h, n->noperands);
    n = n->opcode != OP_LITERAL && n->noperands && n->operands[0] ? n->operands[0] : n->next;
  }
  return h;
}

// Whether the two trees are the same graph of nodes, one for one, with the same operations,
// values and literals, read from the same source, each line of the new one lying `shift` from
// the old one's. A node either has made on a run (compiled code, a routine or link changed)
// differs, so a code that has run is shared by nothing new.
class ProcTreeMatch {
 public:
  bool alike(PcNode* fresh, PcNode* kept, int64_t* shift) {
    shift_ = int64_t{fresh->line} - int64_t{kept->line};
    todo_.push_back({fresh, kept});
    while (!todo_.empty()) {
      auto [a, b] = todo_.back();
      todo_.pop_back();
      if (!pair(a, b)) return false;
    }
    *shift = shift_;
    return true;
  }

 private:
  // Takes the pair as one node of each tree: fails where either side was met with another.
  bool pair(PcNode* a, PcNode* b) {
    if (!a || !b) return a == b;
    auto [it, fresh] = seen_.emplace(a, b);
    if (!fresh) return it->second == b;
    if (!taken_.emplace(b, a).second) return false;
    if (a->opcode != b->opcode || a->value != b->value || a->noperands != b->noperands || a->fn != b->fn ||
        a->file != b->file || a->scalarCode || b->scalarCode || int64_t{a->line} - int64_t{b->line} != shift_)
      return false;
    todo_.push_back({a->next, b->next});
    if (a->opcode == OP_LITERAL) return procLiteralsAlike(a->literal, b->literal);
    for (uint32_t i = 0; i < a->noperands; ++i) todo_.push_back({a->operands[i], b->operands[i]});
    return true;
  }

  int64_t shift_ = 0;
  std::vector<std::pair<PcNode*, PcNode*>> todo_;
  std::unordered_map<PcNode*, PcNode*> seen_, taken_;
};

std::vector<int> procParseNames(Vector* ctvars, Vector* states) {
  std::vector<int> names;
  for (uint32_t i = 0; ctvars && i < ctvars->count; ++i) {
    auto* v = static_cast<CtVar*>(elementAt(ctvars, i));
    names.push_back(v->symbol);
    names.push_back(v->kind);
  }
  names.push_back(-1);
  for (uint32_t i = 0; states && i < states->count; ++i) {
    auto* s = static_cast<Sfield*>(elementAt(states, i));
    names.push_back(s->symbol);
    names.push_back(s->access);
  }
  return names;
}

void freeProcCodeParts(PcNode* nodes, PcNode* literals, MemPod* pods) {
  recyclePcLib(nodes);
  recycleSMPcLib(literals);
  persistent().free_mem_pod = mergeMemPods(persistent().free_mem_pod, pods);
}

bool procCodeHolds(const ProcCode* c, const PcNode* node) {
  for (const PcNode* n = c->nodes; n; n = n->plink)
    if (n == node) return true;
  for (const PcNode* n = c->literals; n; n = n->plink)
    if (n == node) return true;
  return false;
}
}  // namespace

ProcCode* shareProcCode(PcNode* code, Vector* ctvars, Vector* states, PcNode* nodes, PcNode* literals,
                        MemPod* pods, std::vector<BlockPart>&& parts, int32_t* lineShift) {
  *lineShift = 0;
  const uint64_t shape = procTreeShape(code);
  std::vector<int> names = procParseNames(ctvars, states);
  if (code) {
    for (ProcCode* kept : frameState().procCodes) {
      if (kept->shape != shape || kept->names != names || !kept->code) continue;
      int64_t shift = 0;
      if (!ProcTreeMatch().alike(code, kept->code, &shift) || shift < INT32_MIN || shift > INT32_MAX) continue;
      freeProcCodeParts(nodes, literals, pods);
      ++kept->refs;
      *lineShift = static_cast<int32_t>(shift);
      return kept;
    }
  }
  auto* made = new ProcCode;
  made->shape = shape;
  made->code = code;
  made->nodes = nodes;
  made->literals = literals;
  made->pods = pods;
  made->names = std::move(names);
  made->parts = std::move(parts);
  frameState().procCodes.push_back(made);
  return made;
}

void releaseProcCode(ProcCode* code) {
  if (--code->refs) return;
  auto& kept = frameState().procCodes;
  kept.erase(std::remove(kept.begin(), kept.end(), code), kept.end());
  freeProcCodeParts(code->nodes, code->literals, code->pods);
  delete code;
}

// The automaton running the node is the innermost one on the stack whose code holds it: one
// that runs another of the same code stands below it, one that yielded is no longer there.
long procCodeLineShift(const PcNode* node) {
  for (uint32_t d = getStackDepth() + 1; d-- > 0;) {
    const Xproc* xp = persistent().funcvec[d]->xproc;
    // A code of one automaton read where it stands is placed by its own lines.
    if (!xp || (xp->lineShift == 0 && xp->code->refs == 1)) continue;
    if (procCodeHolds(xp->code, node)) return xp->lineShift;
  }
  return 0;
}
