// The compiled form of statements over doubles: operations with jumps over one array of doubles.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include "core/opcodes.h"
#include "frontend/funccode.h"
#include "frontend/tree.h"
#include "runtime/objects/field_places.h"
#include "values/builtin_record.h"
#include "values/memory.h"

// The array holds the variables, then the literals, then the intermediate results. Each
// arithmetic operation is the one its kernel does on two real scalars, in the order the nodes
// run, so every double is the one the general route gives. Conditions compile to jumps that
// stop as early as the general route stops, so an operand it would not compute is not computed.
// Each operation and its flags are one row of scalar_ops.inc.
enum ScalarCode : uint8_t {
#define SCALAR_OP(code, label, base, from, sets, stops, jumps, polls, reads, records) SC_##code,
#include "runtime/compile/scalar_ops.inc"
#undef SCALAR_OP
  SC_NCODES
};
// The operand a forwarded form takes from the runner's last result.
enum ScalarFrom : uint8_t { kFromNone, kFromA, kFromB, kFromC, kFromD };
// Where an operation polls for an interrupt: never, where its jump leads back (x 1), always.
enum ScalarPolls : uint8_t { kPollsNever, kPollsBack, kPollsAlways };
// The registers an operation reads: a mask of its operands (D the dst, then A B C), or one of
// the forms past them that its call or the body decides.
enum ScalarReads : uint8_t {
  kReadsNone = 0, kReadsD = 1, kReadsA = 2, kReadsB = 4, kReadsC = 8,
  kReadsAB = kReadsA | kReadsB, kReadsAC = kReadsA | kReadsC, kReadsABC = kReadsAB | kReadsC,
  kReadsDA = kReadsD | kReadsA, kReadsDAB = kReadsDA | kReadsB,
  kReadsArgs = 16, kReadsItemArgs = 17, kReadsOut = 18, kReadsEveryArg = 19
};
// What an operation does with records held in registers (which are not linked).
enum ScalarRecords : uint8_t { kRecordsNone, kRecordsReads, kRecordsChanges, kRecordsMember };
struct ScalarOpRow {
  uint8_t base;  // the operation a forwarded form stands for, whichever register its operands come from
  ScalarFrom from;
  bool sets, stops, jumps;
  ScalarPolls polls;
  ScalarReads reads;
  ScalarRecords records;
};
inline constexpr ScalarOpRow kScalarOpRows[] = {
#define SCALAR_OP(code, label, base, from, sets, stops, jumps, polls, reads, records) \
  {SC_##base, kFrom##from, sets != 0, stops != 0, jumps != 0, kPolls##polls, kReads##reads, kRecords##records},
#include "runtime/compile/scalar_ops.inc"
#undef SCALAR_OP
};
static_assert(std::size(kScalarOpRows) == SC_NCODES);
constexpr uint8_t scalarBaseCode(uint8_t c) { return kScalarOpRows[c].base; }
// Whether an operation sets its dst register.
constexpr bool scalarSetsRegister(uint8_t c) { return kScalarOpRows[c].sets; }
// Whether an operation may stop a run, its aux then the stop's index.
constexpr bool scalarMayStop(uint8_t c) { return kScalarOpRows[c].stops; }
// Whether an operation reads a record register as a record, not a number.
constexpr bool scalarReadsRecord(uint8_t c) { return kScalarOpRows[c].records == kRecordsReads; }
// Whether an operation may go on at its aux: a jump, a loop's head or a pass's end.
constexpr bool scalarJumps(uint8_t c) { return kScalarOpRows[c].jumps; }
// The form of operation `base` that takes operand `from` from the runner's last result, or
// SC_NCODES where it has none.
constexpr uint8_t scalarForwardedForm(uint8_t base, ScalarFrom from) {
  for (uint8_t c = 0; c < SC_NCODES; ++c)
    if (kScalarOpRows[c].base == base && kScalarOpRows[c].from == from) return c;
  return SC_NCODES;
}
// What the rows must keep: a forwarded form is of an operation that is no forwarded form, with
// its flags; an operation is its own base; comparisons follow the comparison opcodes.
constexpr bool scalarOpRowsHold() {
  for (uint8_t c = 0; c < SC_NCODES; ++c) {
    const ScalarOpRow& r = kScalarOpRows[c];
    const ScalarOpRow& b = kScalarOpRows[r.base];
    if ((r.from == kFromNone) != (r.base == c) || b.from != kFromNone || r.sets != b.sets || r.stops != b.stops ||
        r.jumps != b.jumps || r.polls != b.polls || r.reads != b.reads || r.records != b.records || (r.polls == kPollsBack && !r.jumps))
      return false;
  }
  for (uint8_t j = 0; j <= OP_LE - OP_EQ; ++j)
    if (scalarForwardedForm(static_cast<uint8_t>(SC_JT_EQ + j), kFromA) == SC_NCODES ||
        scalarForwardedForm(static_cast<uint8_t>(SC_JF_EQ + j), kFromA) == SC_NCODES)
      return false;
  return true;
}
static_assert(scalarOpRowsHold(), "each forwarded form stands for an operation of its own flags");
static_assert(SC_JT_LE - SC_JT_EQ == OP_LE - OP_EQ && SC_JF_EQ - SC_JT_EQ == 6 && SC_JF_LE - SC_JF_EQ == OP_LE - OP_EQ &&
                  SC_SET_LE - SC_SET_EQ == OP_LE - OP_EQ && OP_NE - OP_EQ == 3 && SC_MOD - SC_ADD == 4,
              "the jump and truth codes follow the comparison opcodes, the arithmetic its operators");

// The registers operation o reads, as its row's reads column names them, into r (three at most);
// their count. `call` gives the call o.x of the program: its argument count and those it gives
// as records, which are no numbers read; so is an argument register `function` says holds a
// function the body was given.
template <class Op, class CallOf, class FunctionIn>
uint32_t scalarRegistersRead(const Op& o, CallOf call, uint32_t* r, FunctionIn function) {
  const uint32_t operands[4] = {o.dst, o.a, o.b, o.c};
  const ScalarReads reads = kScalarOpRows[o.code].reads;
  uint32_t n = 0;
  switch (reads) {
    case kReadsOut: r[n++] = 0; break;
    case kReadsArgs:
      for (uint32_t i = 0; i < call(o.x).nargs; ++i)
        if (!(call(o.x).valArgs >> i & 1) && !function(operands[1 + i])) r[n++] = operands[1 + i];
      break;
    case kReadsEveryArg:
      for (uint32_t i = 0; i < call(o.x).nargs; ++i) r[n++] = operands[1 + i];
      break;
    case kReadsItemArgs:  // the item's position after the arguments
      for (uint32_t i = 0; i < call(o.x).nargs; ++i) r[n++] = operands[1 + i];
      r[n++] = o.c;
      break;
    default:
      for (uint32_t i = 0; i < 4; ++i)
        if (reads >> i & 1) r[n++] = operands[i];
  }
  return n;
}

// A jump's aux is its target and x is 1 when it leads back (the run polls for an interrupt
// there); an operation that may stop (bounds, element, call) has its stop's index in aux.
struct ScalarOp {
  uint8_t code;
  uint8_t dst, a, b, c;
  uint8_t x;  // an element's matrix, a call's entry, a jump's poll
  uint16_t aux;
};

// A variable of a loop region held in a register.
struct ScalarVar {
  uint32_t slot;
  uint8_t written;       // the region writes it: its record takes the double back at the end
  uint8_t liveIn;        // read before it is set on some path: it must hold a real scalar
  uint8_t checksDomain;  // written by a routine that tests a domain: refused when it has one
  uint8_t counter;       // a counting loop's counter: it gets the counters' domain when set
  // A stepped loop's hidden variable holds its step and end as one record of two elements:
  // kLimitsEnd's register holds the end, the kLimitsStep entry after it the step.
  uint8_t limits;
  // A loop region's variable that holds a record of any kind (an object it walks, a field's
  // record), moved between variables and read for its fields and kind: its register holds the
  // record, which goes back into the variable, linked, when the run set it.
  uint8_t record;
  uint8_t pad[6];
};
enum : uint8_t { kLimitsNone, kLimitsEnd, kLimitsStep };
// A variable of a loop region holding a real matrix whose elements are read or written.
struct ScalarMatrix {
  uint32_t slot;
  uint8_t stored;
};
// A call of a user function: held in a variable (kind 0, resolved as the run starts), a global
// by name (kind 1, resolved at each call), the running body itself (kind 2), or a method of
// the object a variable holds (kind 3, resolved with the fields it reaches as the run starts).
struct ScalarCall {
  PcNode* node;
  uint32_t index;  // the variable's slot (the receiver's for a method) or the global's index
  uint8_t kind, nargs;
  uint8_t nout;    // the outputs the call site takes: the callee must have as many
  uint8_t valArgs; // the arguments (bit j for argument j) given as records: value registers
  // The callee's program as the run numbered `run` found it: nothing a run does changes a
  // global or a variable holding a function, so one look per run serves every call.
  struct ScalarProgram* callee;
  uint64_t run;
  union {
    // Of a call of an input: the function the callee above was found for. The same function
    // called again in the same run has the same program, so the look is made once per run and
    // function, not at every call.
    const FuncCode* inputCode = nullptr;
    // Of any other call: the last callee found to take the arguments as the call gives them,
    // records and numbers alike (what the two programs decide of it, apart from the run), which
    // is not tested again.
    const struct ScalarProgram* plainFor;
  };
};
// Kind 4: a body's input that holds a function, called with the code kept in its register.
// Kind 5: a method of an object a list item holds, found per call by the object's class; index
// is the list's container.
// Kind 6: parent.f(args) in a method's body, a method of the running method's receiver, found
// per call by the receiver's class; index is the field f.
enum : uint8_t { kCallVariable, kCallGlobal, kCallSelf, kCallMember, kCallInput, kCallItem, kCallParent };
// A builtin that measures a matrix (length, nrows, ncols), called by the global `index`: the run
// starts only while that global still holds the builtin of this body.
struct ScalarBuiltin {
  uint32_t index;
  // 1: its first attribute must be the integer 0 (max's and min's skipnan); 2: the empty value
  // (a predicate's domain, none given)
  uint32_t plainAttr;
  BfBody body;
};
// Where a run that met something it cannot do in doubles stops: before statement `statement`
// of a statement group, or before the node itself.
struct ScalarStop {
  PcNode* node;
  uint32_t statement;
  // The variables set before the stop's operation whose mark lies after it (one MARK2 for two
  // sets): a run that stops there counts them set.
  uint64_t markedLater = 0;
};

// A variable of a loop region holding a value list whose length it reads (#x) or whose items it
// takes and puts (x.pop(), x.append(e) ...; such member calls compile for the list the variable
// holds as the loop is compiled, and run while it holds one), a hash table whose entries under
// numbers it reads and writes (T@k, T@k = e), or a finite set it asks for numbers (e in S) and
// adds them to or removes them from (S.add(e), S.remove(e), compiled as for lists).
// A pair is the variable e of e = T[i], holding any kind until the first such assignment, read
// only as e#k (whose run checks that it holds a list). An entry is the variable x of x = T@"name"
// where the entry holds a list as the loop is compiled: it too holds any kind until the first such
// assignment, and is read only as e#k and #e (whose runs check that it holds a list).
enum : uint8_t { kContainerList = 0, kContainerTable = 1, kContainerSet = 2, kContainerPair = 3, kContainerEntry = 4 };
struct ScalarContainer {
  uint32_t slot;
  uint8_t table;    // what it holds: kContainerList, kContainerTable, kContainerSet, kContainerPair or
                    // kContainerEntry
  uint8_t changed;  // items taken or put, entries written, members added or removed: no domain
  uint8_t toAns;    // a put (a member added or removed) whose statement keeps the container in ans
  uint8_t itemsWritten;  // fields of its items' objects written: the variable has no domain
};

// A field of the objects a region's list items hold (SC_IFLOAD, SC_IFSTORE), by its field index,
// with where it lies in the objects of the last class met.
struct ScalarItemField {
  int32_t symbol;
  uint32_t pad;
  FieldSite site{};
};

// A field of its receiver a method's body reads (parent.f) or writes (parent.f = e); in a loop
// region, a field of the object variable `slot` holds (x.f, x.f = e).
struct ScalarField {
  int32_t symbol;
  uint8_t written;
  uint8_t pad[3];
  uint32_t slot;
  uint32_t pad2;
};

// Why a loop or a body is not run in doubles, each a row of scalar_refusals.inc.
enum ScalarRefusal : uint32_t {
#define SCALAR_REFUSAL(code, text) kRefused##code,
#include "runtime/compile/scalar_refusals.inc"
#undef SCALAR_REFUSAL
  kRefusalCount
};

// The kind (l2type) of the value variable `slot` held as a loop was compiled.
struct ScalarKindSeen {
  uint32_t slot;
  uint32_t kind;
};
constexpr uint32_t kScalarMaxKinds = 8;
// How many times a loop refused for the kinds its variables held is compiled again.
constexpr uint32_t kScalarRecompiles = 3;

// Kept in a node's scalarCode slot (a loop's head, a function body's first node), of kind
// kProgramLoop or kProgramBody; a body's stands first there, the loop its first node begins
// beside it. No operations: refused.
struct ScalarProgram : CompiledBlock {
  // A refused loop's: how many times it was compiled again before. First, so that the counts
  // after it pair within 8 bytes as they did before the header grew: a call's test of two
  // neighbours is one comparison.
  uint32_t recompiles;
  uint32_t nvars, nconsts, nregs, nops, ncalls, nmats, nstops;
  uint32_t nbuiltins;     // a loop's measuring builtins, checked as the run starts
  uint32_t ncontainers;
  uint32_t nfields;       // a body that reaches its receiver's fields runs only as a method
  uint32_t nin;           // a body's inputs, in registers 1..nin
  uint32_t gaveUp;        // a body whose call could not run in doubles: it runs the general way
  uint32_t funcInputs;    // a body's inputs (bit k for input k) that it only calls: functions
  uint32_t valInputs;     // a body's inputs it reads as records (fields, kinds): value registers
  uint32_t numInputs;     // a body's inputs it reads as numbers (the others may hold anything)
  uint32_t matInputs;     // a body's inputs whose elements and measures it reads: real matrices
  uint32_t listInputs;    // a body's inputs whose items and item counts it reads: lists
  uint32_t nout;          // a body's outputs: one in register 0, or several in the registers after its inputs
  uint32_t nitemFields;
  uint32_t emptiesAns;    // a region's statements keep the empty value in ans: it holds no double
  uint32_t refusedAgain;  // a loop refused at its start was refused after its first pass too
  uint32_t refusal;       // why it has no operations (the first refusal met compiling it)
  uint32_t startRefusal;  // a loop's: why its last run did not start, kRefusedNone when it did
  const PcNode* refusedAt;  // the node the first refusal was met at, or the statement holding it
  // A body's inputs it only passes on, unread, as arguments of its calls: their registers hold
  // a number or a record's address, which no operation reads.
  uint32_t passInputs;
  uint32_t passRefused;   // a record passed on reached a callee that reads it: records run the general way
  uint32_t parentCalls;   // a body that calls its receiver's methods runs only as a method
  // A counting loop's: its runs in a row that stopped within their first pass, and the starts
  // since they reached kScalarStopsAtOnce, walked node by node (scalar_loop.cpp).
  uint32_t stoppedAtOnce;
  // A refused program's: the kinds of the variables compiling it looked at before it was refused
  // (none: compiled again never).
  uint32_t nkinds;
  uint32_t walkedStarts;
  ScalarKindSeen kinds[kScalarMaxKinds];
  // Where each part after the header starts, in bytes from the header, set once the counts are
  // (setPartOffsets): a call reads its callee's literals, operations and containers, and each
  // found by adding the counts before it cost a dozen loads and adds per call.
  uint32_t callsAt, matsAt, stopsAt, fieldsAt, builtinsAt, containersAt, itemFieldsAt, constsAt, opsAt;
  // A loop's: whether its body may store a matrix by columns (storesByColumns), 0 until asked,
  // else 1 + the answer. The answer depends on the body's nodes and links alone, which no run
  // changes, and a new definition makes new nodes with programs of their own: a loop started
  // again and again walks its body once.
  uint32_t columnLook;
  ScalarVar* vars() { return reinterpret_cast<ScalarVar*>(this + 1); }
  ScalarCall* calls() { return partAt<ScalarCall>(callsAt); }
  ScalarMatrix* mats() { return partAt<ScalarMatrix>(matsAt); }
  ScalarStop* stops() { return partAt<ScalarStop>(stopsAt); }
  ScalarField* fields() { return partAt<ScalarField>(fieldsAt); }
  ScalarBuiltin* builtins() { return partAt<ScalarBuiltin>(builtinsAt); }
  ScalarContainer* containers() { return partAt<ScalarContainer>(containersAt); }
  ScalarItemField* itemFields() { return partAt<ScalarItemField>(itemFieldsAt); }
  double* consts() { return partAt<double>(constsAt); }
  ScalarOp* ops() { return partAt<ScalarOp>(opsAt); }
  // The offsets of the parts from the counts, each part after the one before it.
  void setPartOffsets() {
    size_t at = sizeof(ScalarProgram) + nvars * sizeof(ScalarVar);
    auto next = [&at](uint32_t* into, size_t partBytes) {
      *into = static_cast<uint32_t>(at);
      at += partBytes;
    };
    next(&callsAt, ncalls * sizeof(ScalarCall));
    next(&matsAt, nmats * sizeof(ScalarMatrix));
    next(&stopsAt, nstops * sizeof(ScalarStop));
    next(&fieldsAt, nfields * sizeof(ScalarField));
    next(&builtinsAt, nbuiltins * sizeof(ScalarBuiltin));
    next(&containersAt, ncontainers * sizeof(ScalarContainer));
    next(&itemFieldsAt, nitemFields * sizeof(ScalarItemField));
    next(&constsAt, nconsts * sizeof(double));
    next(&opsAt, 0);
  }

 private:
  template <class T>
  T* partAt(uint32_t offset) {
    return reinterpret_cast<T*>(reinterpret_cast<char*>(this) + offset);
  }
};
// A body reaching its receiver (its fields, its methods) runs only as a method, which has one.
inline bool reachesReceiver(const ScalarProgram* p) { return p->nfields != 0 || p->parentCalls != 0; }
static_assert(sizeof(ScalarProgram) % 8 == 0 && sizeof(ScalarVar) % 8 == 0 && sizeof(ScalarCall) % 8 == 0 &&
                  sizeof(ScalarStop) % 8 == 0 && sizeof(ScalarField) % 8 == 0 && sizeof(ScalarBuiltin) % 8 == 0 &&
                  sizeof(ScalarContainer) % 8 == 0 && sizeof(ScalarItemField) % 8 == 0,
              "the parts of a program stay aligned");

// The program of `kind` a node's slot holds, or null.
inline ScalarProgram* programAt(const PcNode* n, uint32_t kind) {
  for (auto* b = static_cast<CompiledBlock*>(n->scalarCode); b; b = b->beside)
    if (b->kind == kind) return static_cast<ScalarProgram*>(b);
  return nullptr;
}
// Keeps p in a node's slot beside what it holds: a body's first, where its callers look.
inline void keepProgramAt(PcNode* n, ScalarProgram* p) {
  auto* first = static_cast<CompiledBlock*>(n->scalarCode);
  if (!first || p->kind == kProgramBody) {
    p->beside = first;
    n->scalarCode = p;
    return;
  }
  while (first->beside) first = first->beside;
  p->beside = nullptr;
  first->beside = p;
}

// Takes p out of a node's slot and frees it: a refused program, which nothing runs.
inline void dropProgramAt(PcNode* n, ScalarProgram* p) {
  auto* first = static_cast<CompiledBlock*>(n->scalarCode);
  if (first == p) {
    n->scalarCode = p->beside;
  } else {
    while (first->beside != p) first = first->beside;
    first->beside = p->beside;
  }
  m_free(p, p->bytes);
}

// A function input's register holds the function's code in the bits of its double.
inline double functionInput(const FuncCode* c) {
  uint64_t u = reinterpret_cast<uintptr_t>(c);
  double d;
  std::memcpy(&d, &u, sizeof d);
  return d;
}
inline FuncCode* inputFunction(double d) {
  uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return reinterpret_cast<FuncCode*>(static_cast<uintptr_t>(u));
}
// And a value register (an input whose fields the body reads, a field's record) holds the record.
inline double objectInput(const Value* m) {
  uint64_t u = reinterpret_cast<uintptr_t>(m);
  double d;
  std::memcpy(&d, &u, sizeof d);
  return d;
}
inline Value* inputObject(double d) {
  uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return reinterpret_cast<Value*>(static_cast<uintptr_t>(u));
}

// An item of a list a comparison run in doubles sorts, as its inputs take it: a real scalar's
// double, or, for an object, the row itself, holding the fields of the program's item fields
// (SC_OFLOAD's c) that the general route reads as they stand and hold real scalars, read before
// the sort; nothing a comparison run in doubles does changes them.
struct ScalarSortRow {
  Value* item;
  double input;
  uint64_t present;  // bit f: field f was read
  uint32_t kind;     // kSortRowNumber, kSortRowObject, or kSortRowOther (for the general route)
  uint32_t pad;
  double* fields() { return reinterpret_cast<double*>(this + 1); }
  const double* fields() const { return reinterpret_cast<const double*>(this + 1); }
};
enum : uint32_t { kSortRowNumber, kSortRowObject, kSortRowOther };
static_assert(sizeof(ScalarSortRow) % 8 == 0, "the fields follow the row aligned");

constexpr uint32_t kScalarMaxVars = 64;   // a run's set variables are a 64-bit mask
constexpr uint32_t kScalarMaxRegs = 255;  // registers are bytes
// The most registers a body may use: the array of a run that starts with a body call, and the
// largest window a called body takes of the stack of windows (scalar_runner.cpp).
constexpr uint32_t kScalarBodyRegs = 64;
constexpr uint32_t kScalarMaxMats = 16;
constexpr uint32_t kScalarMaxContainers = 16;
constexpr uint32_t kScalarMaxCalls = 255;
constexpr uint32_t kScalarMaxArgs = 8;  // of a call, and inputs of a body
constexpr uint32_t kScalarMaxOutputs = 8;  // of a body, and targets of a call's outputs
constexpr uint32_t kScalarMaxOps = 60000;
constexpr uint32_t kScalarMaxFields = 32;  // of one method; a loop's methods reach as many
