// Running programs of statements over doubles: their operations, and the calls between them.
#pragma once
#include <cstdint>
#include <vector>
#include "frontend/funccode.h"
#include "runtime/compile/scalar_program.h"
#include "values/hash.h"
#include "values/payload.h"

struct Value;
struct Variable;
struct VLField;
// A matrix as a loop region reads and writes it: its kind never changes in a run; a vector the
// region may grow takes a store one past its end in place while its record has room (`room`
// elements; len where the run grows nothing there), as the general route would grow it.
struct ScalarMatrixView {
  double* data;
  uint32_t len, nrows, ncols;
  uint32_t room;
  Value* record;
  bool written;  // by a store of the run
};

// The method a list item's object answers, as a call site found it for the object's class.
struct ScalarItemMethod {
  const Value* itemClass;
  FuncRec* method;
  ScalarProgram* program;
  bool writes;  // that method changes its receiver
};
// The classes a call site of list items keeps: a few, as a list of objects of kinds that share
// a base mixes them; a class past them takes the place of the oldest.
constexpr uint32_t kScalarItemClasses = 4;

// A function a region calls through a variable, as the run found it: a function called with
// the arguments in order, or a partial application of one, whose bound inputs are read once
// as the run starts and whose holes the arguments fill; or the method a member call runs,
// with the doubles of the receiver's fields it reaches, in the order of its program's fields;
// or, for a method of a list item's object, the classes it was found for, with their methods.
struct ScalarCallee {
  FuncCode* code;
  uint32_t nin;
  bool partial;
  uint8_t hole[3];   // the input argument j fills; 3 past the arguments
  double inputs[3];  // a partial application's bound inputs
  double* const* fields;
  Value* receiver;  // a member call's: the object its method runs on
  ScalarItemMethod items[kScalarItemClasses];
  uint32_t nitems;     // the classes found so far
  uint32_t nextItem;   // the entry the next class found takes, once all are taken
};

struct ScalarRun;
struct ScalarSelfFrame;
struct KeptAns;
// Grows matrix `mat` of a region for a store at the position x past its end, as the general
// route's store would grow it, and sets its view again; false, with nothing changed, when the
// run should stop there and leave the store to the general route.
using ScalarGrowth = bool (*)(ScalarRun& run, uint32_t mat, double x);

// The table entries a run wrote (`global.T@k = e` in a body), each with what it replaced. A
// body that gives up is called again the general way, and a region that stops runs its statement
// again so: what they wrote is taken back first, as though the run had not written it. What
// stays is kept as the run ends (an error or an interrupt keeps it all, as the general route
// keeps what it wrote before one).
// A global written (`global.g = e`) has its table null: the record it held (`was`, its link
// kept here) goes back on take-back and is let go when the write is kept; a global written again
// by the same run takes the new number into the record the run made (`made`), the number it
// replaced in `number`.
// An element of a global's matrix written (`global.v[i] = e`) has its table null and global
// kElementWrite, the matrix in `made`: its number at `from` was `number`, or, where count is not
// 0, its count numbers were kept from `from` on in the log's `saved`.
constexpr int kElementWrite = -2;
struct ScalarTableWrite {
  HashTable* table;
  HashNumberUndo undo;
  int global = -1;
  Value* was = nullptr;
  Value* made = nullptr;
  double number = 0;
  size_t from = 0;
  size_t count = 0;
};
// The writes one body call may log (table entries and globals): past them it gives up, and its
// later calls run the general way, which keeps nothing to take back (a loop writing a counter a
// billion times logs one).
constexpr size_t kMostScalarWrites = size_t{1} << 20;
struct ScalarWrites {
  std::vector<ScalarTableWrite> log;
  // A region's: where the writes of the last statement with calls it began begin, and that
  // statement's stop; a stop elsewhere leaves them, the statement having ended.
  size_t statement = 0;
  uint32_t statementStop = UINT32_MAX;
  // The real scalars the run made for the globals it wrote: a write to one of them goes where it
  // lies, since nothing outside the run has seen it, and is logged only where no entry since the
  // statement's start (or the run's) takes its global back (loggedAt: its latest entry).
  static constexpr uint32_t kMadeGlobals = 4;
  int madeGlobal[kMadeGlobals] = {-1, -1, -1, -1};
  Value* madeRecord[kMadeGlobals] = {};
  VLField* madeField[kMadeGlobals] = {};  // the global's record: nothing a run does moves it
  static constexpr size_t kNotLogged = SIZE_MAX;
  size_t loggedAt[kMadeGlobals] = {kNotLogged, kNotLogged, kNotLogged, kNotLogged};
  // The matrices of globals written whole into `saved` as their first write since the
  // statement's start (or the run's) was logged, at savedAt in the log: written freely after.
  static constexpr uint32_t kSavedMatrices = 4;
  static constexpr uint32_t kMostSavedNumbers = 1024;
  Value* savedMatrix[kSavedMatrices] = {};
  size_t savedAt[kSavedMatrices] = {};
  std::vector<double> saved;
  // Whether the nth matrix kept whole is m, kept since the statement's start: written freely.
  bool savedWhole(const Value* m, uint32_t j) const {
    return savedMatrix[j] == m && savedAt[j] >= statement && savedAt[j] < log.size() && log[savedAt[j]].made == m;
  }
  // Takes back the writes from the nth on, the latest first.
  void undoFrom(size_t n);
  // Room for one more entry, made before the write it logs: once written, its entry must not
  // fail to be made. False where the log is full: the write is left to the general route.
  bool makeRoom() {
    if (log.size() >= kMostScalarWrites) return false;
    if (log.size() == log.capacity()) log.reserve(log.empty() ? 64 : 2 * log.size());
    return true;
  }
  ScalarWrites() = default;
  // Most runs write no entry: nothing to let go, and the rest goes with the record.
  ~ScalarWrites() {
    if (!log.empty()) [[unlikely]] keepLogged();
  }
  void keepLogged();
  ScalarWrites(const ScalarWrites&) = delete;
  ScalarWrites& operator=(const ScalarWrites&) = delete;
};

