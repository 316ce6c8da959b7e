// The stack of input sources (console at the bottom, scripts above) and script lookup.
#include "frontend/input.h"
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>
#include "core/output.h"
#include "core/exits.h"
#include "values/file_output.h"
#include "frontend/globals.h"
#include "frontend/parse_errors.h"
#include "frontend/parser_state.h"
#include "platform/stream_buffer.h"
#include "values/construct.h"
#include "values/file_names.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/vector.h"

InputHooks inputHooks;

namespace {

VSFileList* newVSFileList(Value* name, FILE* file) {
  VSFileList* e = newBlockOf<VSFileList>();
  e->name = linkMat(name);
  e->file = file;
  e->line = 0;
  e->lineEnded = false;
  e->ended = false;
  e->readRefused = false;
  std::memset(e->pushback, 0, sizeof e->pushback);
  e->next = nullptr;
  return e;
}

void freeVSFileList(VSFileList* entry) {
  if (entry->file) fclose(entry->file);
  ucReleaseMat(entry->name);
  recycleBlockOf(entry);
}

}  // namespace

void initInputSources() { persistent().filelist = newVSFileList(theEmptyMat(), nullptr); }

VSFileList* updateCurrentFile(Value* name, FILE* file) {
  VSFileList* e = newVSFileList(name, file);
  e->next = persistent().filelist;
  persistent().filelist = e;
  return e;
}

// The source on top goes; the console is never popped.
static void changeCurrentFileBack() {
  if (!persistent().filelist->next) return;
  VSFileList* top = persistent().filelist;
  persistent().filelist = top->next;
  freeVSFileList(top);
}

void resetFileList() {
  while (persistent().filelist->next) changeCurrentFileBack();
  std::memset(persistent().filelist->pushback, 0, sizeof persistent().filelist->pushback);
}

void markSourceEnded() {
  if (persistent().filelist->next) persistent().filelist->ended = true;
}

int getCurrLineNum() { return persistent().filelist->line + (persistent().filelist->lineEnded ? 0 : 1); }

bool readingConsole() {
  const VSFileList* e = persistent().filelist;
  while (e->ended) e = e->next;
  return e->next == nullptr;
}

namespace {
// One byte of the stream. A read that a signal broke off (a FIFO or a terminal waiting for its
// writer) is no read error: Ctrl-C stops the command there, and any other signal (a window
// resized) lets the read go on. False at the end or on a read the system refused.
bool readByteThroughSignals(FILE* stream, unsigned char* byte) {
  while (fread(byte, 1, 1, stream) != 1) {
    if (!ferror(stream) || errno != EINTR) return false;
    clearerr(stream);
    pollInterrupt();
  }
  return true;
}

// A script the system stops giving (a read error) ends there as at its end, but is told once,
// naming its place: what ran of it is not all it holds.
void tellScriptReadRefused(VSFileList* e, int reason) {
  if (!ferror(e->file) || e->readRefused) return;
  e->readRefused = true;
  xMesg("Error %s %d: reading failed: %s", getCurrentFileName(), getCurrLineNum(), strerror(reason));
}
}  // namespace

int readch() {
  while (persistent().filelist->ended) changeCurrentFileBack();
  int c;
  if (persistent().filelist->file) {
    for (;;) {
      unsigned char byte;
      if (!readByteThroughSignals(persistent().filelist->file, &byte)) {
        tellScriptReadRefused(persistent().filelist, errno);
        c = -1;
        break;
      }
      c = byte;
      if (c == 10 && parserState().lastWasCR) { parserState().lastWasCR = false; continue; }
      parserState().lastWasCR = (c == 13);
      if (c == 13) c = 10;
      break;
    }
  } else {
    c = inputHooks.consoleChar ? inputHooks.consoleChar() : -1;
    ++parserState().charcount;
    parserState().lastWasCR = false;
  }
  if (c == 10) ++persistent().filelist->line;
  if (c != -1) persistent().filelist->lineEnded = c == 10;
  return c;
}

