// How the bytes of a text show on the terminal: a UTF-8 character as itself in the columns its
// width gives, every other byte visibly as \xHH, and where glyphs fall on rows of a given width.
#pragma once
#include <algorithm>
#include <string>

// What one glyph is sent to the terminal as.
enum GlyphLook : unsigned char {
  GLYPH_AS_IS,     // its bytes: a printable ASCII byte, or a UTF-8 character the terminal shows
  GLYPH_BLANK,     // a control byte: one blank
  GLYPH_ESCAPED,   // each byte as \xHH: not UTF-8, a character that has no look, or a terminal
                   // that does not show UTF-8
  GLYPH_ON_BLANK,  // zero-width characters with no character before them: drawn over a blank
};

// One thing drawn: a character together with the zero-width (combining) characters after it,
// or one byte. Texts stay bytes; only their drawing reads them as characters.
struct Glyph {
  int bytes;  // of the text
  int width;  // columns on the terminal, at least 1
  GlyphLook look;
};

// Whether the console's terminal shows UTF-8 text (its locale's character set is UTF-8).
bool terminalShowsUtf8();

// The glyph that starts at text[pos], pos < end.
Glyph glyphAt(const char* text, long long pos, long long end, bool utf8);
// Whether text[0, n) is all ASCII: each byte one glyph of one column.
bool asciiOnly(const char* text, long long n);
// The length of text[0, n) without a UTF-8 character that the end cuts short.
long long wholeCharactersLength(const char* text, long long n);
// Appends what the terminal is sent for the glyph that starts at `at`.
void appendGlyphText(std::string& out, const char* at, const Glyph& g);
// The start of the glyph that holds text[pos - 1], pos > 0: the glyphs are read from the last
// ASCII byte before it, which always starts one.
long long glyphStartBefore(const char* text, long long pos, bool utf8);

// Glyphs placed one after another on rows `cols` wide, from the start of a text: a glyph that
// would pass the end of its row goes to the start of the next (a glyph wider than a row takes
// the row). A place counts columns over the rows: row * cols + column.
class GlyphRows {
 public:
  GlyphRows(const char* text, long long end, int cols, bool utf8)
      : text_(text), end_(end), cols_(cols < 1 ? 1 : cols), utf8_(utf8) {}
  long long pos() const { return pos_; }    // the first byte of the next glyph
  long long spot() const { return spot_; }  // where the last glyph ended
  int cols() const { return cols_; }
  bool utf8() const { return utf8_; }
  // Goes on from the start of a glyph at `pos`, the glyphs before it ending at `spot`.
  void resume(long long pos, long long spot) {
    pos_ = settledPos_ = pos;
    spot_ = settledSpot_ = spot;
  }
  // The last glyph start passed that no bytes appended to the text can change (its bytes and
  // those a character there may take all lie in the text), and where the glyphs before it end:
  // placing the glyphs of a longer text can go on from there.
  long long settledPos() const { return settledPos_; }
  long long settledSpot() const { return settledSpot_; }
  // Past every glyph that starts before `target` (or every glyph, at the end of the text).
  void skipTo(long long target);
  // Past every glyph placed before `place`: the next one is placed at or after it.
  void skipToPlace(long long place);
  // The next glyph (pos() < end), its place, and past it.
  Glyph next(long long* place);
  // Where the next glyph goes, or where the text ends (a one-column glyph placed there).
  long long nextPlace();

 private:
  // Notes a glyph start about to be passed, the glyphs before it ending at spot.
  void passing(long long pos, long long spot) {
    if (pos + kLongestCharacter <= end_ && pos > settledPos_) {
      settledPos_ = pos;
      settledSpot_ = spot;
    }
  }
  // Notes the last of the next n ASCII glyphs, each a byte and a column, that is settled.
  void passingRun(long long n) {
    long long k = std::min(n - 1, end_ - kLongestCharacter - pos_);
    if (k >= 0) passing(pos_ + k, spot_ + k);
  }
  static constexpr long long kLongestCharacter = 4;  // bytes of UTF-8

  const char* text_;
  long long end_;
  int cols_;
  bool utf8_;
  long long pos_ = 0;
  long long spot_ = 0;
  long long settledPos_ = 0;
  long long settledSpot_ = 0;
};
