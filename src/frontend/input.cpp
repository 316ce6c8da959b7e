// The stack of input sources (console at the bottom, scripts above) and script lookup.
#include "frontend/input.h"
#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>
#include "console/console.h"
#include "console/editor.h"
#include "executor/exits.h"
#include "frontend/globals.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/vector.h"

int charcount = 0;

namespace {
VSFileList* filelist = nullptr;
bool lastWasCR = false;  // shared by all sources, so CR LF counts once
}  // namespace

VSFileList* newVSFileList(Matrix* name, FILE* file) {
  VSFileList* e = newBlockOf<VSFileList>();
  e->name = linkMat(name);
  e->file = file;
  e->line = 0;
  std::memset(e->pushback, 0, sizeof e->pushback);
  e->next = nullptr;
  return e;
}

void freeVSFileList(VSFileList* entry) {
  if (entry->file) fclose(entry->file);
  ucReleaseMat(entry->name);
  recycleBlockOf(entry);
}

void initInputSources() { filelist = newVSFileList(theEmptyMat(), nullptr); }

VSFileList* updateCurrentFile(Matrix* name, FILE* file) {
  VSFileList* e = newVSFileList(name, file);
  e->next = filelist;
  filelist = e;
  return e;
}

// The console is never popped.
void changeCurrentFileBack() {
  if (!filelist->next) return;
  VSFileList* top = filelist;
  filelist = top->next;
  freeVSFileList(top);
}

void resetFileList() {
  while (filelist->next) changeCurrentFileBack();
  std::memset(filelist->pushback, 0, sizeof filelist->pushback);
}

int getCurrLineNum() { return filelist->line; }

const char* getCurrentFileName() {
  Matrix* n = filelist->name;
  return n->l2type == L2_STRING ? strData(n) : "";
}

bool readingConsole() { return filelist->next == nullptr; }

int readch() {
  int c;
  if (filelist->file) {
    for (;;) {
      unsigned char byte;
      if (fread(&byte, 1, 1, filelist->file) != 1) { c = -1; break; }
      c = byte;
      if (c == 10 && lastWasCR) { lastWasCR = false; continue; }
      lastWasCR = (c == 13);
      if (c == 13) c = 10;
      break;
    }
  } else {
    c = getChar();
    ++charcount;
    lastWasCR = false;
  }
  if (c == 10) ++filelist->line;
  return c;
}

int getExtraCh() {
  char* pb = filelist->pushback;
  int c = static_cast<unsigned char>(pb[0]);
  if (c) std::memmove(pb, pb + 1, 3);
  pb[3] = 0;
  return c;
}

void setExtraCh(int c) {
  char* pb = filelist->pushback;
  if (pb[2]) {
    xMesg("Error %s %d: too many extra characters", getCurrentFileName(), getCurrLineNum());
    parseError(nullptr);
  }
  std::memmove(pb + 1, pb, 2);
  pb[0] = static_cast<char>(c);
  pb[3] = 0;
}

int parsingInProgress() { return charcount; }

FILE* openGFile(const char* path, const char* mode) { return fopen(path, mode); }

// A relative script name is searched only along the string entries of libpaths.
FILE* openXFile(const char* name, int) {
  if (name[0] == '/') return openGFile(name, "rb");
  int gv = findGvByStr("libpaths");
  if (gv == NO_INDEX) return nullptr;
  Matrix* paths = getGv(gv);
  if (paths->l2type != L2_LIST && paths->l2type != L2_VLIST) return nullptr;
  for (uint32_t i = 0; i < paths->len; ++i) {
    Matrix* dir = listData(paths)[i];
    if (dir->l2type != L2_STRING) continue;
    std::string path = strData(dir);
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    if (FILE* f = openGFile(path.c_str(), "rb")) return f;
  }
  return nullptr;
}

int xgetline(char** buf, size_t* size, FILE* stream, int* lastEnd) {
  size_t pos = 0;
  for (;;) {
    unsigned char byte;
    if (fread(&byte, 1, 1, stream) != 1) break;
    if (pos == 0 && byte == '\n' && *lastEnd == '\r') { *lastEnd = '\n'; continue; }
    if (pos + 1 >= *size) {
      *buf = static_cast<char*>(m_realloc(*buf, *size, *size + 64));
      *size += 64;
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
Matrix* getCurrDir() {
  for (uint32_t size = 64;; size *= 2) {
    Matrix* s = newStrMat(size);
    if (getcwd(strData(s), size)) {
      s->len = static_cast<uint32_t>(std::strlen(strData(s)));
      return s;
    }
    int err = errno;
    releaseMat(s);
    if (err != ERANGE || size > (1u << 30)) xAbort("cannot get current directory");
  }
}
