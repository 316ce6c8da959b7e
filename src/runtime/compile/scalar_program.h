// The compiled form of statements over doubles: operations with jumps over one array of doubles.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "core/opcodes.h"
#include "frontend/funccode.h"
#include "frontend/tree.h"
#include "values/builtin_record.h"

// The array holds the variables, then the literals, then the intermediate results. Each
// arithmetic operation is the one its kernel does on two real scalars, in the order the nodes
// run, so every double is the one the general route gives. Conditions compile to jumps that
// stop as early as the general route stops, so an operand it would not compute is not computed.
enum ScalarCode : uint8_t {
  SC_MOV, SC_ADD, SC_SUB, SC_MUL, SC_DIV, SC_MOD,
  SC_NEG,  // dst = -a, as the negation of a real scalar
  // Jumps to aux when the comparison of a and b holds (SC_JT_*) or fails (SC_JF_*), in the
  // order of the comparison opcodes from OP_EQ; SC_JT_NZ / SC_JF_NZ on a's truth (not 0).
  SC_JT_EQ, SC_JT_GT, SC_JT_LT, SC_JT_NE, SC_JT_GE, SC_JT_LE,
  SC_JF_EQ, SC_JF_GT, SC_JF_LT, SC_JF_NE, SC_JF_GE, SC_JF_LE,
  SC_JT_NZ, SC_JF_NZ,
  SC_JUMP,
  SC_FOR,     // a counting loop's head: dst (the counter) += 1, then to aux unless dst <= a
  SC_NEXT,    // a pass's end that leads back to the SC_FOR at aux: that step and test, here
  SC_FORS,    // a stepped loop's head: dst += b (the step), then to aux unless dst is past a
  SC_NEXTS,   // a pass's end that leads back to the SC_FORS at aux: that step and test, here
  SC_BOUNDS,  // a counting loop's bounds a and b: stop unless both are finite or NaN
  SC_STEPS,   // a stepped loop's bounds a, b and step c: as SC_BOUNDS, and a step that is not 0;
              // then dst = the end its counter is compared with (countingLoopEnd)
  SC_LOAD1, SC_LOAD2, SC_STORE1, SC_STORE2,  // x[a] / x[a, b] of matrix x; a store's value is c
  SC_DIM,     // dst = the length (b 0), rows (1) or columns (2) of matrix x, as it is now
  SC_CALL,    // dst = call x of the program's calls, with arguments a, b, c
  SC_CALLN,   // dst = call x, with its four or more arguments in the registers from a on
  SC_FN,      // dst = builtin x of scalar_functions.h of a
  SC_FLOAD, SC_FSTORE,  // dst = field x of the running method's receiver / that field = a
  SC_LLEN,    // dst = the item count of list x
  SC_LTAKE,   // dst = the last (b 0) or first (b 1) item of list x, taken out of it
  SC_LGET,    // dst = item a of list x
  SC_LPUT,    // a put into list x at its end (b 0) or front (b 1); c 1: the list goes to ans
  SC_HGET,    // dst = the entry of table x under the number a
  SC_HPUT,    // the entry of table x under the number a = c
  SC_MARK,    // variable a was set: it goes back into its variable when the run ends
  SC_RET,     // a function body's end: the result is register 0
  SC_EXIT,    // a loop region's end: the loop is done
  // dst = 1 when the comparison of a and b holds, else 0: the truth value the general route
  // gives (a real scalar), in the order of the comparison opcodes from OP_EQ.
  SC_SET_EQ, SC_SET_GT, SC_SET_LT, SC_SET_NE, SC_SET_GE, SC_SET_LE,
  SC_CALLM,   // dst and the registers after it = the outputs of call x, with arguments a, b, c
  // Items of list x that hold objects: dst = field c (of the program's item fields) of item a /
  // that field of item a = b / dst = method call x (the call's list its index) of item c,
  // arguments a and b.
  SC_IFLOAD, SC_IFSTORE, SC_ICALL,
  SC_ANS_EMPTY,  // a statement kept the value of a method of no output, the empty value, in ans
  SC_OFLOAD,     // dst = field c (of the program's item fields) of the object value register a holds
  SC_OFVAL,      // dst = the record of that field, whatever its kind: a value register
  SC_JT_KIND, SC_JF_KIND,  // to aux when the record value register a holds is (is not) of kind x
  SC_FN2,        // dst = the larger (x 0) or smaller (x 1) of a and b, as max(a, b) and min(a, b)
  SC_GLOAD,      // dst = the real scalar global k holds (a: a literal's register holding k), read as it
                 // stands at each use; the run stops where it holds another kind
  // The runner keeps the last double an operation set in a processor register as well; an
  // operation that reads it right after, on every path there, takes it from that register
  // (the code's _A: operand a, _B: b, _C: a store's value) instead of from memory, where it
  // would wait for the store to reach the load.
  SC_ADD_A, SC_SUB_A, SC_MUL_A, SC_DIV_A, SC_MOD_A,
  SC_ADD_B, SC_SUB_B, SC_MUL_B, SC_DIV_B, SC_MOD_B,
  SC_NEG_A, SC_MOV_A,
  SC_JT_EQ_A, SC_JT_GT_A, SC_JT_LT_A, SC_JT_NE_A, SC_JT_GE_A, SC_JT_LE_A,
  SC_JF_EQ_A, SC_JF_GT_A, SC_JF_LT_A, SC_JF_NE_A, SC_JF_GE_A, SC_JF_LE_A,
  SC_JT_NZ_A, SC_JF_NZ_A,
  SC_LOAD1_A, SC_LOAD2_A, SC_LOAD2_B, SC_STORE1_A, SC_STORE1_C, SC_STORE2_C,
  SC_NCODES
};
// The operation a code stands for, whichever register its operands come from.
constexpr uint8_t scalarBaseCode(uint8_t c) {
  if (c < SC_ADD_A) return c;
  if (c <= SC_MOD_A) return static_cast<uint8_t>(c - SC_ADD_A + SC_ADD);
  if (c <= SC_MOD_B) return static_cast<uint8_t>(c - SC_ADD_B + SC_ADD);
  if (c == SC_NEG_A) return SC_NEG;
  if (c == SC_MOV_A) return SC_MOV;
  if (c <= SC_JF_NZ_A) return static_cast<uint8_t>(c - SC_JT_EQ_A + SC_JT_EQ);
  if (c == SC_LOAD1_A) return SC_LOAD1;
  if (c <= SC_LOAD2_B) return SC_LOAD2;
  return c == SC_STORE2_C ? SC_STORE2 : SC_STORE1;
}
static_assert(SC_JF_NZ - SC_JT_EQ == SC_JF_NZ_A - SC_JT_EQ_A && scalarBaseCode(SC_JF_LE_A) == SC_JF_LE &&
                  scalarBaseCode(SC_STORE1_C) == SC_STORE1 && scalarBaseCode(SC_MOD_B) == SC_MOD,
              "each code with an operand in the register follows its operation's");
