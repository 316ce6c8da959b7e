// Compile-time scopes: one frame per definition being read, its variables, loop counters and pods.
#pragma once
#include <cstdint>
#include "values/matrix.h"
#include "values/memory.h"
#include "values/vector.h"

struct PcNode;
struct Xclass;
struct SlotIndex;

// How a variable's default and domain are known (for a class field: its access code).
enum : uint8_t {
  CTV_CONST_BOTH = 0,       // both known when read
  CTV_RUN_BOTH = 1,         // both computed at run time
  CTV_CONST_DEFAULT = 2,    // default known, domain computed
  CTV_CONST_DOMAIN = 3,     // domain known, default computed
  CTV_NO_DOMAIN = 4,        // default known, no domain
  CTV_RUN_NO_DOMAIN = 5,    // default computed, no domain
};

// The compile-time record of a local variable or a class field.
struct CtVar {
  int symbol;       // symbol index; the field index for a class field
  uint8_t kind;
  Value* domain;   // linked; the complete set when there is none
  Value* dflt;     // linked; the empty value when there is none
  Xclass* cls;      // the declaring class of a class field
  CtVar* next;      // the next definition of the same class field
  // The class whose record frees it: the declaring class, or the class that copied it from a
  // second base. A class's chains end in its base's, shared; null for a variable.
  const Xclass* owner;
};

struct ProgramFrame {
  Vector* variables;     // CtVar*, index = slot
  Vector* protectedSlots;  // index vector of the loop counters being read
  Vector* parameters;    // the definition's static parameters (Sfield*), or none
  char kind;             // 'F' command line, functions, constructors; 'P' automata
  PcNode* nodes;         // every node made while this frame is on top
  PcNode* literals;      // the literal nodes made while this frame is on top
  PcNode* returnNode;    // collects the outputs of a function with several outputs
  MemPod* pods;          // operand arrays of the nodes made here
  int writesParent;
  int loopDepth;
  int blockDepth;
  int nin;
  int nout;
  ProgramFrame* parent;
  ProgramFrame* child;   // a frame above, kept for reuse
  SlotIndex* slotIndex;  // the slot of each name, made once the frame has many (scopes.cpp)
};

// The domain given to loop counters: Class_D, or the complete set while there is none.
Value* loopCounterDomain();

// Makes the bottom (command-line) frame; called once by setTopVarList.
void initProgramFrames();
// Opens a frame for a definition and makes it current; popProgramFrame closes it.
ProgramFrame* pushProgramFrame(uint32_t variableRoom, Vector* parameters, char kind);
void popProgramFrame();

// The command line's compile-time variables from `keep` on are freed: their names are new again.
void forgetCommandLineNames(uint32_t keep);
// Slot of the symbol in the current frame, or NO_INDEX.
int findVarIndex(int symbol);
CtVar* getCtVar(int slot);
int ctVarCount();
bool is_ds_var_node(const PcNode* node);
// True when the slot's domain is the real-scalar class.
bool isDsSlot(uint32_t slot);
// Slot of the symbol, creating the variable when it is new.
int cFindVarIndex(int symbol);
// Declares x = v in S from the membership node; returns the slot.
int cFindVarIndexWithDomain(int symbol, PcNode* inNode);
int getLoopCounterIndex(int symbol, int line);
// The hidden variable of the current loop depth ("*", "**", ...).
int newVarIndex();
// An input or output of the function being read; NO_INDEX when the name is taken.
int registerVar(int symbol, PcNode* declaration);

CtVar* newCtVar(int symbol, Value* dflt, Value* domain);
void updateCtVar(CtVar* v, Value* dflt, Value* domain);
void freeCtVar(CtVar* v);
// Frees the definitions a class owns at the head of one of its field chains, up to the
// first that another class owns (the shared chain of a base, which outlives the class).
void freeOwnFieldDefs(CtVar* chain, const Xclass* owner);
// Fills declared defaults and domains when a function value is made (run time).
void setCtVarVector(Vector* variables, PcNode* outputs, PcNode* inputs);

void protectvar(int slot);
void unprotectvar(int slot);
bool isprotected(int slot);

// Gives back what reading the last command took (its tokens, statement and node records, the
// compile-time frames still open and their pods), before every command and after every error.
void recycleCompileState();
