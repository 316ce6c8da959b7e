// Bracket literals (matrices, lists, structures, hash tables, sets) and static parameter blocks.
#include "frontend/literals.h"
#include "frontend/parse_errors.h"
#include "frontend/printtree.h"
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>
#include "core/exits.h"
#include "frontend/atoms.h"
#include "frontend/input.h"
#include "frontend/keywords.h"
#include "frontend/operators.h"
#include "frontend/parser.h"
#include "core/symbols.h"
#include "values/pools.h"
#include "frontend/tree.h"

namespace {
// An empty operand list yields true. Each operand slot must already be filled, because the test
// reads every one up to noperands.
bool allFoldable(const PcNode* n) {
  for (uint32_t i = 0; i < n->noperands; ++i)
    if (!isFoldableLiteral(n->operands[i])) return false;
  return true;
}

// Rows fold before the whole matrix, so a constant literal of any size becomes one value.
PcNode* matrixNode(uint32_t opcode, Token* tokens, int count, uint32_t separator, uint32_t line,
                   PcNode* (*part)(Token*, uint32_t)) {
  // The node is sized from count before any part is read, so count must come from countParts with
  // the same separator. Each readHead call takes one part off the front of tokens, which makes the
  // left-to-right order essential. Folding waits until the loop ends, when every operand exists.
  PcNode* n = newPcNode(opcode, NO_VALUE, static_cast<uint32_t>(count), line);
  for (int i = 0; i < count; ++i) {
    pollEvery(static_cast<uint64_t>(i));
    n->operands[i] = part(readHead(&tokens, separator), line);
  }
  return allFoldable(n) ? foldNode(n) : n;
}

PcNode* parseItem(Token* tokens, uint32_t) { return parseTokenList(tokens); }

// Gives list, struct and hash values their copyIfCounter treatment in one place; matrix items go
// through parseItem, which leaves it out.
PcNode* parseCopied(Token* tokens) { return copyIfCounter(parseTokenList(tokens)); }

bool startsWithTilde(const Token* t) { return t && t->kind == TK_TILDE; }

bool isHashItem(const PcNode* n) { return n->opcode == OP_KEY_VALUE || n->opcode == OP_DFLT_HASH_ASGN; }

// A row with a single item returns that item's own tree with no OP_MAT_ROW around it, so [x]
// parses to just x. An empty row becomes an empty matrix constant.
PcNode* parseMatRow(Token* tokens, uint32_t line) {
  int items = countParts(tokens, TK_COMMA);
  if (items == 0) return newMatPcNode(theEmptyMat(), line);
  if (items == 1) return parseTokenList(tokens);
  return matrixNode(OP_MAT_ROW, tokens, items, TK_COMMA, line, parseItem);
}

// Returns one of four shapes: a named field, a default hash entry, a key-value pair or a plain
// expression. parseStruct reads the opcode of the result to decide what kind of literal it is
// building.
PcNode* parseStructItem(Token* tokens, uint32_t line) {
  // parseFail must not return, since the next line dereferences tokens.
  if (!tokens) parseFail(static_cast<int>(line), "token expected inside braces");
  if (!tokens->next) return copyIfCounter(processTokenAtom(tokens));
  Token *left, *right;
  uint32_t opcode = splitTokenList(tokens, &left, &right);
  if (left && right && opcode == OP_ASGN) {
    // A field name has to be exactly one identifier, so a longer left side such as a.b = 1 is
    // rejected here.
    if (left->next || left->kind != TK_IDENT) parseFail(left->line, "invalid lvalue'%s'", tokenListText(left));
    PcNode* item = newPcNode(OP_NAMED_ITEM, static_cast<uint32_t>(findFieldIndex(left->value.symbol)), 1,
                             static_cast<uint32_t>(left->line));
    item->operands[0] = parseCopied(right);
    return item;
  }
  if (left && right && opcode == OP_IMPLIES) {
    uint32_t itemLine = static_cast<uint32_t>(left->line);
    // Only a lone default keyword before the arrow makes the fallback entry, which has one operand
    // and no key.
    if (!left->next && left->kind == TK_KEYWORD && left->value.code == KW_DEFAULT) {
      PcNode* item = newPcNode(OP_DFLT_HASH_ASGN, NO_VALUE, 1, itemLine);
      item->operands[0] = parseCopied(right);
      return item;
    }
    PcNode* item = newPcNode(OP_KEY_VALUE, NO_VALUE, 2, itemLine);
    item->operands[0] = parseCopied(left);
    item->operands[1] = parseCopied(right);
    return item;
  }
  // The list is already split at its operator, so the two halves are joined directly instead of
  // being parsed again.
  return makeNode(opcode, left, right);
}

PcNode* parseParameterItem(Token* tokens) {
  if (!tokens)
    parseFail({getCurrLineNum(), ParseHeading::NoColon}, "token expected when parsing parameter");
  int access = ACC_PUBLIC;
  Token* name = tokens;
  if (tokens->kind == TK_KEYWORD) {
    access = accessOfKeyword(tokens->value.code);
    if (access < 0) parseFail(tokens->line, "unexpected keyword '%s'", getKeywordName(tokens->value.code));
    // From here on name heads the list without its access keyword, so the split below sees just
    // "name" or "name = value".
    name = tokens->next;
    if (!name || name->kind != TK_IDENT) parseFail(tokens->line, "identifier expected as parameter name");
  } else if (tokens->kind != TK_IDENT) {
    parseFail(tokens->line, "unexpected token '%s' in function parameter definition", tok2str(tokens));
  }
  uint32_t line = static_cast<uint32_t>(name->line);
  PcNode* value;
  if (!name->next) {
    // Common and auto parameters must be given a value; the other access kinds default to an empty
    // matrix.
    if (access == ACC_COMMON || access == ACC_AUTO)
      parseFail(name->line, "parameter '%s' has no value given", getSymbolName(name->value.symbol));
    value = newMatPcNode(theEmptyMat(), line);
  } else {
    Token *left, *right;
    uint32_t opcode = splitTokenList(name, &left, &right);
    if (opcode != OP_ASGN || !left || !right) parseFail(name->line, "parameter declaration missing '='");
    if (left->next || left->kind != TK_IDENT) parseFail(name->line, "invalid lvalue'%s'", tokenListText(left));
    value = parseTokenList(right);
  }
  uint32_t field = static_cast<uint32_t>(findFieldIndex(name->value.symbol));
  // Field index and access share one number: field 7 with access 2 is stored as 37, and 37 / 5
  // gives back 7. This works only while access codes stay in 0 to 4.
  PcNode* item = newPcNode(OP_NAMED_ITEM, field * 5 + static_cast<uint32_t>(access), 1, line);
  item->operands[0] = value;
  return item;
}

}  // namespace