// Whether an operation (by its base code) sets its dst register.
constexpr bool scalarSetsRegister(uint8_t c) {
  return c <= SC_NEG || (c >= SC_SET_EQ && c <= SC_SET_LE) || c == SC_LOAD1 || c == SC_LOAD2 || c == SC_CALL ||
         c == SC_CALLN || c == SC_CALLM || c == SC_IFLOAD || c == SC_ICALL || c == SC_OFLOAD || c == SC_OFVAL ||
         c == SC_FN2 || c == SC_FN || c == SC_GLOAD ||
         c == SC_FLOAD || c == SC_DIM || c == SC_FOR || c == SC_NEXT || c == SC_FORS || c == SC_NEXTS ||
         c == SC_STEPS || c == SC_LLEN || c == SC_LTAKE || c == SC_LGET || c == SC_HGET;
}
// Whether an operation (by its base code) may stop a run, its aux then the stop's index.
constexpr bool scalarMayStop(uint8_t c) {
  return c == SC_CALL || c == SC_CALLN || c == SC_CALLM || c == SC_IFLOAD || c == SC_IFSTORE || c == SC_ICALL ||
         c == SC_OFLOAD || c == SC_OFVAL || c == SC_FN || c == SC_GLOAD || c == SC_BOUNDS || c == SC_STEPS ||
         c == SC_LTAKE ||
         c == SC_LGET || c == SC_HGET || (c >= SC_LOAD1 && c <= SC_STORE2);
}
static_assert(SC_JT_LE - SC_JT_EQ == OP_LE - OP_EQ && SC_SET_LE - SC_SET_EQ == OP_LE - OP_EQ && OP_NE - OP_EQ == 3,
              "the jump and truth codes follow the comparison opcodes");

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
};
// Kind 4: a body's input that holds a function, called with the code kept in its register.
// Kind 5: a method of an object a list item holds, found per call by the object's class; index
// is the list's container.
enum : uint8_t { kCallVariable, kCallGlobal, kCallSelf, kCallMember, kCallInput, kCallItem };
// A builtin that measures a matrix (length, nrows, ncols), called by the global `index`: the run
// starts only while that global still holds the builtin of this body.
struct ScalarBuiltin {
  uint32_t index;
  uint32_t plainAttr;  // 1: its first attribute must be the integer 0 (max's and min's skipnan)
  BfBody body;
};
// Where a run that met something it cannot do in doubles stops: before statement `statement`
// of a statement group, or before the node itself.
struct ScalarStop {
  PcNode* node;
  uint32_t statement;
};

