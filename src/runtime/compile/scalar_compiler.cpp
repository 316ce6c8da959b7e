// The one compiler of statements over doubles: loops at any level and function bodies.
#include "runtime/compile/scalar_compiler.h"
#include <algorithm>
#include <utility>
#include <cmath>
#include <cstring>
#include <vector>
#include "runtime/compile/scalar_functions.h"
#include "runtime/compile/scalar_members.h"
#include "runtime/compile/scalar_operands.h"
#include "runtime/eval/scalar_field.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/variables.h"
#include "core/symbols.h"
#include "frontend/globals.h"
#include "frontend/literals.h"
#include "frontend/scopes.h"
#include "frontend/routines.h"
#include "frontend/start_tables.h"
#include "values/builtin_record.h"
#include "values/kinds.h"
#include "values/memory.h"
#include "values/objects.h"

namespace {

// T@k = e by any of its routines: the general one, for an entry of a variable, as a statement.
bool isHashStore(PcOprn fn) {
  return fn == pcOprn[OP_HASH_ASGN] || fn == pcVariantOprn[VR_doHashAsgnScalarExpr] ||
         fn == pcVariantOprn[VR_doHashAsgnScalarStmt] || fn == pcVariantOprn[VR_doHashAsgnStmt];
}

// Where an operation's flow goes on: up to two places, -1 for none.
template <class Op>
void successors(const Op* ops, uint32_t i, int32_t* to) {
  const Op& o = ops[i];
  to[0] = static_cast<int32_t>(i + 1);
  to[1] = -1;
  switch (o.code) {
    case SC_RET: case SC_EXIT: to[0] = -1; break;
    case SC_JUMP: to[0] = static_cast<int32_t>(o.aux); break;
    case SC_NEXT: case SC_NEXT_D: case SC_NEXTS:
      to[0] = static_cast<int32_t>(o.aux + 1);
      to[1] = static_cast<int32_t>(ops[o.aux].aux);
      break;
    default: if (scalarJumps(o.code)) to[1] = static_cast<int32_t>(o.aux);
  }
}

// A literal 2^k (or -2^k) far from the ends of the doubles' range, and its inverse.
bool inverseOfPowerOfTwo(const PcNode* n, double* inverse) {
  if (n->opcode != OP_LITERAL || n->literal->l2type != L2_REAL_SCALAR) return false;
  double c = n->literal->rdata[0];
  int e = 0;
  double m = std::frexp(c, &e);
  if (std::fabs(m) != 0.5 || e < -1000 || e > 1000) return false;
  *inverse = 1 / c;
  return true;
}

// A call of one of the builtins of scalar_functions.h with one argument: its index, else -1.
int functionCall(const PcNode* n) { return builtinNamed(n, kScalarFunctionNames, kScalarFunctions); }

// The text a literal key node is, or null.
const Value* textLiteral(const PcNode* k) {
  return k->opcode == OP_LITERAL && k->literal && k->literal->l2type == L2_STRING ? k->literal : nullptr;
}

// length(T@k), nrows or ncols (0, 1, 2) of an entry of a table a variable holds, under a literal
// text or real scalar; -1 for anything else.
int literalEntryMeasure(const PcNode* n) {
  while (n->opcode == OP_LIST && n->noperands == 1) n = n->operands[0];
  int m = entryMeasureCall(n);
  if (m < 0 || n->operands[0]->operands[1]->opcode != OP_LITERAL) return -1;
  const Value* k = n->operands[0]->operands[1]->literal;
  return k && (k->l2type == L2_STRING || k->l2type == L2_REAL_SCALAR) ? m : -1;
}

// The builtin a global holds now, or null.
const Bfunc* globalBuiltin(uint32_t index) {
  const Value* g = getGv(static_cast<int>(index));
  return g->l2type == L2_BFUNC ? static_cast<const Bfunc*>(g->xdata) : nullptr;
}

// max(a, b) (0) or min(a, b) (1) of the builtins as listed, skipping no NaN; -1 for any other.
int extremeOfTwo(const PcNode* n) {
  if (n->opcode != OP_BF_CALL || n->fn != pcOprn[OP_BF_CALL] || n->noperands != 2) return -1;
  const Bfunc* b = globalBuiltin(n->value);
  if (!b || !firstAttributeIsZero(b)) return -1;
  const char* name = getSymbolName(b->name);
  return std::strcmp(name, "max") == 0 ? 0 : std::strcmp(name, "min") == 0 ? 1 : -1;
}

// The kind-predicate builtins a record's kind alone answers membership in.
struct KindDomain {
  const char* name;
  uint8_t kind;
};
constexpr KindDomain kKindDomains[] = {{"_obj", L2_OBJECT}, {"_hash", L2_HASH}, {"_class", L2_CLASS},
                                       {"_uf", L2_UFUNC},   {"_bf", L2_BFUNC},  {"_sparse", L2_SPARSE}};

// `x in _R` of the real numbers' predicate given no domain: its kind decides, but for a real
// scalar, which is in unless infinite.
constexpr int kRealDomain = 256;

// The kind that `x in D` asks about, D the global of one of those builtins, or kRealDomain; -1
// otherwise.
int kindDomainOf(const PcNode* d) {
  if (d->opcode != OP_GVAR) return -1;
  const Bfunc* b = globalBuiltin(d->value);
  if (b && b->nparams == 1 && std::strcmp(getSymbolName(b->name), "_R") == 0) return kRealDomain;
  if (!b || b->nparams != 0) return -1;
  const char* name = getSymbolName(b->name);
  for (const KindDomain& k : kKindDomains)
    if (std::strcmp(name, k.name) == 0) return k.kind;
  return -1;
}

ScalarVar newVar(uint32_t slot, uint8_t limits = kLimitsNone) {
  ScalarVar v{};
  v.slot = slot;
  v.limits = limits;
  return v;
}

// Statements are laid out in the order a run meets them, each followed by the one after it,
// until one already laid out (a jump back to it) or the region's end. A jump to a statement
// not yet laid out names its label, and that statement's chain is laid out later.
struct Compiler : ScalarOperands<ScalarCode> {
  bool body;
  uint32_t nin = 0;
  uint32_t nout = 1;  // a body's outputs: several lie in the registers after its inputs
  uint64_t funcInputs = 0;  // as wide as the variables' masks: it is shifted by a variable's number
  uint64_t valInputs = 0;   // inputs a body reads as records (their fields, their kinds)
  uint64_t numInputs = 0;   // inputs a body reads as numbers
  uint64_t matInputs = 0;   // inputs a body reads elements and measures of
  uint64_t listInputs = 0;  // inputs a body reads items and item counts of
  uint64_t passInputs = 0;  // inputs a body only passes on as call arguments
  uint64_t recordLocals = 0;  // a body's locals that hold the items of its lists, whatever their kind
  PcNode* exitNode = nullptr;  // a loop region's end: the statement after the loop
  bool failed = false;
  ScalarRefusal refusal = kRefusedNone;  // the first reason met: the one the program keeps
  const PcNode* refusedAt = nullptr;     // where, or the statement being compiled then
  std::vector<ScalarVar> vars;
  std::vector<uint8_t> varUse;  // a loop region's: 1 read or set as a number, 2 as a record
  std::vector<ScalarMatrix> mats;
  std::vector<ScalarCall> calls;
  // Of each call of four or more arguments: the body's input each argument moves into the row as
  // it stands, four bits an argument (0: none).
  std::vector<std::pair<uint32_t, uint64_t>> rowInputs;
  // The argument moves of a body's inputs into a call's row of registers (SC_MOV's x): they pass
  // the input on, as the arguments of a call of three or fewer do.
  static constexpr uint32_t kMovePassesOn = 1;
  std::vector<ScalarStop> stops;
  std::vector<ScalarField> fields;  // a body's: of its receiver, as a method reaches them
  std::vector<ScalarBuiltin> builtins;
  std::vector<ScalarContainer> containers;
  std::vector<ScalarItemField> itemFields;
  bool stmtChanged = false;  // the statement has changed a container: nothing after may stop
  uint32_t callOutputs = 1;  // of the member call a statement makes for what it changes
  bool emptiesAns = false;   // a statement keeps the value of a call of no output in ans
  bool integerHere = false;  // the next expression may be a measuring builtin's integer
  uint32_t inValue = 0;      // a condition is being compiled as a value: its temporaries stay
  std::vector<std::pair<const PcNode*, uint32_t>> nodeLabels;
  std::vector<int32_t> labelPos;
  std::vector<const PcNode*> pending;
  PcNode* stmtNode = nullptr;  // the statement being compiled, where its operations stop
  uint32_t stmtIndex = 0;
  int32_t stmtStop = -1;

  // The kinds of the region's variables that compiling it looked at, by slot, and how many of
  // them it had looked at as it met its first refusal: a loop refused for them is compiled again
  // when one holds another kind.
  mutable std::vector<ScalarKindSeen> kindsSeen;
  size_t kindsAtRefusal = 0;

  explicit Compiler(bool body) : body(body) {}

  // The value variable `slot` holds as the region is compiled, its kind noted.
  Value* valueNow(uint32_t slot) const {
    Value* v = getVarMat(slot);
    for (const ScalarKindSeen& k : kindsSeen)
      if (k.slot == slot) return v;
    kindsSeen.push_back({slot, v->l2type});
    return v;
  }

  // The loop or body cannot run in doubles, for the reason `why` met at node `at` (null: the
  // statement being compiled). The first reason stands; what follows it was compiled from a
  // state already refused.
  void refuse(ScalarRefusal why, const PcNode* at) {
    if (!failed) {
      refusal = why;
      refusedAt = at ? at : stmtNode;
      kindsAtRefusal = kindsSeen.size();
    }
    failed = true;
  }

  // ---- registers ----

