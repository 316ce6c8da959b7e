// The input format grammar: counting slots and rebuilding each one into a piece for the C
// library's scanners, literal text escaped and a "%n" counter at its end.
#pragma once
#include <cstdint>
#include <string>

enum class ScanClass : uint8_t { Signed, Unsigned, Real, Word, Chars, Set, Percent };

struct ScanSlot {
  std::string piece;    // literal text ('%' doubled), the conversion, then "%n"
  std::string literal;  // the literal text alone, escaped as in the piece
  std::string text;     // for the text classes: the scanner's letters ("c", "[...]", or for
                        // a word the set of non-blank characters), without width
  ScanClass cls = ScanClass::Percent;
  char letter = 0;      // the conversion's letter ('d', 'g', ...; 0 for "%%")
  int64_t width = -1;   // -1: none
  bool assign = false;
  const char* next = nullptr;  // the format just past the slot
};

// Slots in the format: conversions and "%%" pairs; a '%' right after a backslash is literal.
int count_i_Percent(const char* format);
// Reads the next slot from p into s: 1 for an assigning conversion, 0 for a suppressed one or
// "%%", -1 when the slot breaks the grammar. A width above widthCap is written as widthCap,
// which reads the same from a text no longer than that.
int retrieve_i_fmt(const char* p, ScanSlot* s, int64_t widthCap);
