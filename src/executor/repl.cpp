// The command loop: one command at a time, with the sweep after every command and error.
#include <string>
#include "console/editor.h"
#include "console/console.h"
#include "console/screen.h"
#include "console/shell.h"
#include "executor/exits.h"
#include "executor/funcstack.h"
#include "frontend/input.h"
#include "values/pools.h"

namespace {
// Stands in for the parser until it exists: one line of the current source, shown back.
std::string readCommandLine() {
  std::string line;
  charcount = 0;
  for (;;) {
    int c = getExtraCh();
    if (!c) c = readch();
    if (c == -1) {
      changeCurrentFileBack();
      break;
    }
    if (c == '\n') break;
    line += static_cast<char>(c);
  }
  return line;
}

void runPlaceholderCommand(const std::string& line) {
  size_t b = line.find_first_not_of(" \t");
  if (b == std::string::npos) return;
  size_t e = line.find_last_not_of(" \t");
  std::string word = line.substr(b, e - b + 1);
  if (word == "exit") exit_bf();
  xMesg("%s", word.c_str());
}

// What a failed or interrupted command leaves behind is swept here.
void recoverCommandLoop() {
  dumpFuncStack();
  cleanTempMats();
  endAllTryProtection();
}
}  // namespace

void processCmd() {
  dumpFuncStack();
  cleanTempMats();
  setCmdBuffStat();
  std::string line = readCommandLine();
  writeCmdHist();
  runPlaceholderCommand(line);
}

void serviceStep() {
  try {
    pollInterrupt();
    processCmd();
  } catch (const CommandLoopJump&) {
    recoverCommandLoop();
  } catch (const XexJump&) {
    recoverCommandLoop();
  }
  freshScr();
}

void service() {
  installInterruptHandler();
  for (;;) serviceStep();
}