  uint32_t var(uint32_t slot) {
    if (body) {
      if (slot >= vars.size()) refuse(kRefusedTooLarge, nullptr);
      return slot < vars.size() ? slot : 0;
    }
    uint32_t i = regionVar(slot);
    // Sibling loops share a hidden slot; a stepped one's holds two numbers, not one.
    if (vars[i].limits || varUse[i] == 2) refuse(vars[i].limits ? kRefusedSharedLimits : kRefusedNumberAndRecord, nullptr);
    varUse[i] = 1;
    return i;
  }
  uint32_t regionVar(uint32_t slot, uint8_t limits = kLimitsNone) {
    for (uint32_t i = 0; i < vars.size(); ++i)
      if (vars[i].slot == slot && vars[i].limits == limits) return i;
    for (uint32_t i = 0; i < vars.size(); ++i)
      if (vars[i].slot == slot) return i;
    vars.push_back(newVar(slot, limits));
    varUse.push_back(0);
    return static_cast<uint32_t>(vars.size() - 1);
  }
  // A loop region's variable holding a record.
  uint32_t recordVar(uint32_t slot) {
    uint32_t i = regionVar(slot);
    if (vars[i].limits || varUse[i] == 1) refuse(vars[i].limits ? kRefusedSharedLimits : kRefusedNumberAndRecord, nullptr);
    varUse[i] = 2;
    vars[i].record = 1;
    return i;
  }
  bool isRecordVar(uint32_t slot) const {
    for (uint32_t i = 0; i < vars.size(); ++i)
      if (vars[i].slot == slot && vars[i].record) return true;
    return false;
  }
  // A loop region's variable that holds a record as the region is compiled (anything but a real
  // scalar), where it is moved or read for a field or its kind. Not the empty value, which every
  // variable of a script holds until a statement first sets it: a loop met on a script's first
  // run, before its own statements set the variables, compiles as on the runs after (what the
  // region sets decides, and a variable it reads first must hold a real scalar as a run starts).
  // Nor one the region already uses as a number, which cannot be a record there too.
  bool holdsRecordNow(uint32_t slot) const {
    for (uint32_t i = 0; i < vars.size(); ++i)
      if (vars[i].slot == slot && varUse[i] == 1) return false;
    const Value* v = valueNow(slot);
    return v->l2type != L2_REAL_SCALAR && v->l2type != L2_DNE && v->l2type != L2_NULL;
  }
  // The registers of a stepped loop's end and step, both kept in its hidden variable. A body's
  // step gets a register past its slots.
  std::vector<std::pair<uint32_t, uint32_t>> bodySteps;
  void limits(uint32_t slot, uint32_t* end, uint32_t* step) {
    if (body) {
      *end = var(slot);
      for (const auto& s : bodySteps)
        if (s.first == slot) {
          *step = s.second;
          return;
        }
      vars.push_back(newVar(UINT32_MAX));
      *step = static_cast<uint32_t>(vars.size() - 1);
      bodySteps.push_back({slot, *step});
      return;
    }
    for (uint32_t i = 0; i < vars.size(); ++i)
      if (vars[i].slot == slot) {
        if (vars[i].limits != kLimitsEnd) refuse(kRefusedSharedLimits, nullptr);
        *end = i;
        *step = i + 1;
        return;
      }
    vars.push_back(newVar(slot, kLimitsEnd));
    vars.push_back(newVar(slot, kLimitsStep));
    varUse.push_back(1);
    varUse.push_back(1);
    *end = static_cast<uint32_t>(vars.size() - 2);
    *step = *end + 1;
  }
  // A store that tests the variable's domain: a loop region's variable must have none (but the
  // counters') as the run starts. A body's variables have none: a declared domain of a local, an
  // input or an output is tested by a statement that refuses the body, and a loop counter's, the
  // real numbers', holds every double.
  void written(uint32_t r, bool checksDomain) {
    if (r >= vars.size()) return;
    vars[r].written = 1;
    if (checksDomain) vars[r].checksDomain = 1;
  }
  // A plain store: a loop region notes that the variable was set, for a run that met it unset.
  // Right after the operation that sets it: settle keeps the mark only where the variable may
  // be unset before that operation.
  void mark(uint32_t r) {
    if (!body) emit(SC_MARK, 0, r);
  }
  // A body reads the elements and measures of its inputs alone, given as real matrices, and
  // stores into none: its matrix's slot is the input's.
  static bool isPlainGlobal(const PcNode* n) {
    return n->opcode == OP_GVAR && n->noperands == 0 && n->fn == pcOprn[OP_GVAR];
  }
  uint32_t matrix(const PcNode* object, bool stored) {
    if (object->opcode != OP_VAR || (body && (stored || object->value < 1 || object->value > nin))) {
      refuse(kRefusedNotAMatrix, object);
      return 0;
    }
    if (body) matInputs |= 1ull << object->value;
    for (uint32_t i = 0; i < mats.size(); ++i)
      if (mats[i].slot == object->value) {
        mats[i].stored |= stored;
        return i;
      }
    mats.push_back({object->value, stored});
    return static_cast<uint32_t>(mats.size() - 1);
  }
  uint32_t stop() {
    if (body) return 0;
    // A stop reruns its statement on the general route, which would make that change again.
    if (stmtChanged) refuse(kRefusedStopAfterChange, nullptr);
    if (stmtStop < 0) {
      stops.push_back({stmtNode, stmtIndex});
      stmtStop = static_cast<int32_t>(stops.size() - 1);
    }
    return static_cast<uint32_t>(stmtStop);
  }
  // A field a body reaches of its receiver (parent.f, slot 0), or a field x.f of the object a
  // region's variable x holds (found with its place as the run starts).
  uint32_t field(uint32_t symbol, bool written, uint32_t slot = 0) {
    for (uint32_t i = 0; i < fields.size(); ++i)
      if (fields[i].symbol == static_cast<int32_t>(symbol) && fields[i].slot == slot) {
        fields[i].written |= written;
        return i;
      }
    if (fields.size() >= kScalarMaxFields) refuse(kRefusedTooLarge, nullptr);
    fields.push_back({static_cast<int32_t>(symbol), static_cast<uint8_t>(written), {0, 0, 0}, slot, 0});
    return static_cast<uint32_t>(fields.size() - 1);
  }
  uint32_t objectField(const PcNode* target, bool written) {
    return field(target->value, written, target->operands[0]->value);
  }
  uint32_t container(uint32_t slot, uint8_t table, bool changed) {
    for (uint32_t i = 0; i < containers.size(); ++i)
      if (containers[i].slot == slot) {
        if (containers[i].table != table) refuse(kRefusedListAndTable, nullptr);
        containers[i].changed |= changed;
        return i;
      }
    containers.push_back({slot, table, static_cast<uint8_t>(changed), 0, 0});
    return static_cast<uint32_t>(containers.size() - 1);
  }
  uint32_t list(uint32_t slot, bool changed) { return container(slot, false, changed); }
  // The list x of x#i or #x: a region's variable holding one now, or a body's input (read, never
  // changed: a body changes no list).
  bool readsList(const PcNode* x) {
    if (x->opcode != OP_VAR) return false;
    if (!body) return isList(valueNow(x->value));
    if (x->value < 1 || x->value > nin) return false;
    listInputs |= 1ull << x->value;
    return true;
  }
  // The container of the pair a region's e = T[i] sets, or of the list its x = T@"name" sets (of
  // `kind`), for the variable x; -1 for any other.
  int pairContainer(const PcNode* x, uint8_t kind = kContainerPair) const {
    if (body || x->opcode != OP_VAR) return -1;
    for (uint32_t i = 0; i < containers.size(); ++i)
      if (containers[i].slot == x->value && containers[i].table == kind) return static_cast<int>(i);
    return -1;
  }
  // x = T@"name" in a loop region, T a variable holding a table whose entry there is a list now
  // (a part of a record read in the loop): the entry's node, else null.
  const PcNode* listEntryAssigned(const PcNode* s) const {
    if (body || s->noperands != 1 || s->fn != pcOprn[OP_ASGN]) return nullptr;
    const PcNode* r = s->operands[0];
    while (r->opcode == OP_LIST && r->noperands == 1) r = r->operands[0];
    if (!isEntryOfVariable(r) || r->fn != pcOprn[OP_HASH_ENTRY]) return nullptr;
    const Value* key = textLiteral(r->operands[1]);
    Value* t = valueNow(r->operands[0]->value);
    if (!key || t->l2type != L2_HASH) return nullptr;
    const Value* e = peekHashEntry(hashTableOf(t), const_cast<Value*>(key));
    return e && isList(e) ? r : nullptr;
  }
  // e = T[i] in a loop region, T a variable holding a table now: the entry's node T[i], else null.
  const PcNode* tableEntryByPosition(const PcNode* s) const {
    if (body || s->noperands != 1 || s->fn != pcOprn[OP_ASGN]) return nullptr;
    const PcNode* r = s->operands[0];
    while (r->opcode == OP_LIST && r->noperands == 1) r = r->operands[0];
    if (r->opcode != OP_REF || r->noperands != 2 || r->operands[0]->opcode != OP_VAR) return nullptr;
    return valueNow(r->operands[0]->value)->l2type == L2_HASH ? r : nullptr;
  }
  // A list whose items' objects a region reads fields of, writes fields of, or calls methods of.
  uint32_t itemList(uint32_t slot, bool written) {
    uint32_t l = list(slot, false);
    containers[l].itemsWritten |= written;
    return l;
  }
  uint32_t itemField(uint32_t symbol) {
    for (uint32_t i = 0; i < itemFields.size(); ++i)
      if (itemFields[i].symbol == static_cast<int32_t>(symbol)) return i;
    if (itemFields.size() >= 255) refuse(kRefusedTooLarge, nullptr);
    itemFields.push_back({static_cast<int32_t>(symbol), 0});
    return static_cast<uint32_t>(itemFields.size() - 1);
  }
  // The item x#i of a list a region's variable x holds, in parentheses or not: the entry's node;
  // null for anything else.
  const PcNode* listItem(const PcNode* n) const {
    while (n->opcode == OP_LIST && n->noperands == 1) n = n->operands[0];
    if (body || n->opcode != OP_LIST_ENTRY || n->noperands != 2 || !readsListEntryPlainly(n->fn)) return nullptr;
    const PcNode* l = n->operands[0];
    return l->opcode == OP_VAR && isList(valueNow(l->value)) ? n : nullptr;
  }
  void statementAt(PcNode* p, uint32_t k, const PcNode* tree = nullptr) {
    stmtNode = p;
    stmtIndex = k;
    stmtStop = -1;
    stmtChanged = false;
    temps = 0;
    // A region's statement that calls functions marks where their bodies' table writes begin:
    // a stop in it takes them back before the general route runs it again.
    if (!body && tree && callsIn(mayCall(tree), 0)) emit(SC_STMT, 0, 0, 0, 0, stop());
  }
  // The part of a statement that may call a body: a set's add or remove and a list's append or
  // prepend as a statement compile to operations of their own (statement() below), which run
  // none: only their argument may.
  const PcNode* mayCall(const PcNode* s) const {
    if ((s->opcode == OP_SET_ANS || s->opcode == OP_DISCARD) && s->noperands == 1 && s->fn == pcOprn[s->opcode]) {
      const PcNode* c = s->operands[0];
      if (listMethod(c, 1) >= 0 || setMethod(c) >= 0) return c->operands[1];
    }
    return s;
  }
  // Whether the tree holds a call of a user function or a method, whose body may write a table;
  // a tree too deep to walk is taken to hold one.
  static bool callsIn(const PcNode* n, uint32_t depth) {
    if (depth > 64) return true;
    uint32_t op = n->opcode;
    if ((op >= OP_VAR_CALL_0 && op <= OP_VAR_CALL_N) || (op >= OP_GV_CALL_0 && op <= OP_GV_CALL_N) ||
        (op >= OP_MBF_CALL_0 && op <= OP_SELF_CALL_N) || op == OP_NP_CALL || op == OP_CALL_GROUP)
      return true;
    for (uint32_t i = 0; i < n->noperands; ++i)
      if (n->operands[i] && callsIn(n->operands[i], depth + 1)) return true;
    return false;
  }

  // ---- labels ----

  uint32_t newLabel() {
    labelPos.push_back(-1);
    return static_cast<uint32_t>(labelPos.size() - 1);
  }
  void place(uint32_t label) { labelPos[label] = static_cast<int32_t>(ops.size()); }
  int32_t findLabel(const PcNode* p) const {
    for (const auto& l : nodeLabels)
      if (l.first == p) return static_cast<int32_t>(l.second);
    return -1;
  }
  uint32_t labelOf(const PcNode* p) {
    int32_t l = findLabel(p);
    if (l >= 0) return static_cast<uint32_t>(l);
    uint32_t n = newLabel();
    nodeLabels.push_back({p, n});
    pending.push_back(p);
    return n;
  }

  // ---- expressions ----

  // A record a body holds: an input (which then holds one, not a number) or a field of one, to
  // read fields of, test the kind of or pass to a call.
  uint32_t valueOperand(const PcNode* n) {
    while (n->opcode == OP_LIST && n->noperands == 1) n = n->operands[0];
    if (!body && n->opcode == OP_VAR && (isRecordVar(n->value) || holdsRecordNow(n->value)))
      return recordVar(n->value);
    if (body && n->opcode == OP_VAR && n->value >= 1 && n->value <= nin) {
      valInputs |= 1ull << n->value;
      return var(n->value);
    }
    if (body && n->opcode == OP_VAR && n->value < 64 && (recordLocals >> n->value & 1)) return var(n->value);
    if (const PcNode* item = body ? itemOfInput(n) : nullptr) {
      // L#i of a list input: the item's record, whatever its kind, unlinked (the list holds it).
      listInputs |= 1ull << item->operands[0]->value;
      uint32_t i = expr(item->operands[1]);
      uint32_t t = temp();
      emit(SC_LVAL, t, i, 0, 0, stop(), list(item->operands[0]->value, false));
      return t;
    }
    if (n->opcode == OP_FIELD && n->noperands == 1 && n->fn == pcOprn[OP_FIELD]) {
      uint32_t x = valueOperand(n->operands[0]);
      uint32_t t = temp();
      emit(SC_OFVAL, t, x, 0, itemField(n->value), stop());
      return t;
    }
    refuse(kRefusedExpression, n);
    return 0;
  }
  // Whether a body holds a record in the variable n names: a local holding a list's item, or an
  // input it reads as a record.
  bool holdsRecord(const PcNode* n) const {
    while (n->opcode == OP_LIST && n->noperands == 1) n = n->operands[0];
    if (!body || n->opcode != OP_VAR || n->value >= 64) return false;
    return (recordLocals >> n->value & 1) || (n->value >= 1 && n->value <= nin && (valInputs >> n->value & 1));
  }
  // L#i, L an input: the entry's node, else null.
  static const PcNode* itemOfInput(const PcNode* e, uint32_t nin) {
    while (e->opcode == OP_LIST && e->noperands == 1) e = e->operands[0];
    if (e->opcode != OP_LIST_ENTRY || e->noperands != 2 || !readsListEntryPlainly(e->fn)) return nullptr;
    const PcNode* l = e->operands[0];
    return l->opcode == OP_VAR && l->value >= 1 && l->value <= nin ? e : nullptr;
  }
  const PcNode* itemOfInput(const PcNode* e) const { return itemOfInput(e, nin); }
  // x = L#i in a body, L an input and x a local (no input or output): the entry's node, else null.
  const PcNode* itemOfListInput(const PcNode* s) const {
    uint32_t firstLocal = nin + 1 + (nout > 1 ? nout : 0);
    if (s->value < firstLocal || s->value >= 64 || s->value >= vars.size()) return nullptr;
    return itemOfInput(s->operands[0]);
  }
  // The literal register of the code a text literal key is filed under (0 for one it has none).
  uint32_t textCode(const PcNode* k) { return constant(isCodedTextLiteral(k) ? static_cast<double>(k->value) : 0); }
  // Whether a body's variable n names is a local holding a record (an item or entry it took).
  bool isRecordLocal(const PcNode* n) const {
    while (n->opcode == OP_LIST && n->noperands == 1) n = n->operands[0];
    return body && n->opcode == OP_VAR && n->value < 64 && (recordLocals >> n->value & 1);
  }
  // The table of a body's t@"name": an input (which then holds a record) or a local holding one.
  bool recordTable(const PcNode* t) const {
    while (t->opcode == OP_LIST && t->noperands == 1) t = t->operands[0];
    return body && t->opcode == OP_VAR && ((t->value >= 1 && t->value <= nin) || isRecordLocal(t));
  }
  // x = t@"name" or x = L#i in a body, t a table its input or local holds under a text literal, L
  // a list a local holds, x a local: the entry's or the item's node, else null.
  const PcNode* recordOfRecord(const PcNode* s) const {
    uint32_t firstLocal = nin + 1 + (nout > 1 ? nout : 0);
    if (s->value < firstLocal || s->value >= 64 || s->value >= vars.size()) return nullptr;
    const PcNode* e = s->operands[0];
    while (e->opcode == OP_LIST && e->noperands == 1) e = e->operands[0];
    if (e->opcode == OP_HASH_ENTRY && e->noperands == 2 && e->fn == pcOprn[OP_HASH_ENTRY] &&
        textLiteral(e->operands[1]) && recordTable(e->operands[0]))
      return e;
    if (e->opcode == OP_LIST_ENTRY && e->noperands == 2 && readsListEntryPlainly(e->fn) && isRecordLocal(e->operands[0]))
      return e;
    return nullptr;
  }
  // Whether a loop region's assignment x = e moves a record: e a variable holding one, or a field
  // of one.
  bool recordExpression(const PcNode* n) const {
    while (n->opcode == OP_LIST && n->noperands == 1) n = n->operands[0];
    if (body) return false;
    if (n->opcode == OP_VAR) return isRecordVar(n->value) || holdsRecordNow(n->value);
    if (n->opcode != OP_FIELD || n->noperands != 1) return false;
    const PcNode* b = n->operands[0];
    while (b->opcode == OP_LIST && b->noperands == 1) b = b->operands[0];
    return (b->opcode == OP_VAR && isRecordVar(b->value)) || (b->opcode == OP_FIELD && recordExpression(b));
  }
  // Whether a loop region reads x.f of the record a register holds: x a variable that holds
  // records in the region, or a field of one. A variable holding an object whose fields the region
  // reads as it stands otherwise is read where they lie (SC_FLOAD).
  bool recordBase(const PcNode* b) const {
    while (b->opcode == OP_LIST && b->noperands == 1) b = b->operands[0];
    if (b->opcode == OP_VAR) return isRecordVar(b->value);
    return b->opcode == OP_FIELD && recordExpression(b);
  }
  // Whether a call's argument is passed as a record: a field, or an input read as one; in a
  // loop region, a variable holding a real matrix or a list now, for a body reading its
  // elements or items (any other callee takes it as a number, which the record must then be).
  bool valueArgument(const PcNode* n) const {
    while (n->opcode == OP_LIST && n->noperands == 1) n = n->operands[0];
    if (!body) {
      if (n->opcode != OP_VAR || !(isRecordVar(n->value) || holdsRecordNow(n->value))) return false;
      const Value* v = valueNow(n->value);
      return v->l2type == L2_REAL_MATRIX || isList(v);
    }
    if (n->opcode == OP_FIELD) return true;
    if (n->opcode == OP_VAR && n->value < 64 && (recordLocals >> n->value & 1)) return true;
    return n->opcode == OP_VAR && n->value >= 1 && n->value <= nin && (valInputs >> n->value & 1);
  }

