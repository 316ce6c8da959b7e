// The front end's state in a session: what is being read and its nesting, the tokens counted,
// the open index lists, the compile-time frame being filled, the files with has run and the
// front end's caches. A fresh record is a fresh session's; the records and pods the front end
// reuses, and the input sources under the console's, are persistent()'s.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "core/persistent.h"
#include "frontend/block_parts.h"

// Depth of the reference stack that "$" reads; index lists nest at most this deep.
constexpr int REFSTACK_DEPTH = 128;

struct ProgramFrame;
struct MemPod;
struct Token;
struct InstNode;
struct PcNode;
struct VSFileList;
struct Vector;
struct Value;

// The name value of the current source. Nodes of one source share one record, so that the
// many nodes of a script do not each copy its name.
struct SourceNameCache {
  Value* cached = nullptr;     // linked
  const char* cachedText = nullptr;
};

struct ParserState {
  // Raised while a bracket group or definition is being read; end of input is an error then.
  int token_reading_depth = 0;
  // The innermost group or definition being read, named by its opening, and the line it opened
  // on: what an end of input inside it reports.
  const char* openConstruct = nullptr;
  int openConstructLine = 0;
  // The line of the first character of the token being read.
  int tokenStartLine = 0;
  // Characters taken from the console for the command being read.
  int charcount = 0;
  // The frame being compiled into, and the number of open definitions above the command line;
  // a session starts in persistent().bottomFrame, which start-up makes.
  ProgramFrame* topProgramFrame = nullptr;
  int progstkdepth = 0;

  // Whether the last character read was a CR, shared by all sources so that CR LF counts once
  // (frontend/input.cpp).
  bool lastWasCR = false;
  // The length of the token text in tokbuff, and the tokens read for the command (lexer.cpp).
  uint32_t tokbufflen = 0;
  int tokencount = 0;
  // The parser's own nesting of subexpressions (parser.cpp).
  int parseDepth = 0;
  // The statement reader's own nesting of block bodies (statements.cpp).
  int blockDepth = 0;
  // The open index lists, whose limit "$" reads (index.cpp).
  PcNode* refstack[REFSTACK_DEPTH] = {};
  int refstackptr = -1;
  // The files the with builtin has run, each with its modification time then; made by the
  // first with, it grows until the session ends (library/builtins/script_bf.cpp).
  Vector* withfilevec = nullptr;
  // The name record the nodes read from one source share, and the source it names (tree.cpp).
  SourceNameCache sourceName{};
  // The texts of token messages, kept until the next one (parser.cpp, keywords.cpp); a vector
  // rather than a string, as every compiler of the project makes an empty one at compile time.
  std::vector<char> tokenListText;
  // The try bodies noted while an automaton's body is built (tree.cpp), handed
  // to its code when the body is done (automata/procdef.cpp).
  std::vector<BlockPart> procBlockParts;
  char tokenSpelling[512] = {};
};

extern ParserState g_parserState;
// constexpr so that a member's address stays a constant in static tables.
constexpr ParserState& parserState() { return g_parserState; }
