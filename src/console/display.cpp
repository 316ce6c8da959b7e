// The display of values in the console, chosen by kind.
#include "console/display.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "console/console_state.h"
#include "core/exits.h"
#include "core/output.h"
#include "console/dispsettings.h"
#include "console/screen.h"
#include "core/symbols.h"
#include "values/structured_copies.h"
#include "values/bigint.h"
#include "values/convert.h"
#include "values/hash.h"
#include "values/kinds.h"
#include "values/mpf.h"
#include "values/mpfconv.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/records.h"
#include "values/vector.h"
#include "values/walk_depth.h"

namespace {

// Real entries, row-major, in blocks of columns that fit the window at the current level.
void dispRM(const double* elems, uint32_t rows, uint32_t cols);

// Nesting level of the value being shown: each level indents its lines three more blanks.

// Items of a list or set are shown one level deeper; an error raised on the way out of a
// nested item must not leave the level raised.
struct NestedLevel {
  NestedLevel() { ++consoleState().disp_level; }
  ~NestedLevel() { --consoleState().disp_level; }
  NestedLevel(const NestedLevel&) = delete;
  NestedLevel& operator=(const NestedLevel&) = delete;
};

// One output call takes at most this many characters.
constexpr size_t kOutputPiece = opbufflen - 1;

// Where to cut a text that one output call cannot take, never inside a UTF-8 character.
size_t pieceLength(const char* s, size_t n) {
  if (n <= kOutputPiece) return n;
  size_t k = kOutputPiece;
  while (k > kOutputPiece - 3 && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) --k;
  return k;
}

// Text of any length, opening a line or continuing the current one; what does not fit one
// output call goes on, piece by piece, on further lines at the same level.
void putText(bool open, const char* s, size_t n) {
  size_t k = pieceLength(s, n);
  if (open)
    xOpenLine(consoleState().disp_level, "%.*s", static_cast<int>(k), s);
  else
    xContinueLine("%.*s", static_cast<int>(k), s);
  for (s += k, n -= k; n > 0; s += k, n -= k) {
    pollInterrupt();
    k = pieceLength(s, n);
    xCloseLine(consoleState().disp_level, "%.*s", static_cast<int>(k), s);
  }
}

// A value may take millions of lines or entries to show; the user stops it with an interrupt.
// Every row polls where its line opens, and the entries of one row poll once a block.
void openEmptyLine() {
  pollInterrupt();
  xOpenLine(consoleState().disp_level, "%s", "");
}
inline void pollAt(uint64_t k) { pollEvery(k + 1); }

// Entries of the given width that fit the window; at least one however narrow it is.
uint32_t entriesPerBlock(int width) {
  int w = getScreenWidth();
  int p = width > 0 ? w / width : 0;
  return p < 1 ? 1u : static_cast<uint32_t>(p);
}

// Columns in blocks of at most perBlock; with more than one block each gets a header. The row
// printer gets the row, the block's first and end column, and whether there are blocks.
template <class RowPrinter>
void printColumnBlocks(uint32_t rows, uint32_t cols, uint32_t perBlock, RowPrinter printRow) {
  if (cols <= perBlock) {
    for (uint32_t i = 0; i < rows; ++i) {
      openEmptyLine();
      printRow(i, 0u, cols, false);
    }
    return;
  }
  for (uint64_t first = 0; first < cols; first += perBlock) {
    uint32_t end = static_cast<uint32_t>(std::min<uint64_t>(first + perBlock, cols));
    xOpenLine(consoleState().disp_level, "Column %u through column %u", static_cast<unsigned>(first + 1), end);
    for (uint32_t i = 0; i < rows; ++i) {
      openEmptyLine();
      printRow(i, static_cast<uint32_t>(first), end, true);
    }
  }
}

void printWord(const char* word) { xOpenLine(consoleState().disp_level, "%s", word); }

// ---- numbers and matrices ----

void dispInt(Value* m) {
  const int32_t* x = intData(m);
  uint32_t cols = m->ncols;
  printColumnBlocks(m->nrows, cols, entriesPerBlock(12), [&](uint32_t i, uint32_t j0, uint32_t j1, bool blocks) {
    const char* fmt = blocks ? "% 11d  " : "% 11d ";
    for (uint32_t j = j0; j < j1; ++j) xContinueLine(fmt, x[size_t(i) * cols + j]);
  });
}

void dispDenseReal(Value* m) { dispRM(m->rdata, m->nrows, m->ncols); }

void dispRealScalar(Value* m) { xOpenLine(consoleState().disp_level, consoleState().rs_disp_format, m->rdata[0]); }

void dispBytes(Value* m) {
  const uint8_t* x = byteData(m);
  for (uint32_t i = 0; i < m->nrows; ++i) {
    openEmptyLine();
    for (uint32_t j = 0; j < m->ncols; ++j) {
      pollAt(j);
      xContinueLine(" %d", x[size_t(i) * m->ncols + j]);
    }
  }
}

// Band and sparse values are shown through a dense copy, which goes also when the display
// is interrupted.
void dispDenseCopy(Value* copy) {
  struct Release {
    Value* m;
    ~Release() { releaseMat(m); }
  } hold{copy};
  dispRM(copy->rdata, copy->nrows, copy->ncols);
}
void dispBand(Value* m) { dispDenseCopy(convToDb(m)); }
void dispSparse(Value* m) { dispDenseCopy(sparse_to_rm(m, 1.0)); }

// Elements computed in extended precision, as the range's arithmetic defines them.
void dispRng(Value* m) {
  const long double start = m->rdata[0], step = m->rdata[1];
  const uint32_t rows = m->nrows, cols = m->ncols;
  auto elem = [&](uint64_t k) { return static_cast<double>(start + static_cast<long double>(k) * step); };
  if (rows == 1) {
    openEmptyLine();
    for (uint32_t j = 0; j < cols; ++j) {
      pollAt(j);
      xContinueLine("%-9.3g  ", elem(j));
    }
    return;
  }
  auto printRow = [&](uint32_t i) {
    openEmptyLine();
    for (uint32_t j = 0; j < cols; ++j) {
      pollAt(j);
      xContinueLine("%-9.3g", elem(uint64_t(i) * cols + j));
    }
  };
  if (rows > 30) {
    for (uint32_t i = 0; i < 27; ++i) printRow(i);
    xOpenLine(consoleState().disp_level, "%s", "...");
    for (uint32_t i = rows - 3; i < rows; ++i) printRow(i);
    return;
  }
  for (uint32_t i = 0; i < rows; ++i) printRow(i);
}

BigInt* bigIntElem(Value* m, uint32_t k) { return static_cast<BigInt**>(m->xdata)[k]; }

// Full decimal text of a big integer into buf, after the given lead.
void bigIntText(BigInt* z, const char* lead, std::string& buf) {
  buf.assign(lead);
  buf += bigIntDecimal(z);
}

void dispBigInt(Value* m) {
  std::string text;
  if (m->len == 1) {
    bigIntText(bigIntElem(m, 0), "", text);
    putText(true, text.data(), text.size());
    return;
  }
  for (uint32_t i = 0; i < m->nrows; ++i) {
    openEmptyLine();
    for (uint32_t j = 0; j < m->ncols; ++j) {
      pollInterrupt();
      bigIntText(bigIntElem(m, i * m->ncols + j), "  ", text);
      putText(false, text.data(), text.size());
    }
  }
}

void dispMpf(Value* m) {
  const int digits = static_cast<int>(get_mpf_ndigits() / 3.2);
  // The text needs digits + 15 characters; a number that fits a double is written in full
  // double precision whatever the digit count, hence the floor.
  std::vector<char> work(static_cast<size_t>(std::max(digits + 15, 64)));
  Mpf** x = static_cast<Mpf**>(m->xdata);
  if (m->len == 1) {
    const char* s = mpf_to_string(x[0], work.data(), digits);
    putText(true, s, std::strlen(s));
    return;
  }
  const uint32_t cols = m->ncols;
  printColumnBlocks(m->nrows, cols, 5, [&](uint32_t i, uint32_t j0, uint32_t j1, bool) {
    for (uint32_t j = j0; j < j1; ++j) {
      std::string s = mpf_to_string(x[size_t(i) * cols + j], work.data(), digits);
      s += "  ";
      putText(false, s.data(), s.size());
    }
  });
}

void dispCompScalar(Value* m) {
  double re = compParts(m)->re->rdata[0];
  double im = compParts(m)->im->rdata[0];
  int sign = im >= 0 ? '+' : '-';  // a NaN imaginary part takes the minus sign
  xOpenLine(consoleState().disp_level, consoleState().cs_disp_format, re, sign, std::fabs(im));
}

// Each entry is padded to the complex entry width from what its two parts took, with at
// least one blank after the blank that ends the entry.
void dispCM(Value* m) {
  const double* re = compParts(m)->re->rdata;
  const double* im = compParts(m)->im->rdata;
  const uint32_t cols = m->ncols;
  printColumnBlocks(m->nrows, cols, entriesPerBlock(consoleState().disp_uw_c), [&](uint32_t i, uint32_t j0, uint32_t j1, bool) {
    char entry[96];
    for (uint32_t j = j0; j < j1; ++j) {
      size_t k = size_t(i) * cols + j;
      int n = snprintf(entry, sizeof entry, consoleState().cm_disp_format, re[k], im[k]);
      if (n < 0) n = 0;
      xContinueLine("%s %*c", entry, std::max(1, consoleState().disp_uw_c - n), ' ');
    }
  });
}

// ---- containers ----

// Width of a list on one line: -1 unless it holds at most 128 items, each a real or an
// integer scalar or a string; else 4 for each number and the length + 2 for each string.
int64_t countDispLen(Value* list) {
  if (list->len > 128) return -1;
  int64_t total = 0;
  for (uint32_t k = 0; k < list->len; ++k) {
    Value* item = listData(list)[k];
    switch (item->l2type) {
      case L2_REAL_SCALAR:
      case L2_INT_SCALAR: total += 4; break;
      case L2_STRING: total += static_cast<int64_t>(std::strlen(strData(item))) + 2; break;
      default: return -1;
    }
  }
  return total;
}

void continueListItem(Value* item, bool last) {
  switch (item->l2type) {
    case L2_REAL_SCALAR:
      if (last) xFinishLine(consoleState().disp_level + 1, "%g)", item->rdata[0]);
      else xContinueLine("%g, ", item->rdata[0]);
      break;
    case L2_INT_SCALAR:
      if (last) xFinishLine(consoleState().disp_level + 1, "%d)", intData(item)[0]);
      else xContinueLine("%d, ", intData(item)[0]);
      break;
    default:
      if (last) xFinishLine(consoleState().disp_level + 1, "%s)", strData(item));
      else xContinueLine("%s, ", strData(item));
      break;
  }
}

// "(", each item one level deeper, ")".
template <class ItemAt>
void dispItemsNested(uint32_t count, ItemAt itemAt) {
  WalkDepthGuard inside;
  xOpenLine(consoleState().disp_level, "%s", "(");
  {
    NestedLevel deeper;
    for (uint32_t k = 0; k < count; ++k) {
      pollInterrupt();
      dispMat(itemAt(k));
    }
  }
  xCloseLine(consoleState().disp_level, "%s", ")");
}

// The items of the containers the display shows nested: lists and finite sets.
uint32_t nestedItemCount(Value* m) {
  if (isList(m)) return m->len;
  return m->l2type == L2_FINITE_SET ? hashEntryCount(xsetOf(m)) : 0;
}
Value* nestedItemAt(Value* m, uint32_t k) { return isList(m) ? listData(m)[k] : setMemberAt(xsetOf(m), k); }

// Whether lists and sets in the value nest more than `limit` deep, found without recursion: a
// value the display would refuse part way is refused before its first line.
bool nestsDeeperThan(Value* m, uint32_t limit) {
  struct At {
    Value* container;
    uint32_t next;
  };
  std::vector<At> path{{m, 0}};
  for (uint64_t step = 0; !path.empty(); ++step) {
    pollEvery(step);
    At& at = path.back();
    if (at.next == nestedItemCount(at.container)) {
      path.pop_back();
      continue;
    }
    Value* item = nestedItemAt(at.container, at.next++);
    if (nestedItemCount(item) == 0) continue;
    if (path.size() >= limit) return true;
    path.push_back({item, 0});
  }
  return false;
}

void dispList(Value* m) {
  if (m->len == 0) {
    printWord("()");
    return;
  }
  if (valueState().walkDepth == 0 && nestsDeeperThan(m, MAX_VALUE_DEPTH)) error_value_too_deep();
  int64_t width = countDispLen(m);
  if (width >= 1 && width <= 128) {
    xOpenLine(consoleState().disp_level, "%s", "(");
    for (uint32_t k = 0; k < m->len; ++k) continueListItem(listData(m)[k], k + 1 == m->len);
    return;
  }
  Value** items = listData(m);
  dispItemsNested(m->len, [items](uint32_t k) { return items[k]; });
}

void dispSet(Value* m) {
  if (valueState().walkDepth == 0 && nestsDeeperThan(m, MAX_VALUE_DEPTH)) error_value_too_deep();
  Xset* set = xsetOf(m);
  dispItemsNested(hashEntryCount(set), [set](uint32_t k) { return setMemberAt(set, k); });
}

void dispInterval(Value* m) {
  for (uint32_t k = 0; k < m->len / 4; ++k) {
    pollInterrupt();
    const double* piece = m->rdata + 4 * size_t(k);
    xOpenLine(consoleState().disp_level, "%c%g, %g%c ", piece[2] == 1.0 ? '[' : '(', piece[0], piece[1],
              piece[3] == 1.0 ? ']' : ')');
  }
}

void dispRmdm(Value* m) {
  const Vector* strides = static_cast<const Vector*>(m->xdata);
  if (m->nrows != 3 || !strides || strides->count != 3) {
    printWord("multidimensional matrix");
    return;
  }
  const uint32_t s1 = static_cast<uint32_t>(indexAt(strides, 0));
  const uint32_t s2 = static_cast<uint32_t>(indexAt(strides, 1));
  const uint32_t s3 = static_cast<uint32_t>(indexAt(strides, 2));
  // A zero stride comes only with an empty dimension: there are no blocks to show.
  const uint32_t n1 = s1 ? m->len / s1 : 0, n2 = s2 ? s1 / s2 : 0, n3 = s3 ? s2 / s3 : 0;
  xOpenLine(consoleState().disp_level, "multidimensional real matrix with dims %u, %u, %u", n1, n2, n3);
  if (!n2 || !n3) return;
  for (uint32_t i = 0; i < n1; ++i) {
    xOpenLine(consoleState().disp_level, "[%u, :, :]", i + 1);
    dispRM(m->rdata + size_t(i) * s1, n2, n3);
  }
}

// ---- kinds shown by a word or a name ----

void dispBfunc(Value* m) {
  xOpenLine(consoleState().disp_level, "%s", getSymbolName(recordHooks.builtinName(static_cast<const Bfunc*>(m->xdata))));
}

// A class record begins with its header vector: constructor, parent, title.
void dispClass(Value* m) {
  const Vector* header = m->xdata ? *static_cast<Vector* const*>(m->xdata) : nullptr;
  Value* title = header && header->count > 2 ? static_cast<Value*>(elementAt(header, 2)) : nullptr;
  xOpenLine(consoleState().disp_level, "class: %s", title && title->l2type == L2_STRING ? strData(title) : "");
}

void dispNull(Value* m) {
  if (m != theNullMat()) printWord("[]");
}

void dispString(Value* m) {
  const char* s = strData(m);
  putText(true, s, s ? strnlen(s, m->len) : 0);
}

void dispNothing(Value*) {}

template <const char* Word>
void dispWord(Value*) { printWord(Word); }

constexpr char kFunction[] = "function";
constexpr char kObject[] = "object";
constexpr char kComplexMd[] = "complex multidimensional matrix";
constexpr char kPointer[] = "pointer";
constexpr char kAutomaton[] = "automaton";
constexpr char kCondClass[] = "conditional class";
constexpr char kVarRef[] = "variable reference";
constexpr char kDne[] = "DNE";
constexpr char kFile[] = "file";

using KindPrinter = void (*)(Value*);

// The printer of each kind, by kind tag.
constexpr auto kDisplayByKind = kindTable<KindPrinter>({
    {L2_INT_MATRIX, dispInt},
    {L2_RANGE, dispRng},
    {L2_INT_SCALAR, dispInt},
    {L2_REAL_MATRIX, dispDenseReal},
    {L2_REAL_SCALAR, dispRealScalar},
    {L2_BYTE_MATRIX, dispBytes},
    {L2_BINARY_MATRIX, dispBytes},
    {L2_UPPER, dispDenseReal},
    {L2_LOWER, dispDenseReal},
    {L2_SYMM, dispDenseReal},
    {L2_BAND, dispBand},
    {L2_SPARSE, dispSparse},
    {L2_PROCESSED, dispDenseReal},
    {L2_BIGINT, dispBigInt},
    {L2_MPF, dispMpf},
    {L2_COMPLEX_SCALAR, dispCompScalar},
    {L2_COMPLEX_MATRIX, dispCM},
    {L2_LIST, dispList},
    {L2_VLIST, dispList},
    {L2_UFUNC, dispWord<kFunction>},
    {L2_BFUNC, dispBfunc},
    {L2_OBJECT, dispWord<kObject>},
    {L2_RMDM, dispRmdm},
    {L2_CMDM, dispWord<kComplexMd>},
    {L2_STRING, dispString},
    {L2_INTERVAL, dispInterval},
    {L2_POINTER, dispWord<kPointer>},
    {L2_FINITE_SET, dispSet},
    {L2_RNG0, dispNothing},
    {L2_NULL, dispNull},
    {L2_SET, dispNothing},
    {L2_CLASS, dispClass},
    {L2_REGEXP, dispNothing},
    {L2_AUTOMATON, dispWord<kAutomaton>},
    {L2_STACK, dispNothing},
    {L2_QUEUE, dispNothing},
    {L2_HASH, dispNothing},
    {L2_COND_CLASS, dispWord<kCondClass>},
    {L2_LOCAL_ADDR, dispWord<kVarRef>},
    {L2_DNE, dispWord<kDne>},
    {L2_POINTER_SET, dispNothing},
    {L2_FILE, dispWord<kFile>},
    {L2_GV, dispNothing},
    {L2_ODE_IVP, dispNothing},
});

void dispRM(const double* elems, uint32_t rows, uint32_t cols) {
  printColumnBlocks(rows, cols, entriesPerBlock(consoleState().disp_uw_r), [&](uint32_t i, uint32_t j0, uint32_t j1, bool) {
    for (uint32_t j = j0; j < j1; ++j) xContinueLine(consoleState().rm_disp_format, elems[size_t(i) * cols + j]);
  });
}

}  // namespace

Value* dispMat(Value* value) {
  if (getcwmode() == CWMODE_SCREEN) return theNullMat();
  if (value->l2type < L2_KIND_COUNT) kDisplayByKind[value->l2type](value);
  return value;
}
