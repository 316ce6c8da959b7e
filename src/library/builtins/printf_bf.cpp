// The formatted output builtins sprintf, printf and fprintf, and the file writer they share
// with the file method printf.
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include "library/support/bfargs.h"
#include "kernels/text/printf_format.h"
#include "library/builtins/text_bf.h"
#include "console/display.h"
#include "core/exits.h"
#include "runtime/frames/errors.h"
#include "values/file_output.h"
#include "frontend/input.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {
// The text sprintf builds: in a buffer of its own while short, then in memory from the
// counted allocator, so that a growth that fails is the system's own allocation error;
// released on every exit, errors included.
class TextBuffer {
 public:
  TextBuffer() { p_[0] = '\0'; }
  ~TextBuffer() {
    if (p_ != local_) m_free(p_, cap_);
  }
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  const char* text() const { return p_; }
  size_t size() const { return len_; }
  // Only the C formatter can write a NUL (a %c of 0); literal text and plain conversions cannot.
  bool mayHoldNul() const { return formatted_; }
  void clear() { len_ = 0; }
  void append(const char* s, size_t n) {
    reserve(n);
    memcpy(p_ + len_, s, n);
    len_ += n;
    p_[len_] = '\0';
  }
  void append(const std::string& s) { append(s.data(), s.size()); }
  // Formats the conversion into the room left; when the formatter needed more, the room
  // grows to what it reported and the piece is formatted again.
  void conversion(const PrintConv& c, const PrintDatum& d, PcNode* node) {
    if (plainConversion(c, d)) return;
    formatted_ = true;
    for (;;) {
      size_t room = cap_ - len_;
      int n = formatConv(p_ + len_, room, c, d);
      if (n < 0) error_printf(node, n);
      if (static_cast<size_t>(n) < room) {
        len_ += static_cast<size_t>(n);
        return;
      }
      reserve(static_cast<size_t>(n) + 32);
    }
  }

 private:
  static constexpr size_t kStart = 64;
  // A %d, %i, %s or %g with nothing between the '%' and the letter is the integer's digits,
  // the text itself or the number's six significant digits, written here without the C
  // formatter's parse of the conversion. A finite number's %g is the standard library's
  // to_chars in the general form at precision 6, which is defined as the C formatter's %.6g in
  // the C locale (every digit correctly rounded by both); infinities and NaNs keep the
  // formatter's spelling.
  bool plainConversion(const PrintConv& c, const PrintDatum& d) {
    if (c.plain == PrintConv::kPlainText) {
      // The formatter's count is an int: a longer text takes its path and its error.
      size_t n = strlen(d.s);
      if (n > INT_MAX) return false;
      append(d.s, n);
      return true;
    }
    if (c.plain == PrintConv::kPlainInteger) {
      char digits[16];
      std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, d.i);
      append(digits, static_cast<size_t>(r.ptr - digits));
      return true;
    }
    if (c.plain == PrintConv::kPlainGeneral && std::isfinite(d.d)) {
      // At most "-d.ddddde-308": 13 characters.
      char digits[32];
      std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, d.d, std::chars_format::general, 6);
      append(digits, static_cast<size_t>(r.ptr - digits));
      return true;
    }
    return false;
  }
  void reserve(size_t more) {
    if (cap_ - len_ > more) return;
    size_t want = len_ + more + 1;
    if (want < len_) allocFailed(UINT64_MAX);
    size_t cap = cap_ * 2 > want ? cap_ * 2 : want;
    if (p_ == local_) {
      char* p = static_cast<char*>(m_malloc(cap));
      memcpy(p, p_, len_ + 1);
      p_ = p;
    } else {
      p_ = static_cast<char*>(m_realloc(p_, cap_, cap));
    }
    cap_ = cap;
  }
  char local_[kStart];
  char* p_ = local_;
  size_t len_ = 0;
  size_t cap_ = kStart;
  bool formatted_ = false;
};

// The destination of sprintf, and of fprintf, which writes the text once it is whole: Ctrl-C
// while the values are formatted writes nothing.
struct StringSink {
  TextBuffer text;
  void literal(std::string_view s, PcNode*) { text.append(s.data(), s.size()); }
  void conversion(const PrintConv& c, const PrintDatum& d, PcNode* node) { text.conversion(c, d, node); }
};

// The one walk of the format: literal text is copied as text, and each conversion is
// formatted alone with the datum of its value. The caller has checked the count.
template <class Sink>
void formatWalk(Sink& out, const char* format, int nvalues, Value** values, PcNode* node, const char* name) {
  // A conversion's errors come before its literal text is written (fprintf writes as it goes),
  // so the text is found first and written once the conversion has been read.
  std::string lit;
  const char* p = format;
  for (int k = 0; k < nvalues; ++k) {
    pollInterrupt();  // a call may carry any number of values
    lit.clear();
    const char* at = walkLiteral(p, [&lit](const char* s, size_t n) { lit.append(s, n); });
    PrintConv c;
    if (*at != '%' || !retrieve_fmt(at, &c)) error_print_format(node, name, p);
    PrintDatum d;
    if (!retrieve_data(values[k], c.cls, &d))
      error_print_data(node, values[k], c.cls == FmtClass::String ? "a string" : "a number");
    if (!lit.empty()) out.literal(lit, node);
    out.conversion(c, d, node);
    p = c.end;
  }
  walkLiteral(p, [&out, node](const char* s, size_t n) { out.literal(std::string_view(s, n), node); });
}