  // The registers of x[i]'s index, or of x[i, j]'s two.
  void indices(const PcNode* ref, bool two, uint32_t* i, uint32_t* j) {
    const PcNode* index = ref->operands[1];
    if (!two) {
      *i = operand(index);
      return;
    }
    if (index->noperands != 2) {
      refuse(kRefusedIndexShape, ref);
      return;
    }
    *i = operand(index->operands[0]);
    *j = operand(index->operands[1]);
  }

  // A call taking `outputs` outputs: the first in the register returned, the others in the
  // registers after it (of a call of three arguments or fewer).
  // The inputs (bit j + 1 for argument j) whose elements or items the function a loop region
  // calls reads, as the region is compiled: a matrix or list passed there goes as its record.
  // Any other callee takes a number, and a record would only stop the run at the call.
  uint32_t recordInputsOf(const PcNode* n, uint8_t kind) const {
    if (body || (kind != kCallVariable && kind != kCallGlobal)) return 0;
    const Value* f = kind == kCallGlobal ? getGv(static_cast<int>(n->value)) : valueNow(n->value);
    if (f->l2type != L2_UFUNC) return 0;
    const FuncCode* c = static_cast<const FuncRec*>(f->xdata)->code;
    if (!c || !c->scalarBody || !c->code || !c->code->scalarCode) return 0;
    const auto* p = static_cast<const ScalarProgram*>(c->code->scalarCode);
    return p->kind == kProgramBody ? p->matInputs | p->listInputs | p->passInputs : 0;
  }

  uint32_t call(const PcNode* n, uint8_t kind, uint32_t k, uint32_t outputs = 1) {
    if (n->noperands != k || (kind == kCallSelf && (k != nin || outputs != nout)) || calls.size() >= kScalarMaxCalls) {
      refuse(kRefusedCall, n);
      return 0;
    }
    if (k > kScalarMaxArgs || (kind == kCallVariable && k > 3) || (outputs > 1 && k > 3)) {
      refuse(kRefusedCall, n);
      return 0;
    }
    uint32_t in[3] = {0, 0, 0};
    uint32_t first = 0;
    uint8_t values = 0;
    uint64_t rowSources = 0;
    if (k <= 3) {
      const uint32_t records = recordInputsOf(n, kind);
      for (uint32_t i = 0; i < k; ++i) {
        // An item of a list input given to a function called by name goes as its record: a
        // recursion down a chain of pairs hands on the rest (a callee reading a number reads the
        // record's, as it would the item's).
        bool value = (valueArgument(n->operands[i]) && (body || (records >> (i + 1) & 1))) ||
                     (body && (kind == kCallGlobal || kind == kCallSelf) && itemOfInput(n->operands[i]));
        in[i] = value ? valueOperand(n->operands[i]) : expr(n->operands[i]);
        values |= static_cast<uint8_t>(value) << i;
      }
    } else {  // the arguments in a row of registers, as the callee's inputs lie
      for (uint32_t i = 0; i < k; ++i) in[0] = temp();
      first = in[0] - (k - 1);
      for (uint32_t i = 0; i < k && !failed; ++i) {
        const PcNode* a = n->operands[i];
        while (a->opcode == OP_LIST && a->noperands == 1) a = a->operands[0];
        uint32_t r = expr(n->operands[i]);
        // A body's input moved into the row as it stands may hold a record it only passes on.
        if (body && a->opcode == OP_VAR && a->value >= 1 && a->value <= nin && r == a->value) {
          emit(SC_MOV, first + i, r, 0, 0, 0, kMovePassesOn);
          rowSources |= static_cast<uint64_t>(r) << (4 * i);
        } else {
          storeResult(first + i, r, SC_MOV);
        }
      }
    }
    uint32_t t = temp();
    for (uint32_t j = 1; j < outputs; ++j) temp();
    calls.push_back({const_cast<PcNode*>(n), n->value, kind, static_cast<uint8_t>(k), static_cast<uint8_t>(outputs),
                     values, nullptr, 0, {}});
    uint32_t x = static_cast<uint32_t>(calls.size() - 1);
    if (outputs > 1) emit(SC_CALLM, t, in[0], in[1], in[2], stop(), x);
    else if (k <= 3) emit(SC_CALL, t, in[0], in[1], in[2], stop(), x);
    else emit(SC_CALLN, t, first, 0, 0, stop(), x);
    if (k > 3) rowInputs.push_back({x, rowSources});
    return t;
  }

  // (x#i).f(args) of an object a list item holds: the method and its fields are found at each
  // call by the object's class. The item is read at the call, after the arguments, which must
  // not change the list meanwhile; a method that changes its receiver must not run again, so
  // nothing after it in its statement may stop.
  uint32_t itemCall(const PcNode* n, const PcNode* item, uint32_t k) {
    const PcNode* args = n->operands[1];
    uint32_t i = expr(item->operands[1]);
    size_t from = ops.size();
    uint32_t in[2] = {0, 0};
    for (uint32_t j = 0; j < k; ++j) in[j] = expr(args->operands[j]);
    for (size_t j = from; j < ops.size(); ++j)
      if (ops[j].code == SC_LTAKE || ops[j].code == SC_ICALL) refuse(kRefusedStopAfterChange, n);
    uint32_t t = temp();
    uint32_t l = itemList(item->operands[0]->value, false);
    calls.push_back({const_cast<PcNode*>(n), l, kCallItem, static_cast<uint8_t>(k), static_cast<uint8_t>(callOutputs),
                     0, nullptr, 0, {}});
    emit(SC_ICALL, t, in[0], in[1], i, stop(), static_cast<uint32_t>(calls.size() - 1));
    stmtChanged = true;
    return t;
  }

  // x.f(args) of an object x held in a variable: the method and the fields it reaches are
  // looked up as the run starts. Taking several outputs ([a, b] = x.f(args)), the first is in the
  // register returned and the others in the registers after it.
  uint32_t memberCall(const PcNode* n, uint32_t k, uint32_t outputs = 0) {
    const PcNode* f = n->noperands == 2 ? n->operands[0] : nullptr;
    const PcNode* args = f ? n->operands[1] : nullptr;
    if (f && f->opcode == OP_FIELD && f->noperands == 1 && args->noperands == k && k <= 2 && outputs == 0 &&
        callsMemberPlainly(n->fn, n->opcode) && calls.size() < kScalarMaxCalls)
      if (const PcNode* item = listItem(f->operands[0])) return itemCall(n, item, k);
    if (!f || f->opcode != OP_FIELD || f->noperands != 1 || f->operands[0]->opcode != OP_VAR ||
        args->noperands != k || !callsMemberPlainly(n->fn, n->opcode) || calls.size() >= kScalarMaxCalls) {
      refuse(kRefusedCall, n);
      return 0;
    }
    uint32_t in[3] = {0, 0, 0};
    for (uint32_t i = 0; i < k; ++i) in[i] = expr(args->operands[i]);
    uint32_t t = temp();
    for (uint32_t j = 1; j < outputs; ++j) temp();
    uint32_t nout = outputs ? outputs : callOutputs;
    calls.push_back({const_cast<PcNode*>(n), f->operands[0]->value, kCallMember, static_cast<uint8_t>(k),
                     static_cast<uint8_t>(nout), 0, nullptr, 0, {}});
    emit(outputs > 1 ? SC_CALLM : SC_CALL, t, in[0], in[1], in[2], stop(), static_cast<uint32_t>(calls.size() - 1));
    return t;
  }

  // parent.f(args) in a method's body, taking one output: the method is found at each call by
  // the class of the receiver the running method has (it differs from call to call where the
  // method is one its class's kinds inherit), and runs on the same receiver.
  uint32_t parentCall(const PcNode* n, uint32_t k) {
    const PcNode* f = n->noperands == 2 ? n->operands[0] : nullptr;
    if (!f || f->opcode != OP_PAR_FIELD || f->noperands != 1 || f->operands[0]->opcode != OP_PARENT ||
        n->operands[1]->noperands != k || n->fn != pcOprn[n->opcode] || calls.size() >= kScalarMaxCalls) {
      refuse(kRefusedCall, n);
      return 0;
    }
    const PcNode* args = n->operands[1];
    uint32_t in[3] = {0, 0, 0};
    for (uint32_t i = 0; i < k; ++i) in[i] = expr(args->operands[i]);
    uint32_t t = temp();
    calls.push_back({const_cast<PcNode*>(n), f->value, kCallParent, static_cast<uint8_t>(k), 1, 0, nullptr, 0, {}});
    emit(SC_PCALL, t, in[0], in[1], in[2], stop(), static_cast<uint32_t>(calls.size() - 1));
    return t;
  }

  // The outputs of the method that the member call x.f(...) or (x#i).f(...) finds for its receiver
  // as it stands (a list's first item): 0 for a method of none, whose call has no value, else 1.
  // A run that meets a method of the other kind stops there.
  uint32_t methodOutputsNow(const PcNode* call) const {
    const PcNode* f = call->noperands == 2 ? call->operands[0] : nullptr;
    if (!f || f->opcode != OP_FIELD || f->noperands != 1) return 1;
    const PcNode* r = f->operands[0];
    const Value* recv = nullptr;
    if (r->opcode == OP_VAR) {
      recv = valueNow(r->value);
    } else if (const PcNode* item = listItem(r)) {
      Value* l = valueNow(item->operands[0]->value);
      if (l->len) recv = listData(l)[0];
    }
    if (!recv || recv->l2type != L2_OBJECT) return 1;
    FuncRec* m = commonMethodOf(xobjectOf(const_cast<Value*>(recv)), static_cast<int>(f->value));
    return m && outputCount(m->code) == 0 ? 0 : 1;
  }

  // x.pop() and x.left_pop() (k 0), x.append(e) and x.prepend(e) (k 1) of a variable x that holds a
  // value list as the loop is compiled: 0 for the last place, 1 for the first; -1 for any other call.
  int listMethod(const PcNode* n, uint32_t k) const {
    if (body || n->opcode != OP_MBF_CALL_0 + k || n->fn != pcOprn[n->opcode] || n->noperands != 2) return -1;
    const PcNode* f = n->operands[0];
    if (f->opcode != OP_FIELD || f->noperands != 1 || f->operands[0]->opcode != OP_VAR ||
        n->operands[1]->noperands != k || valueNow(f->operands[0]->value)->l2type != L2_VLIST)
      return -1;
    const StartTables& t = startTables();
    int name = static_cast<int>(f->value);
    if (k == 0) return name == t.FIELD_INDEX_POP ? 0 : name == t.FIELD_INDEX_LEFT_POP ? 1 : -1;
    return name == t.FIELD_INDEX_APPEND ? 0 : name == t.FIELD_INDEX_PREPEND ? 1 : -1;
  }
  // The item taken, as a double: the run stops first when the list is empty or the item is no
  // real scalar.
  uint32_t listTake(const PcNode* n, int place) {
    uint32_t l = list(n->operands[0]->operands[0]->value, true);
    uint32_t t = temp();
    emit(SC_LTAKE, t, 0, static_cast<uint32_t>(place), 0, stop(), l);
    stmtChanged = true;
    return t;
  }
  // x.append(e) as a statement, its value (the list) kept in ans or dropped.
  void listPut(const PcNode* n, int place, bool toAns) {
    uint32_t v = expr(n->operands[1]->operands[0]);
    uint32_t l = list(n->operands[0]->operands[0]->value, true);
    emit(SC_LPUT, 0, v, static_cast<uint32_t>(place), toAns ? 1 : 0, 0, l);
    stmtChanged = true;
    containers[l].toAns |= toAns;
  }