// Returns -1 for a keyword that is not an access modifier, which parseParameterItem detects as a
// negative value.
int accessOfKeyword(int code) {
  switch (code) {
    case KW_PUBLIC: return ACC_PUBLIC;
    case KW_READONLY: return ACC_READONLY;
    case KW_COMMON: return ACC_COMMON;
    case KW_AUTO: return ACC_AUTO;
    case KW_PRIVATE: return ACC_PRIVATE;
    default: return -1;
  }
}

// In [1,2;3,4] each row becomes an OP_MAT_ROW first, then both become operands of OP_MAT_ROWS. A
// single row skips the outer node. Row widths are not compared here, unlike in parseList.
PcNode* parseMat(Token* tokens, uint32_t line) {
  int rows = countParts(tokens, TK_SEMICOLON);
  if (rows == 0) return newMatPcNode(theEmptyMat(), line);
  if (rows == 1) return parseMatRow(tokens, line);
  return matrixNode(OP_MAT_ROWS, tokens, rows, TK_SEMICOLON, line, parseMatRow);
}

// The node's value holds the column count and its operands lie row by row, so {a,b;c,d} has value
// 2 and four operands, while {a;b} has value 1 and two.
PcNode* parseList(Token* tokens, uint32_t line) {
  if (!tokens) return newPcNode(OP_LIST, NO_VALUE, 0, line);
  int rows = countParts(tokens, TK_SEMICOLON);
  if (rows == 1) {
    int n = countParts(tokens, TK_COMMA);
    // One item without a tilde is returned bare, with no list node. A lone tilde must go on to the
    // loop, where it becomes a variable-length list.
    if (n == 1 && !startsWithTilde(tokens)) return parseCopied(tokens);
    PcNode* list = newPcNode(OP_LIST, static_cast<uint32_t>(n), static_cast<uint32_t>(n), line);
    for (int i = 0; i < n; ++i) {
      pollEvery(static_cast<uint64_t>(i));
      Token* item = readHead(&tokens, TK_COMMA);
      // Only a tilde in last position turns the list into OP_VLIST; its operand is an empty
      // placeholder that keeps the slot count equal to n.
      if (i == n - 1 && startsWithTilde(item)) {
        setOpr(list, OP_VLIST);
        list->operands[i] = newPcNode(OP_OPERAND, NO_VALUE, 0, line);
      } else {
        list->operands[i] = parseCopied(item);
      }
    }
    return list;
  }
  // Rows are separated before any item is parsed, so their widths can be checked and the node
  // sized in one go.
  std::vector<Token*> rowTokens;
  for (int r = 0; r < rows; ++r) rowTokens.push_back(readHead(&tokens, TK_SEMICOLON));
  int columns = countParts(rowTokens[0], TK_COMMA);
  if (columns == 1) {
    PcNode* list = newPcNode(OP_LIST, 1, static_cast<uint32_t>(rows), line);
    for (int r = 0; r < rows; ++r) {
      pollEvery(static_cast<uint64_t>(r));
      list->operands[r] = parseCopied(rowTokens[r]);
    }
    return list;
  }
  for (int r = 1; r < rows; ++r)
    if (countParts(rowTokens[r], TK_COMMA) != columns) parseFail(rowTokens[r]->line, "list with uneven rows");
  PcNode* list = newPcNode(OP_LIST, static_cast<uint32_t>(columns),
                           static_cast<uint32_t>(rows * columns), line);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // Widening before the multiplication keeps the flat item index from overflowing int.
      pollEvery(static_cast<uint64_t>(r) * static_cast<uint64_t>(columns) + static_cast<uint64_t>(c));
      list->operands[r * columns + c] = parseCopied(readHead(&rowTokens[r], TK_COMMA));
    }
  return list;
}