// The literal text alone: "%%" as one '%'.
std::string literalOnly(const char* format) {
  std::string s;
  copyLiteral(format, &s);
  return s;
}

// The values count must equal the conversions; a format of "%%" alone has none.
void checkSlots(int slots, int nvalues, PcNode* node, const char* name) {
  int conversions = slots < 0 ? 0 : slots;
  if (nvalues != conversions) error_bf_nargs_npercent(node, name, nvalues, conversions);
}

}  // namespace

Value* sprintf_bf(Value* args, Vector*, PcNode* node) {
  Value* format;
  Value** values = nullptr;
  int n = 0;
  if (args->l2type == L2_STRING) {
    format = args;
  } else if (bfArgIsList(args)) {
    if (args->len == 0 || listData(args)[0]->l2type != L2_STRING) error_bf_arg_domain(node, "sprintf");
    format = listData(args)[0];
    values = listData(args) + 1;
    n = static_cast<int>(args->len) - 1;
  } else {
    error_bf_nargs(node, "sprintf", 1, 2);
  }
  const char* fmt = strData(format);
  // A format that is one plain "%d" of one integer or real scalar (a number made a text) is the
  // digits of the datum the general walk would take, written with no parse of the format.
  if (n == 1 && fmt[0] == '%' && (fmt[1] == 'd' || fmt[1] == 'i') && fmt[2] == '\0') {
    Value* v = values[0];
    if (v->l2type == L2_INT_SCALAR || v->l2type == L2_REAL_SCALAR) {
      pollInterrupt();
      int32_t i = v->l2type == L2_INT_SCALAR ? intData(v)[0] : dbl_to_int32(v->rdata[0]);
      char digits[16];
      std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, i);
      return newStrMatOf(digits, static_cast<size_t>(r.ptr - digits));
    }
  }
  int slots = countPercent(fmt);
  if (slots == -1 && n == 0) return newStrMatCopy(literalOnly(fmt).c_str());
  checkSlots(slots, n, node, "sprintf");
  if (slots == 0) return format;
  StringSink out;
  formatWalk(out, fmt, n, values, node, "sprintf");
  // The text ends at its first NUL, as a %c of 0 makes one.
  if (out.text.mayHoldNul()) return newStrMatCopy(out.text.text());
  return newStrMatOf(out.text.text(), out.text.size());
}

Value* printf_bf(Value* args, Vector* attrs, PcNode* node) {
  Value* text = sprintf_bf(args, attrs, node);
  dispMat(text);
  // An unformatted format comes back as the argument itself, which is the caller's.
  if (text != args && !(bfArgIsList(args) && args->len && text == listData(args)[0])) releaseMat(text);
  return theNullMat();
}

Value* printf_to_file(FileRec* rec, int n, Value** items, PcNode* node) {
  if (n < 1 || items[0]->l2type != L2_STRING) error_print_format_mat(node);
  const char* fmt = strData(items[0]);
  int slots = countPercent(fmt);
  StringSink out;
  if (slots <= 0 && n == 1) {
    out.literal(literalOnly(fmt), node);
  } else {
    checkSlots(slots, n - 1, node, "fprintf");
    formatWalk(out, fmt, n - 1, items + 1, node, "fprintf");
  }
  // The whole text, a NUL that a %c of 0 made included.
  size_t size = out.text.size();
  if (writeFileText(rec, out.text.text(), size) != size) error_file_write_failed(nullptr, rec, errno);
  // A count past the int range is wrapped, as 32-bit integers are everywhere.
  return newIntScalarMat(static_cast<int32_t>(static_cast<uint32_t>(size)));
}

Value* fprintf_bf(Value* args, Vector*, PcNode* node) {
  if (!bfArgIsList(args) || args->len < 2)
    error_bf_nargs_range(node, "fprintf", static_cast<int>(bfArgCount(args)), 2, 10000);
  Value* file = listData(args)[0];
  if (file->l2type != L2_FILE) error_bf_argk_domain(node, "fprintf", 0);
  FileRec* rec = static_cast<FileRec*>(file->xdata);
  if (!fileWritable(rec)) error_file_write(nullptr, rec);
  fileTurn(rec, FILE_WAY_WRITE);
  return printf_to_file(rec, static_cast<int>(args->len) - 1, listData(args) + 1, node);
}