int getExtraCh() {
  // An ended script with nothing pending gives way to the source below and what it has pending.
  while (persistent().filelist->ended && !persistent().filelist->pushback[0]) changeCurrentFileBack();
  char* pb = persistent().filelist->pushback;
  int c = static_cast<unsigned char>(pb[0]);
  if (c) std::memmove(pb, pb + 1, 3);
  pb[3] = 0;
  return c;
}

void setExtraCh(int c) {
  char* pb = persistent().filelist->pushback;
  if (pb[2]) parseFail(getCurrLineNum(), "too many extra characters");
  std::memmove(pb + 1, pb, 2);
  pb[0] = static_cast<char>(c);
  pb[3] = 0;
}

int parsingInProgress() { return parserState().charcount; }

// A directory opens for reading as a stream that fails at its first read, read as an empty
// file or, by a loop waiting for its end, for ever: it is refused as the system refuses writing
// one, the reason left in errno.
// The open of a FIFO waits for its other end, and a signal breaks the wait off: Ctrl-C stops
// the command there as it stops any other (never an open that failed, which a try would
// catch); any other signal (a window resized) lets the wait go on.
FILE* openGFile(const char* path, const char* mode) {
  FILE* f = fopen(path, mode);
  while (!f && errno == EINTR) {
    pollInterrupt();
    f = fopen(path, mode);
  }
  struct stat st;
  if (f && fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    fclose(f);
    errno = EISDIR;
    return nullptr;
  }
  return f;
}

namespace {
std::string joinPath(const char* dir, const char* name) {
  std::string path = dir;
  if (path.empty() || path.back() != '/') path += '/';
  return path + name;
}

// The first string entry of libpaths under which the name opens; the stream is left open. When
// none opens, *reason is the first refusal that is not a missing file (a directory, too many
// open files, a name too long), else ENOENT: that one is what the user needs to hear.
FILE* searchLibPaths(const char* name, std::string* found, int* reason) {
  *reason = ENOENT;
  int gv = findGvByStr("libpaths");
  if (gv == NO_INDEX) return nullptr;
  Value* paths = getGv(gv);
  if (paths->l2type != L2_LIST && paths->l2type != L2_VLIST) return nullptr;
  for (uint32_t i = 0; i < paths->len; ++i) {
    Value* dir = listData(paths)[i];
    if (dir->l2type != L2_STRING) continue;
    std::string path = joinPath(strData(dir), name);
    if (FILE* f = openGFile(path.c_str(), "rb")) {
      if (found) *found = path;
      return f;
    }
    // An entry that is no directory holds no script either.
    if (*reason == ENOENT && errno != ENOTDIR) *reason = errno;
  }
  return nullptr;
}
}  // namespace

// A relative script name is searched only along the string entries of libpaths.
FILE* openXFile(const char* name, int* reason) {
  int why = 0;
  FILE* f = nullptr;
  if (name[0] == '/') {
    f = openGFile(name, "rb");
    why = errno;
  } else {
    f = searchLibPaths(name, nullptr, &why);
  }
  if (reason) *reason = f ? 0 : why;
  return f;
}

Value* getAbsolutePath(const char* name) {
  if (name[0] == '/') return nullptr;
  std::string path;
  int reason = 0;
  FILE* f = searchLibPaths(name, &path, &reason);
  if (!f) return nullptr;
  fclose(f);
  return newStrMatCopy(path.c_str());
}

FILE* openHFile(const char* subject) {
  int gv = findGvByStr("help_file_path");
  Value* dir = gv == NO_INDEX ? nullptr : getGv(gv);
  if (!dir || dir->l2type != L2_STRING) xAbort("cannot open help file");
  std::string path = joinPath(strData(dir), subject) + ".txt";
  return openGFile(path.c_str(), "rb");
}

int changeDir(const char* path) { return chdir(path); }

// ---- file values ----

