// Program entry and exit: command line, run-time directory, start-up order, shutdown.
#include "startup/startup.h"
#include <climits>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include "startup/session.h"
#include "runtime/arith/class_tables.h"
#include "runtime/arith/kinds_past_numbers.h"
#include "runtime/frames/bfcall.h"
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/data_bf.h"
#include "runtime/frames/bftable.h"
#include "runtime/eval/field_lookup.h"
#include "library/registry/register.h"
#include "core/output.h"
#include "console/dispsettings.h"
#include "console/editor.h"
#include "console/screen.h"
#include "core/exits.h"
#include "runtime/exec/repl.h"
#include "library/builtins/shell.h"
#include "runtime/eval/memberaccess.h"
#include "runtime/automata/automaton.h"
#include "runtime/automata/proc_code.h"
#include "runtime/frames/calls.h"
#include "runtime/exec/classdef.h"
#include "runtime/calls/member_call_dispatch.h"
#include "runtime/calls/object_member_calls.h"
#include "runtime/frames/funcrec.h"
#include "library/fields/autofields.h"
#include "runtime/frames/funcstack.h"
#include "runtime/exec/routine_table.h"
#include "runtime/frames/variables.h"
#include "frontend/error_sites.h"
#include "frontend/funcdef.h"
#include "frontend/globals.h"
#include "frontend/input.h"
#include "values/file_names.h"
#include "frontend/lexer.h"
#include "frontend/operators.h"
#include "frontend/parser.h"
#include "kernels/mp/mpffunc.h"
#include "frontend/printtree.h"
#include "frontend/scopes.h"
#include "frontend/start_tables.h"
#include "core/symbols.h"
#include "kernels/linalg/sparse_factor.h"
#include "kernels/numeric/factorial.h"
#include "kernels/numeric/lsoda.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/memory.h"
#include "values/objects.h"
#include "values/pools.h"
#include "library/math/elementary_bf.h"
#include "library/linalg/kernels.h"
#include "runtime/frames/library_hooks.h"
#include "library/builtins/text_bf.h"
#include "library/builtins/funcalg.h"
#include "library/builtins/matentry_functions.h"
#include "library/builtins/partial_bf.h"
#include "library/methods/methods.h"
#include "values/records.h"
#include "values/setmember.h"
#include "values/vector.h"
#include "platform/process_signals.h"
#include "runtime/frames/bfcall_errors.h"

const char* const RTPATH_CONFIG_FILE = "/etc/velmo_rt/rtpath";

namespace {
// The calls by which lower layers reach the ones above them.
void installLayerHooks() {
  installConsoleSink();
  inputHooks.consoleChar = getChar;
  exitHooks = {writeCmdHist, endInterpreter, writeOutOpenFiles};
  parseServices.findSyscmd = findSyscmd;
  parseServices.fold = {getMatSum, getMatSub, getMatProduct, getMatSlash, getMatPow};
  installErrorSites();
  installBuiltinErrorNotes();
  convertHooks.sscanf = sscanf_bf;
  mpfHooks.pi = mpf_pi;
  recordHooks = {copyUf, freeFuncRec, cloneBfunc, freeBfunc,
                 [](const Bfunc* bf) { return bf->name; }, getMatNeg, freeProcMat};
  poolHooks.stackDepth = stackDepthCounter();
  poolHooks.freeOdeIvp = [](void* r) { freeOdeIvp(static_cast<OdeIvp*>(r)); };
  poolHooks.freeSparseFactor = free_cs_fact;
  memberHooks = {callUfByMat, callUfByList, callBf, getMatProduct, getGv};
  objectHooks = {freeOwnFieldDefs, callMbUfByMat};
  fieldLookupHooks.autoField = lookupAutoField;
  arithHooks.callObjOperator = objectOperatorCall;
  libraryHooks = {execSyscmd, sqrt_bf, inverse_bf, callBuiltinMethod};
  functionValueHooks = {newFPlusBfMat, newFMinusBfMat, newFNegBfMat, newFCompBfMat, newFAmuBfMat,
                        newFAdvBfMat, newFIntersectBfMat, newFUnionBfMat, newFVecBfMat, newFMatBfMat,
                        newUfPartialMat, newBfPartialMat, newMatEntry1BfMat, newMatEntry2BfMat,
                        newMatEntryRowsBfMat, newMatEntryColsBfMat};
  treeTextHooks = {builtinEntryName, getVarName, [](uint32_t k) {
                     Sfield* f = getParameter(k);
                     return f ? f->symbol : -1;
                   }, procCodeLineShift};
}
}  // namespace

// Later steps use what earlier ones built, so the order is fixed.
void initialize() {
  installLayerHooks();
  initVecLib();
  initBlockAllocator();
  setScreenAttr();
  initScreen();
  initMatLib();
  fillFactorialTable();
  initFuncStack();
  setTopVarList();
  setTreeOprnFunc();
  setMatFieldFunc();
  registerFunctionDefinitions();
  registerClassDefinitions();
  registerAutomata();
  setTokOpr();
  registerBuiltins();
  initDisplayFormat();
}

void finalize() { finishScreen(); }

CommandLine checkCommandLine(int argc, char** argv) {
  CommandLine cl;
  auto refuse = [&cl] {
    // A refused command line is a failure, so the status says so.
    fputs("unrecognized parameter\n", stdout);
    cl.proceed = false;
    cl.status = 1;
  };
  if (argc == 2) {
    const char* a = argv[1];
    if (strcmp(a, "-h") && strcmp(a, "-help") && strcmp(a, "-usage")) refuse();
  } else if (argc == 3) {
    if (strcmp(argv[1], "-rtpath")) refuse();
    else cl.rtpath = argv[2];
  } else if (argc != 1) {
    fputs("Wrong number of arguments; ignored\n", stdout);
  }
  return cl;
}

