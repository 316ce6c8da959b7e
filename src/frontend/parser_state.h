// The front end's state while a command is read: the token buffer, the input count, the
// compile-time frames and the front end's pods.
#pragma once
#include <cstdint>

struct ProgramFrame;
struct MemPod;

struct ParserState {
  // Raised while a bracket group or definition is being read; end of input is an error then.
  int token_reading_depth = 0;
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
};

extern ParserState g_parserState;
// constexpr so that a member's address stays a constant in static tables.
constexpr ParserState& parserState() { return g_parserState; }
