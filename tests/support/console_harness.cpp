// Drives the real command loop with typed keys and reads back the screen buffer.
#include "support/console_harness.h"
#include <gtest/gtest.h>
#include "console/console_state.h"
#include "core/output.h"
#include "console/display.h"
#include "console/editor.h"
#include "console/screen.h"
#include "frontend/input.h"
#include "core/exits.h"
#include "frontend/parser_state.h"
#include "runtime/exec/repl.h"
#include "support/velmo_env.h"
#include <cmath>
#include <regex>
#include "core/symbols.h"
#include "frontend/scopes.h"
#include "runtime/frames/frame_state.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "values/extract.h"

namespace {
std::string lineText(const vsline* l) { return std::string(l->text, static_cast<size_t>(l->length)); }

// The buffer lines from start on.
std::vector<std::string> linesFrom(const vsline* start) {
  // The start line is found by its address, not its text, so it comes back as it reads now, with
  // whatever was typed onto it. If start is no longer in the buffer, the result is empty.
  std::vector<std::string> out;
  bool seen = false;
  for (vsline* l = persistent().vscr.firstLine; l; l = l->next) {
    if (l == start) seen = true;
    if (seen) out.push_back(lineText(l));
  }
  return out;
}
}  // namespace

std::vector<std::string> bufferLines() {
  std::vector<std::string> out;
  for (vsline* l = persistent().vscr.firstLine; l; l = l->next) out.push_back(lineText(l));
  return out;
}

void runQueuedKeys() {
  initVelmoForTests();
  // The loop has no exit of its own: it ends when a step asks for a key and none is left, which
  // the terminal reports as KeysExhausted. Other exceptions go through to the caller.
  try {
    for (;;) serviceStep();
  } catch (const KeysExhausted&) {
  }
}

std::vector<std::string> runConsole(const std::string& keys) {
  initVelmoForTests();
  // Taken before any key is typed, since the command loop moves currentLine on. The result
  // therefore begins with the line the keys were typed on.
  vsline* start = persistent().vscr.currentLine;
  testTerminal().type(keys);
  runQueuedKeys();
  return linesFrom(start);
}

KeySeq& KeySeq::text(const std::string& s) {
  // Going through unsigned char keeps bytes above 127 positive where char is signed; otherwise
  // byte 0xE9 would be queued as the code -23.
  for (char c : s) keys.push_back(c == '\n' ? KEY_CARRIAGE_RETURN : static_cast<unsigned char>(c));
  return *this;
}

KeySeq& KeySeq::key(int code, int times) {
  for (int i = 0; i < times; ++i) keys.push_back(code);
  return *this;
}

std::vector<std::string> runConsole(const KeySeq& keys) {
  initVelmoForTests();
  vsline* start = persistent().vscr.currentLine;
  for (int k : keys.keys) testTerminal().press(k);
  runQueuedKeys();
  return linesFrom(start);
}

std::vector<std::string> commandLines() {
  std::vector<std::string> out;
  for (vsline* l = consoleState().cmd.first; l; l = l->next) {
    out.push_back(lineText(l));
    // The command's lines are a stretch of the buffer's own chain, so the walk must stop at
    // cmd.last or it would run on into whatever follows. With no current command, first is null
    // and the result is empty.
    if (l == consoleState().cmd.last) break;
  }
  return out;
}

std::vector<std::string> runKeyLoop(const KeySeq& keys) {
  initVelmoForTests();
  for (int k : keys.keys) testTerminal().press(k);
  try {
    for (;;) grabLine();
  } catch (const KeysExhausted&) {
  }
  return commandLines();
}

std::vector<BufferLine> typedBufferLines() {
  std::vector<BufferLine> out;
  for (vsline* l = persistent().vscr.firstLine; l; l = l->next) out.push_back({l->type, lineText(l)});
  return out;
}

namespace {

// One command read with next() as the character source, framed as the command loop frames a parse.
template <typename NextChar>
std::string readOneCommand(NextChar next) {
  setCmdBuffStat();
  parserState().charcount = 0;  // a new parse starts with none taken
  std::string text;
  for (;;) {
    int c = next();
    if (c == -1 || c == '\n') break;
    text += static_cast<char>(c);
  }
  // Reached only when the line ended normally; an exception out of next() skips it, and the text
  // gathered so far is lost with it.
  writeCmdHist();
  return text;
}
}  // namespace

