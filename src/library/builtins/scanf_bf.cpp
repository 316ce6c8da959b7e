// The formatted input builtins sscanf and fscanf, and the file reader they share with the
// file method scanf.
#include <cctype>
#include <climits>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include "core/exits.h"
#include "library/support/bfargs.h"
#include "library/builtins/data_bf.h"
#include "kernels/text/scanf_format.h"
#include "library/builtins/text_bf.h"
#include "runtime/frames/errors.h"
#include "frontend/input.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {
// A long read by the scanner as the 32-bit integer the language keeps: its low 32 bits.
int32_t low32(unsigned long x) { return static_cast<int32_t>(static_cast<uint32_t>(x)); }

// The values read, collected in a value list; one value stands alone.
struct Collected {
  Value* list;
  explicit Collected(int n) : list(newVListMat(static_cast<uint32_t>(n))) {}
  void add(Value* v) { listData(list)[list->len++] = linkMat(v); }
  Value* result() {
    if (list->len != 1) return list;
    Value* only = unlinkAsResult(listData(list)[0]);
    list->len = 0;
    releaseMat(list);
    return only;
  }
};

// The scanners a slot is read with: each runs one piece with its destination (none for a
// piece that assigns nothing) and its "%n" counter, and moves on past what was consumed.
// A short text is read in place: sscanf measures the rest of its text at every call, which
// costs little there, where opening and closing a stream cost more than the slots read. A
// piece that stops before its counter leaves no count of what it consumed (a literal matched
// in part, the blanks before a conversion that then failed), so that piece is read again
// through a stream over the same rest of the text, whose position says how far it got. A
// longer text is read through one stream over its bytes, which keeps its place from slot to
// slot: sscanf would make a format of many slots cost slots times text.
constexpr size_t kScanInPlaceMax = 1024;

struct TextScanner {
  const char* text;
  size_t length;
  size_t at = 0;  // the text read in place: the bytes consumed
  FILE* stream = nullptr;
  int64_t left;  // characters of the text not yet consumed
  // An empty text has no stream (a stream over no bytes is refused): every slot meets the end.
  // The stream reads through a buffer of the scanner's own: the one the C library would
  // allocate at the first read is of a size whose request sweeps its allocator's small free
  // blocks together, at every call.
  char buffer[1024];
  TextScanner(const char* t, size_t n) : text(t), length(n), left(static_cast<int64_t>(n)) {
    if (n > kScanInPlaceMax) stream = streamOver(t, n);
  }
  ~TextScanner() {
    if (stream) fclose(stream);
  }
  TextScanner(const TextScanner&) = delete;
  TextScanner& operator=(const TextScanner&) = delete;
  int operator()(const char* piece, int* used, void* dest) {
    if (!length) return EOF;
    if (stream) return dest ? fscanf(stream, piece, dest, used) : fscanf(stream, piece, used);
    const char* rest = text + at;
    int r = dest ? sscanf(rest, piece, dest, used) : sscanf(rest, piece, used);
    at += *used >= 0 ? static_cast<size_t>(*used) : consumedBy(piece, dest);
    return r;
  }
  void advance(int n) { left -= n; }
  static constexpr bool kWaits = false;  // a text in memory is all there

  // A %d, or a %e, %f or %g of plain decimal digits, after nothing but blanks and without a
  // width, read in place by the conversion the scanner itself ends in (strtol, strtod, which
  // skip the same blanks), without the scanner's set-up for each slot: the same value from the
  // same characters. Where the scanner would take more than the conversion (a real ending in a
  // letter, a sign or a point, as "1e", "0x" or "inf" may) or where nothing converts, the
  // scanner reads the slot as before.
  bool plainInteger(const ScanSlot& s, long* x, int* used) {
    if (!plainSlot(s) || s.letter != 'd') return false;
    const char* rest = text + at;
    char* end = nullptr;
    *x = strtol(rest, &end, 10);
    return took(rest, end, used);
  }
  bool plainReal(const ScanSlot& s, double* x, int* used) {
    if (!plainSlot(s) || !(s.letter == 'e' || s.letter == 'f' || s.letter == 'g')) return false;
    const char* rest = text + at;
    char* end = nullptr;
    *x = strtod(rest, &end);
    for (const char* c = rest; c < end; ++c)
      if (!isspace(static_cast<unsigned char>(*c)) && !strchr("0123456789.eE+-", *c)) return false;
    const unsigned char next = static_cast<unsigned char>(*end);
    if (isalnum(next) || next == '.' || next == '+' || next == '-') return false;
    return took(rest, end, used);
  }

