// The statement and block reader: groups tokens into statements and statements into blocks.
#pragma once
#include "frontend/keywords.h"
#include "frontend/token.h"

// The refusal for blocks (if, loops, switch, try, definitions) nested past nestingLimit().
constexpr const char* BLOCKS_NESTED_TOO_DEEPLY = "blocks nested too deeply";

// Statement ids. A keyword statement's id is its keyword's code.
enum : int {
  ST_IF_ARM = 0,         // one if or elseif arm: head, body
  ST_ELSEIF = KW_ELSEIF,
  ST_ELSE = KW_ELSE,
  ST_FOR = KW_FOR,
  ST_WHILE = KW_WHILE,
  ST_END = KW_END,
  ST_CASES = KW_CASES,   // bare keyword, or one case of a case list
  ST_BREAK = KW_BREAK,
  ST_CONTINUE = KW_CONTINUE,
  ST_RETURN = KW_RETURN,
  ST_FUNCTION = KW_FUNCTION,  // head, body (not grouped)
  ST_UNTIL = KW_UNTIL,
  ST_SWITCH = KW_SWITCH,      // subject head, case list (list id ST_ARMS)
  ST_CASE = KW_CASE,
  ST_UNLESS = KW_UNLESS,
  ST_DEFAULT = KW_DEFAULT,
  ST_TRY = KW_TRY,            // catch name statement, try body, catch body
  ST_CATCH = KW_CATCH,
  ST_THROW = KW_THROW,        // tokens = the exception name
  ST_IF_ELSE = 28,            // the if arm, the else body
  ST_ARMS = 29,               // if arms without else; case list without default
  ST_ARMS_ELSE = 30,          // the arms or cases, then the else or default body
  ST_SWITCH_DEFAULT = 31,
  ST_DO_UNTIL = 32,           // body, ending statement
  ST_DO_WHILE = 33,
  ST_WHILE_HEAD_END = 34,     // "while head;" ending a do loop
  ST_UNTIL_HEAD_END = 35,     // "until head;" ending a do loop
  ST_YIELD = KW_YIELD,        // one part: the expression statement
  ST_AUTOMATON = KW_AUTOMATON,  // header, grouped body
  ST_CMDLIST = 56,            // made by the code builder's grouping
  ST_STOP = KW_STOP,
  ST_EXPR = 63,               // tokens = stop token; its next is the first token
  // Statements a definition adds to the body it reads (64..67 and 71), each made into one node.
  ST_CHECK_INPUTS = 64,       // the inputs against their declared domains
  ST_CHECK_OUTPUTS = 65,      // the outputs against their declared domains
  ST_ASSEMBLE_OUTPUTS = 66,   // several outputs gathered into the list a call returns
  ST_DFLT_RETURN = 67,        // the outputs set to their declared defaults as the body starts
  ST_MAKE_OBJECT = 71,        // a constructor's end: the object made from the class
  ST_NO_HEADER = 72,          // automaton without header; tokens = the newline token
};

struct InstNode {
  int id;
  int nparts;
  Token* tokens;
  InstNode** parts;  // nparts entries from the command's pods; none when nparts is 0
  InstNode* next;    // next statement of the same body
  InstNode* plink;   // pool list
};

// Pool: nodes live until the next recycleInstLib (called by recycleCompileState).
InstNode* newInstNode(int id, Token* tokens, int nparts);
void recycleInstLib();
void setInstCub(InstNode* node, int index, InstNode* part);

// One statement with every block it opens.
InstNode* getInstNode();

InstNode* getInstBlock(int code);
// Definition bodies, called by the lexer when it meets a definition keyword.
InstNode* getClassBlock();
InstNode* getClubBlock();
InstNode* getProcBlock(int code);

// Loop depth of the current compile context.
int getLoopDepth();