  // The finite set a region's variable holds as the loop is compiled: its slot, else -1. Such a
  // variable's S.add(e), S.remove(e) and `e in S` compile; the run starts while it holds one.
  int64_t setVariable(const PcNode* x) const {
    if (body || x->opcode != OP_VAR || valueNow(x->value)->l2type != L2_FINITE_SET) return -1;
    return x->value;
  }
  // S.add(e) (0) and S.remove(e) (1) of such a set; -1 for any other call.
  int setMethod(const PcNode* n) const {
    if (n->opcode != OP_MBF_CALL_1 || n->fn != pcOprn[n->opcode] || n->noperands != 2) return -1;
    const PcNode* f = n->operands[0];
    if (f->opcode != OP_FIELD || f->noperands != 1 || n->operands[1]->noperands != 1 || setVariable(f->operands[0]) < 0)
      return -1;
    const StartTables& t = startTables();
    int name = static_cast<int>(f->value);
    return name == t.FIELD_INDEX_ADD ? 0 : name == t.FIELD_INDEX_REMOVE ? 1 : -1;
  }
  // S.add(e) or S.remove(e) as a statement: the member first, as the method takes it; the
  // statement's value, the set, kept in ans or dropped.
  void setPut(const PcNode* n, int which, bool toAns) {
    uint32_t v = expr(n->operands[1]->operands[0]);
    uint32_t c = container(n->operands[0]->operands[0]->value, kContainerSet, true);
    emit(SC_SPUT, 0, v, static_cast<uint32_t>(which), toAns ? 1 : 0, 0, c);
    stmtChanged = true;
    containers[c].toAns |= toAns;
  }
  // e in S of such a set, as a number: 1 when a member equals the real number e, else 0.
  bool isSetMembership(const PcNode* n) const {
    return n->opcode == OP_IN && n->noperands == 2 && n->fn == pcOprn[OP_IN] && setVariable(n->operands[1]) >= 0;
  }
  uint32_t setMembership(const PcNode* n) {
    uint32_t e = expr(n->operands[0]);
    uint32_t c = container(n->operands[1]->value, kContainerSet, false);
    uint32_t t = temp();
    emit(SC_SHAS, t, e, 0, 0, 0, c);
    return t;
  }

  // The measure of the matrix a variable holds, as it is: `$` in each place of an index, and
  // the builtins length, nrows and ncols (measureCall). Its value is an integer, which a region
  // holds only where the general route makes a real number of it or reads it as a number
  // (operand, below).
  uint32_t measure(const PcNode* object, uint32_t which) {
    uint32_t m = matrix(object, false);
    uint32_t t = temp();
    emit(SC_DIM, t, 0, which, 0, 0, m);
    return t;
  }

  // A call of length, nrows or ncols that gives an integer: of a variable, or of a region's
  // table entry under a literal key.
  bool isMeasure(const PcNode* n) const {
    while (n->opcode == OP_LIST && n->noperands == 1) n = n->operands[0];
    return measureCall(n) >= 0 || (!body && literalEntryMeasure(n) >= 0);
  }

  // An operand the general route reads as a number, or turns into a real number by combining
  // it with one: it may be a measuring builtin's integer.
  uint32_t operand(const PcNode* n) {
    integerHere = true;
    return expr(n);
  }

  uint32_t expr(const PcNode* n) {
    bool integerOk = integerHere;
    integerHere = false;
    if (failed) return 0;
    switch (n->opcode) {
      case OP_VAR: case OP_COPY_VAR:
        if (body && n->value < 64 && (recordLocals >> n->value & 1)) {
          // An item read as a number: the run stops where it is no real scalar.
          uint32_t t = temp();
          emit(SC_RNUM, t, var(n->value), 0, 0, stop());
          return t;
        }
        return var(n->value);
      case OP_GVAR: {
        // A global is read where it stands at each use: a call may set it between two.
        if (n->noperands != 0 || n->fn != pcOprn[OP_GVAR]) break;
        uint32_t k = constant(static_cast<double>(n->value));
        uint32_t t = temp();
        emit(SC_GLOAD, t, k, 0, 0, stop());
        return t;
      }
      case OP_LITERAL:
        if (n->literal->l2type != L2_REAL_SCALAR) break;
        return constant(n->literal->rdata[0]);
      case OP_LIST:
        if (n->noperands != 1) break;
        integerHere = integerOk;
        return expr(n->operands[0]);
      case OP_MAX_INDEX: case OP_MAX_INDEX_ROW: case OP_MAX_INDEX_COL:
        if (n->noperands != 1 || n->fn != pcOprn[n->opcode]) break;
        return measure(n->operands[0], n->opcode - OP_MAX_INDEX);
      case OP_BF_CALL: {
        if (int which = extremeOfTwo(n); which >= 0) {
          // max(a, b) and min(a, b) of two numbers, as the builtin takes the list of the two.
          const Value* g = getGv(static_cast<int>(n->value));
          builtins.push_back({n->value, 1, static_cast<const Bfunc*>(g->xdata)->body});
          uint32_t a = expr(n->operands[0]);
          uint32_t b = expr(n->operands[1]);
          uint32_t t = temp();
          emit(SC_FN2, t, a, b, 0, 0, static_cast<uint32_t>(which));
          return t;
        }
        int m = measureCall(n), f = functionCall(n), e = body ? -1 : literalEntryMeasure(n);
        if ((m < 0 || !integerOk) && f < 0 && (e < 0 || !integerOk)) break;
        const Value* g = getGv(static_cast<int>(n->value));
        builtins.push_back({n->value, 0, static_cast<const Bfunc*>(g->xdata)->body});
        if (e >= 0) {
          // length(T@k) of a region's table under a literal key: the entry measured where it lies.
          const PcNode* entry = n->operands[0];
          uint32_t t = temp();
          emit(SC_HDIM, t, constant(objectInput(entry->operands[1]->literal)), static_cast<uint32_t>(e), 0, stop(),
               container(entry->operands[0]->value, true, false));
          return t;
        }
        if (m >= 0) return measure(n->operands[0], static_cast<uint32_t>(m));
        uint32_t a = expr(n->operands[0]);
        uint32_t t = temp();
        emit(SC_FN, t, a, 0, 0, stop(), static_cast<uint32_t>(f));
        return t;
      }
      case OP_REF: case OP_REF2: {
        if (n->noperands != 2) break;
        bool two = n->opcode == OP_REF2;
        uint32_t i = 0, j = 0;
        indices(n, two, &i, &j);
        if (isPlainGlobal(n->operands[0])) {
          // A global's matrix is found as each read runs: a call may replace it.
          uint32_t g = constant(static_cast<double>(n->operands[0]->value));
          uint32_t t = temp();
          if (two) emit(SC_GLOAD2, t, i, j, g, stop());
          else emit(SC_GLOAD1, t, i, g, 0, stop());
          return t;
        }
        uint32_t m = matrix(n->operands[0], false);
        uint32_t t = temp();
        emit(two ? SC_LOAD2 : SC_LOAD1, t, i, j, 0, stop(), m);
        return t;
      }
      case OP_ADD: case OP_SUB: case OP_MUL: case OP_DIV: case OP_MOD: {
        if (n->noperands != 2) break;
        // An integer with a real number gives a real number; two integers stay integers.
        bool intA = isMeasure(n->operands[0]), intB = isMeasure(n->operands[1]);
        if (intA && intB) break;
        uint32_t a = intA ? operand(n->operands[0]) : expr(n->operands[0]);
        double inverse;
        if (n->opcode == OP_DIV && inverseOfPowerOfTwo(n->operands[1], &inverse)) {
          // x / 2^k and x * 2^-k are the same number, rounded the same way: a product is quicker.
          uint32_t t = temp();
          emit(SC_MUL, t, a, constant(inverse));
          return t;
        }
        uint32_t b = intB ? operand(n->operands[1]) : expr(n->operands[1]);
        uint32_t t = temp();
        emit(arithmeticCode(n->opcode, SC_ADD), t, a, b);
        return t;
      }
      case OP_NEG: {
        if (n->noperands != 1) break;
        uint32_t a = expr(n->operands[0]);
        uint32_t t = temp();
        emit(SC_NEG, t, a, 0);
        return t;
      }
      case OP_VAR_CALL_1: case OP_VAR_CALL_2: case OP_VAR_CALL_3: case OP_VAR_CALL_N: {
        uint32_t k = n->opcode == OP_VAR_CALL_N ? n->noperands : n->opcode - OP_VAR_CALL_1 + 1;
        if (!body) return call(n, kCallVariable, k);
        // A body calls only its inputs, which then hold functions and nothing else.
        if (n->value < 1 || n->value > nin) break;
        funcInputs |= 1ull << n->value;
        return call(n, kCallInput, k);
      }
      case OP_GV_CALL_1: case OP_GV_CALL_2: case OP_GV_CALL_3:
        return call(n, kCallGlobal, n->opcode - OP_GV_CALL_1 + 1);
      case OP_GV_CALL_N:
        return call(n, kCallGlobal, n->noperands);
      case OP_SELF_CALL_1: case OP_SELF_CALL_2: case OP_SELF_CALL_3:
        if (!body) break;
        return call(n, kCallSelf, n->opcode - OP_SELF_CALL_1 + 1);
      case OP_MBF_CALL_0: case OP_MBF_CALL_1: case OP_MBF_CALL_2: case OP_MBF_CALL_3: {
        if (body) return parentCall(n, n->opcode - OP_MBF_CALL_0);
        int place = listMethod(n, 0);
        if (place >= 0) return listTake(n, place);
        return memberCall(n, n->opcode - OP_MBF_CALL_0);
      }
      case OP_HASH_ENTRY: {
        // T@k of a table T under a number k: the run stops where the entry is no real scalar.
        if (n->noperands != 2 || n->fn != pcOprn[OP_HASH_ENTRY]) break;
        const PcNode* t = n->operands[0];
        if (const Value* text = body ? textLiteral(n->operands[1]) : nullptr; text && recordTable(t)) {
          // t@"name" of a table a body's input or local holds, read as a number.
          uint32_t x = valueOperand(t);
          uint32_t r = temp();
          emit(SC_RHGETT, r, constant(objectInput(text)), x, textCode(n->operands[1]), stop());
          return r;
        }
        if (body && holdsRecord(t)) {
          // x@k of a table a record register holds (an item of a list, an input).
          uint32_t x = valueOperand(t);
          uint32_t key = expr(n->operands[1]);
          uint32_t r = temp();
          emit(SC_RHGET, r, key, x, 0, stop());
          return r;
        }
        if (body) {
          // A body's table is a global's, found as each read runs: a call may replace it.
          if (t->opcode != OP_GVAR || t->noperands != 0 || t->fn != pcOprn[OP_GVAR]) break;
          uint32_t key = expr(n->operands[1]);
          uint32_t g = constant(static_cast<double>(t->value));
          uint32_t r = temp();
          emit(SC_GHGET, r, key, g, 0, stop());
          return r;
        }
        if (!isEntryOfVariable(n)) break;
        if (const Value* text = textLiteral(n->operands[1])) {
          // T@"name": the literal's record is the key, as the general route looks it up.
          uint32_t r = temp();
          emit(SC_HGETT, r, constant(objectInput(text)), 0, 0, stop(), container(t->value, true, false));
          return r;
        }
        uint32_t key = expr(n->operands[1]);
        uint32_t r = temp();
        emit(SC_HGET, r, key, 0, 0, stop(), container(t->value, true, false));
        return r;
      }
      case OP_LIST_ENTRY: {
        // x#i of a list x: the run stops where i names no item or the item is no real scalar.
        // The pair e of e = T[i] before it in the region is read so too, where it lies.
        const PcNode* l = n->operands[0];
        if (n->noperands != 2 || !readsListEntryPlainly(n->fn)) break;
        if (const PcNode* outer = listItem(l)) {
          // (x#i)#j: the item of an item, read where it lies; i first, as the general route
          // reads the item before its position.
          uint32_t i = expr(outer->operands[1]);
          uint32_t j = expr(n->operands[1]);
          uint32_t t = temp();
          emit(SC_LGET2, t, i, j, 0, stop(), list(outer->operands[0]->value, false));
          return t;
        }
        if (isRecordLocal(l)) {
          // x#i of a list a body's local holds (an entry or item it took): the item's number.
          uint32_t i = expr(n->operands[1]);
          uint32_t t = temp();
          emit(SC_RLGET, t, i, valueOperand(l), 0, stop());
          return t;
        }
        int pair = pairContainer(l);
        if (pair < 0) pair = pairContainer(l, kContainerEntry);
        if (pair < 0 && !readsList(l)) break;
        uint32_t c = pair >= 0 ? static_cast<uint32_t>(pair) : list(l->value, false);
        uint32_t i = expr(n->operands[1]);
        uint32_t t = temp();
        emit(SC_LGET, t, i, 0, 0, stop(), c);
        return t;
      }
      case OP_LIST_LENGTH: {
        // #x of a list x: its item count, a real number.
        if (n->noperands != 1 || n->fn != pcOprn[OP_LIST_LENGTH]) break;
        if (int e = pairContainer(n->operands[0], kContainerEntry); e >= 0) {
          uint32_t t = temp();
          emit(SC_ELEN, t, 0, 0, 0, stop(), static_cast<uint32_t>(e));
          return t;
        }
        if (isRecordLocal(n->operands[0])) {
          uint32_t t = temp();
          emit(SC_RLLEN, t, valueOperand(n->operands[0]), 0, 0, stop());
          return t;
        }
        if (!readsList(n->operands[0])) break;
        uint32_t t = temp();
        emit(SC_LLEN, t, 0, 0, 0, 0, list(n->operands[0]->value, false));
        return t;
      }
      case OP_FIELD: {
        if (n->fn != pcOprn[OP_FIELD] || n->noperands != 1) break;
        if (const PcNode* item = listItem(n->operands[0])) {
          // (x#i).f: the run stops where i names no item, the item no object, or the field is
          // not one read as it stands holding a real scalar.
          uint32_t i = expr(item->operands[1]);
          uint32_t t = temp();
          emit(SC_IFLOAD, t, i, 0, itemField(n->value), stop(), itemList(item->operands[0]->value, false));
          return t;
        }
        if (body || recordBase(n->operands[0])) {
          // x.f of a record a body or region holds (an input, a variable walking objects, a field
          // of one): an object whose field the general route reads as it stands and holds a real
          // scalar, else the body gives up or the run stops.
          uint32_t x = valueOperand(n->operands[0]);
          uint32_t t = temp();
          emit(SC_OFLOAD, t, x, 0, itemField(n->value), stop());
          return t;
        }
        if (body || !isVariableField(n)) break;
        uint32_t t = temp();
        emit(SC_FLOAD, t, 0, 0, 0, 0, objectField(n, false));
        return t;
      }
      case OP_PAR_FIELD: {
        if (!body || n->fn != pcOprn[OP_PAR_FIELD]) break;
        uint32_t t = temp();
        emit(SC_FLOAD, t, 0, 0, 0, 0, field(n->value, false));
        return t;
      }
      case OP_SELF_CALL_N:
        if (!body) break;
        return call(n, kCallSelf, n->noperands);
      case OP_IN:
        if (!isSetMembership(n)) break;
        return setMembership(n);
      case OP_EQ: case OP_GT: case OP_LT: case OP_NE: case OP_GE: case OP_LE: {
        // A comparison's value is the real scalar 1 or 0, as the general route's truth values are.
        if (n->noperands != 2) break;
        uint32_t a = operand(n->operands[0]);
        uint32_t b = operand(n->operands[1]);
        uint32_t t = temp();
        emit(static_cast<ScalarCode>(SC_SET_EQ + (n->opcode - OP_EQ)), t, a, b);
        return t;
      }
      case OP_AND: case OP_OR: case OP_NOT: {
        // 1 or 0 as the condition decides, its right side run only where the general route runs it.
        if (n->noperands != (n->opcode == OP_NOT ? 1u : 2u)) break;
        uint32_t t = temp();
        uint32_t no = newLabel(), done = newLabel();
        ++inValue;
        branch(n, false, no);
        --inValue;
        emit(SC_MOV, t, constant(1));
        emit(SC_JUMP, 0, 0, 0, 0, done);
        place(no);
        emit(SC_MOV, t, constant(0));
        place(done);
        // Read after the two ways meet, so that a store takes it from one operation.
        uint32_t r = temp();
        emit(SC_MOV, r, t);
        return r;
      }
      default: break;
    }
    refuse(kRefusedExpression, n);
    return 0;
  }

