// Script builtins (run, with) that push a script as the input source, and objsizes.
#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include "library/builtins/script_bf.h"
#include "library/builtins/builtin_maintainers.h"
#include "core/output.h"
#include "runtime/frames/errors.h"
#include "frontend/funccode.h"
#include "frontend/input.h"
#include "frontend/parser_state.h"
#include "frontend/scopes.h"
#include "values/construct.h"
#include "values/file_names.h"
#include "values/hash.h"
#include "values/memory.h"
#include "values/objects.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/stackqueue.h"
#include "values/vlfield.h"

namespace {
// A file that with has run: its path (linked) and its modification time when it last ran.
struct WithEntry {
  Value* path;
  time_t mtime;
};

// Made by the first with and grows until a reset forgets it.

WithEntry* findWithEntry(const char* path) {
  for (uint32_t i = 0; i < parserState().withfilevec->count; ++i) {
    WithEntry* e = static_cast<WithEntry*>(elementAt(parserState().withfilevec, i));
    if (strcmp(strData(e->path), path) == 0) return e;
  }
  return nullptr;
}

// Whether the file at path should run now; records its time when it should. A file whose
// status cannot be read leaves no record, so it runs once it exists.
bool dueToRun(const char* path) {
  struct stat st;
  if (stat(path, &st) != 0) return true;
  if (!parserState().withfilevec) parserState().withfilevec = newVector(8);
  if (WithEntry* e = findWithEntry(path)) {
    if (difftime(st.st_mtime, e->mtime) < 0.1) return false;
    e->mtime = st.st_mtime;
    return true;
  }
  WithEntry* e = newBlockOf<WithEntry>();
  e->path = linkMat(newStrMatCopy(path));
  e->mtime = st.st_mtime;
  addElement(parserState().withfilevec, e);
  return true;
}

void forgetFileRun(void* entry) {
  WithEntry* e = static_cast<WithEntry*>(entry);
  ucReleaseMat(e->path);
  recycleBlockOf(e);
}

}  // namespace

void forgetFilesRun() {
  if (!parserState().withfilevec) return;
  freeVector(parserState().withfilevec, forgetFileRun);
  parserState().withfilevec = nullptr;
}

Value* run_bf(Value* x, Vector*, PcNode* node) {
  if (x->l2type != L2_STRING) error_file_open(node, x, nullptr);
  int reason = fileNameRefusal(x);
  FILE* f = reason ? nullptr : openXFile(strData(x), &reason);
  if (!f) {
    // A relative name missing under every entry of libpaths is told as it always was; any
    // other refusal says why.
    if (reason == ENOENT && strData(x)[0] != '/') reason = 0;
    error_file_open(node, x, nullptr, reason);
  }
  updateCurrentFile(x, f);
  return theNullMat();
}

Value* with_bf(Value* x, Vector*, PcNode* node) {
  if (x->l2type != L2_STRING) return theNullMat();
  if (int refused = fileNameRefusal(x)) error_file_open(node, x, nullptr, refused);
  Value* resolved = getAbsolutePath(strData(x));
  const char* path = resolved ? strData(resolved) : strData(x);
  if (!dueToRun(path)) {
    releaseMat(resolved);
    return theNullMat();
  }
  FILE* f = openGFile(path, "r");
  int reason = errno;
  releaseMat(resolved);
  if (!f) error_file_open(node, x, nullptr, reason);
  updateCurrentFile(x, f);
  return theNullMat();
}

Value* objsizes_bf(Value*, Vector*, PcNode*) {
  struct RecordSize {
    const char* format;
    size_t size;
  };
  const RecordSize sizes[] = {
      {"Matrix size: %d", sizeof(Value)},
      {"Variable size: %d", sizeof(Variable)},
      {"Xobject size: %d", sizeof(Xobject)},
      {"Xclass size: %d", sizeof(Xclass)},
      {"CtVar size: %d", sizeof(CtVar)},
      {"FuncRec size: %d", sizeof(FuncRec)},
      {"FuncRecData size: %d", sizeof(FuncCode)},
      {"Bfunc size: %d", sizeof(Bfunc)},
      {"Vector size: %d", sizeof(Vector)},
      {"index Vector size: %d", sizeof(Vector)},
      {"xfield size: %d", sizeof(VLField)},
      {"sfield size: %d", sizeof(Sfield)},
      {"hashnode size: %d", sizeof(HashNode)},
      {"hashtable size: %d", sizeof(HashTable)},
      {"xset size: %d", sizeof(Xset)},
      {"xlistnode size: %d", sizeof(XlistNode)},
  };
  xMesg("runtime obj sizes:");
  for (const RecordSize& r : sizes) xMesg(r.format, static_cast<int>(r.size));
  return theEmptyMat();
}