FileRec* open_file(FileRec* rec, Value* name, const char* mode, int* reason) {
  int refused = fileNameRefusal(name);
  FILE* f = refused ? nullptr : openGFile(strData(name), mode);
  if (!f && !refused) refused = errno;
  if (reason) *reason = refused;
  if (!f) return nullptr;
  if (!rec) rec = newBlockOf<FileRec>();
  else if (rec->name) ucReleaseMat(rec->name);  // the name a closed record kept
  rec->name = linkMat(name);
  rec->file = f;
  uint8_t bits = 0;
  for (const char* p = mode; *p; ++p) {
    switch (*p) {
      case 'r': bits |= FILE_MODE_R; break;
      case 'w': bits |= FILE_MODE_W; break;
      case 'a': bits |= FILE_MODE_A; break;
      case '+': bits |= FILE_MODE_PLUS; break;
      case 't': bits |= FILE_MODE_T; break;
      default: break;
    }
  }
  rec->mode = bits;
  rec->open = 1;
  rec->way = 0;
  rec->itemsize = 1;
  chooseWriteRoute(rec);
  enlistOpenFile(rec);
  return rec;
}

int close_file(FileRec* rec, int* reason) {
  if (!rec->open) {
    xMesg("file status=0");
    return 0;
  }
  // The name stays until the record is freed: messages about the closed file still read it.
  int refused = closeFileStream(rec);
  if (reason) *reason = refused;
  return 1;
}

namespace {

// Keeps room for one more character and the terminator.
void lineBuffPut(size_t pos, int c) {
  auto& p = persistent();
  if (pos + 2 > p.lineBuffSize) {
    // Doubling: a line of ten million characters is copied a few times, not a hundred thousand.
    size_t grown = p.lineBuffSize < 64 ? 128 : 2 * p.lineBuffSize;
    p.lineBuff = static_cast<char*>(p.lineBuff ? m_realloc(p.lineBuff, p.lineBuffSize, grown) : m_malloc(grown));
    p.lineBuffSize = grown;
  }
  p.lineBuff[pos] = static_cast<char>(c);
}


// The line buffer's room kept from one read to the next.
constexpr size_t kKeptLineBuff = size_t{1} << 20;
}  // namespace

void releaseLongLineRoom() {
  auto& p = persistent();
  if (p.lineBuffSize <= kKeptLineBuff) return;
  m_free(p.lineBuff, p.lineBuffSize);
  p.lineBuff = nullptr;
  p.lineBuffSize = 0;
}

namespace {

// The text of one line as it is read. Its first part is the shared line buffer, doubling up to
// kFirstPart and keeping the room of ordinary lines from one read to the next; a longer line goes
// on in parts of kFirstPart of their own, so that no copy of gigabytes (a realloc of the whole)
// stands between two polls, and the parts and the room past kKeptLineBuff go back to the system
// once the read is over, however it ended.
constexpr size_t kFirstPart = size_t{64} << 20;
// The longest text a string value holds.
constexpr size_t kLongestLine = UINT32_MAX - 1;

class LineText {
 public:
  LineText() = default;
  LineText(const LineText&) = delete;
  LineText& operator=(const LineText&) = delete;
  ~LineText() {
    for (char* part : parts_) m_free(part, kFirstPart);
    releaseLongLineRoom();
  }

  size_t size() const { return size_; }

  void append(const char* from, size_t n) {
    // Past what a string holds the line can never be a value: refused as its value would be.
    if (n > kLongestLine - size_) allocFailed(uint64_t{size_} + n + 1);
    while (n > 0) {
      auto [at, room] = roomAtEnd();
      size_t k = n < room ? n : room;
      memcpy(at, from, k);
      size_ += k;
      from += k;
      n -= k;
    }
  }
  void put(char c) { append(&c, 1); }

  // A new string of every byte of the line, a NUL among them.
  Value* value() const {
    auto& p = persistent();
    if (parts_.empty()) return newStrMatOf(p.lineBuff, size_);
    Value* s = newStrMat(static_cast<uint32_t>(size_ + 1));
    char* out = strData(s);
    memcpy(out, p.lineBuff, kFirstPart);
    size_t done = kFirstPart;
    for (char* part : parts_) {
      size_t k = size_ - done < kFirstPart ? size_ - done : kFirstPart;
      memcpy(out + done, part, k);
      done += k;
    }
    out[size_] = '\0';
    return s;
  }

