// The raiser of parse errors: the place (line, source, heading's shape) and the message; the
// name of the source being read.
#pragma once
#include <cstdint>

// How a parse error's place reads before its text. Nearly every message says
// "Error <source> <line>: "; a few have kept a shape of their own, and a check of the parser's
// own records names no place.
enum class ParseHeading : uint8_t {
  Standard,         // Error <source> <line>: <text>
  ColonAfterError,  // Error: <source> <line>: <text>
  CommaAfterLine,   // Error <source> <line>, <text>
  NoColon,          // Error: <source> <line> <text>
  ParseWord,        // parse Error <source> <line>: <text>
  None,             // <text>
};

// Where a parse error is: the line, the source (null: the source being read now) and the
// heading's shape. A bare line is the usual place.
struct ParsePlace {
  ParsePlace(int at) : line(at) {}
  ParsePlace(int at, ParseHeading shape) : line(at), heading(shape) {}
  ParsePlace(const char* from, int at) : line(at), source(from) {}
  int line;
  const char* source = nullptr;
  ParseHeading heading = ParseHeading::Standard;
};

// The name of the source being read: a script's path, or the console's name.
const char* getCurrentFileName();

// The one raiser of parse errors: prints the place and the text, then abandons the command
// (the history keeps it).
[[noreturn]] void parseFail(ParsePlace place, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// The usual line without abandoning anything.
void parseWarn(int line, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
