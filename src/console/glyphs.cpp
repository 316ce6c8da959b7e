// How the bytes of a text show on the terminal: UTF-8 characters by their display width, every
// other byte as \xHH, and the places of glyphs on rows of a given width.
#include "console/glyphs.h"
#include <wchar.h>
#include <algorithm>
#include "console/terminal.h"

namespace {

constexpr unsigned char kAsciiEnd = 0x80;

unsigned char byteAt(const char* text, long long k) { return static_cast<unsigned char>(text[k]); }

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 character of two bytes or more at text[pos] and its code
// point; 0 when the bytes there are not one (a stray or missing continuation, an overlong form,
// a surrogate, past U+10FFFF, or cut by the end).
int decodeUtf8(const char* text, long long pos, long long end, char32_t* cp) {
  const unsigned char c = byteAt(text, pos);
  int len;
  unsigned char lo = 0x80, hi = 0xBF;  // the bounds of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (end - pos < len) return 0;
  const unsigned char second = byteAt(text, pos + 1);
  if (second < lo || second > hi) return 0;
  char32_t v = c & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    const unsigned char b = byteAt(text, pos + k);
    if (!continuation(b)) return 0;
    v = (v << 6) | (b & 0x3F);
  }
  *cp = v;
  return len;
}

// The columns the terminal gives a character: -1 for one it has no look for.
int charWidth(char32_t cp) { return wcwidth(static_cast<wchar_t>(cp)); }

// The bytes of the zero-width characters that follow text[pos]: they join the glyph before them.
int zeroWidthAfter(const char* text, long long pos, long long end) {
  long long p = pos;
  char32_t cp;
  while (p < end && byteAt(text, p) >= kAsciiEnd) {
    int len = decodeUtf8(text, p, end, &cp);
    if (len == 0 || charWidth(cp) != 0) break;
    p += len;
  }
  return static_cast<int>(p - pos);
}

// The place of a glyph this wide put after one that ended at `spot`, on rows `cols` wide.
long long placeAfter(long long spot, int cols, int width) {
  const long long col = spot % cols;
  return col + std::min(width, cols) > cols ? spot + (cols - col) : spot;
}

// The ASCII bytes from text[pos] that are glyphs of one column each, at most up to limit.
long long asciiGlyphRun(const char* text, long long pos, long long end, long long limit) {
  const long long lim = std::min(limit, end);
  long long q = pos;
  while (q < lim && byteAt(text, q) < kAsciiEnd) ++q;
  // The last ASCII byte before a byte that is not may take a zero-width character after it.
  if (q > pos && q < end && byteAt(text, q) >= kAsciiEnd) --q;
  return q - pos;
}

constexpr int kEscapeWidth = 4;  // \xHH
constexpr char kHex[] = "0123456789ABCDEF";

}  // namespace

bool terminalShowsUtf8() { return currentTerminal()->showsUtf8(); }

Glyph glyphAt(const char* text, long long pos, long long end, bool utf8) {
  const unsigned char c = byteAt(text, pos);
  Glyph g;
  if (c < kAsciiEnd) {
    g = {1, 1, c < 32 || c == 127 ? GLYPH_BLANK : GLYPH_AS_IS};
  } else {
    char32_t cp = 0;
    const int len = decodeUtf8(text, pos, end, &cp);
    if (len == 0) return {1, kEscapeWidth, GLYPH_ESCAPED};
    const int w = utf8 ? charWidth(cp) : -1;
    if (w < 0) return {len, kEscapeWidth * len, GLYPH_ESCAPED};
    g = w == 0 ? Glyph{len, 1, GLYPH_ON_BLANK} : Glyph{len, w, GLYPH_AS_IS};
  }
  if (utf8) g.bytes += zeroWidthAfter(text, pos + g.bytes, end);
  return g;
}

bool asciiOnly(const char* text, long long n) {
  unsigned char any = 0;
  for (long long k = 0; k < n; ++k) any |= byteAt(text, k);
  return any < kAsciiEnd;
}

long long wholeCharactersLength(const char* text, long long n) {
  long long k = n;
  while (k > 0 && n - k < 3 && continuation(byteAt(text, k - 1))) --k;
  if (k == 0 || byteAt(text, k - 1) < 0xC0) return n;
  const unsigned char lead = byteAt(text, k - 1);
  const long long need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  return n - (k - 1) < need ? k - 1 : n;
}

void appendGlyphText(std::string& out, const char* at, const Glyph& g) {
  switch (g.look) {
    case GLYPH_AS_IS: out.append(at, static_cast<size_t>(g.bytes)); break;
    case GLYPH_BLANK:
      out += ' ';
      out.append(at + 1, static_cast<size_t>(g.bytes - 1));
      break;
    case GLYPH_ON_BLANK:
      out += ' ';
      out.append(at, static_cast<size_t>(g.bytes));
      break;
    case GLYPH_ESCAPED:
      for (int k = 0; k < g.bytes; ++k) {
        const unsigned char b = byteAt(at, k);
        const char esc[] = {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
        out.append(esc, sizeof esc);
      }
      break;
  }
}

long long glyphStartBefore(const char* text, long long pos, bool utf8) {
  long long p = pos - 1;
  while (p > 0 && byteAt(text, p) >= kAsciiEnd) --p;
  for (;;) {
    long long next = p + glyphAt(text, p, pos, utf8).bytes;
    if (next >= pos) return p;
    p = next;
  }
}

// ---- places on rows ----

void GlyphRows::skipTo(long long target) {
  while (pos_ < target && pos_ < end_) {
    // A run of ASCII glyphs takes a column each and never wraps early.
    if (long long n = asciiGlyphRun(text_, pos_, end_, target)) {
      passingRun(n);
      pos_ += n;
      spot_ += n;
      continue;
    }
    long long place;
    next(&place);
  }
}

void GlyphRows::skipToPlace(long long place) {
  while (pos_ < end_ && spot_ < place) {
    if (long long n = asciiGlyphRun(text_, pos_, end_, pos_ + (place - spot_))) {
      passingRun(n);
      pos_ += n;
      spot_ += n;
      continue;
    }
    Glyph g = glyphAt(text_, pos_, end_, utf8_);
    if (placeAfter(spot_, cols_, g.width) >= place) return;
    passing(pos_, spot_);
    spot_ = placeAfter(spot_, cols_, g.width) + std::min(g.width, cols_);
    pos_ += g.bytes;
  }
}

Glyph GlyphRows::next(long long* place) {
  passing(pos_, spot_);
  Glyph g = glyphAt(text_, pos_, end_, utf8_);
  *place = placeAfter(spot_, cols_, g.width);
  spot_ = *place + std::min(g.width, cols_);
  pos_ += g.bytes;
  return g;
}

long long GlyphRows::nextPlace() {
  if (pos_ >= end_) return placeAfter(spot_, cols_, 1);
  return placeAfter(spot_, cols_, glyphAt(text_, pos_, end_, utf8_).width);
}