 private:
  // Where the next byte goes and the room there, grown first when there is none.
  std::pair<char*, size_t> roomAtEnd() {
    auto& p = persistent();
    if (size_ < kFirstPart) {
      if (size_ >= p.lineBuffSize) {
        // Doubling: a line of ten million characters is copied a few times, not a hundred thousand.
        size_t grown = p.lineBuffSize < 64 ? 128 : 2 * p.lineBuffSize;
        if (grown > kFirstPart) grown = kFirstPart;
        p.lineBuff = static_cast<char*>(p.lineBuff ? m_realloc(p.lineBuff, p.lineBuffSize, grown) : m_malloc(grown));
        p.lineBuffSize = grown;
      }
      // A buffer a word read left larger still ends the first part at kFirstPart.
      size_t first = p.lineBuffSize < kFirstPart ? p.lineBuffSize : kFirstPart;
      return {p.lineBuff + size_, first - size_};
    }
    size_t inPart = (size_ - kFirstPart) % kFirstPart;
    if (inPart == 0 && (size_ - kFirstPart) / kFirstPart == parts_.size())
      parts_.push_back(static_cast<char*>(m_malloc(kFirstPart)));
    return {parts_.back() + inPart, kFirstPart - inPart};
  }

  size_t size_ = 0;
  std::vector<char*> parts_;
};

// Ctrl-C inside a line or word: what was taken of it goes back to the stream, so that the next
// read gets it whole. Up to kMostPushedBack the bytes are all in the line buffer.
static_assert(kMostPushedBack <= kFirstPart);
[[noreturn]] void stopReading(FILE* f, size_t taken) {
  giveBackTaken(f, persistent().lineBuff, taken);
  takeInterrupt();
}

// A read that met no character: the end of the file, or a wait for more of a pipe or terminal
// that a signal broke off. Ctrl-C (or a request to end) then stops the read as a poll would,
// the taken bytes given back; another signal leaves the stream to be read on. True at the end.
bool endOfStream(FILE* f, size_t taken) {
  if (!ferror_unlocked(f) || errno != EINTR) return true;
  if (interruptDue()) stopReading(f, taken);
  clearerr_unlocked(f);
  return false;
}
}  // namespace

// A line ends at "\n", "\r\n" or the end of the file; a "\r" before anything else stays in the
// line with the character after it. The stream's read-ahead is scanned in bulk, polling once
// per fill of it; where it is empty, one character is read the plain way, which fills it.
// Each call first forgets an end of file met before, so that lines another writer has added
// since are read, as a reader following a log expects.
Value* get_line(FileRec* rec) {
  if (!rec->open) return nullptr;
  LineText line;
  FILE* f = rec->file;
  clearerr_unlocked(f);
  bool atEof = false;
  for (;;) {
    // A line may be any length. Here every character taken is in the line, the line end not
    // yet taken.
    if (interruptDue()) stopReading(f, line.size());
    const char *begin, *end;
    streamReadAhead(f, &begin, &end);
    if (begin != end) {
      size_t n = static_cast<size_t>(end - begin);
      const char* nl = static_cast<const char*>(memchr(begin, '\n', n));
      const char* cr = static_cast<const char*>(memchr(begin, '\r', nl ? static_cast<size_t>(nl - begin) : n));
      const char* stop = cr ? cr : nl ? nl : end;
      size_t take = static_cast<size_t>(stop - begin);
      line.append(begin, take);
      streamConsume(f, stop == end ? take : take + 1);
      if (stop == nl) break;
      if (stop == end) continue;
    } else {
      int c = getc_unlocked(f);
      if (c == EOF) {
        if (!endOfStream(f, line.size())) continue;
        atEof = true;
        break;
      }
      if (c == '\n') break;
      if (c != '\r') {
        line.put(static_cast<char>(c));
        continue;
      }
    }
    // A "\r" was taken: with "\n" after it the line ends, else both characters stay.
    int d = getc_unlocked(f);
    while (d == EOF && ferror_unlocked(f) && errno == EINTR) {
      // Given back, the "\r" is read again with what follows it.
      if (interruptDue()) {
        line.put('\r');
        stopReading(f, line.size());
      }
      clearerr_unlocked(f);
      d = getc_unlocked(f);
    }
    if (d == '\n') break;
    if (d == EOF) { atEof = true; break; }
    line.put('\r');
    line.put(static_cast<char>(d));
  }
  if (atEof && line.size() == 0) return nullptr;
  return line.value();
}

