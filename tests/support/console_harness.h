// Drives the real command loop with typed keys and reads back the screen buffer.
#pragma once
#include <string>
#include <vector>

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
// Puts the console on an empty prompt on row 0 of a 24x80 window with no keys queued,
// whatever an earlier test in the same process left behind.
void resetConsole();

struct BufferLine {
  int type;
  std::string text;
  bool operator==(const BufferLine&) const = default;
};
// Every line of the screen buffer with its type, oldest first.
std::vector<BufferLine> typedBufferLines();
// The lines of the command being typed (cmdFirst to cmdLast).
std::vector<std::string> commandLines();