 private:
  bool plainSlot(const ScanSlot& s) const {
    if (stream || !s.assign || s.width >= 0) return false;
    for (char c : s.literal)
      if (!isspace(static_cast<unsigned char>(c))) return false;
    return true;
  }
  bool took(const char* rest, const char* end, int* used) {
    if (end == rest) return false;
    *used = static_cast<int>(end - rest);
    at += static_cast<size_t>(*used);
    return true;
  }
  FILE* streamOver(const char* t, size_t n) {
    FILE* f = fmemopen(const_cast<char*>(t), n, "r");
    if (!f) allocFailed(n);
    setvbuf(f, buffer, _IOFBF, sizeof buffer);
    return f;
  }
  // What a piece that stopped before its counter consumed of the rest of the text read in
  // place: the same read through a stream, which stops at the same byte.
  size_t consumedBy(const char* piece, void* dest) {
    if (at >= length) return 0;
    FILE* f = streamOver(text + at, length - at);
    int ignored = -1;
    if (dest) fscanf(f, piece, dest, &ignored);
    else fscanf(f, piece, &ignored);
    long got = ftell(f);
    fclose(f);
    return got > 0 ? static_cast<size_t>(got) : 0;
  }
};

struct FileScanner {
  FILE* stream;
  static constexpr int64_t left = INT64_MAX;  // a stream's end is not known in advance
  static constexpr bool kWaits = true;        // a pipe's reader waits for its writer
  // Ctrl-C came while the read waited for more, after it had taken something: the read answers
  // what it has, and no later piece waits again (the signal is spent, so a wait would outlast it).
  bool stopped = false;
  bool tookAny = false;
  // A wait for text (a pipe, a FIFO) that a signal broke off is no end of the file: Ctrl-C
  // stops the read there, the command too where nothing was taken yet; any other signal (a
  // window resized) lets it wait on. The caller sets *used to -1 first.
  int operator()(const char* piece, int* used, void* dest) {
    if (stopped) return EOF;
    for (;;) {
      int r = dest ? fscanf(stream, piece, dest, used) : fscanf(stream, piece, used);
      if (*used > 0) tookAny = true;
      if (!ferror(stream) || errno != EINTR) return r;
      clearerr(stream);
      if (*used >= 0 || tookAny) {
        stopped = interruptDue();
        if (*used >= 0 || stopped) return r;
      }
      pollInterrupt();
    }
  }
  void advance(int) {}
  // A file is read by its scanner alone: its text is not there to convert in place.
  static bool plainInteger(const ScanSlot&, long*, int*) { return false; }
  static bool plainReal(const ScanSlot&, double*, int*) { return false; }
};

// A file's text slot is read this many characters at a time, so that what is reserved
// follows what the file holds rather than the width the format asks for.
constexpr int64_t kFileChunk = 4096;