void giveBackTaken(FILE* stream, const char* bytes, size_t n) {
  streamGiveBack(stream, bytes, n, kMostPushedBack);
}

void clearReadError(FILE* stream) {
  if (!feof(stream)) clearerr(stream);
}

namespace {
// Ctrl-C inside a run: its part goes back to the stream, as a line's does.
char* giveBackWordRun(FILE* stream, size_t taken, bool* stopped) {
  clearerr(stream);
  giveBackTaken(stream, persistent().lineBuff, taken);
  *stopped = true;
  return nullptr;
}
}  // namespace

char* get_string(FILE* stream, bool* stopped) {
  *stopped = false;
  size_t pos = 0;
  for (;;) {
    if (pos % kPollPeriod == 0 && interruptDue()) return giveBackWordRun(stream, pos, stopped);
    int c = fgetc(stream);
    if (c == EOF) {
      if (ferror(stream) && errno == EINTR && interruptDue()) return giveBackWordRun(stream, pos, stopped);
      if (!endOfStream(stream, pos)) continue;
      if (pos == 0) return nullptr;
      break;
    }
    if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') break;
    lineBuffPut(pos++, c);
  }
  lineBuffPut(pos, 0);
  return persistent().lineBuff;
}

Value* getFileMode(unsigned bits) {
  static const struct {
    unsigned bits;
    const char* text;
  } kModes[] = {{1, "r"},  {2, "w"},  {4, "a"},  {17, "rt"},  {18, "wt"},  {20, "at"},
                {9, "r+"}, {10, "w+"}, {12, "a+"}, {25, "r+t"}, {26, "w+t"}, {28, "a+t"}};
  for (const auto& m : kModes)
    if (m.bits == (bits & 0xff)) return newStrMatCopy(m.text);
  return theEmptyMat();
}

int xgetline(char** buf, size_t* size, FILE* stream, int* lastEnd) {
  size_t pos = 0;
  for (;;) {
    pollEvery(pos);
    unsigned char byte;
    if (!readByteThroughSignals(stream, &byte)) break;
    if (pos == 0 && byte == '\n' && *lastEnd == '\r') { *lastEnd = '\n'; continue; }
    if (pos + 1 >= *size) {
      size_t grown = *size < 32 ? 64 : 2 * *size;
      *buf = static_cast<char*>(m_realloc(*buf, *size, grown));
      *size = grown;
    }
    if (byte == '\r' || byte == '\n') {
      (*buf)[pos++] = '\n';
      *lastEnd = byte;
      break;
    }
    (*buf)[pos++] = static_cast<char>(byte);
  }
  if (*buf) (*buf)[pos] = 0;
  return static_cast<int>(pos);
}

// Retry with a larger buffer only while the directory does not fit.
Value* getCurrDir() {
  for (uint32_t size = 64;; size *= 2) {
    Value* s = newStrMat(size);
    if (getcwd(strData(s), size)) {
      s->len = static_cast<uint32_t>(std::strlen(strData(s)));
      return s;
    }
    int err = errno;
    releaseMat(s);
    // The working directory may have been removed under the session: the system says so.
    if (err != ERANGE || size > (1u << 30))
      xAbort((std::string("cannot get current directory: ") + strerror(err)).c_str());
  }
}