// A variable of a loop region holding a value list whose length it reads (#x) or whose items it
// takes and puts (x.pop(), x.append(e) ...; such member calls compile for the list the variable
// holds as the loop is compiled, and run while it holds one), or a hash table whose entries under
// numbers it reads and writes (T@k, T@k = e).
struct ScalarContainer {
  uint32_t slot;
  uint8_t table;    // a hash table, else a list
  uint8_t changed;  // items taken or put, entries written: the variable has no domain
  uint8_t toAns;    // a put whose statement keeps the list in ans
  uint8_t itemsWritten;  // fields of its items' objects written: the variable has no domain
};

// A field of the objects a region's list items hold (SC_IFLOAD, SC_IFSTORE), by its field index.
struct ScalarItemField {
  int32_t symbol;
  uint32_t pad;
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

enum : uint32_t { kProgramLoop = 1, kProgramBody = 2 };
// Kept in a node's scalarCode slot (a loop's head, a function body's first node); the first
// word is the size in bytes, by which the node's owner frees it. No operations: refused.
struct ScalarProgram {
  size_t bytes;
  uint32_t kind;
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
  // A body's inputs it only passes on, unread, as arguments of its calls: their registers hold
  // a number or a record's address, which no operation reads.
  uint32_t passInputs;
  uint32_t passRefused;   // a record passed on reached a callee that reads it: records run the general way
  ScalarVar* vars() { return reinterpret_cast<ScalarVar*>(this + 1); }
  ScalarCall* calls() { return reinterpret_cast<ScalarCall*>(vars() + nvars); }
  ScalarMatrix* mats() { return reinterpret_cast<ScalarMatrix*>(calls() + ncalls); }
  ScalarStop* stops() { return reinterpret_cast<ScalarStop*>(mats() + nmats); }
  ScalarField* fields() { return reinterpret_cast<ScalarField*>(stops() + nstops); }
  ScalarBuiltin* builtins() { return reinterpret_cast<ScalarBuiltin*>(fields() + nfields); }
  ScalarContainer* containers() { return reinterpret_cast<ScalarContainer*>(builtins() + nbuiltins); }
  ScalarItemField* itemFields() { return reinterpret_cast<ScalarItemField*>(containers() + ncontainers); }
  double* consts() { return reinterpret_cast<double*>(itemFields() + nitemFields); }
  ScalarOp* ops() { return reinterpret_cast<ScalarOp*>(consts() + nconsts); }
};
static_assert(sizeof(ScalarProgram) % 8 == 0 && sizeof(ScalarVar) % 8 == 0 && sizeof(ScalarCall) % 8 == 0 &&
                  sizeof(ScalarStop) % 8 == 0 && sizeof(ScalarField) % 8 == 0 && sizeof(ScalarBuiltin) % 8 == 0 &&
                  sizeof(ScalarContainer) % 8 == 0 && sizeof(ScalarItemField) % 8 == 0,
              "the parts of a program stay aligned");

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
constexpr uint32_t kScalarBodyRegs = 64;  // a body's array lives on the stack of each call
constexpr uint32_t kScalarMaxMats = 16;
constexpr uint32_t kScalarMaxContainers = 16;
constexpr uint32_t kScalarMaxCalls = 255;
constexpr uint32_t kScalarMaxArgs = 8;  // of a call, and inputs of a body
constexpr uint32_t kScalarMaxOutputs = 8;  // of a body, and targets of a call's outputs
constexpr uint32_t kScalarMaxOps = 60000;
constexpr uint32_t kScalarMaxFields = 32;  // of one method; a loop's methods reach as many
