// The input format grammar: counting slots and rebuilding each one into a piece for the C
// library's scanners, literal text escaped and a "%n" counter at its end.
#include "kernels/text/scanf_format.h"
#include <climits>
#include <cstring>

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The literal text before the next slot; a '%' in it (after a backslash) is doubled so the
// scanner matches it instead of reading a conversion it has no destination for.
const char* copyScanLiteral(const char* p, std::string* out) {
  while (*p) {
    if (p[0] == '\\' && p[1] == '%') {
      out->append("\\%%");
      p += 2;
      continue;
    }
    if (p[0] == '%') break;
    out->push_back(*p++);
  }
  return p;
}
}  // namespace

int count_i_Percent(const char* format) {
  int n = 0;
  for (const char* p = format; *p;) {
    if (p[0] == '\\' && p[1] == '%') {
      p += 2;
    } else if (p[0] == '%') {
      ++n;
      p += p[1] == '%' ? 2 : 1;
    } else {
      ++p;
    }
  }
  return n;
}

int retrieve_i_fmt(const char* p, ScanSlot* s, int64_t widthCap) {
  *s = ScanSlot{};
  const char* q = copyScanLiteral(p, &s->literal);
  s->piece = s->literal;
  if (*q != '%') return -1;
  ++q;
  if (*q == '%') {
    s->piece += "%%%n";
    s->next = q + 1;
    return 0;
  }
  bool suppress = *q == '*';
  if (suppress) ++q;
  if (*q == '0') ++q;
  if (*q >= '1' && *q <= '9') {
    s->width = 0;
    while (isDigit(*q)) {
      if (s->width <= INT_MAX) s->width = s->width * 10 + (*q - '0');
      ++q;
    }
    if (s->width > INT_MAX) s->width = INT_MAX;
  }
  bool length = *q == 'l' || *q == 'h' || *q == 'L';
  if (length) ++q;
  const char letter = *q;
  s->letter = letter;
  std::string conv = suppress ? "%*" : "%";
  if (s->width >= 0) conv += std::to_string(s->width < widthCap ? s->width : widthCap);
  if (letter && strchr("dioux", letter)) {
    s->cls = letter == 'd' || letter == 'i' ? ScanClass::Signed : ScanClass::Unsigned;
    conv += 'l';
    conv += letter;
  } else if (letter && strchr("feg", letter)) {
    s->cls = ScanClass::Real;
    conv += 'l';
    conv += letter;
  } else if (letter == 's' || letter == 'c') {
    if (length) return -1;
    s->cls = letter == 's' ? ScanClass::Word : ScanClass::Chars;
    s->text = letter == 's' ? "[^ \t\n\v\f\r]" : "c";
    conv += letter;
  } else if (letter == '[') {
    if (length) return -1;
    const char* set = q;
    const char* e = q + 1;
    if (*e == '^') ++e;
    if (*e == ']') ++e;
    while (*e && *e != ']') ++e;
    if (*e != ']') return -1;
    s->cls = ScanClass::Set;
    s->text.assign(set, static_cast<size_t>(e - set) + 1);
    conv += s->text;
    q = e;
  } else {
    return -1;
  }
  s->piece += conv;
  s->piece += "%n";
  s->next = q + 1;
  s->assign = !suppress;
  return suppress ? 0 : 1;
}
