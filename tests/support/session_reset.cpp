// Puts the session back where the command loop starts a command, whatever the last test or input left.
#include "support/session_reset.h"
#include <cstdlib>
#include "console/console_state.h"
#include "frontend/parser_state.h"
#include "runtime/frames/bftable.h"
#include "console/dispsettings.h"
#include "console/editor.h"
#include "console/screen.h"
#include "core/exits.h"
#include "runtime/frames/funcstack.h"
#include "frontend/globals.h"
#include "frontend/input.h"
#include "frontend/lexer.h"
#include "frontend/scopes.h"
#include "kernels/numeric/urand.h"
#include "platform/ranlib.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/pools.h"

void resetConsole() {
  auto& cs = consoleState();
  initVelmoForTests();
  FakeTerminal& t = testTerminal();
  t.keys.clear();
  if (t.rows() != 24 || t.cols() != 80) {
    t.resize(24, 80);
    resizeWindow();
  }
  cs.cwmode = CWMODE_SHELL;
  cs.cmdbuffstat = 1;
  parserState().charcount = 0;
  cs.READING_INPUT = 0;
  cs.vscr.cmdReady = 0;
  // A key loop a test left while the window read the scroll-back: the window back in place.
  cs.vscr.viewBack = 0;
  t.setCursorVisible(true);
  // Whatever was typed or printed stays in the buffer; the new prompt goes after all of it.
  cs.vscr.cmdFirst = cs.vscr.cmdLast = cs.vscr.readLine = nullptr;
  vsline* cur = cs.vscr.currentLine = cs.vscr.lastLine;
  bool emptyPrompt = cur->type == VS_CMD_LINE && cur->length == VS_PREFIX_LEN;
  if (!emptyPrompt && cur->length > 0) addlnbrk(0, VS_OUTPUT_LINE, 1);
  initVideoBuf();
  // Window rows then count from the prompt, whatever earlier tests scrolled.
  clearWindow();
}

namespace {

// A script that sets a builtin's parameter by name (global.max.skipnan = 1) leaves a changed copy
// in the global; the next test calls the builtin as registered.
void restoreRegisteredBuiltins() {
  for (int k = 0; k < builtinIndexes().bf_index_pi; ++k)
    if (getGv(k) != getBf(k)) updGv(k, getBf(k));
}

// Start-up seeds the generators from the clock; each test gets the same draws whatever ran
// before it, so a script whose output depends on them passes or fails every time.
void seedGenerators() {
  srand(1);
  gaussnForget();
  setall(1, 2);
}

// The display settings as start-up leaves them: each pair of entry and scalar variables shares
// one value, so a format or digit count one test assigns is not in force in the next.
void restoreDisplaySettings() {
  Matrix* format = newStrMatCopy("g");
  updGv(findGvByStr("disp_format"), format);
  updGv(findGvByStr("disp_format_scalar"), format);
  Matrix* digits = newRealScalarMat(6.0);
  updGv(findGvByStr("disp_ndigits"), digits);
  updGv(findGvByStr("disp_ndigits_scalar"), digits);
  setDispFormat('g');
  setDispFormatScalar('g');
  setDispNdigits(6);
  setDispNdigitsScalar(6);
}

}  // namespace

void resetToCommandStart() {
  if (!velmoStarted()) return;
  // As the command loop recovers from a failed command: no source, compile state, frame,
  // try protection or interrupt is carried into the next test.
  resetFileList();
  throwVars();
  dumpFuncStack();
  endAllTryProtection();
  g_interruptPending = 0;
  // A command left half typed would stay below every line the next test prints.
  resetConsole();
  resetTokenCount();
  restoreRegisteredBuiltins();
  restoreDisplaySettings();
  seedGenerators();
}
