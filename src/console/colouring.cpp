// Syntax colouring: single tokens from the lexer's table, matching of brackets and blocks across
// the lines of a command, and the drawing of line groups in the colours of their tokens.
#include "console/colouring.h"
#include <algorithm>
#include <bitset>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <vector>
#include "console/console_state.h"
#include "console/glyphs.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "console/window_rows.h"
#include "frontend/keywords.h"
#include "frontend/lexer.h"
#include "values/vector.h"

const int syntax_attrs[N_SYNTAX_CLASSES] = {
    termAttr(0),        termAttr(1, true),  termAttr(2, true),  termAttr(3, true),
    termAttr(4, true),  termAttr(5, true),  termAttr(6),        termAttr(7, true),
    termAttr(8, true),  termAttr(9, true),  termAttr(10, true), termAttr(11, true),
    termAttr(12, true), termAttr(13, true), termAttr(14),       termAttr(15),
    termAttr(16),       termAttr(17),       termAttr(18),       termAttr(19),
    termAttr(20),       termAttr(21),       termAttr(22),       termAttr(23),
    termAttr(24),       termAttr(25),
};

namespace {

// ---- single tokens ----

// The class of each final state of the lexer that is not a word or a comment; unlisted: operator.
struct FinalClass {
  int state;
  int cls;
};
const FinalClass kFinalClasses[] = {
    {TK_NUMBER, SC_NUMBER},      {TK_NUMBER_CONT, SC_REGEX},  {TK_IMAG, SC_SUFFIXED_NUMBER},
    {TK_INTNUM, SC_SUFFIXED_NUMBER}, {TK_BIGINT, SC_SUFFIXED_NUMBER}, {TK_MPF, SC_SUFFIXED_NUMBER},
    {TK_REGEX, SC_REGEX},        {TK_SUBST, SC_REGEX},        {TK_TRANSLIT, SC_REGEX},
    {TK_SQSTRING, SC_STRING},    {TK_STRING, SC_STRING},      {TK_SEMICOLON, SC_SEMICOLON},
    {TK_RPAR, SC_RPAR},          {TK_RBRACKET, SC_RBRACKET},  {TK_RBRACE, SC_RBRACE},
    {TK_LPAR, SC_LPAR},          {TK_LPAR_MINUS, SC_LPAR},    {TK_LBRACKET, SC_LBRACKET},
    {TK_LBRACE, SC_LBRACE},      {TK_NEWLINE, SC_WHITE},
};

// Keywords with a class of their own; every other keyword is SC_KEYWORD.
struct KeywordClass {
  int code;
  int cls;
};
const KeywordClass kKeywordClasses[] = {
    {KW_END, SC_END},       {KW_WHILE, SC_WHILE},       {KW_UNTIL, SC_UNTIL},
    {KW_BREAK, SC_JUMP},    {KW_CONTINUE, SC_JUMP},     {KW_RETURN, SC_JUMP},
    {KW_ELSE, SC_ELSE},     {KW_ELSEIF, SC_ELSEIF},
};

// Characters the statement start has no transition for, which the colouring reads as
// operators all the same: the parser sees them after an operand or operator.
constexpr char kOperatorStarts[] = "=@<|";

// Lexer states the scan needs to recognise, found from the table itself.
struct ScanStates {
  bool ready = false;
  int lineComment = 0;
  std::bitset<LEX_NSTATES> blockComment;
};

// The states inside a block comment are those reached from its opening before it closes.
const ScanStates& scanStates() {
  static ScanStates s;
  if (s.ready) return s;
  // Before the lexer table is built nothing can be recognised; it is asked again later.
  if (lexMachine(LEX_START_STMT, ' ') != LEX_START_STMT) return s;
  s.lineComment = lexMachine(LEX_START_STMT, '%');
  int open = lexMachine(lexMachine(LEX_START_STMT, '/'), '*');
  std::vector<int> todo{open};
  s.blockComment.set(static_cast<size_t>(open));
  while (!todo.empty()) {
    int st = todo.back();
    todo.pop_back();
    for (int c = 0; c < 128; ++c) {
      int n = lexMachine(st, c);
      if (n == LEX_NO_TRANSITION || n < LEX_NFINAL || n == LEX_START_STMT || n >= LEX_NSTATES) continue;
      if (!s.blockComment.test(static_cast<size_t>(n))) {
        s.blockComment.set(static_cast<size_t>(n));
        todo.push_back(n);
      }
    }
  }
  s.ready = true;
  return s;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

int wordClass(const char* text, int len) {
  // The keyword test needs at most the longest keyword and the character after it.
  char word[16];
  int n = std::min(len, static_cast<int>(sizeof word) - 1);
  std::memcpy(word, text, static_cast<size_t>(n));
  word[n] = 0;
  int code = isKeywordH(word);
  if (code == KW_NONE) return SC_IDENT;
  for (const KeywordClass& k : kKeywordClasses)
    if (k.code == code) return k.cls;
  return SC_KEYWORD;
}

struct SingleToken {
  int cls;
  int length;
};

SingleToken finalToken(const char* text, int pos, int state, int length) {
  if (state == TK_WORD) return {wordClass(text + pos, length), length};
  if (state == TK_LPAR_MINUS) return {SC_LPAR, length - 1};  // "(" one character shorter
  for (const FinalClass& f : kFinalClasses)
    if (f.state == state) return {f.cls, length};
  return {SC_OPERATOR, length};
}

// The token that starts at text[pos], the text ending at text[last]: its class and length
// (class SC_ERROR and length 0 past the end).
SingleToken readSingleToken(const char* text, int pos, int last) {
  if (pos > last) return {SC_ERROR, 0};
  if (isBlank(text[pos])) {
    int i = pos;
    while (i <= last && isBlank(text[i])) ++i;
    return {SC_WHITE, i - pos};
  }
  const ScanStates& ss = scanStates();
  int whole = last - pos + 1;
  if (!ss.ready) return {SC_WHITE, whole};
  int state = LEX_START_STMT;
  for (int i = pos;; ++i) {
    bool past = i > last;  // a blank stands after the last character
    int c = past ? ' ' : static_cast<unsigned char>(text[i]);
    int next = lexMachine(state, c);
    if (state == LEX_START_STMT && next == LEX_NO_TRANSITION && c && std::strchr(kOperatorStarts, c))
      next = lexMachine(LEX_AFTER_OPERATOR, c);
    if (next == ss.lineComment) return {SC_COMMENT, whole};
    if (ss.blockComment.test(static_cast<size_t>(state)) && next == LEX_START_STMT)
      return {SC_COMMENT, i - pos + 1};
    if (next == LEX_NO_TRANSITION) return {SC_ERROR, std::min(i - pos + 1, whole)};
    if (next < LEX_NFINAL) {
      // States 1..29 end before the character; the half arrows one earlier, as "<" or ">".
      if (next == TK_LARROW_HALF || next == TK_RARROW_HALF) return {SC_OPERATOR, i - pos - 1};
      int len = next >= 1 && next <= 29 ? i - pos : i - pos + 1;
      return finalToken(text, pos, next, std::min(len, whole));
    }
    if (past) {
      bool inComment = next < LEX_NSTATES && ss.blockComment.test(static_cast<size_t>(next));
      return {inComment ? SC_COMMENT : SC_UNFINISHED, whole};
    }
    state = next;
  }
}

// ---- compound tokens ----

enum OpenerKind : uint8_t { NOT_OPENER, OPEN_PAR, OPEN_BRACKET, OPEN_BRACE, OPEN_BLOCK, OPEN_DO, OPEN_LOOP };

struct ColToken {
  int line;        // index of its line in the group
  int col, len;
  int cls;         // class of the token alone
  int kw;          // keyword code, KW_NONE for other tokens
  OpenerKind opener;
  bool tail;       // a "while" or "until" ending a do block on its line
  int match;       // index of the closer of an opener; -1 when none
};

// Keywords whose block ends with "end".
constexpr int kEndBlocks[] = {KW_IF, KW_FOR, KW_FUNCTION, KW_UNLESS, KW_CLASS, KW_AUTOMATON, KW_CONDITIONAL};
// Blocks that break and continue may leave, and those that end the search for one.
constexpr int kLoopBlocks[] = {KW_FOR, KW_WHILE, KW_UNTIL, KW_DO};
constexpr int kDefinitionBlocks[] = {KW_FUNCTION, KW_CLASS, KW_AUTOMATON, KW_CONDITIONAL};

template <size_t N>
bool among(const int (&set)[N], int code) {
  return std::find(std::begin(set), std::end(set), code) != std::end(set);
}

OpenerKind openerKind(const ColToken& t) {
  switch (t.cls) {
    case SC_LPAR: return OPEN_PAR;
    case SC_LBRACKET: return OPEN_BRACKET;
    case SC_LBRACE: return OPEN_BRACE;
    case SC_WHILE: case SC_UNTIL: return OPEN_LOOP;
    case SC_KEYWORD:
      if (t.kw == KW_DO) return OPEN_DO;
      return among(kEndBlocks, t.kw) ? OPEN_BLOCK : NOT_OPENER;
    default: return NOT_OPENER;
  }
}

std::vector<ColToken> toks;     // the tokens of the group being drawn
std::vector<vsline*> groupLines;
std::vector<long long> groupRows;  // the window row of each line's first row

bool closes(const ColToken& o, const ColToken& t) {
  switch (o.opener) {
    case OPEN_PAR: return t.cls == SC_RPAR;
    case OPEN_BRACKET: return t.cls == SC_RBRACKET;
    case OPEN_BRACE: return t.cls == SC_RBRACE;
    case OPEN_BLOCK: case OPEN_LOOP: return t.cls == SC_END;
    // A "while" or "until" that is a loop of its own does not end the do block.
    case OPEN_DO: return (t.cls == SC_WHILE || t.cls == SC_UNTIL) && t.match < 0;
    default: return false;
  }
}

// Each opener's closer, nested compounds skipped whole. Openers are done from the last one
// back, so the compounds inside an opener are known when its search passes them.
void readCompTokens() {
  int n = static_cast<int>(toks.size());
  for (int i = n - 1; i >= 0; --i) {
    ColToken& o = toks[i];
    if (!o.opener) continue;
    for (int j = i + 1; j < n;) {
      const ColToken& t = toks[j];
      if (o.opener == OPEN_LOOP && t.cls == SC_SEMICOLON && t.line == o.line) {
        o.tail = true;
        break;
      }
      if (closes(o, t)) {
        o.match = j;
        break;
      }
      // An unclosed opener that closes alike already searched the rest of this path in vain:
      // without this a line of many open brackets took time cubic in its length to type.
      if (t.opener == o.opener && t.match < 0 && !t.tail && (o.opener != OPEN_LOOP || t.line == o.line)) break;
      j = t.opener && t.match >= 0 ? t.match + 1 : j + 1;
    }
  }
}

bool isKeywordClass(int cls) {
  return cls == SC_KEYWORD || (cls >= SC_UNTIL && cls <= SC_END) || cls >= SC_JUMP;
}

constexpr int kScannedCommandWidth = 1 << 16;

// The text of each line that the window can show, from the line's window row: the rows above
// row 0 and below the last are not scanned. A displayed row can be hundreds of megabytes long,
// and scanning all of it on every redraw stalled the console. A command is scanned from its
// start and somewhat past the window, so that its brackets match across what is out of sight.
struct ScanSpan {
  int from, to;
};
ScanSpan visibleSpan(const vsline* l, long long row, int from, int to) {
  const auto& vs = persistent().vscr;
  long long cols = std::max(vs.cols, 1);
  long long firstShown = row < 0 ? firstByteAtPlace(l, -row * cols) : 0;
  long long lastShown = firstByteAtPlace(l, (static_cast<long long>(vs.rows) - row) * cols) - 1;
  bool output = l->type == VS_OUTPUT_LINE || l->type == VS_OUTPUT_CONT_LINE;
  if (!output) {
    if (firstShown < kScannedCommandWidth) firstShown = 0;
    lastShown = std::max<long long>(lastShown, kScannedCommandWidth - 1);
  }
  return {static_cast<int>(std::max<long long>(from, std::min<long long>(firstShown, INT_MAX))),
          static_cast<int>(std::min<long long>(to, lastShown))};
}

void scanGroup(long long row, vsline* first, int start, vsline* last, int lastPos) {
  toks.clear();
  groupLines.clear();
  groupRows.clear();
  int li = 0;
  for (vsline* l = first; l; l = l->next, ++li) {
    groupLines.push_back(l);
    groupRows.push_back(row);
    ScanSpan span = visibleSpan(l, row, l == first ? start : 0, l == last ? std::min(lastPos, l->length - 1) : l->length - 1);
    row += lineRows(l);
    int col = span.from, end = span.to;
    auto push = [&](int cls, int len) { toks.push_back({li, col, len, cls, KW_NONE, NOT_OPENER, false, -1}); };
    if (col == 0 && end >= 2 && std::memcmp(l->text, ">> ", 3) == 0) {
      push(SC_WHITE, 3);
      col = 3;
    } else if (col == 0 && end >= 8 && std::memcmp(l->text, "   Error ", 9) == 0) {
      push(SC_ERROR, 9);
      col = 9;
    }
    while (col <= end) {
      SingleToken t = readSingleToken(l->text, col, end);
      if (t.length <= 0) break;
      push(t.cls, t.length);
      ColToken& ct = toks.back();
      if (isKeywordClass(t.cls)) {
        char word[16];
        int n = std::min(t.length, 15);
        std::memcpy(word, l->text + col, static_cast<size_t>(n));
        word[n] = 0;
        ct.kw = isKeywordH(word);
      }
      ct.opener = openerKind(ct);
      col += t.length;
    }
    if (l == last) break;
  }
  readCompTokens();
}

// ---- drawing ----

void pushBlock(int code) { addIndexVectorElement(persistent().block_type_vec, code); }
void popBlock() {
  if (persistent().block_type_vec->count) --persistent().block_type_vec->count;
}
int innermostBlock() {
  uint32_t n = persistent().block_type_vec->count;
  return n ? indexAt(persistent().block_type_vec, n - 1) : KW_NONE;
}
// A jump keyword is in place inside an open loop of the same body; "return" also directly
// inside a function or automaton body.
bool jumpInPlace(int kw) {
  for (uint32_t k = persistent().block_type_vec->count; k-- > 0;) {
    int code = indexAt(persistent().block_type_vec, k);
    if (among(kLoopBlocks, code)) return true;
    if (among(kDefinitionBlocks, code)) return kw == KW_RETURN && (code == KW_FUNCTION || code == KW_AUTOMATON);
  }
  return false;
}

bool isBlockOpener(OpenerKind k) { return k == OPEN_BLOCK || k == OPEN_DO || k == OPEN_LOOP; }

// Draws pieces of one line, whose first row is window row `row`, each glyph on the row and
// column its place gives; parts outside the window are left out. The pieces come in the order
// of the line, and a glyph is drawn with the piece it starts in.
class LineDrawer {
 public:
  LineDrawer(const vsline* l, long long row)
      : line_(l), row_(row), glyphs_(l->text, l->length, std::max(persistent().vscr.cols, 1), terminalShowsUtf8()) {}

  void draw(int from, int len, int attr) {
    if (line_->asciiText) drawAscii(from, len, attr);
    else drawGlyphs(from, len, attr);
  }

 private:
  // A byte a column: each row's part of the piece goes out as it stands.
  void drawAscii(int col, int len, int attr) const {
    const auto& vs = persistent().vscr;
    const int cols = std::max(vs.cols, 1);
    while (len > 0) {
      long long r = row_ + col / cols;
      int c = col % cols;
      int n = std::min(len, cols - c);
      if (r >= vs.rows) return;
      if (r >= 0) currentTerminal()->drawText(static_cast<int>(r), c, line_->text + col, n, attr);
      col += n;
      len -= n;
    }
  }

  void drawGlyphs(int from, int len, int attr) {
    const auto& vs = persistent().vscr;
    const long long cols = glyphs_.cols();
    const long long end = std::min<long long>(static_cast<long long>(from) + len, line_->length);
    skipLineGlyphsTo(line_, glyphs_, from);
    long long pieceRow = -1;
    int pieceCol = 0;
    text_.clear();
    auto flush = [&] {
      if (!text_.empty() && pieceRow >= 0)
        currentTerminal()->drawText(static_cast<int>(pieceRow), pieceCol, text_.data(), static_cast<int>(text_.size()), attr);
      text_.clear();
    };
    while (glyphs_.pos() < end) {
      const long long at = glyphs_.pos();
      long long place;
      Glyph g = glyphs_.next(&place);
      long long r = row_ + place / cols;
      if (r >= vs.rows) break;
      if (r != pieceRow) {
        flush();
        pieceRow = r;
        pieceCol = static_cast<int>(place % cols);
      }
      if (r >= 0) appendGlyphText(text_, line_->text + at, g);
    }
    flush();
  }

  const vsline* line_;
  long long row_;
  GlyphRows glyphs_;
  std::string text_;
};

// Draws the text from column start of line first through column lastPos of line last, the
// first row of line first on window row `row` (negative when it lies above the window), each
// line wrapped at the window's width; rows outside the window are not drawn. Mode
// REDRAW_CURRENT_LINE draws only the tokens on the current line.
void displayMLText(long long row, vsline* first, int start, vsline* last, int lastPos, int mode) {
  auto& vs = persistent().vscr;
  if (!first || !last) return;
  scanGroup(row, first, start, last, lastPos);
  Terminal* t = currentTerminal();
  persistent().block_type_vec->count = 0;
  static std::vector<int> pending;  // closers of the compounds open at the token drawn
  pending.clear();
  std::optional<LineDrawer> drawer;  // of the line of the token drawn
  int drawerLine = -1;
  if (mode == REDRAW_CURRENT_LINE) {
    for (size_t k = 0; k < groupLines.size(); ++k) {
      if (groupLines[k] != vs.currentLine) continue;
      long long end = groupRows[k] + lineRows(groupLines[k]);
      for (long long r = std::max(groupRows[k], 0LL); r < end && r < vs.rows; ++r) t->clearLine(static_cast<int>(r));
    }
  }
  for (int i = 0; i < static_cast<int>(toks.size()); ++i) {
    const ColToken& tk = toks[i];
    int cls = tk.cls;
    if (!pending.empty() && pending.back() == i) {
      pending.pop_back();
      // The opener of this closer is the nearest one that matched it.
      bool block = cls == SC_END || cls == SC_WHILE || cls == SC_UNTIL;
      cls = block ? SC_MATCHED_BLOCK : SC_MATCHED_PAIR;
      if (block) popBlock();
    } else if (tk.opener && tk.match >= 0) {
      pending.push_back(tk.match);
      if (isBlockOpener(tk.opener)) {
        pushBlock(tk.kw);
        cls = SC_MATCHED_BLOCK;
      } else {
        cls = SC_MATCHED_PAIR;
      }
    } else if (tk.opener && !tk.tail) {
      cls = SC_ERROR;
    } else if (cls == SC_JUMP) {
      if (!jumpInPlace(tk.kw)) cls = SC_ERROR;
    } else if (cls == SC_ELSE || cls == SC_ELSEIF) {
      if (innermostBlock() != KW_IF) cls = SC_ERROR;
    }
    vsline* l = groupLines[static_cast<size_t>(tk.line)];
    if (mode == REDRAW_CURRENT_LINE && l != vs.currentLine) continue;
    if (tk.line != drawerLine) {
      drawer.emplace(l, groupRows[static_cast<size_t>(tk.line)]);
      drawerLine = tk.line;
    }
    drawer->draw(tk.col, tk.len, syntax_attrs[cls]);
  }
  persistent().block_type_vec->count = 0;
}

}  // namespace

void displayLineGroup(long long row, vsline* first, vsline* last, int mode) {
  if (first == last && first->errorText) {
    LineDrawer(first, row).draw(0, first->length, syntax_attrs[SC_ERROR]);
    return;
  }
  displayMLText(row, first, 0, last, last->length - 1, mode);
}

void drawCurrentCmdLine() {
  auto& vs = persistent().vscr;
  auto& cs = consoleState();
  if (cs.cwmode == CWMODE_SCREEN) return;
  long long row;
  // A line that wrapped onto a new row moves the window or the lines below it.
  if (windowMoved() || !windowRowOfLine(vs.currentLine, &row)) {
    reDrawWindow(REDRAW_FULL);
    return;
  }
  Terminal* t = currentTerminal();
  vsline* cur = vs.currentLine;
  // The whole command is scanned so that its brackets and blocks match across its lines.
  long long above = 0;
  const ConsoleCommand& cmd = cs.cmd;
  vsline* l = cmd.first;
  for (; l && l != cur && l != cmd.last; l = l->next) above += lineRows(l);
  if (l == cur && cmd.last) {
    vsline* last = cmd.last;
    displayMLText(row - above, cmd.first, 0, last, last->length - 1, REDRAW_CURRENT_LINE);
  } else {
    displayMLText(row, cur, 0, cur, cur->length - 1, REDRAW_CURRENT_LINE);
  }
  moveTerminalCursor(t);
  t->refresh();
}
