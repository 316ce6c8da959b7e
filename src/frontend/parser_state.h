// The front end's state while a command is read: the input sources, the token buffer and
// the token, statement and node records, the compile-time frames and the front end's pods.
#pragma once
#include <cstddef>
#include <cstdint>

// Depth of the reference stack that "$" reads; index lists nest at most this deep.
constexpr int REFSTACK_DEPTH = 128;

struct ProgramFrame;
struct MemPod;
struct Token;
struct InstNode;
struct PcNode;
struct VSFileList;
struct Vector;

struct ParserState {
  // Raised while a bracket group or definition is being read; end of input is an error then.
  int token_reading_depth = 0;
  // The innermost group or definition being read, named by its opening, and the line it opened
  // on: what an end of input inside it reports.
  const char* openConstruct = nullptr;
  int openConstructLine = 0;
  // The line of the first character of the token being read.
  int tokenStartLine = 0;
  // The token text buffer (made by setTopVarList, grown as needed).
  char* tokbuff = nullptr;
  uint32_t tokbuffsize = 0;
  // Characters taken from the console for the command being read.
  int charcount = 0;
  // The frame being compiled into, and the number of open definitions above the command line.
  ProgramFrame* topProgramFrame = nullptr;
  int progstkdepth = 0;
  // The front end's pod family: the shared free list, and the busy list of the command being
  // read (token texts and statement parts).
  MemPod* free_mem_pod = nullptr;
  MemPod* busy_tl_mem_pod = nullptr;

  // The input sources, innermost first (frontend/input.cpp); whether the last character read
  // was a CR, shared by all sources so that CR LF counts once; the line buffer of lineInput.
  VSFileList* filelist = nullptr;
  bool lastWasCR = false;
  char* lineBuff = nullptr;
  size_t lineBuffSize = 0;
  // The length of the token text in tokbuff, and the tokens read for the command (lexer.cpp).
  uint32_t tokbufflen = 0;
  int tokencount = 0;
  // Token records: the command's in-use list and the free list behind it (token.cpp). Records
  // are recycled per command and never freed one by one.
  Token* tokInUse = nullptr;
  Token* tokInUseTail = nullptr;
  Token* tokFree = nullptr;
  Token* tokFreeTail = nullptr;
  // Statement records, in use and free, the same way (statements.cpp).
  InstNode* instInUse = nullptr;
  InstNode* instInUseTail = nullptr;
  InstNode* instFree = nullptr;
  InstNode* instFreeTail = nullptr;
  // Node records handed back, and the count ever made (tree.cpp).
  PcNode* freepclibhead = nullptr;
  uint32_t nodesMade = 0;
  // The parser's own nesting of subexpressions (parser.cpp).
  int parseDepth = 0;
  // The open index lists, whose limit "$" reads (index.cpp).
  PcNode* refstack[REFSTACK_DEPTH] = {};
  int refstackptr = -1;
  // The files the with builtin has run, each with its modification time then; it lives from
  // the first with to the end of the run and only grows (library/builtins/script_bf.cpp).
  Vector* withfilevec = nullptr;
  // The frame under every compile-time frame, the command line's (scopes.cpp).
  ProgramFrame* bottomFrame = nullptr;
};

extern ParserState g_parserState;
// constexpr so that a member's address stays a constant in static tables.
constexpr ParserState& parserState() { return g_parserState; }