  // Jumps to `label` when the condition's truth is onTrue, deciding as the general route does
  // and stopping where it stops: the right side of && and || runs only when it decides.
  void branch(const PcNode* n, bool onTrue, uint32_t label) {
    if (failed) return;
    if (isComparison(n->opcode) && n->noperands == 2) {
      if (!inValue) temps = 0;
      uint32_t a = operand(n->operands[0]);
      uint32_t b = operand(n->operands[1]);
      emit(static_cast<ScalarCode>((onTrue ? SC_JT_EQ : SC_JF_EQ) + (n->opcode - OP_EQ)), 0, a, b, 0, label);
    } else if ((n->opcode == OP_AND || n->opcode == OP_OR) && n->noperands == 2) {
      bool isAnd = n->opcode == OP_AND;
      if (onTrue == isAnd) {  // both sides must agree: the first one that does not skips
        uint32_t skip = newLabel();
        branch(n->operands[0], !onTrue, skip);
        branch(n->operands[1], onTrue, label);
        place(skip);
      } else {  // either side decides
        branch(n->operands[0], onTrue, label);
        branch(n->operands[1], onTrue, label);
      }
    } else if (n->opcode == OP_NOT && n->noperands == 1) {
      branch(n->operands[0], !onTrue, label);
    } else if (n->opcode == OP_IN && n->noperands == 2 && n->fn == pcOprn[OP_IN] && kindDomainOf(n->operands[1]) >= 0) {
      // x in _obj (and the other kinds' predicates) of a record a body holds: its kind alone
      // answers, while the global still holds the builtin.
      if (!inValue) temps = 0;
      int kind = kindDomainOf(n->operands[1]);
      // A body's input tested against the real numbers would be read as a record, which callers
      // giving it numbers, the common case, never give: only a list's item is tested so.
      if (kind == kRealDomain && body && !holdsRecord(n->operands[0])) {
        refuse(kRefusedExpression, n);
        return;
      }
      builtins.push_back({n->operands[1]->value, kind == kRealDomain ? 2u : 0u,
                          globalBuiltin(n->operands[1]->value)->body});
      uint32_t x = valueOperand(n->operands[0]);
      if (kind == kRealDomain) {
        emit(SC_RKIND, 0, x, 0, 0, stop());
        emit(onTrue ? SC_JT_REAL : SC_JF_REAL, 0, x, 0, 0, label);
      } else {
        emit(onTrue ? SC_JT_KIND : SC_JF_KIND, 0, x, 0, static_cast<uint32_t>(kind), label);
      }
    } else if (isSetMembership(n)) {
      if (!inValue) temps = 0;
      uint32_t a = setMembership(n);
      emit(onTrue ? SC_JT_NZ : SC_JF_NZ, 0, a, 0, 0, label);
    } else {  // a number: true unless 0 (NaN is true)
      if (!inValue) temps = 0;
      uint32_t a = operand(n);
      emit(onTrue ? SC_JT_NZ : SC_JF_NZ, 0, a, 0, 0, label);
    }
  }

  // ---- statements ----

  void elementStore(const PcNode* s) {
    bool two = s->opcode == OP_REF2_ASGN;
    const PcNode* target = s->operands[0];
    uint32_t v = expr(s->operands[1]);
    uint32_t i = 0, j = 0;
    indices(target, two, &i, &j);
    if (!two && isPlainGlobal(target->operands[0])) {
      // global.v[i] = e: the global's matrix found as each write runs; a body's writes are
      // logged, to be taken back should it give up.
      emit(SC_GSTORE1, 0, i, constant(static_cast<double>(target->operands[0]->value)), v, stop(), body ? 1 : 0);
      stmtChanged = true;
      return;
    }
    uint32_t m = matrix(target->operands[0], true);
    emit(two ? SC_STORE2 : SC_STORE1, 0, i, j, v, stop(), m);
  }

  // The call of a user function of up to three arguments, by how it is named; its first output's register.
  uint32_t callOf(const PcNode* n, uint32_t outputs) {
    switch (n->opcode) {
      case OP_VAR_CALL_1: case OP_VAR_CALL_2: case OP_VAR_CALL_3: {
        uint32_t k = n->opcode - OP_VAR_CALL_1 + 1;
        if (!body) return call(n, kCallVariable, k, outputs);
        if (n->value < 1 || n->value > nin) break;
        funcInputs |= 1ull << n->value;
        return call(n, kCallInput, k, outputs);
      }
      case OP_GV_CALL_1: case OP_GV_CALL_2: case OP_GV_CALL_3:
        return call(n, kCallGlobal, n->opcode - OP_GV_CALL_1 + 1, outputs);
      case OP_SELF_CALL_1: case OP_SELF_CALL_2: case OP_SELF_CALL_3:
        if (!body) break;
        return call(n, kCallSelf, n->opcode - OP_SELF_CALL_1 + 1, outputs);
      case OP_MBF_CALL_0: case OP_MBF_CALL_1: case OP_MBF_CALL_2: case OP_MBF_CALL_3:
        if (body) break;
        return memberCall(n, n->opcode - OP_MBF_CALL_0, outputs);
      default: break;
    }
    refuse(kRefusedCall, n);
    return 0;
  }

  // [a, b, ...] = e of local variables: the outputs of a call, taken in order (the callee must
  // have as many), or the items of a list written out, each computed after the targets before it
  // were set, as the general route sets them.
  void multiAssign(const PcNode* s) {
    const PcNode* targets = s->operands[0];
    const PcNode* value = s->operands[1];
    uint32_t n = targets->noperands;
    if (targets->value != NO_VALUE || n < 2 || n > kScalarMaxOutputs) {
      refuse(kRefusedOutputTargets, s);
      return;
    }
    for (uint32_t i = 0; i < n; ++i)
      if (targets->operands[i]->opcode != OP_VAR) refuse(kRefusedOutputTargets, s);
    if (failed) return;
    auto store = [&](uint32_t i, uint32_t r) {
      uint32_t x = var(targets->operands[i]->value);
      written(x, true);  // each target's domain is tested
      emit(SC_MOV, x, r);
      mark(x);
    };
    if (s->fn == pcVariantOprn[VR_doMultiVarAsgn_rhs_list]) {
      if (value->opcode != OP_LIST || value->noperands != n) {
        refuse(kRefusedOutputTargets, s);
        return;
      }
      for (uint32_t i = 0; i < n && !failed; ++i) store(i, expr(value->operands[i]));
      return;
    }
    uint32_t first = callOf(value, n);
    for (uint32_t i = 0; i < n && !failed; ++i) store(i, first + i);
  }

  // slot 0 = (outputs...): the end of a body of several outputs, which leave it in their registers
  // (a statement group of its own, where a return jumps).
  bool outputAssembly(const PcNode* s) const {
    if (s->opcode == OP_CMDLIST_1 && s->noperands == 1) s = s->operands[0];
    if (!body || nout < 2 || s->opcode != OP_ASGN || s->value != 0 || s->noperands != 1) return false;
    const PcNode* l = s->operands[0];
    if (l->opcode != OP_LIST || l->noperands != nout) return false;
    for (uint32_t k = 0; k < nout; ++k)
      if (l->operands[k]->opcode != OP_VAR || l->operands[k]->value != nin + 1 + k) return false;
    return true;
  }

