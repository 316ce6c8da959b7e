// The output format grammar: counting and reading conversions, the datum each value gives
// a conversion, and formatting one conversion from its parsed form.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "values/matrix.h"

enum class FmtClass : uint8_t { Integer, Floating, String, Char };

// One conversion as read: only these parts reach the C formatter, rebuilt by formatConv.
struct PrintConv {
  const char* begin = nullptr;  // the '%'
  const char* end = nullptr;    // just past the conversion letter
  char flags[5] = {};           // "-+ #" in the order written, at most once each
  bool zero = false;
  int64_t width = -1;           // -1: none
  int64_t precision = -1;       // -1: none; a lone '.' is precision 0
  char length = 0;              // 'l', 'h', 'L' or 0
  char letter = 0;
  FmtClass cls = FmtClass::Integer;
  // Nothing between the '%' and a d, i, s or g: the datum's digits or text as they stand, or
  // its number in six significant digits.
  enum Plain : uint8_t { kNotPlain, kPlainInteger, kPlainText, kPlainGeneral } plain = kNotPlain;
};

// The datum of one value for one conversion.
struct PrintDatum {
  int32_t i = 0;
  double d = 0;
  const char* s = nullptr;
};

// Conversions in the format; -1 when there is none but a "%%" is there. A '%' right after
// a backslash is literal text, as the walk treats it.
int countPercent(const char* format);
// Hands the literal text from p to the next conversion to out(text, length), run by run
// ("%%" as one '%', "\%" as it stands), and returns that conversion's '%', or the format's end.
template <class Out>
const char* walkLiteral(const char* p, Out&& out) {
  const char* run = p;
  for (;;) {
    if (p[0] == '\0' || (p[0] == '%' && p[1] != '%')) break;
    if (p[0] == '\\' && p[1] == '%') {
      p += 2;
      continue;
    }
    if (p[0] == '%') {  // "%%": the text so far and one '%'
      out(run, static_cast<size_t>(p - run) + 1);
      p += 2;
      run = p;
      continue;
    }
    ++p;
  }
  if (p != run) out(run, static_cast<size_t>(p - run));
  return p;
}
// The same, appended to a string.
const char* copyLiteral(const char* p, std::string* out);
// Reads the conversion whose '%' is at p; false when it breaks the grammar (at most 15
// characters after the '%', flags once each, no ".0" followed by digits, a known letter,
// width and precision at most a million).
bool retrieve_fmt(const char* p, PrintConv* c);
// The datum the value gives the conversion's class; false when it gives none.
bool retrieve_data(Value* value, FmtClass cls, PrintDatum* d);
// snprintf of the rebuilt conversion with its datum into buf (room bytes); the formatter's
// count, negative when it fails.
int formatConv(char* buf, size_t room, const PrintConv& c, const PrintDatum& d);