namespace {
std::string workingDir() {
  std::string buf(256, '\0');
  while (!getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE) return std::string();
    buf.resize(buf.size() * 2);
  }
  return std::string(buf.c_str());
}

std::string joinDir(const std::string& dir, const std::string& sub) {
  if (!dir.empty() && dir.back() == '/') return dir + sub;
  return dir + "/" + sub;
}

bool fromConfigFile(const char* configFile, std::string* out) {
  FILE* f = openGFile(configFile, "rb");
  if (!f) {
    // No configuration file is the usual case and keeps its plain line; one that is there but
    // cannot be opened (a directory, say) says why.
    int reason = errno;
    if (reason == ENOENT) fputs("cannot open configuration file\n", stdout);
    else printf("cannot open configuration file: %s\n", strerror(reason));
    return false;
  }
  char* buf = nullptr;
  size_t size = 0;
  int lastEnd = 0;
  int n = xgetline(&buf, &size, f, &lastEnd);
  int readRefused = n <= 0 && ferror(f) ? errno : 0;
  fclose(f);
  if (n <= 0) {
    // Empty, or a read the system refused, which is said.
    if (readRefused) printf("cannot read run-time library path from configuration file: %s\n", strerror(readRefused));
    else fputs("cannot read run-time library path from configuration file\n", stdout);
    if (buf) m_free(buf, size);
    return false;
  }
  // Only the one line-end character goes; other trailing blanks are part of the path.
  if (strchr(" \t\n\v\f\r", buf[n - 1])) buf[--n] = 0;
  *out = std::string(buf, static_cast<size_t>(n));
  m_free(buf, size);
  return true;
}

std::string fromProgramPath(const char* prog) {
  std::string p = prog;
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return workingDir();
  std::string dir = p.substr(0, slash);
  if (p[0] == '/') return dir;
  if (p.compare(0, 2, "./") == 0) {
    if (slash == 1) return workingDir();
    return joinDir(workingDir(), dir.substr(2));
  }
  return joinDir(workingDir(), dir);
}
}  // namespace

std::string findRuntimeDir(const char* program, const char* rtpathArg, const char* configFile) {
  if (rtpathArg) return rtpathArg;
  std::string dir;
  if (fromConfigFile(configFile, &dir)) return dir;
  if (program && *program) return fromProgramPath(program);
  return workingDir();
}


void publishPaths(const std::string& rtdir) {
  int libSym = findSymbolIndex("libpaths");
  int helpSym = findSymbolIndex("help_file_path");
  // Published again, the same globals take the new values.
  auto publish = [](int symbol, Value* value) {
    int k = findGv(symbol);
    if (k == NO_INDEX) addGv(symbol, value);
    else updGv(k, value);
  };
  Value* paths = newVListMat(2);
  listData(paths)[0] = linkMat(newStrMatCopy("."));
  paths->len = 1;
  publish(libSym, paths);
  if (rtdir.empty()) {
    publish(helpSym, newStrMatCopy("."));
    return;
  }
  publish(helpSym, newStrMatCopy(joinDir(rtdir, "share/").c_str()));
  listData(paths)[1] = linkMat(newStrMatCopy(joinDir(rtdir, "test/").c_str()));
  paths->len = 2;
}

void queueStartupScript() {
  const char* home = getenv("HOME");
  if (!home) {
    xMesg("Home directory not found.");
    return;
  }
  std::string path = std::string(home) + "/.velmorc";
  Value* name = newStrMatCopy(path.c_str());
  int reason = 0;
  FILE* f = nullptr;
  try {
    f = openXFile(path.c_str(), &reason);
  } catch (const CommandLoopJump&) {
    // Ctrl-C while the open waited for the other end of a FIFO: the session starts without it,
    // as Ctrl-C stops any script.
    releaseMat(name);
    return;
  }
  if (f) {
    updateCurrentFile(name, f);
    return;
  }
  // No start-up script is the usual case; one that is there but cannot be read is told.
  if (reason != ENOENT) xMesg("Cannot open start-up script \"%s\": %s", path.c_str(), fileReasonText(reason));
  releaseMat(name);
}

namespace {
// The program's own file as the system knows it, else the name it was started by (argv[0]: a
// bare name when it was found along PATH, which says nothing of where it is).
std::string ownProgramPath(const char* startedAs) {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
  if (n > 0 && n < static_cast<ssize_t>(sizeof buf)) return std::string(buf, static_cast<size_t>(n));
  return startedAs ? startedAs : "";
}
}  // namespace

int velmoMain(int argc, char** argv) {
  CommandLine cl = checkCommandLine(argc, argv);
  if (!cl.proceed) return cl.status;
  fflush(stdout);
  const std::string program = ownProgramPath(argc >= 1 ? argv[0] : nullptr);
  std::string rtdir = findRuntimeDir(program.c_str(), cl.rtpath, RTPATH_CONFIG_FILE);
  fflush(stdout);
  // Before the console takes the terminal, so that curses leaves these signals to us.
  installEndSignalHandlers(&g_interruptPending);
  startInterpreter({rtdir});
  showTerminalNotice();
  // Ctrl-C is the session's from here on (curses would take it to end the program): the open of
  // the start-up script may wait.
  installInterruptHandler();
  queueStartupScript();
  service();
}