// Gives back the stack of windows of the run that ends (the latest begun).
void scalarRunEnded();

// What one run shares with the calls it makes.
struct ScalarRun {
  ScalarMatrixView* views = nullptr;        // a region's matrices
  ScalarGrowth grow = nullptr;              // a region's stores past the end of a matrix
  const void* region = nullptr;             // what grow needs of the region's matrices
  ScalarCallee* callees = nullptr;          // a region's calls of functions held in variables
  uint64_t marks = 0;                       // the variables set so far (SC_MARK)
  bool ansEmptied = false;                  // a call of no output kept its value, none, in ans
  uint32_t depth = 0;                       // of the frame the running call would have
  double* const* fields = nullptr;          // the running method's receiver's (SC_FLOAD)
  Value* receiver = nullptr;                // the running method's, whose methods it calls (SC_PCALL)
  Variable* const* containers = nullptr;    // the variables of a region's lists and tables
  KeptAns* ans = nullptr;                   // where a region's statements keep a list
  // A sort's comparison whose object inputs hold the rows of their items (ScalarSortRow,
  // scalar_body.h), with the fields it reads read before the sort.
  bool sortRows = false;
  // A record went into an input that is only passed on: the calls it reaches must pass it on too.
  uint32_t passedRecords = 0;
  // A region's variables hold records, unlinked: a table one holds would look unshared to a write.
  bool recordsHeld = false;
  // A body of the run reads records its inputs hold, unlinked: a global's matrix is not written
  // in place, since one of them might be it.
  bool inputRecords = false;
  // The global the last element write in place went to (SC_GSTORE1), found again without a
  // look-up: a global's record stays where it is while a run lasts.
  int storedGlobal = -1;
  VLField* storedField = nullptr;
  ScalarWrites writes;
  uint64_t number;                          // the run's own, for the callees it looked up
  // The start of the stack of registers of the run's programs (scalar_runner.cpp), where the first
  // program's registers go.
  double* firstWindow;
  // The next free record of the run's stack of calls a body makes of itself, run by the same
  // runner rather than by a machine call of its own (scalar_runner.cpp).
  ScalarSelfFrame* selfTop;
  ScalarRun();
  ~ScalarRun() { scalarRunEnded(); }
  ScalarRun(const ScalarRun&) = delete;
  ScalarRun& operator=(const ScalarRun&) = delete;
};
// How many runs of loops and bodies in doubles have started since the program started.
uint64_t scalarRunsMade();

// Runs the operations of p from the first, over regs; returns the one the run ended at: SC_RET,
// SC_EXIT, or one that could not go on in doubles (a position outside a matrix, an infinite
// bound, a call that cannot run in doubles or would pass the depth limit): a region stops
// there, before the statement it belongs to; a body gives up.
const ScalarOp* runScalarOps(ScalarProgram* p, double* regs, ScalarRun& run);

// Whether the globals of the builtins p calls (or measures with) still hold them.
bool builtinsHeld(ScalarProgram* p);
// The body program of the code, when a call with `nargs` arguments taking `nout` outputs may
// run it in doubles.
ScalarProgram* scalarBodyOf(const FuncCode* c, uint32_t nargs, uint32_t nout = 1);
// The same for a method called with `nargs` arguments taking `nout` outputs (none: a method
// called for what it changes, whose call has no value): its body may reach its receiver's fields.
ScalarProgram* scalarMethodOf(const FuncCode* c, uint32_t nargs, uint32_t nout);

// Runs a body program for the inputs, as the frame would run it, its calls included, its
// output (or its several outputs in order) into `result`; false when it gave up (nothing else
// has changed: the table entries it wrote are taken back).
bool runScalarBodyProgram(ScalarProgram* p, const double* inputs, double* result, ScalarRun& run);

// The matrices and lists a body reads of its inputs, read where they lie: a view of each matrix
// and a stand-in variable for each list (a region reaches its lists through variables), made
// from the records the inputs hold; make is false where one holds another kind. Left unset past
// the body's own counts.
struct ScalarInputViews {
  ScalarMatrixView views[kScalarMaxMats];
  Variable lists[kScalarMaxContainers];
  Variable* containers[kScalarMaxContainers];
  bool make(ScalarProgram* p, const double* inputs);
};