  void statement(const PcNode* s) {
    PcOprn fn = s->fn;
    switch (s->opcode) {
      case OP_OPERAND:
        if (s->noperands == 0) return;
        break;
      case OP_CMDLIST_1:
        if (outputAssembly(s)) return;
        break;
      case OP_MULTI_ASGN:
        if (s->noperands == 2 && (fn == pcOprn[OP_MULTI_ASGN] || fn == pcVariantOprn[VR_doMultiVarAsgn_rhs_list]))
          return multiAssign(s);
        break;
      case OP_ASGN:
        if (outputAssembly(s)) return;
        if (const PcNode* item = body && s->noperands == 1 && fn == pcOprn[OP_ASGN] ? itemOfListInput(s) : nullptr) {
          // x = L#i of a list input: x holds the item's record, whatever its kind, unlinked (the
          // list holds it); read as a number it must be a real scalar.
          recordLocals |= 1ull << s->value;
          listInputs |= 1ull << item->operands[0]->value;
          uint32_t i = expr(item->operands[1]);
          uint32_t l = list(item->operands[0]->value, false);
          emit(SC_LVAL, var(s->value), i, 0, 0, stop(), l);
          return;
        }
        if (const PcNode* from = body && s->noperands == 1 && fn == pcOprn[OP_ASGN] ? recordOfRecord(s) : nullptr) {
          // x = t@"name" or x = L#i of records a body holds: x holds the entry's or the item's
          // record, whatever its kind, unlinked (the table or list holds it).
          recordLocals |= 1ull << s->value;
          if (from->opcode == OP_HASH_ENTRY) {
            uint32_t t = valueOperand(from->operands[0]);
            emit(SC_RHVAL, var(s->value), constant(objectInput(textLiteral(from->operands[1]))), t,
                 textCode(from->operands[1]), stop());
          } else {
            uint32_t i = expr(from->operands[1]);
            emit(SC_RLVAL, var(s->value), i, valueOperand(from->operands[0]), 0, stop());
          }
          return;
        }
        if (const PcNode* entry = listEntryAssigned(s)) {
          // x = T@"name" of a list: x takes the entry's record at each pass as the general
          // assignment stores it, and is read only as #x and x#i, which check that it holds one.
          uint32_t t = container(entry->operands[0]->value, kContainerTable, false);
          uint32_t e = container(s->value, kContainerEntry, true);
          emit(SC_HLIST, 0, constant(objectInput(textLiteral(entry->operands[1]))), t, 0, stop(), e);
          return;
        }
        if (const PcNode* ref = tableEntryByPosition(s)) {
          // e = T[i]: e takes the pair of the entry's key and value as the general assignment
          // stores it, and is read only as e#k after it (the pair of the last such statement).
          uint32_t t = container(ref->operands[0]->value, kContainerTable, false);
          uint32_t i = expr(ref->operands[1]);
          uint32_t e = container(s->value, kContainerPair, true);
          emit(SC_HPAIR, 0, i, t, 0, stop(), e);
          return;
        }
        if (s->noperands == 1 && (fn == pcOprn[OP_ASGN] || fn == pcVariantOprn[VR_doVarAsgnVar]) &&
            recordExpression(s->operands[0])) {
          // x = y or x = y.f of records: the register takes the record, the variable its link as
          // the run ends; the variable has no domain to test.
          uint32_t r = valueOperand(s->operands[0]);
          uint32_t x = recordVar(s->value);
          written(x, true);
          emit(SC_MOV, x, r);
          mark(x);
          return;
        }
        if (s->noperands == 1 &&
            (fn == pcOprn[OP_ASGN] || fn == pcVariantOprn[VR_doVarAsgnVar] ||
             fn == pcVariantOprn[VR_doVarAsgnScalarExpr] || fn == pcVariantOprn[VR_doVarAsgnScalarExpr_D] ||
             fn == pcVariantOprn[VR_doVarAsgnChkDomain])) {
          uint32_t x = var(s->value);
          written(x, fn == pcVariantOprn[VR_doVarAsgnChkDomain]);
          storeResult(x, expr(s->operands[0]), SC_MOV);
          mark(x);
          return;
        }
        break;
      case OP_ADD_ASGN: case OP_SUB_ASGN: case OP_MUL_ASGN: case OP_DVD_ASGN: {
        uint32_t k = s->opcode - OP_ADD_ASGN;
        static const VariantOprn kDD[] = {VR_addAsgn_DD, VR_subAsgn_DD, VR_mulAsgn_DD, VR_dvdAsgn_DD};
        static const VariantOprn kDS[] = {VR_addAsgn_DS, VR_subAsgn_DS, VR_mulAsgn_DS, VR_dvdAsgn_DS};
        bool general = fn == pcOprn[s->opcode];
        if (s->noperands == 1 && (general || fn == pcVariantOprn[kDD[k]] || fn == pcVariantOprn[kDS[k]])) {
          uint32_t x = var(s->value);
          written(x, general);
          // A measure's integer with the variable's real number gives a real number.
          uint32_t r = isMeasure(s->operands[0]) ? operand(s->operands[0]) : expr(s->operands[0]);
          emit(static_cast<ScalarCode>(SC_ADD + k), x, x, r);
          return;
        }
        break;
      }
      case OP_PRE_INC: case OP_PRE_DEC: {
        bool general = fn == pcOprn[s->opcode];
        VariantOprn d = s->opcode == OP_PRE_INC ? VR_doVarPreInc_D : VR_doVarPreDec_D;
        if (general || fn == pcVariantOprn[d]) {
          uint32_t x = var(s->value);
          written(x, general);
          // The general route adds the step in place.
          emit(SC_ADD, x, x, constant(s->opcode == OP_PRE_INC ? 1 : -1));
          return;
        }
        break;
      }
      case OP_REF_ASGN: case OP_REF2_ASGN:
        if (s->noperands == 2 && fn == pcOprn[s->opcode] && s->operands[0]->noperands == 2)
          return elementStore(s);
        break;
      case OP_SET_ANS: case OP_DISCARD:
        // global.g = e; in a body, whose value goes nowhere.
        if (body && s->opcode == OP_DISCARD && s->noperands == 1 && fn == pcOprn[OP_DISCARD] &&
            s->operands[0]->opcode == OP_GVAR_ASGN)
          return statement(s->operands[0]);
        // A method called for what it changes: its value goes to ans, or nowhere (a loop region's).
        if (!body && s->noperands == 1 && fn == pcOprn[s->opcode] && s->operands[0]->opcode >= OP_MBF_CALL_0 &&
            s->operands[0]->opcode <= OP_MBF_CALL_3) {
          int place = listMethod(s->operands[0], 1);
          if (place >= 0) return listPut(s->operands[0], place, s->opcode == OP_SET_ANS);
          int change = setMethod(s->operands[0]);
          if (change >= 0) return setPut(s->operands[0], change, s->opcode == OP_SET_ANS);
          callOutputs = methodOutputsNow(s->operands[0]);
          uint32_t r = expr(s->operands[0]);
          bool none = callOutputs == 0;
          callOutputs = 1;
          if (s->opcode == OP_DISCARD) return;
          if (none) {  // ans gets the empty value
            emit(SC_ANS_EMPTY);
            emptiesAns = true;
            return;
          }
          uint32_t x = var(0);
          written(x, false);
          storeResult(x, r, SC_MOV);
          mark(x);
          return;
        }
        break;
      case OP_LIST_ASGN: {
        // x#i = e of a region's list: the value first, then the position, as the general route
        // takes them.
        const PcNode* item = s->operands[0];
        if (body || s->noperands != 2 || fn != pcOprn[OP_LIST_ASGN] || item->opcode != OP_LIST_ENTRY ||
            item->noperands != 2 || s->operands[1]->opcode == OP_IN || !readsList(item->operands[0]))
          break;
        uint32_t v = expr(s->operands[1]);
        uint32_t i = expr(item->operands[1]);
        emit(SC_LSET, 0, i, 0, v, stop(), itemList(item->operands[0]->value, true));
        stmtChanged = true;
        return;
      }
      case OP_HASH_ASGN: {
        // T@k = e: the value first, then the key, as the general route takes them.
        const PcNode* entry = s->operands[0];
        if (body) {
          // A body's table is a global's, found as each write runs: a call may replace it.
          if (s->noperands != 2 || !isHashStore(fn) ||
              entry->opcode != OP_HASH_ENTRY || entry->noperands != 2)
            break;
          const PcNode* t = entry->operands[0];
          if (t->opcode != OP_GVAR || t->noperands != 0 || t->fn != pcOprn[OP_GVAR]) break;
          uint32_t v = expr(s->operands[1]);
          uint32_t key = expr(entry->operands[1]);
          emit(SC_GHPUT, 0, key, constant(static_cast<double>(t->value)), v, stop());
          return;
        }
        if (body || s->noperands != 2 || !isHashStore(fn) ||
            !isEntryOfVariable(entry))
          break;
        uint32_t v = expr(s->operands[1]);
        uint32_t key = expr(entry->operands[1]);
        emit(SC_HPUT, 0, key, 0, v, 0, container(entry->operands[0]->value, true, true));
        stmtChanged = true;
        return;
      }
      case OP_FIELD_ASGN:
        // (x#i).f = e of a list item's object: the value, then the position, as the general route
        // takes them; a field stored from outside with nothing to test.
        if (s->noperands == 2 && s->operands[1]->opcode != OP_IN && fn == pcOprn[OP_FIELD_ASGN] &&
            s->operands[0]->opcode == OP_FIELD && s->operands[0]->noperands == 1)
          if (const PcNode* item = listItem(s->operands[0]->operands[0])) {
            uint32_t v = expr(s->operands[1]);
            uint32_t i = expr(item->operands[1]);
            emit(SC_IFSTORE, 0, i, v, itemField(s->operands[0]->value), stop(), itemList(item->operands[0]->value, true));
            stmtChanged = true;
            return;
          }
        // x.f = e of an object variable x; the value runs first, as the general route runs it.
        if (!body && s->noperands == 2 && isVariableField(s->operands[0]) && s->operands[1]->opcode != OP_IN &&
            (fn == pcOprn[OP_FIELD_ASGN] || fn == pcVariantOprn[VR_doFieldAsgnScalarExpr] ||
             fn == pcVariantOprn[VR_doFieldAsgnScalarStmt] || fn == pcVariantOprn[VR_doFieldAsgnStmt])) {
          uint32_t v = expr(s->operands[1]);
          emit(SC_FSTORE, 0, v, 0, 0, 0, objectField(s->operands[0], true));
          return;
        }
        break;
      case OP_GVAR_ASGN: {
        // global.g = e in a body: a global holding a real scalar and no domain takes the number,
        // else the body gives up there.
        if (!body || s->noperands != 2 || fn != pcOprn[OP_GVAR_ASGN] || s->operands[1]->opcode == OP_IN) break;
        uint32_t v = expr(s->operands[1]);
        emit(SC_GPUT, 0, constant(static_cast<double>(s->operands[0]->value)), 0, v, stop());
        return;
      }
      case OP_PAR_FIELD_ASGN:
        // The target is the field node the parser read, its operand the parent.
        if (body && s->noperands == 2 && fn == pcOprn[OP_PAR_FIELD_ASGN] && s->operands[0]->noperands == 1 &&
            s->operands[0]->operands[0]->opcode == OP_PARENT && s->operands[1]->opcode != OP_IN) {
          uint32_t v = expr(s->operands[1]);
          emit(SC_FSTORE, 0, v, 0, 0, 0, field(s->operands[0]->value, true));
          return;
        }
        break;
      default: break;
    }
    refuse(kRefusedStatement, s);
  }

  // Compiles node p; returns the node that runs next.
  const PcNode* node(PcNode* p) {
    uint32_t op = p->opcode;
    if (isCommandList(op) && p->fn == pcOprn[op]) {
      for (uint32_t i = 0; i < p->noperands && !failed; ++i) {
        statementAt(p, i, p->operands[i]);
        statement(p->operands[i]);
      }
      return p->next;
    }
    switch (op) {
      case OP_UGOTO: return p->next;
      case OP_TGOTO: case OP_FGOTO:
        // if and elseif arms, unless, while and until heads and do loops' tests alike
        if (p->value != NO_VALUE || p->noperands != 2) break;
        statementAt(p, 0, p->operands[0]);
        branch(p->operands[0], op == OP_TGOTO, labelOf(p->operands[1]));
        return p->next;
      case OP_PREP_FOR_1A: {
        const PcNode* range = p->operands[1];
        if (p->fn != pcOprn[op] || range->opcode != OP_RANGE || range->noperands != 2) break;
        statementAt(p, 0, range);
        // The bounds are read as numbers.
        uint32_t a = operand(range->operands[0]);
        uint32_t b = operand(range->operands[1]);
        emit(SC_BOUNDS, 0, a, b, 0, stop());
        uint32_t counter = var(p->value), end = var(p->operands[0]->value);
        written(counter, false);
        written(end, false);
        if (!body) vars[counter].counter = 1;
        // The end first: a bound may read the counter (for i = 1:i).
        emit(SC_MOV, end, b);
        mark(end);
        emit(SC_SUB, counter, a, constant(1));
        mark(counter);
        return p->next;
      }
      case OP_PREP_FOR_1B: {
        const PcNode* range = p->operands[1];
        if (p->fn != pcOprn[op] || range->opcode != OP_RANGE_STEP || range->noperands != 3) break;
        statementAt(p, 0, range);
        // start, end, step: the order the general route reads them in
        uint32_t a = operand(range->operands[0]);
        uint32_t b = operand(range->operands[2]);
        uint32_t s = operand(range->operands[1]);
        uint32_t counter = var(p->value), end = 0, step = 0;
        limits(p->operands[0]->value, &end, &step);
        // The end the counter is compared with is the general route's, not b: a counter that
        // adds a fractional step drifts, and b alone may cut the last pass.
        emit(SC_STEPS, end, a, b, s, stop());
        written(counter, false);
        written(end, false);
        written(step, false);
        if (!body) vars[counter].counter = 1;
        mark(end);
        emit(SC_MOV, step, s);
        emit(SC_SUB, counter, a, step);
        mark(counter);
        return p->next;
      }
      case OP_FOR_1B: {
        if (p->fn != pcOprn[op] || p->noperands != 2) break;
        uint32_t counter = var(p->value), end = 0, step = 0;
        limits(p->operands[0]->value, &end, &step);
        written(counter, false);
        emit(SC_FORS, counter, end, step, 0, labelOf(p->next));
        return p->operands[1];
      }
      case OP_FOR_1A: {
        if (p->fn != pcOprn[op] || p->noperands != 2) break;
        uint32_t counter = var(p->value);
        written(counter, false);
        emit(SC_FOR, counter, var(p->operands[0]->value), 0, 0, labelOf(p->next));
        return p->operands[1];
      }
      default: break;
    }
    refuse(kRefusedStatement, p);
    return nullptr;
  }

  void chain(const PcNode* p) {
    while (!failed) {
      int32_t l = findLabel(p);
      if (l >= 0 && labelPos[l] >= 0) {
        // Back to a counting loop's head: the step and test run here, one jump fewer a pass.
        const RawOp& to = ops[static_cast<size_t>(labelPos[l])];
        if (to.code == SC_FOR) emit(SC_NEXT, to.dst, to.a, 0, 0, static_cast<uint32_t>(l));
        else if (to.code == SC_FORS) emit(SC_NEXTS, to.dst, to.a, to.b, 0, static_cast<uint32_t>(l));
        else emit(SC_JUMP, 0, 0, 0, 0, static_cast<uint32_t>(l));
        return;
      }
      if (l < 0) {
        l = static_cast<int32_t>(newLabel());
        nodeLabels.push_back({p, static_cast<uint32_t>(l)});
      }
      place(static_cast<uint32_t>(l));
      if (!body && p == exitNode) {
        emit(SC_EXIT);
        return;
      }
      if (!p) {  // a body's end; a loop region never reaches one
        if (body) emit(SC_RET);
        else refuse(kRefusedLeavesRegion, nullptr);
        return;
      }
      if (ops.size() > kScalarMaxOps) refuse(kRefusedTooLarge, nullptr);
      p = node(const_cast<PcNode*>(p));
    }
  }