// A text slot of at most width characters: the literal (and for a word the blanks) first,
// then the characters in pieces of at most chunk. Counting what each piece took gives the
// exact length, which a character slot that meets the end early needs. Ctrl-C inside a
// file's text slot (also while it waits for the rest of a pipe's text) gives what the slot took
// back, as the word read gives its part back: the read answers the slots before it, or stops
// the command where they took nothing. The slot so keeps its characters even where it assigns
// nothing, up to what can be given back.
template <class Scanner>
Value* readText(const ScanSlot& s, int64_t width, int64_t chunk, Scanner& sc, int* used) {
  bool tookBefore = true;
  if constexpr (Scanner::kWaits) tookBefore = sc.tookAny;
  std::string lead = s.literal + (s.cls == ScanClass::Word ? " %n" : "%n");
  int n = -1;
  sc(lead.c_str(), &n, nullptr);
  *used = n;
  if (n < 0) return nullptr;
  sc.advance(n);
  std::string got, room;
  size_t taken = 0;
  bool matched = false;
  for (int64_t want = width; want > 0;) {
    // A file's long word comes a chunk at a time.
    if constexpr (Scanner::kWaits) {
      if (interruptDue()) {
        sc.stopped = true;
        break;
      }
    }
    pollInterrupt();
    int64_t k = std::min({want, chunk, sc.left});
    if (k <= 0) break;
    // Past what can be given back the bytes are not needed: a stream that cannot seek keeps none.
    const bool keep = s.assign || (Scanner::kWaits && taken < kMostPushedBack);
    std::string piece = (keep ? "%" : "%*") + std::to_string(k) + s.text + "%n";
    room.resize(static_cast<size_t>(k) + 1);
    int took = -1;
    sc(piece.c_str(), &took, keep ? room.data() : nullptr);
    if (took <= 0) break;
    matched = true;
    sc.advance(took);
    *used += took;
    taken += static_cast<size_t>(took);
    if (keep) got.append(room.data(), static_cast<size_t>(took));
    if (took < k) break;
    want -= took;
  }
  if constexpr (Scanner::kWaits) {
    if (sc.stopped) {
      giveBackTaken(sc.stream, got.data(), taken);
      if (!tookBefore) takeInterrupt();
      return nullptr;
    }
  }
  if (!matched || !s.assign) return nullptr;
  return newStrMatOf(got.data(), got.size());
}

// One slot read by a scanner: the value read, or null when the slot assigned nothing; *used
// is what the slot consumed (-1 when it stopped early). A text slot takes at most width
// characters: its width, else one for a character slot and as many as there are for the
// others.
template <class Scanner>
Value* readSlot(const ScanSlot& s, int64_t chunk, Scanner& sc, int* used) {
  if (s.cls == ScanClass::Word || s.cls == ScanClass::Chars || s.cls == ScanClass::Set) {
    int64_t width = s.width >= 0 ? s.width : s.cls == ScanClass::Chars ? 1 : INT64_MAX;
    return readText(s, width, chunk, sc, used);
  }
  *used = -1;
  const char* piece = s.piece.c_str();
  Value* v = nullptr;
  if (!s.assign) {
    sc(piece, used, nullptr);
  } else if (s.cls == ScanClass::Signed) {
    long x = 0;
    if (sc.plainInteger(s, &x, used) || sc(piece, used, &x) == 1)
      v = newIntScalarMat(low32(static_cast<unsigned long>(x)));
  } else if (s.cls == ScanClass::Unsigned) {
    unsigned long x = 0;
    if (sc(piece, used, &x) == 1) v = newIntScalarMat(low32(x));
  } else if (s.cls == ScanClass::Real) {
    double x = 0;
    if (sc.plainReal(s, &x, used) || sc(piece, used, &x) == 1) v = newRealScalarMat(x);
  }
  if (*used > 0) sc.advance(*used);
  return v;
}
}  // namespace

