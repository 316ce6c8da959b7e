// Shell commands typed like words of a shell at the console.
#include "library/builtins/shell.h"
#include <dirent.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include "core/output.h"
#include "console/modes.h"
#include "console/screen.h"
#include "library/builtins/shell_process.h"
#include "library/builtins/varlist.h"
#include "runtime/frames/errors.h"
#include "core/exits.h"
#include "frontend/input.h"
#include "frontend/tree.h"
#include "values/file_names.h"
#include "values/kinds.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {

// Ends the program in order: the terminal is given back, status 0.
[[noreturn]] void exit_bf() { exitProgram(); }

// ---- arguments ----

uint32_t argCount(PcNode* node) { return node->noperands; }

Value* evalArg(PcNode* node, uint32_t k) {
  PcNode* arg = node->operands[k];
  return arg->fn(arg);
}

// ---- showing text ----

// One output call takes at most this many characters.
constexpr size_t kOutputPiece = opbufflen - 1;

// A line of any length goes out whole as plain text; no character is read as a format.
// Bytes 0 cannot be part of a text line on the screen and are left out.
// Ctrl-C is polled piece by piece, as a line may be megabytes long.
void printPlain(const char* p, size_t n) {
  while (n > 0) {
    pollInterrupt();
    size_t k = n < kOutputPiece ? n : kOutputPiece;
    size_t z = strnlen(p, k);
    if (z > 0) xPrint("%.*s", static_cast<int>(z), p);
    if (z < k) ++z;
    p += z;
    n -= z;
  }
}

// A message line of any length: xMesg says it whole, a path of thousands of characters and the
// reason after it.
void tellWhole(const std::string& text) { xMesg("%s", text.c_str()); }

// The words of a refusal to open: the message, the quoted name and, where given, the reason.
std::string refusalText(const char* message, const char* name, int reason) {
  std::string text = std::string(message) + " \"" + name + "\"";
  if (reason) text = text + ": " + fileReasonText(reason);
  return text;
}

// A stream being shown and its line buffer, closed and freed however the showing ends.
struct ShownStream {
  FILE* file;
  int (*close)(FILE*);
  char* buf = nullptr;
  size_t size = 0;
  ShownStream(FILE* f, int (*closer)(FILE*)) : file(f), close(closer) {}
  ~ShownStream() {
    if (buf) m_free(buf, size);
    close(file);
  }
  ShownStream(const ShownStream&) = delete;
  ShownStream& operator=(const ShownStream&) = delete;
};

// Every line of the stream on an output line of its own from column 0, between a line
// break that opens the output and one that ends it. Returns 0, or the system's reason when a
// read failed: the lines shown before it are then all the stream gave.
int showLines(ShownStream& s) {
  int lastEnd = 0, refused = 0;
  xPrintLineBrk(1, VS_OUTPUT_LINE);
  for (;;) {
    int n = xgetline(&s.buf, &s.size, s.file, &lastEnd);
    if (n <= 0) {
      if (ferror(s.file)) refused = errno;
      break;
    }
    printPlain(s.buf, static_cast<size_t>(n));
    pollInterrupt();
  }
  xPrintLineBrk(1, VS_OUTPUT_CONT_LINE);
  return refused;
}

int closeFile(FILE* f) { return fclose(f); }

// Shows the file's text; a read the system refuses is told after what was shown, naming the
// file as `what` and `name` do ("Cannot read file", the path).
void showTextFile(FILE* f, const char* what, const char* name) {
  ShownStream s(f, closeFile);
  if (int refused = showLines(s)) tellWhole(refusalText(what, name, refused));
}

// A message that follows a line break of its own, from column 0.
void printAfterBreak(const char* text) {
  xPrintLineBrk(1, VS_OUTPUT_LINE);
  xPrint("%s", text);
}

// ---- the commands ----

Value* ws_bf(PcNode*) {
  disp_top_varvec_info();
  return theNullMat();
}

// A help file that is there but cannot be opened (a directory of that name, too many open
// files, a name too long) says why; only a missing one is "not found".
void tellHelpFileRefused(const char* subject, int reason) {
  std::string text = refusalText("Cannot open help file", (std::string(subject) + ".txt").c_str(), reason);
  xPrintLineBrk(1, VS_OUTPUT_LINE);
  printPlain(text.data(), text.size());
}

Value* help_bf(PcNode* node) {
  if (argCount(node) == 0) {
    if (FILE* f = openHFile("intro")) showTextFile(f, "Cannot read help file", "intro.txt");
    else if (errno != ENOENT) tellHelpFileRefused("intro", errno);
    else printAfterBreak("Help file not found");
    return theNullMat();
  }
  if (argCount(node) > 1) return theNullMat();
  Value* subject = evalArg(node, 0);
  if (!isString(subject)) xAbort("Error: help subject not a quoated string");
  int reason = fileNameRefusal(subject);
  FILE* f = reason ? nullptr : openHFile(strData(subject));
  if (!f && !reason) reason = errno;
  if (f) {
    std::string shown = std::string(strData(subject)) + ".txt";
    showTextFile(f, "Cannot read help file", shown.c_str());
  } else if (reason != ENOENT) {
    tellHelpFileRefused(strData(subject), reason);
  } else {
    std::string text = std::string("Help file \"") + strData(subject) + ".txt\" not found";
    xPrintLineBrk(1, VS_OUTPUT_LINE);
    printPlain(text.data(), text.size());
  }
  releaseMat(subject);
  return theNullMat();
}