std::string readCommandText() {
  return readOneCommand([] {
    int c = getChar();
    // Counted after getChar() returns, so the line end counts too, but a read left by an exception
    // does not.
    ++parserState().charcount;
    return c;
  });
}

std::string readSourceCommandText() {
  return readOneCommand([] {
    int c = getExtraCh();
    // Zero means that no character is pending, and only then is the source itself read.
    if (c) return c;
    c = readch();
    if (c == -1) markSourceEnded();  // the next read goes on below it
    return c;
  });
}

ReadCommands readCommands(const KeySeq& keys) {
  initVelmoForTests();
  vsline* start = persistent().vscr.currentLine;
  for (int k : keys.keys) testTerminal().press(k);
  ReadCommands out;
  try {
    for (;;) {
      try {
        // When the read throws, push_back never runs, so an abandoned command leaves no entry. The
        // inner catch lets the loop carry on to freshScr() and the next read, while KeysExhausted
        // passes it by and ends both loops.
        out.received.push_back(readCommandText());
      } catch (const CommandLoopJump&) {
      }
      freshScr();
    }
  } catch (const KeysExhausted&) {
  }
  out.lines = linesFrom(start);
  return out;
}

ReadCommands readCommands(const std::string& keys) { return readCommands(KeySeq().text(keys)); }

std::string undefinedSymbolLine(const std::string& name) {
  // The line number is the one current at the time of the call, so call this after the command has
  // run.
  return "   Error " + std::string(getCurrentFileName()) + " " + std::to_string(getCurrLineNum()) + ": symbol \"" +
         name + "\" not defined";
}

std::vector<std::string> commandOutput(const std::string& command, bool dropEmpty) {
  std::vector<std::string> out;
  for (const std::string& line : runConsole(command + "\n")) {
    if (line.rfind(">> ", 0) == 0 || line == ">>") continue;
    std::string s;
    // A blank is kept only after a non-blank, so "  a   b  " becomes "a b " here, and the loop
    // below drops the last blank.
    for (char c : line)
      if (c != ' ' || (!s.empty() && s.back() != ' ')) s += c;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    if (!dropEmpty || !s.empty()) out.push_back(s);
  }
  return out;
}

std::vector<std::string> printedLines(const std::string& command) {
  std::vector<std::string> lines = runConsole(command + "\n");
  EXPECT_GE(lines.size(), 2u) << command;
  // The expectation above does not stop the function, and with fewer than two lines the range
  // returned at the end would be invalid.
  if (lines.size() < 2) return {};
  EXPECT_EQ(lines.front(), ">> " + command);
  EXPECT_EQ(lines.back(), ">> ");
  return std::vector<std::string>(lines.begin() + 1, lines.end() - 1);
}

std::vector<std::string> displayedLines(Value* v) {
  xPrintLineBrk(0, VS_OUTPUT_LINE);
  // Collection begins at start->next, so the line opened by the break is not part of the result.
  vsline* start = persistent().vscr.currentLine;
  dispMat(v);
  std::vector<std::string> out;
  for (vsline* l = start->next; l; l = l->next) out.emplace_back(l->text, static_cast<size_t>(l->length));
  return out;
}

std::vector<std::string> outputsWithoutLineNumbers(const std::vector<std::string>& commands, bool dropEmpty) {
  std::vector<std::string> all;
  // The pattern wants exactly one blank before the digits, which holds because commandOutput has
  // already squeezed the blanks: "Error 12: x" becomes "Error N: x".
  static const std::regex number("Error [0-9]+");
  for (const std::string& c : commands)
    for (const std::string& line : commandOutput(c, dropEmpty)) all.push_back(std::regex_replace(line, number, "Error N"));
  return all;
}

const Value* topValue(const char* name) {
  int slot = findVarIndex(findSymbolIndex(name));
  if (slot == NO_INDEX) return nullptr;
  return static_cast<Variable*>(persistent().funcvec[0]->vars->slots[slot])->value;
}

double topNumber(const char* name) {
  const Value* v = topValue(name);
  double x = NAN;
  // The null test comes first so that extract_RS never gets a null value. ADD_FAILURE does not
  // leave the function, so x starts as NAN to have a defined value to return.
  if (!v || !extract_RS(const_cast<Value*>(v), &x)) ADD_FAILURE() << name << " holds no number";
  return x;
}
