// The interpreter's life as one state: start, reset to what the start left, end.
#include "startup/session.h"
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>
#include "console/console_state.h"
#include "console/dispsettings.h"
#include "console/editor.h"
#include "console/screen.h"
#include "core/exits.h"
#include "frontend/globals.h"
#include "frontend/input.h"
#include "frontend/parser_state.h"
#include "frontend/scopes.h"
#include "frontend/tree.h"
#include "kernels/numeric/urand.h"
#include "library/builtins/script_bf.h"
#include "platform/process_signals.h"
#include "platform/ranlib.h"
#include "runtime/frames/frame_state.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "startup/startup.h"
#include "values/construct.h"
#include "values/mpfcore.h"
#include "values/objects.h"
#include "values/pools.h"
#include "values/value_state.h"
#include "values/vlfield.h"

namespace {

// What a reset puts back, as the start left it.
struct StartRecord {
  bool started = false;
  int32_t seed1 = 0, seed2 = 0;
  // Each start-up global's value and domain, linked.
  std::vector<Value*> values, domains;
  // The mirrors of the settings, which assigning a setting keeps in step.
  int mantissaBits = 0;
  char dispFormat = 'g', dispFormatScalar = 'g';
  int dispNdigits = 6, dispNdigitsScalar = 6;
};
StartRecord startRecord;

// Slot 0 of the command line is ans; every other name there is the session's.
constexpr uint32_t kAnsSlot = 0;

void seedGenerators() {
  gaussnForget();
  setall(startRecord.seed1, startRecord.seed2);
}

// Seeds of a session from the clock's nanoseconds and the process id, so that sessions a
// second, or only a process, apart draw unrelated streams.
void sessionSeeds(int32_t* seed1, int32_t* seed2) {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::system_clock::now().time_since_epoch()).count();
  mixSeeds(static_cast<uint64_t>(ns), static_cast<uint64_t>(getpid()), seed1, seed2);
}

void keepStartState() {
  StartRecord& r = startRecord;
  for (int k = 0; k < globalCount(); ++k) {
    r.values.push_back(linkMat(getGv(k)));
    Value* domain = getGlobalVariable(k)->domain;
    r.domains.push_back(domain ? linkMat(domain) : nullptr);
  }
  r.mantissaBits = valueState().max_mantissa_nbits;
  const auto& cs = consoleState();
  r.dispFormat = cs.disp_format;
  r.dispFormatScalar = cs.disp_format_scalar;
  r.dispNdigits = cs.disp_ndigits;
  r.dispNdigitsScalar = cs.disp_ndigits_scalar;
}

void replaceDomain(VLField* rec, Value* domain) {
  if (rec->domain == domain) return;
  Value* old = rec->domain;
  rec->domain = domain ? linkMat(domain) : nullptr;
  if (old) ucReleaseMat(old);
}

// The start-up globals take their start values and domains; those the session made go, as the
// code that named them went with the session's values and commands.
void restoreGlobals() {
  const StartRecord& r = startRecord;
  int startCount = static_cast<int>(r.values.size());
  for (int k = 0; k < startCount; ++k) {
    if (getGv(k) != r.values[k]) updGv(k, r.values[k]);
    replaceDomain(getGlobalVariable(k), r.domains[k]);
  }
  forgetGlobalsFrom(startCount);
}

// The settings' mirrors in the records, from the start-up globals' values: the fixed formats
// of complex numbers, then each setting as start-up left it.
void applySettingMirrors() {
  const StartRecord& r = startRecord;
  set_mpf_ndigits(r.mantissaBits);
  initDisplayFormat();
  setDispFormat(r.dispFormat);
  setDispFormatScalar(r.dispFormatScalar);
  setDispNdigits(r.dispNdigits);
  setDispNdigitsScalar(r.dispNdigitsScalar);
}

// The links the frame record holds on running automata and on the receivers of running
// methods; unwinding gives them back, so these are what an interrupted unwinding left.
void releaseFrameLinks() {
  auto& fs = frameState();
  for (Value* m : fs.runHolds) ucReleaseMat(m);
  for (Value* m : fs.heldReceivers) ucReleaseMat(m);
  fs.runHolds.clear();
  fs.heldReceivers.clear();
}

// A session record made anew: its default constructor is the start of a session.
template <typename Record>
void renew(Record& record) {
  record.~Record();
  new (&record) Record();
}

}  // namespace

void startInterpreter(const StartOptions& options) {
  StartRecord& r = startRecord;
  if (r.started) return;
  ignoreWriteSignals();
  initialize();
  publishPaths(options.rtdir);
  if (options.clockSeeds) {
    sessionSeeds(&r.seed1, &r.seed2);
  } else {
    r.seed1 = static_cast<int32_t>(options.seed);
    r.seed2 = static_cast<int32_t>(options.seed + 1);
  }
  seedGenerators();
  keepStartState();
  r.started = true;
}

bool interpreterStarted() { return startRecord.started; }

void resetInterpreter() {
  if (!startRecord.started) return;
  // What the session's records hold goes back where it came from: the input sources above the
  // console's, the compile state, the frames above the command line's, try protection and a
  // pending interrupt, as the command loop recovers from a failed command.
  resetFileList();
  recycleCompileState();
  dumpFuncStack();
  endAllTryProtection();
  clearInterrupt();
  releaseFrameLinks();
  // The session's names and values.
  forgetCommandLineNames(kAnsSlot + 1);
  forgetNamedSlots(persistent().top->vars, kAnsSlot + 1);
  updVar(kAnsSlot, theEmptyMat());
  restoreGlobals();
  // A real scalar let go of above is kept by frame 1 for a next call; a fresh start has none.
  releaseKeptScalars();
  cleanTempMats();
  // The links and lists the front end, the library and the console hold: with's record of the
  // files it ran, the shared name of the last source, the history; the class of structures is
  // emptied in place, as objects hold it unlinked.
  forgetFilesRun();
  forgetSourceName();
  releaseCmdHist();
  resetClassLessClass();
  // The buffer's lines go back to its pool.
  clearScreenBuffer();
  // The session's records made anew.
  renew(valueState());
  renew(parserState());
  renew(consoleState());
  renew(frameState());
  // What start-up does for a session: compile into the command line's frame, the settings'
  // mirrors, the seeds.
  parserState().topProgramFrame = persistent().bottomFrame;
  applySettingMirrors();
  seedGenerators();
}

void endInterpreter() { finalize(); }