  void compile(const PcNode* entry) {
    chain(entry);
    while (!failed && !pending.empty()) {
      const PcNode* p = pending.back();
      pending.pop_back();
      if (labelPos[findLabel(p)] < 0) chain(p);
    }
    for (RawOp& o : ops)
      if (!failed && scalarJumps(o.code)) {
        if (labelPos[o.aux] < 0) refuse(kRefusedLeavesRegion, nullptr);
        else o.aux = static_cast<uint32_t>(labelPos[o.aux]);
      }
  }

  // ---- what is set where ----

  // The variables an operation reads, as register numbers (a literal's or a temporary's
  // too), as its row names them; n is their count.
  uint32_t reads(const RawOp& o, uint32_t* r) const {
    return scalarRegistersRead(o, [this](uint32_t k) -> const ScalarCall& { return calls[k]; }, r,
                               [this](uint32_t reg) { return holdsFunction(reg); });
  }
  static bool writes(const RawOp& o) { return scalarSetsRegister(o.code); }
  // Whether register r is a body's input that holds a function (one it calls).
  bool holdsFunction(uint32_t r) const { return body && r >= 1 && r <= nin && (funcInputs >> r & 1); }
  // The arguments of call operation o that give a function input of the body.
  uint8_t functionArguments(const RawOp& o) const {
    if (o.code != SC_CALL && o.code != SC_CALLM) return 0;
    uint32_t in[3] = {o.a, o.b, o.c};
    uint8_t f = 0;
    for (uint32_t i = 0; i < calls[o.x].nargs; ++i)
      if (!(calls[o.x].valArgs >> i & 1) && holdsFunction(in[i])) f |= static_cast<uint8_t>(1u << i);
    return f;
  }

  // Which variables are set on every path to each operation. A body reads only those (its
  // inputs are set by the call); a region marks the rest as read on entry, and keeps the
  // marks only of stores that may set a variable first.
  void settle() {
    size_t n = ops.size();
    uint32_t nv = static_cast<uint32_t>(vars.size());
    if (failed || nv > kScalarMaxVars) {
      refuse(kRefusedTooLarge, nullptr);
      return;
    }
    std::vector<uint64_t> in(n, ~0ull);
    // Inputs and locals that hold no number.
    const uint64_t opaque = funcInputs | valInputs | matInputs | listInputs | recordLocals;
    // The views of a body's matrices are its run's: a call (itself again, most of all) would read
    // the caller's. A callee reading lists has stand-ins of its own, made at its call.
    if (body && matInputs && !calls.empty()) {
      refuse(kRefusedCall, nullptr);
      return;
    }
    std::vector<bool> reached(n, false);
    in[0] = body ? ((1ull << nin) - 1) << 1 : 0;
    reached[0] = true;
    for (bool changed = true; changed;) {
      changed = false;
      for (size_t i = 0; i < n; ++i) {
        if (!reached[i]) continue;
        const RawOp& o = ops[i];
        uint64_t out = in[i];
        if (writes(o) && o.dst < nv) out |= 1ull << o.dst;
        auto flow = [&](size_t to) {
          uint64_t v = reached[to] ? (in[to] & out) : out;
          if (!reached[to] || v != in[to]) {
            in[to] = v;
            reached[to] = true;
            changed = true;
          }
        };
        if (o.code == SC_RET || o.code == SC_EXIT) continue;
        if (o.code == SC_JUMP || o.code == SC_NEXT || o.code == SC_NEXTS) {  // as the head it leads to
          flow(o.aux);
          continue;
        }
        if (scalarJumps(o.code)) flow(o.aux);
        flow(i + 1);
      }
    }
    std::vector<bool> keep(n, true);
    for (size_t i = 0; i < n; ++i) {
      if (!reached[i]) continue;
      const RawOp& o = ops[i];
      if (o.code == SC_RET && nout == 0) continue;  // a method run for what it changes
      if (o.code == SC_RET && nout > 1) {  // the outputs, set on every path
        for (uint32_t j = nin + 1; j <= nin + nout; ++j)
          if (j >= nv || !(in[i] >> j & 1) || (opaque >> j & 1)) refuse(kRefusedBodyReads, nullptr);
        continue;
      }
      uint32_t r[3];
      uint32_t k = reads(o, r);
      bool record = scalarReadsRecord(o.code) || (o.code == SC_MOV && o.a < nv && vars[o.a].record);
      // An input read only as the argument of calls is passed on, whatever it holds.
      bool passed = o.code == SC_CALL || o.code == SC_CALLM || (o.code == SC_MOV && o.x == kMovePassesOn);
      for (uint32_t j = 0; j < k && !record; ++j) {
        if (r[j] < nv && (opaque >> r[j] & 1)) refuse(kRefusedBodyReads, nullptr);
        if (body && r[j] >= 1 && r[j] <= nin) (passed ? passInputs : numInputs) |= 1ull << r[j];
      }
      if (writes(o) && o.dst < nv && (opaque >> o.dst & 1) && o.code != SC_LVAL && o.code != SC_RHVAL &&
          o.code != SC_RLVAL)
        refuse(kRefusedBodyReads, nullptr);
      // A table's key and a list's position are numbers, though the table and the list are records.
      if ((o.code == SC_RHGET || o.code == SC_RLGET || o.code == SC_RLVAL) && o.a < nv && (opaque >> o.a & 1))
        refuse(kRefusedBodyReads, nullptr);
      // A local's item given as a record to a call must be set on every path there too.
      if (body && (o.code == SC_CALL || o.code == SC_CALLM) && calls[o.x].valArgs) {
        const uint32_t in3[3] = {o.a, o.b, o.c};
        for (uint32_t j = 0; j < calls[o.x].nargs && j < 3; ++j)
          if ((calls[o.x].valArgs >> j & 1) && in3[j] < nv && !(in[i] >> in3[j] & 1)) refuse(kRefusedBodyReads, nullptr);
      }
      for (uint32_t j = 0; j < k; ++j)
        if (r[j] < nv && !(in[i] >> r[j] & 1)) {
          if (body) refuse(kRefusedBodyReads, nullptr);
          else vars[r[j]].liveIn = 1;
        }
      if (o.code == SC_MARK && i > 0 && (in[i - 1] >> o.a & 1) && !vars[o.a].counter) keep[i] = false;
    }
    passInputs &= ~numInputs;
    // Drop the marks not needed; a jump to one goes to the operation after it.
    dropOps(keep);
  }

  // Whether the flow from `from` may come to `to` without passing `past`.
  bool reaches(uint32_t from, uint32_t to, uint32_t past) const {
    std::vector<bool> seen(ops.size(), false);
    std::vector<uint32_t> todo{from};
    while (!todo.empty()) {
      uint32_t k = todo.back();
      todo.pop_back();
      if (k == to) return true;
      if (k == past || k >= ops.size() || seen[k]) continue;
      seen[k] = true;
      int32_t next[2];
      successors(ops.data(), k, next);
      for (int32_t t : next)
        if (t >= 0) todo.push_back(static_cast<uint32_t>(t));
    }
    return false;
  }

  // A jump back to a loop's test (a while loop's end, a continue) runs a copy of the test
  // instead, its way back into the loop taken by the copy and the other way by a jump after
  // it: one operation per pass where the jump and the test were two. The test compares
  // registers and never stops, so running it at either place is the same.
  void testsAtLoopEnds() {
    static_assert(SC_JF_EQ - SC_JT_EQ == 6 && SC_JF_LE - SC_JT_LE == 6, "a jump on false is its jump on true's sixth after");
    size_t n = ops.size();
    if (failed) return;
    std::vector<RawOp> out;
    std::vector<uint32_t> at(n + 1);
    for (size_t i = 0; i < n; ++i) {
      at[i] = static_cast<uint32_t>(out.size());
      const RawOp& o = ops[i];
      if (o.code != SC_JUMP || o.aux >= i || ops[o.aux].code < SC_JT_EQ || ops[o.aux].code > SC_JF_NZ) {
        out.push_back(o);
        continue;
      }
      RawOp test = ops[o.aux];
      uint32_t other = o.aux + 1;  // where the test goes when it does not jump
      if (!reaches(test.aux, static_cast<uint32_t>(i), o.aux)) {
        // The test's jump leaves the loop: the copy jumps back when the test would not jump.
        std::swap(test.aux, other);
        bool nz = test.code == SC_JT_NZ || test.code == SC_JF_NZ;
        bool onTrue = nz ? test.code == SC_JT_NZ : test.code < SC_JF_EQ;
        test.code = static_cast<ScalarCode>(nz ? (onTrue ? SC_JF_NZ : SC_JT_NZ) : onTrue ? test.code + 6 : test.code - 6);
      }
      out.push_back(test);
      RawOp leave = o;
      leave.aux = other;
      out.push_back(leave);
    }
    at[n] = static_cast<uint32_t>(out.size());
    if (out.size() > kScalarMaxOps) refuse(kRefusedTooLarge, nullptr);
    ops = std::move(out);
    for (RawOp& o : ops)
      if (scalarJumps(o.code)) o.aux = at[o.aux];
  }

  // Two marks of a pass joined into one MARK2 at the second: between them no jump leaves or
  // lands and nothing raises or polls (number operations and reads of list items, which may only
  // stop). A stop between them counts the first variable set (markedLater), its stop index used
  // by no other operation. A loop over a list's items marks its two variables once a pass.
  static bool passedByMark(uint8_t code) {
    switch (scalarBaseCode(code)) {
      case SC_MOV: case SC_ADD: case SC_SUB: case SC_MUL: case SC_DIV: case SC_MOD: case SC_NEG:
      case SC_LGET: case SC_LGET2:
        return true;
      default:
        return false;
    }
  }
  // Drops the operations not kept; a jump's target shifts to where its operation, or the first
  // kept one after it, now stands.
  void dropOps(const std::vector<bool>& keep) {
    const size_t n = ops.size();
    std::vector<uint32_t> at(n + 1);
    uint32_t m = 0;
    for (size_t i = 0; i < n; ++i) {
      at[i] = m;
      if (keep[i]) ops[m++] = ops[i];
    }
    at[n] = m;
    ops.resize(m);
    for (RawOp& o : ops)
      if (scalarJumps(o.code)) o.aux = at[o.aux];
  }
  void joinMarks() {
    const size_t n = ops.size();
    if (failed || body || n == 0) return;
    std::vector<bool> landed(n + 1, false);
    std::vector<uint32_t> stopUses(stops.size(), 0);
    for (const RawOp& o : ops) {
      if (scalarJumps(o.code)) landed[o.aux] = true;
      if (scalarMayStop(o.code) && o.aux < stops.size()) ++stopUses[o.aux];
    }
    std::vector<bool> keep(n, true);
    for (size_t i = 0; i < n; ++i) {
      if (ops[i].code != SC_MARK || landed[i]) continue;
      for (size_t j = i + 1; j < n && !landed[j]; ++j) {
        const RawOp& o = ops[j];
        if (o.code == SC_MARK) {
          for (size_t k = i + 1; k < j; ++k)
            if (scalarMayStop(ops[k].code)) stops[ops[k].aux].markedLater |= uint64_t{1} << ops[i].a;
          ops[j].code = SC_MARK2;
          ops[j].b = ops[i].a;
          keep[i] = false;
          break;
        }
        if (!passedByMark(o.code) || (scalarMayStop(o.code) && (o.aux >= stops.size() || stopUses[o.aux] != 1))) break;
      }
    }
    // A jump lands on no dropped mark (landed), so the targets only shift.
    dropOps(keep);
  }

  // A variable a region holds is one thing alone for the whole run: a double, a matrix, an object
  // (whose fields it reaches and whose methods it calls), a function it calls, or a list or table;
  // ans, where statements keep a list, is nothing else besides, since each such statement
  // replaces what ans held.
  bool conflicts() const {
    if (body) return false;
    enum Role : uint8_t { kDouble, kMatrix, kObject, kFunction, kContainer, kKeptList, kEmptyAns, kRecord };
    std::vector<std::pair<uint32_t, uint8_t>> held;
    for (const ScalarVar& v : vars) held.push_back({v.slot, v.record ? kRecord : kDouble});
    for (const ScalarMatrix& m : mats) held.push_back({m.slot, kMatrix});
    for (const ScalarField& f : fields) held.push_back({f.slot, kObject});
    for (const ScalarCall& c : calls)
      if (c.kind == kCallVariable || c.kind == kCallMember)
        held.push_back({c.index, c.kind == kCallMember ? kObject : kFunction});
    for (const ScalarContainer& l : containers) {
      held.push_back({l.slot, kContainer});
      if (l.toAns) held.push_back({0, kKeptList});
    }
    if (emptiesAns) held.push_back({0, kEmptyAns});
    std::sort(held.begin(), held.end());
    for (size_t i = 1; i < held.size(); ++i)
      if (held[i].first == held[i - 1].first && held[i].second != held[i - 1].second) return true;
    return recordsMeetChanges();
  }

