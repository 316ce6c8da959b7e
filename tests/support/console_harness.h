// Drives the real command loop with typed keys and reads back the screen buffer.
#pragma once
#include <string>
#include <vector>
#include "support/session_reset.h"

struct Value;

// Types the keys ('\n' is Enter) and runs the command loop until they are used up;
// returns the text of the buffer lines added or changed from the line that was current.
std::vector<std::string> runConsole(const std::string& keys);
// Runs the command loop over the keys already queued on the test terminal.
void runQueuedKeys();
// Every line of the screen buffer, oldest first.
std::vector<std::string> bufferLines();

// A key sequence: text ('\n' is a carriage return) mixed with single key codes.
struct KeySeq {
  std::vector<int> keys;
  KeySeq& text(const std::string& s);
  KeySeq& key(int code, int times = 1);
};
constexpr int KEY_CTRL_A = 1;
constexpr int KEY_CTRL_S = 19;
constexpr int KEY_LINE_FEED = 10;
constexpr int KEY_CARRIAGE_RETURN = 13;

// Queues the keys and runs the command loop as runConsole(text) does.
std::vector<std::string> runConsole(const KeySeq& keys);
// Queues the keys and runs the key loop alone (no command loop) until they are used up;
// returns the lines of the command being typed. Non-local exits of the loop pass through.
std::vector<std::string> runKeyLoop(const KeySeq& keys);

struct BufferLine {
  int type;
  std::string text;
  bool operator==(const BufferLine&) const = default;
};
// Every line of the screen buffer with its type, oldest first.
std::vector<BufferLine> typedBufferLines();
// The lines of the command being typed (cmdFirst to cmdLast).
std::vector<std::string> commandLines();

// Reads one command the way the parser takes its characters: setCmdBuffStat(), then getChar() up
// to the line end (charcount counting each one, as the parser's reads do), then writeCmdHist().
// Returns the characters received before the line end; non-local exits of the key loop pass through.
std::string readCommandText();
// The same reader over the stack of input sources: a pending character first, else readch(). The
// end of a script ends the line and returns to the source below it.
std::string readSourceCommandText();

struct ReadCommands {
  std::vector<std::string> received;  // the text of each command read, in order
  std::vector<std::string> lines;     // the buffer lines from the line that was current, as runConsole gives
};
// Queues the keys and reads commands with readCommandText() until the keys are used up, sweeping
// the screen after each as the command loop does. A read the key loop abandons or restarts (Ctrl-A
// while reading, Enter after an edit of a line already read) receives nothing and reading goes on.
ReadCommands readCommands(const KeySeq& keys);
ReadCommands readCommands(const std::string& keys);

// The error line the command loop prints for a name that is not defined, typed on the console line
// read last (console lines are numbered from the start of the session).
std::string undefinedSymbolLine(const std::string& name);

// The output lines of one typed command: runConsole's lines without the input and prompt lines,
// each with its runs of blanks made single and its leading and trailing blanks dropped. Lines
// left empty are kept unless `dropEmpty`.
std::vector<std::string> commandOutput(const std::string& command, bool dropEmpty = false);
// The output lines of commands typed one after another, with the console's line numbers in error
// messages made "Error N", so that runs of the same commands at different lines compare equal.
std::vector<std::string> outputsWithoutLineNumbers(const std::vector<std::string>& commands, bool dropEmpty = false);
// The value of a command-line variable, or null when the name has no slot there.
const Value* topValue(const char* name);
// The number a command-line variable holds; the test fails when it holds none.
double topNumber(const char* name);
// The lines a typed command printed, as they stand: those after its command line, before the
// next prompt. The test fails (and gets no lines) unless both of those lines are there.
std::vector<std::string> printedLines(const std::string& command);
// Displays the value on an output line of its own, as a statement does, and returns the lines
// the display printed.
std::vector<std::string> displayedLines(Value* v);
