// The file builtins fopen, close, writeline, mode and status, the console line reader
// readline, and print.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include "library/support/bfargs.h"
#include "library/builtins/text_bf.h"
#include "console/display.h"
#include "console/editor.h"
#include "runtime/frames/errors.h"
#include "values/file_output.h"
#include "frontend/input.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {

FileRec* fileOf(Value* m) { return static_cast<FileRec*>(m->xdata); }
}  // namespace

Value* open_bf(Value* args, Vector*, PcNode* node) {
  Value* name;
  const char* mode = "r";
  if (args->l2type == L2_STRING) {
    name = args;
  } else if (bfArgIsList(args)) {
    if (args->len != 2) error_bf_nargs(node, "open", static_cast<int>(args->len), 2);
    name = listData(args)[0];
    if (name->l2type != L2_STRING) error_bf_filename(node);
    if (listData(args)[1]->l2type != L2_STRING) error_bf_fileoptions(node);
    mode = strData(listData(args)[1]);
  } else {
    error_bf_filename(node);
  }
  int reason = 0;
  FileRec* rec = open_file(nullptr, name, mode, &reason);
  if (!rec) error_file_open(nullptr, name, nullptr, reason);
  return newBareOf(L2_FILE, rec);
}

Value* close_bf(Value* x, Vector*, PcNode* node) {
  if (x->l2type != L2_FILE) error_bf_arg_domain(node, "close");
  // Closed either way; what the buffer held and could not be written out is an error of the
  // close, as of the fprintf that would have met it.
  int reason = 0;
  close_file(fileOf(x), &reason);
  if (reason) error_file_write_failed(nullptr, fileOf(x), reason);
  return theEmptyMat();
}

Value* getline_bf(Value* x, Vector*, PcNode* node) {
  const char* prompt = nullptr;
  if (x->l2type == L2_STRING) prompt = strData(x);
  // Anything but the prompt is refused; a value that is no list counts as one argument.
  else if (!ISEMPTY(x))
    error_bf_nargs(node, "getline", static_cast<int>(bfArgCount(x)), 0, 1, "a string, the prompt");
  int start = 0, last = -1;
  const char* line = getLine(prompt, &start, &last);
  // The line buffer is not terminated: exactly the typed columns are copied.
  uint32_t n = last >= start ? static_cast<uint32_t>(last - start + 1) : 0;
  Value* s = newStrMat(n + 1);
  memcpy(strData(s), line + start, n);
  strData(s)[n] = '\0';
  return s;
}

Value* writeline_bf(Value* args, Vector*, PcNode* node) {
  if (!bfArgIsList(args) || args->len != 2)
    error_bf_nargs(node, "writeline", static_cast<int>(bfArgCount(args)), 2);
  Value* file = listData(args)[0];
  Value* text = listData(args)[1];
  if (file->l2type != L2_FILE || text->l2type != L2_STRING) error_file_writeline(nullptr, file, text);
  FileRec* rec = fileOf(file);
  // Appending is writing, as for fprintf and the file methods.
  if (!fileWritable(rec)) error_file_write(nullptr, rec);
  fileTurn(rec, FILE_WAY_WRITE);
  size_t n = strlen(strData(text));
  if (writeFileText(rec, strData(text), n, "\n", 1) == n + 1) return newRealScalarMat(static_cast<double>(n + 1));
  tellWriteFailed(rec, errno);
  return newRealScalarMat(-1.0);
}

Value* print_bf(Value* x, Vector*, PcNode*) {
  dispMat(x);
  return theNullMat();
}

Value* mode_bf(Value* x, Vector*, PcNode*) {
  if (x->l2type != L2_FILE || !fileOf(x)->open) return theEmptyMat();
  return getFileMode(fileOf(x)->mode);
}

Value* status_bf(Value* x, Vector*, PcNode*) {
  if (x->l2type != L2_FILE) return theEmptyMat();
  return fileOf(x)->open ? theTrueMat() : theFalseMat();
}
