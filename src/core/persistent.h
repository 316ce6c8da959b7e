// What outlives a session: the pools, lists and buffers the layers reuse from one session to
// the next, the console's device, the function stack's frames and the counters of what exists.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>

struct CallFrame;
struct FileRec;
struct InstNode;
struct Value;
struct MemPod;
struct PcNode;
struct ProgramFrame;
struct Token;
struct VSFileList;
struct Vector;
struct vsline;

// The console's scroll-back buffer and its window on the terminal: the lines are a pool of their
// own, the window's size is the terminal's, and the window's place and the cursor point into the
// lines, so they always name a line of the pool. A reset empties the buffer to one line with the
// window and the cursor on it (clearScreenBuffer) and keeps the pool and the size. The command
// being typed and the view over the scroll-back are the session's (ConsoleState).
struct VScreen {
  int rows, cols;
  vsline* firstLine;
  vsline* lastLine;
  vsline* freeLines;   // recycled lines, linked through next and prev
  vsline* currentLine; // receives output and shows the cursor (while keys are typed, the command's: console/console_state.h)
  vsline* topLine;     // shown on window row 0
  int cursorCol, cursorRow;  // the cursor's column in the current line, its row in lines below the top line
  int lineCount;       // lines in the buffer list, free lines in place included
  int windowCurrent;   // the terminal shows the buffer as it is
  // When output may next bring the window up to date (steady-clock nanoseconds); 0: at once.
  int64_t nextOutputDraw;
};

// Everything here is made at start-up or grows as it is used, and holds records that values,
// parsed code or the terminal still refer to, so no reset sets it back: a reset gives the
// session's records back to these pools and lists (src/README.md, "State"). The session's own
// state is in the records of the layers (valueState(), parserState(), consoleState(),
// frameState()), which a reset makes anew.
struct Persistent {
  // ---- values ----
  // Running byte count of counted allocations (the shell command mem prints it): it counts
  // what exists.
  int64_t total_mem_allocated = 0;
  // The bytes of the large buffers the pools keep free for the next value that needs one
  // (keepIdleBuffer, values/memory.h): bounded, so that what a dropped value held goes back.
  uint64_t idleBufferBytes = 0;
  // The buffers past that size that free records keep while a command runs (keepFreedBuffer,
  // values/memory.h): how many and their bytes; whether a command is running, so that one may
  // be kept (a command's end gives them all back).
  uint32_t commandBufferCount = 0;
  uint64_t commandBufferBytes = 0;
  bool commandKeepsBuffers = false;
  // Blocks a structure's storage gave back, kept for the next request of their size, oldest
  // first, counted in idleBufferBytes (takeKeptBlock, values/memory.h).
  static constexpr uint32_t kKeptBlockSlots = 8;
  void* keptBlocks[kKeptBlockSlots] = {};
  size_t keptBlockBytes[kKeptBlockSlots] = {};
  uint32_t keptBlockCount = 0;
  // The fewest kept blocks since the command running began: the oldest ones it never took go
  // back as it ends (releaseMemBlocksBeyondUse, values/memory.h).
  uint32_t keptBlocksLeast = 0;
  // The serial of the last object made (values/objects.h); none is ever 0 and none is given
  // again (objects are refused past kObjectMaxSerial), since field places are cached by serial.
  uint64_t objectSerial = 0;
  // Classes freed so far: the places of class fields are cached by the class's record, which a
  // later class may take (runtime/objects/field_places.h).
  uint64_t classesFreed = 0;
  // The class of structures, made at its first use: objects that outlive a session hold it
  // unlinked, so the record stays and a reset empties it (resetClassLessClass).
  Value* sharedClassLess = nullptr;
  // The file values whose stream is open, linked through their records (values/payload.h):
  // what the program writes out as it ends.
  FileRec* openFiles = nullptr;

  // ---- front end ----
  // The token text buffer (made by setTopVarList, grown as needed).
  char* tokbuff = nullptr;
  uint32_t tokbuffsize = 0;
  // The front end's pod family: the shared free list, and the busy list of the command being
  // read (token texts and statement parts).
  MemPod* free_mem_pod = nullptr;
  MemPod* busy_tl_mem_pod = nullptr;
  // The input sources, innermost first, the console's at the bottom for good
  // (frontend/input.cpp); the line buffer of lineInput.
  VSFileList* filelist = nullptr;
  char* lineBuff = nullptr;
  size_t lineBuffSize = 0;
  // Token records: the command's in-use list and the free list behind it (token.cpp). Records
  // are recycled per command; free ones past a bound go back to the system.
  Token* tokInUse = nullptr;
  Token* tokInUseTail = nullptr;
  Token* tokFree = nullptr;
  Token* tokFreeTail = nullptr;
  size_t tokInUseCount = 0;
  size_t tokFreeCount = 0;
  // Statement records, in use and free, the same way (statements.cpp).
  InstNode* instInUse = nullptr;
  InstNode* instInUseTail = nullptr;
  InstNode* instFree = nullptr;
  InstNode* instFreeTail = nullptr;
  // Node records handed back, and the count ever made (tree.cpp).
  PcNode* freepclibhead = nullptr;
  uint32_t nodesMade = 0;
  // The frame under every compile-time frame, the command line's, and the frames above it,
  // reused as definitions nest (scopes.cpp).
  ProgramFrame* bottomFrame = nullptr;

  // ---- frames ----
  // The frames by depth, funcvec[0] the command line's; fvcap entries allocated.
  CallFrame** funcvec = nullptr;
  uint32_t fvcap = 0;
  // The current frame; funcvec[getStackDepth()] except while a yielded-to automaton runs.
  CallFrame* top = nullptr;
  // Spare frames parked while automata run in their place.
  Vector* savedfuncs = nullptr;
  // The depth of the current frame; read through getStackDepth, written only by the stack.
  uint32_t g_stackDepth = 0;
  // The slot array of the current frame: slot k is entry k. Refreshed whenever the current
  // frame changes or its list grows.
  void** topvarvec = nullptr;

  // ---- console ----
  VScreen vscr{};
  // Stack of block keyword codes used while colouring a group of lines (scratch).
  Vector* block_type_vec = nullptr;
  // The pods the history's lines come from.
  MemPod* free_cmdhist_mempod = nullptr;
};

extern Persistent g_persistent;
// constexpr so that a member's address stays a constant in static tables, and a use compiles
// as a global's would.
constexpr Persistent& persistent() { return g_persistent; }
