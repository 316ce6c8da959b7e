// The output format grammar: counting and reading conversions, the datum each value gives
// a conversion, and formatting one conversion from its parsed form.
#include "kernels/text/printf_format.h"
#include <cstdio>
#include <cstring>
#include "values/convert.h"
#include "values/pools.h"

namespace {
constexpr int kMaxConvChars = 15;  // after the '%', the letter included
// A field wider or more precise than this is refused before any room is reserved for it: a
// few digits in a format would otherwise ask for gigabytes of padding.
constexpr int64_t kMaxField = 1000000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

FmtClass classOf(char letter, bool* ok) {
  *ok = true;
  switch (letter) {
    case 'd': case 'i': case 'o': case 'u': case 'x': case 'X': return FmtClass::Integer;
    case 'f': case 'e': case 'g': case 'E': case 'G': return FmtClass::Floating;
    case 's': return FmtClass::String;
    case 'c': return FmtClass::Char;
    default: *ok = false; return FmtClass::Integer;
  }
}

bool isFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#'; }

// A one-element big integer or multiprecision value as a double or an int, through the
// value layer's conversions so both kinds round the way the rest of the system does.
bool convertedDatum(Value* v, FmtClass cls, PrintDatum* d) {
  if (v->len != 1) return false;
  if (cls == FmtClass::Floating) {
    Value* r = convToDb(v);
    d->d = r->rdata[0];
    releaseMat(r);
    return true;
  }
  if (v->l2type == L2_BIGINT) {
    Value* r = convToIntMat(v);
    d->i = intData(r)[0];
    releaseMat(r);
    return true;
  }
  Value* r = convToDb(v);
  d->i = dbl_to_int32(r->rdata[0]);
  releaseMat(r);
  return true;
}
}  // namespace

// One scanner decides what is literal for counting and for walking alike, so the two can
// never disagree on how many values a format takes.
int countPercent(const char* format) {
  int conversions = 0;
  bool pairs = false;
  for (const char* p = format; *p;) {
    if (p[0] == '\\' && p[1] == '%') {
      p += 2;
    } else if (p[0] == '%' && p[1] == '%') {
      pairs = true;
      p += 2;
    } else if (p[0] == '%') {
      ++conversions;
      ++p;
    } else {
      ++p;
    }
  }
  return conversions == 0 && pairs ? -1 : conversions;
}

const char* copyLiteral(const char* p, std::string* out) {
  return walkLiteral(p, [out](const char* s, size_t n) { out->append(s, n); });
}

bool retrieve_fmt(const char* p, PrintConv* c) {
  // Field by field: a whole default record built on the stack and copied over is read back
  // across the halves it was written in, a stall longer than the rest of a short conversion.
  c->begin = p;
  c->end = nullptr;
  std::memset(c->flags, 0, sizeof c->flags);
  c->zero = false;
  c->width = -1;
  c->precision = -1;
  c->length = 0;
  c->letter = 0;
  c->cls = FmtClass::Integer;
  c->plain = PrintConv::kNotPlain;
  const char* q = p + 1;
  int nflags = 0;
  while (isFlag(*q)) {
    if (memchr(c->flags, *q, static_cast<size_t>(nflags))) return false;
    c->flags[nflags++] = *q++;
  }
  if (*q == '0') {
    c->zero = true;
    ++q;
  }
  // Digits are counted only as far as the 15-character limit can reach, so no value overflows.
  if (*q >= '1' && *q <= '9') {
    c->width = 0;
    while (isDigit(*q) && q - p <= kMaxConvChars) c->width = c->width * 10 + (*q++ - '0');
  }
  if (*q == '.') {
    ++q;
    c->precision = 0;
    if (*q == '0') {
      ++q;
      if (isDigit(*q)) return false;
    } else {
      while (isDigit(*q) && q - p <= kMaxConvChars) c->precision = c->precision * 10 + (*q++ - '0');
    }
  }
  if (*q == 'l' || *q == 'h' || *q == 'L') c->length = *q++;
  bool ok;
  c->letter = *q;
  c->cls = classOf(*q, &ok);
  if (!ok) return false;
  ++q;
  if (q - p - 1 > kMaxConvChars) return false;
  if (c->width > kMaxField || c->precision > kMaxField) return false;
  c->end = q;
  // Decided here, one byte written once: a later test of the fields written one by one would
  // read several of them in one load and wait for each store.
  if (q == p + 2) {
    if (c->letter == 'd' || c->letter == 'i') c->plain = PrintConv::kPlainInteger;
    else if (c->letter == 's') c->plain = PrintConv::kPlainText;
    else if (c->letter == 'g') c->plain = PrintConv::kPlainGeneral;
  }
  return true;
}

bool retrieve_data(Value* v, FmtClass cls, PrintDatum* d) {
  switch (v->l2type) {
    case L2_INT_SCALAR:
      if (cls == FmtClass::String) return false;
      d->i = intData(v)[0];
      d->d = d->i;
      return true;
    case L2_REAL_SCALAR:
      if (cls == FmtClass::String) return false;
      d->d = v->rdata[0];
      d->i = dbl_to_int32(v->rdata[0]);
      return true;
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
      if (cls == FmtClass::String || v->len != 1) return false;
      d->i = byteData(v)[0];
      d->d = d->i;
      return true;
    case L2_BIGINT:
    case L2_MPF:
      if (cls == FmtClass::String) return false;
      return convertedDatum(v, cls, d);
    case L2_STRING:
      if (cls == FmtClass::String) {
        d->s = strData(v);
        return true;
      }
      if (cls != FmtClass::Char) return false;
      d->i = static_cast<signed char>(strData(v)[0]);
      return true;
    default:
      return false;
  }
}

// The conversion rebuilt for the C formatter: the length letter is kept only where it agrees
// with the datum passed (h before an integer letter).
static void rebuildConv(const PrintConv& c, char out[32]) {
  char* o = out;
  *o++ = '%';
  for (char f : c.flags)
    if (f) *o++ = f;
  if (c.zero) *o++ = '0';
  if (c.width >= 0) o += snprintf(o, 16, "%lld", static_cast<long long>(c.width));
  if (c.precision >= 0) o += snprintf(o, 17, ".%lld", static_cast<long long>(c.precision));
  // A wide string or character, a 64-bit or long integer, or a long double would make the
  // formatter read past the datum; only "h" agrees with the int passed.
  if (c.length == 'h' && c.cls == FmtClass::Integer) *o++ = 'h';
  *o++ = c.letter;
  *o = '\0';
}

int formatConv(char* buf, size_t room, const PrintConv& c, const PrintDatum& d) {
  char conv[32];
  rebuildConv(c, conv);
  switch (c.cls) {
    case FmtClass::Floating: return snprintf(buf, room, conv, d.d);
    case FmtClass::String: return snprintf(buf, room, conv, d.s);
    default: return snprintf(buf, room, conv, d.i);
  }
}