Value* sscanf_bf(Value* args, Vector*, PcNode* node) {
  if (!bfArgIsList(args)) error_bf_nargs(node, "sscanf", 1, 2);
  if (args->len != 2) error_bf_nargs(node, "sscanf", static_cast<int>(args->len), 2);
  Value* textMat = listData(args)[0];
  Value* formatMat = listData(args)[1];
  if (textMat->l2type != L2_STRING || formatMat->l2type != L2_STRING) error_bf_arg_domain(node, "sscanf");
  const char* text = strData(textMat);
  const char* p = strData(formatMat);
  int n = count_i_Percent(p);
  if (n == 0) return theEmptyMat();
  TextScanner sc(text, strlen(text));
  Collected out(n);
  ScanSlot s;
  for (int k = 0; k < n; ++k) {
    pollEvery(static_cast<uint64_t>(k));
    // No slot can take more than the text holds, whatever width it asks for.
    if (retrieve_i_fmt(p, &s, sc.left + 1) < 0) error_scanf_format(node, p);
    int used;
    Value* v = readSlot(s, INT64_MAX, sc, &used);
    if (s.assign && !v) break;
    if (v) out.add(v);
    p = s.next;
  }
  return out.result();
}

Value* scanf_from_file(FileRec* rec, Value* format, PcNode* node) {
  FILE* stream = rec->file;
  const char* p = strData(format);
  int n = count_i_Percent(p);
  if (n == 0) return theEmptyMat();
  clearReadError(stream);  // only a refusal met by this read is raised
  Collected out(n);
  ScanSlot s;
  FileScanner sc{stream};
  for (int k = 0; k < n && !sc.stopped; ++k) {
    pollEvery(static_cast<uint64_t>(k));
    if (retrieve_i_fmt(p, &s, INT_MAX) < 0) error_print_format(node, "fscanf", p);
    const char* next = s.next;
    int used;
    Value* v = nullptr;
    if (s.cls == ScanClass::Word && s.width < 0) {
      // A word of any length: the literal text and blanks before it are matched first, as the
      // scanner itself would, then the word is taken up to the next white space.
      std::string lead = s.literal + " %n";
      const bool tookBefore = sc.tookAny;
      used = -1;
      sc(lead.c_str(), &used, nullptr);
      // Ctrl-C while the blanks before the word were awaited: nothing of the word is taken.
      if (used < 0 && interruptDue() && !sc.stopped) takeInterrupt();
      bool cut = false;
      LongLineRoomRelease wordRoom;
      const char* word = used >= 0 ? get_string(stream, &cut) : nullptr;
      // Ctrl-C inside the word: its part went back, and the read answers the slots before it as
      // a wait inside a number does; the command stops where they took nothing (blanks alone
      // are no value).
      if (cut && !tookBefore) takeInterrupt();
      sc.stopped = sc.stopped || cut;
      if (word && *word) sc.tookAny = true;
      if (word && *word && s.assign) v = newStrMatCopy(word);
    } else if (s.cls == ScanClass::Set && s.width < 0) {
      error_scanf_format(node, s.piece.c_str());
    } else {
      v = readSlot(s, kFileChunk, sc, &used);
    }
    if (v) out.add(v);
    p = next;
  }
  // The text after the last slot is matched too, a blank there taking any run of white space,
  // so that the next read starts past it, as a text read by sscanf goes on past the blanks
  // between its slots. It holds no conversion: every "%" of the format was a slot.
  if (*p && !sc.stopped) {
    std::string tail = std::string(p) + "%n";
    int used = -1;
    fscanf(stream, tail.c_str(), &used);
  }
  // A read the system refused is no end of the file: what the format met is raised.
  if (ferror(stream) && errno != EINTR) error_file_read_failed(node, rec, errno);
  return out.result();
}

Value* fscanf_bf(Value* args, Vector*, PcNode* node) {
  if (!bfArgIsList(args) || args->len != 2)
    error_bf_nargs(node, "fscanf", static_cast<int>(bfArgCount(args)), 2);
  Value* file = listData(args)[0];
  if (file->l2type != L2_FILE) error_bf_argk_domain(node, "fscanf", 0);
  FileRec* rec = static_cast<FileRec*>(file->xdata);
  if (!fileReadable(rec)) error_file_read(nullptr, rec);
  if (listData(args)[1]->l2type != L2_STRING) error_bf_arg_domain(node, "fscanf");
  fileTurn(rec, FILE_WAY_READ);
  return scanf_from_file(rec, listData(args)[1], node);
}
