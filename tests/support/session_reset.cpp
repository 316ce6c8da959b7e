// Puts the session back where the command loop starts a command, whatever the last test or input left.
#include "support/session_reset.h"
#include <malloc.h>
#include "console/console_state.h"
#include "console/screen.h"
#include "startup/session.h"
#include "support/velmo_env.h"
#include "values/memory.h"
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
  cs.READING_INPUT = 0;
  // A key loop a test left while the window read the scroll-back: the window back in place.
  cs.viewBack = 0;
  t.setCursorVisible(true);
  // Whatever the test typed or printed stays in the buffer; the new prompt goes after all of it.
  cs.cmd = {};
  vsline* cur = persistent().vscr.currentLine = persistent().vscr.lastLine;
  bool emptyPrompt = cur->type == VS_CMD_LINE && cur->length == VS_PREFIX_LEN;
  if (!emptyPrompt && cur->length > 0) addlnbrk(0, VS_OUTPUT_LINE, 1);
  initVideoBuf();
  // Window rows then count from the prompt, whatever earlier tests scrolled.
  clearWindow();
}

namespace {
// A test that made millions of records leaves them free in the pools; given back, the suite
// runs in one process with the memory of its largest test rather than the sum of them all.
void releaseFreeMemoryAfterATest() {
  size_t given = releasePoolRoom() + releaseMemBlockRoom();
  // The system's allocator keeps the freed pages of its heap until asked.
  if (given > (size_t{1} << 20)) malloc_trim(0);
}
}  // namespace

void resetToCommandStart() {
  if (!velmoStarted()) return;
  resetInterpreter();
  releaseFreeMemoryAfterATest();
  resetConsole();
}