Value* buffstat_bf(PcNode*) {
  printMatBuffInfo();
  return theNullMat();
}

Value* pwd_bf(PcNode*) {
  Value* dir = getCurrDir();
  xMesg("%s", strData(dir));
  releaseMat(dir);
  return theNullMat();
}

// The path is handed to the system as it stands: no shell reads it.
Value* cd_bf(PcNode* node) {
  if (argCount(node) != 1) return theNullMat();
  Value* path = evalArg(node, 0);
  if (!isString(path)) error_cd_path_no_string(node);
  int reason = fileNameRefusal(path);
  if (!reason && changeDir(strData(path)) != 0) reason = errno;
  if (reason) {
    // A missing directory is the plain "Invalid path"; any other refusal says why.
    std::string text = "Invalid path";
    if (reason != ENOENT) text = text + ": " + fileReasonText(reason);
    printAfterBreak(text.c_str());
    xPrintLineBrk(1, VS_OUTPUT_CONT_LINE);
  }
  releaseMat(path);
  return theNullMat();
}

Value* ls_bf(PcNode* node) {
  if (argCount(node) > 1) return theEmptyMat();
  Value* path = argCount(node) == 1 ? evalArg(node, 0) : nullptr;
  if (path && !isString(path)) {
    releaseMat(path);
    return theEmptyMat();
  }
  const char* name = path ? strData(path) : ".";
  int reason = path ? fileNameRefusal(path) : 0;
  DIR* dir = reason ? nullptr : opendir(name);
  if (!dir) {
    // Not listed is not empty: the directory is named with the system's reason, and the
    // answer stays the empty value.
    tellWhole(refusalText("Cannot open directory", name, reason ? reason : errno));
    if (path) releaseMat(path);
    return theEmptyMat();
  }
  if (path) releaseMat(path);
  while (dirent* e = readdir(dir)) {
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    xMesg("%s", e->d_name);
  }
  closedir(dir);
  return theNullMat();
}

Value* exitCmd(PcNode*) { exit_bf(); }

Value* cat_bf(PcNode* node) {
  if (argCount(node) != 1) return theEmptyMat();
  Value* path = evalArg(node, 0);
  if (isString(path)) {
    int reason = fileNameRefusal(path);
    FILE* f = reason ? nullptr : openGFile(strData(path), "r");
    if (!f && !reason) reason = errno;
    if (f) showTextFile(f, "Cannot read file", strData(path));
    // A missing file is the plain message; any other refusal says why after it.
    else tellWhole(refusalText("Cannot open file", strData(path), reason == ENOENT ? 0 : reason));
  }
  releaseMat(path);
  return theNullMat();
}

// A line of the command's output, or of its error stream in the error colour; both go through
// the console, so the window keeps what it shows.
void showCommandLine(const char* text, size_t n, bool error) {
  if (error) markCurrentLineErrorText();
  printPlain(text, n);
}

// The user's command line runs in the system's shell; its standard output and error are shown.
Value* system_bf(PcNode* node) {
  if (argCount(node) != 1) return theNullMat();
  Value* command = evalArg(node, 0);
  if (isString(command)) {
    xPrintLineBrk(1, VS_OUTPUT_LINE);
    int reason = 0;
    // The shell would be given only the text before a zero byte: another command than the one
    // the string holds, so none runs.
    if (fileNameRefusal(command)) {
      xMesg("Cannot open output: command holds a zero byte");
    } else if (runShellCommand(strData(command), showCommandLine, showPendingOutput, &reason)) {
      xPrintLineBrk(1, VS_OUTPUT_CONT_LINE);
    } else {
      if (reason) xMesg("Cannot open output: %s", fileReasonText(reason));
      else xMesg("Cannot open output");
    }
  }
  releaseMat(command);
  return theNullMat();
}

Value* clear_bf(PcNode*) {
  clearWindow();
  return theNullMat();
}

Value* mem_bf(PcNode*) {
  xMesg("Total memory allocated: %lld bytes", static_cast<long long>(get_total_mem_allocated()));
  return theNullMat();
}

Value* chmode_bf(PcNode*) {
  reset_cwmode(-1);
  return theNullMat();
}

struct Syscmd {
  const char* word;
  Value* (*run)(PcNode* node);
};

// The commands by index: the parser stores the index, the node's routine runs the entry.
const Syscmd syscmdfunc[] = {
    {"ws", ws_bf},       {"help", help_bf},   {"buffstat", buffstat_bf}, {"pwd", pwd_bf},
    {"cd", cd_bf},       {"ls", ls_bf},       {"exit", exitCmd},         {"cat", cat_bf},
    {"system", system_bf}, {"clear", clear_bf}, {"mem", mem_bf},         {"chmode", chmode_bf},
};

}  // namespace

int findSyscmd(const char* word) {
  for (size_t i = 0; i < std::size(syscmdfunc); ++i)
    if (!strcmp(word, syscmdfunc[i].word)) return static_cast<int>(i);
  return 2147483647;
}

Value* execSyscmd(PcNode* node) {
  if (node->value >= std::size(syscmdfunc)) return theNullMat();
  return syscmdfunc[node->value].run(node);
}