  // Records held in registers are not linked: nothing in the region may change a record in place
  // (an element, a field, a list, a table, a method's receiver), where the general route would
  // copy one that a variable shares.
  bool recordsMeetChanges() const {
    bool records = false;
    for (const ScalarVar& v : vars) records = records || v.record;
    if (!records) return false;
    for (const RawOp& o : ops) {
      ScalarRecords r = kScalarOpRows[o.code].records;
      if (r == kRecordsChanges || (r == kRecordsMember && calls[o.x].kind == kCallMember)) return true;
    }
    return false;
  }

  // A body that wrote a field cannot give up after it: one that writes has no calls. A call of
  // `this` runs without the receiver, whose fields and methods it would not reach.
  bool fieldsRefuseCalls() const {
    bool parentCalls = false;
    for (const ScalarCall& c : calls) parentCalls = parentCalls || c.kind == kCallParent;
    for (const ScalarCall& c : calls)
      if (c.kind == kCallSelf && (!fields.empty() || parentCalls)) return true;
    if (calls.empty()) return stopsAfterWrite();
    for (const ScalarField& f : fields)
      if (f.written) return true;
    return false;
  }

  // A body that calls its inputs hands them on only to the same places of itself, called as
  // `this` or by its name, where each of those places takes one of its functions and no other
  // place does: a callee that took a number there would call the number's bits, and one that
  // took a function elsewhere would read its code as a number. True where a call does otherwise.
  // A call by name that carries functions runs only while the name holds the body
  // (scalarFunctionArguments).
  bool callsMissFunctions() const {
    if (!funcInputs) return false;
    for (const RawOp& o : ops) {
      if (o.code != SC_CALL && o.code != SC_CALLM && o.code != SC_CALLN) continue;
      const ScalarCall& c = calls[o.x];
      uint8_t f = functionArguments(o);
      bool same = c.nargs == nin && f == static_cast<uint8_t>(funcInputs >> 1);
      if (c.kind == kCallSelf) {
        if (!same) return true;
        continue;
      }
      if (f && !(c.kind == kCallGlobal && same)) return true;
    }
    return false;
  }

  // Whether an operation that may stop (a builtin's complex value, an infinite loop bound) can
  // run after a field was written: the caller would run the method again on the general route.
  bool stopsAfterWrite() const {
    std::vector<bool> seen(ops.size(), false);
    std::vector<uint32_t> todo;
    for (uint32_t i = 0; i < ops.size(); ++i)
      if (ops[i].code == SC_FSTORE) todo.push_back(i);
    while (!todo.empty()) {
      uint32_t k = todo.back();
      todo.pop_back();
      if (k >= ops.size() || seen[k]) continue;
      seen[k] = true;
      if (scalarMayStop(ops[k].code)) return true;
      int32_t next[2];
      successors(ops.data(), k, next);
      for (int32_t t : next)
        if (t >= 0) todo.push_back(static_cast<uint32_t>(t));
    }
    return false;
  }
};

// The operations that read the register the last operation on every path to them set, given
// it from the runner's own register (see SC_ADD_A). An operation sets that register's double
// there, any other leaves it as it was.
void readLastResults(ScalarOp* ops, uint32_t n) {
  constexpr int32_t kNone = -1, kUnseen = -2;
  std::vector<int32_t> in(n, kUnseen);
  in[0] = kNone;
  for (bool changed = true; changed;) {
    changed = false;
    for (uint32_t i = 0; i < n; ++i) {
      if (in[i] == kUnseen) continue;
      int32_t out = scalarSetsRegister(ops[i].code) ? ops[i].dst : in[i];
      int32_t to[2];
      successors(ops, i, to);
      for (int32_t t : to) {
        if (t < 0) continue;
        int32_t v = in[t] == kUnseen || in[t] == out ? out : kNone;
        if (v != in[t]) {
          in[t] = v;
          changed = true;
        }
      }
    }
  }
  for (uint32_t i = 0; i < n; ++i) {
    ScalarOp& o = ops[i];
    if (in[i] < 0) continue;
    auto r = static_cast<uint8_t>(in[i]);
    uint8_t c = o.code;
    // A store's value before its position, a position before the other.
    const uint8_t fromA = scalarForwardedForm(c, kFromA), fromB = scalarForwardedForm(c, kFromB),
                  fromC = scalarForwardedForm(c, kFromC), fromD = scalarForwardedForm(c, kFromD);
    if (fromD != SC_NCODES && o.dst == r) o.code = fromD;
    else if (fromC != SC_NCODES && o.c == r) o.code = fromC;
    else if (fromA != SC_NCODES && o.a == r) o.code = fromA;
    else if (c >= SC_JT_EQ && c <= SC_JF_LE && o.b == r) {
      // x op y as y op' x: the comparisons are exact, so a mirror holds where they hold.
      static constexpr uint8_t kMirror[] = {0, 2, 1, 3, 5, 4};  // EQ GT LT NE GE LE
      uint32_t j = (c - SC_JT_EQ) % 6, side = (c - SC_JT_EQ) / 6;
      std::swap(o.a, o.b);
      o.code = scalarForwardedForm(static_cast<uint8_t>(SC_JT_EQ + side * 6 + kMirror[j]), kFromA);
    } else if (fromB != SC_NCODES && o.b == r) o.code = fromB;
  }
}

// The arguments (bit j for argument j) of call x, of four or more, that move into its row an
// input the body only passes on: the callee must pass them on too.
uint8_t rowPassesOn(const Compiler& k, uint32_t x) {
  uint8_t mask = 0;
  for (const auto& [call, sources] : k.rowInputs)
    if (call == x)
      for (uint32_t j = 0; j < kScalarMaxArgs; ++j) {
        uint32_t input = static_cast<uint32_t>(sources >> (4 * j)) & 15;
        if (input && (k.passInputs >> input & 1)) mask |= static_cast<uint8_t>(1u << j);
      }
  return mask;
}

ScalarProgram* layOut(const Compiler& k, uint32_t kind, bool usable) {
  uint32_t nv = usable ? static_cast<uint32_t>(k.vars.size()) : 0;
  uint32_t nc = usable ? static_cast<uint32_t>(k.consts.size()) : 0;
  uint32_t ncalls = usable ? static_cast<uint32_t>(k.calls.size()) : 0;
  uint32_t nm = usable ? static_cast<uint32_t>(k.mats.size()) : 0;
  uint32_t ns = usable ? static_cast<uint32_t>(k.stops.size()) : 0;
  uint32_t nf = usable ? static_cast<uint32_t>(k.fields.size()) : 0;
  uint32_t nb = usable ? static_cast<uint32_t>(k.builtins.size()) : 0;
  uint32_t nl = usable ? static_cast<uint32_t>(k.containers.size()) : 0;
  uint32_t ni = usable ? static_cast<uint32_t>(k.itemFields.size()) : 0;
  uint32_t no = usable ? static_cast<uint32_t>(k.ops.size()) : 0;
  size_t bytes = sizeof(ScalarProgram) + nv * sizeof(ScalarVar) + ncalls * sizeof(ScalarCall) +
                 nm * sizeof(ScalarMatrix) + ns * sizeof(ScalarStop) + nf * sizeof(ScalarField) +
                 nb * sizeof(ScalarBuiltin) + nl * sizeof(ScalarContainer) + ni * sizeof(ScalarItemField) +
                 nc * sizeof(double) +
                 no * sizeof(ScalarOp);
  auto* p = static_cast<ScalarProgram*>(m_malloc(bytes));
  p->bytes = bytes;
  p->kind = kind;
  p->tag = 0;
  p->beside = nullptr;
  p->nvars = nv;
  p->nconsts = nc;
  p->nregs = usable ? nv + nc + k.maxTemps : 0;
  p->nops = no;
  p->ncalls = ncalls;
  p->nmats = nm;
  p->nstops = ns;
  p->nfields = nf;
  p->nbuiltins = nb;
  p->ncontainers = nl;
  p->nin = k.nin;
  p->gaveUp = 0;
  p->funcInputs = k.funcInputs;
  p->valInputs = k.valInputs;
  p->numInputs = k.numInputs;
  p->passInputs = static_cast<uint32_t>(k.passInputs);
  p->passRefused = 0;
  p->parentCalls = 0;
  p->stoppedAtOnce = p->walkedStarts = 0;
  for (const ScalarCall& c : k.calls) p->parentCalls += c.kind == kCallParent;
  p->matInputs = static_cast<uint32_t>(k.matInputs);
  p->listInputs = static_cast<uint32_t>(k.listInputs);
  p->nout = k.nout;
  p->nitemFields = ni;
  p->emptiesAns = k.emptiesAns;
  p->refusedAgain = 0;
  p->columnLook = 0;
  p->refusal = k.refusal;
  p->startRefusal = kRefusedNone;
  p->refusedAt = k.refusedAt;
  p->recompiles = 0;
  // Past the kinds a program keeps, a refusal is for good.
  p->nkinds = !usable && k.kindsAtRefusal <= kScalarMaxKinds ? static_cast<uint32_t>(k.kindsAtRefusal) : 0;
  std::copy_n(k.kindsSeen.begin(), p->nkinds, p->kinds);
  p->setPartOffsets();
  if (!usable) return p;
  std::copy(k.vars.begin(), k.vars.end(), p->vars());
  std::copy(k.calls.begin(), k.calls.end(), p->calls());
  std::copy(k.mats.begin(), k.mats.end(), p->mats());
  std::copy(k.stops.begin(), k.stops.end(), p->stops());
  std::copy(k.fields.begin(), k.fields.end(), p->fields());
  std::copy(k.builtins.begin(), k.builtins.end(), p->builtins());
  std::copy(k.containers.begin(), k.containers.end(), p->containers());
  std::copy(k.itemFields.begin(), k.itemFields.end(), p->itemFields());
  std::copy(k.consts.begin(), k.consts.end(), p->consts());
  for (uint32_t i = 0; i < no; ++i) {
    const Compiler::RawOp& r = k.ops[i];
    ScalarOp& o = p->ops()[i];
    auto reg = [&](uint32_t x) { return static_cast<uint8_t>(k.reg(x, nv)); };
    o = ScalarOp{r.code, reg(r.dst), reg(r.a), reg(r.b), reg(r.c), static_cast<uint8_t>(r.x),
                 static_cast<uint16_t>(r.aux)};
    if (r.code == SC_MARK || r.code == SC_MARK2) o.a = static_cast<uint8_t>(r.a);
    if (r.code == SC_MARK2) o.b = static_cast<uint8_t>(r.b);
    if (r.code == SC_DIM) o.b = static_cast<uint8_t>(r.b);
    if (r.code == SC_CALLN) o.b = rowPassesOn(k, r.x);
    if (r.code == SC_IFLOAD || r.code == SC_IFSTORE || r.code == SC_OFLOAD || r.code == SC_OFVAL || r.code == SC_JT_KIND ||
        r.code == SC_JF_KIND)
      o.c = static_cast<uint8_t>(r.c);
    if (scalarJumps(r.code)) o.x = r.aux <= i ? 1 : 0;  // a jump back polls
  }
  readLastResults(p->ops(), no);
  return p;
}

bool fits(const Compiler& k, uint32_t maxRegs) {
  return !k.failed && k.vars.size() + k.consts.size() + k.maxTemps <= maxRegs &&
         k.mats.size() <= kScalarMaxMats && k.containers.size() <= kScalarMaxContainers && k.ops.size() <= kScalarMaxOps && !k.ops.empty();
}
// A loop compiled whole must still fit the runner's registers and tables, and use each variable
// as one thing; the reason goes with the refused program.
bool refusedAtTheEnd(Compiler& k, const PcNode* head) {
  if (!k.failed && !fits(k, kScalarMaxRegs)) k.refuse(kRefusedTooLarge, head);
  if (!k.failed && k.conflicts()) k.refuse(kRefusedConflicts, head);
  return k.failed;
}

}  // namespace

ScalarProgram* compileLoopProgram(PcNode* head) {
  Compiler k(false);
  k.exitNode = head->next;
  k.compile(head);
  k.settle();
  k.testsAtLoopEnds();
  k.joinMarks();
  return layOut(k, kProgramLoop, !refusedAtTheEnd(k, head));
}

ScalarProgram* compileBodyProgram(const FuncCode* c) {
  uint32_t nslots = slotCount(c);
  // No inputs only for a method (a plain call of none has no entry here); a method that writes
  // its receiver is counted an output apart.
  int nout = outputCount(c);
  if (!c->code) return nullptr;
  Compiler k(true);
  if (c->nin < 0 || c->nin > static_cast<int>(kScalarMaxArgs) || nout > static_cast<int>(kScalarMaxOutputs) ||
      nslots > kScalarBodyRegs) {
    k.refuse(kRefusedBodyShape, c->code);
    return layOut(k, kProgramBody, false);
  }
  k.nin = static_cast<uint32_t>(c->nin);
  k.nout = static_cast<uint32_t>(nout);
  k.vars.resize(nslots, newVar(0));
  for (uint32_t i = 0; i < nslots; ++i) k.vars[i].slot = i;
  k.compile(c->code);
  k.settle();
  k.testsAtLoopEnds();
  if (!k.failed && !fits(k, kScalarBodyRegs)) k.refuse(kRefusedTooLarge, c->code);
  if (!k.failed && k.fieldsRefuseCalls()) k.refuse(kRefusedFieldWrites, c->code);
  if (!k.failed && k.callsMissFunctions()) k.refuse(kRefusedFunctionInputs, c->code);
  return layOut(k, kProgramBody, !k.failed);
}