// The first item fixes the kind of the literal and every later item must match it. The node starts
// as OP_SET and gets its final opcode after the loop; empty braces stay an empty set.
PcNode* parseStruct(Token* tokens, uint32_t line) {
  int n = countParts(tokens, TK_COMMA);
  if (n == 0) return newPcNode(OP_SET, NO_VALUE, 0, line);
  PcNode* block = newPcNode(OP_SET, NO_VALUE, static_cast<uint32_t>(n), line);
  int l = static_cast<int>(line);
  std::unordered_set<uint32_t> fields;  // the names so far, so that a long literal stays linear
  for (int i = 0; i < n; ++i) {
    pollEvery(static_cast<uint64_t>(i));
    Token* itemTokens = readHead(&tokens, TK_COMMA);
    std::string text = tokenListText(itemTokens);
    PcNode* item = parseStructItem(itemTokens, line);
    block->operands[i] = item;
    uint32_t first = block->operands[0]->opcode;
    if (first == OP_NAMED_ITEM) {
      if (item->opcode != OP_NAMED_ITEM) {
        // The item as run-time messages quote it (a number without trailing zeros).
        Value* shown = pcnode2str(item);
        // The text is copied out before releaseMat because the message still needs it, and strnlen
        // stops at the first zero byte or at len.
        text = strData(shown) ? std::string(strData(shown), strnlen(strData(shown), shown->len)) : std::string();
        releaseMat(shown);
        parseFail(l, "struct field '%s' not initialized", text.c_str());
      }
      // For a named item, value is the field index, so a failed insert means the name was already
      // used.
      if (!fields.insert(item->value).second)
        parseFail(l, "duplicate field '%s'", getFieldName(static_cast<int>(item->value)));
    } else if (isHashItem(block->operands[0])) {
      if (!isHashItem(item))
        parseFail(l, "hash entry expected but got '%s'", opr2str(static_cast<int>(item->opcode)));
    } else if (item->opcode == OP_NAMED_ITEM || isHashItem(item)) {
      parseFail(l, "when definting a set, field or hash entry unexpected");
    }
  }
  uint32_t first = block->operands[0]->opcode;
  uint32_t kind = first == OP_NAMED_ITEM ? OP_STRUCT : isHashItem(block->operands[0]) ? OP_HASH : OP_SET;
  setOpr(block, kind);
  return block;
}

PcNode* parseParameters(Token* tokens) {
  int n = countParts(tokens, TK_COMMA);
  // An empty parameter list has no token to take a line from, so the current input line is used.
  uint32_t line = static_cast<uint32_t>(tokens ? tokens->line : getCurrLineNum());
  PcNode* block = newPcNode(OP_STRUCT, static_cast<uint32_t>(n), static_cast<uint32_t>(n), line);
  std::unordered_set<uint32_t> names;
  for (int i = 0; i < n; ++i) {
    PcNode* item = parseParameterItem(readHead(&tokens, TK_COMMA));
    if (!names.insert(item->value).second)
      parseFail(static_cast<int>(line), "duplicate parameter '%s'", getFieldName(static_cast<int>(item->value / 5)));
    block->operands[i] = item;
  }
  return block;
}

