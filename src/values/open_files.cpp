// The list of open files, and closing one with what the system answered.
#include "values/open_files.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include "core/output.h"
#include "core/persistent.h"
#include "values/value_errors.h"

void enlistOpenFile(FileRec* rec) {
  FileRec*& head = persistent().openFiles;
  rec->prevOpen = nullptr;
  rec->nextOpen = head;
  if (head) head->prevOpen = rec;
  head = rec;
}

namespace {
void delist(FileRec* rec) {
  if (rec->prevOpen) rec->prevOpen->nextOpen = rec->nextOpen;
  else persistent().openFiles = rec->nextOpen;
  if (rec->nextOpen) rec->nextOpen->prevOpen = rec->prevOpen;
  rec->nextOpen = rec->prevOpen = nullptr;
}

// The flush is asked for apart from the close, whose answer does not say which of the two
// failed; a stream only read has nothing to write out, and what its close answers is no loss.
int writeOut(FileRec* rec) {
  if (!fileWritable(rec)) return 0;
  return fflush(rec->file) == 0 ? 0 : errno;
}
}  // namespace

int closeFileStream(FileRec* rec) {
  int reason = writeOut(rec);
  bool writable = fileWritable(rec);
  if (fclose(rec->file) != 0 && writable && !reason) reason = errno;
  rec->open = 0;
  delist(rec);
  return reason;
}

void tellWriteFailed(const FileRec* rec, int reason) {
  xMesg("file '%s' writing failed: %s", fileName(rec), strerror(reason));
}

int writeOutOpenFiles() {
  int failed = 0;
  for (FileRec* rec = persistent().openFiles; rec; rec = rec->nextOpen) {
    if (int reason = writeOut(rec)) {
      fprintf(stderr, "velmo: file '%s' writing failed: %s\n", fileName(rec), strerror(reason));
      ++failed;
    }
  }
  return failed;
}
