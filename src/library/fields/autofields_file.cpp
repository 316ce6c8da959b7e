// The automatic fields of file values: name, end-of-file and error flags, mode and status.
#include <cstdio>
#include "frontend/input.h"
#include "library/fields/autofields.h"
#include "runtime/frames/errors.h"
#include "values/construct.h"
#include "values/payload.h"

namespace {
FileRec* fileOf(Value* m) { return static_cast<FileRec*>(m->xdata); }

// The flags and the mode are read from the stream, which a closed file no longer has.
FileRec* openFile(PcNode* node, Value* v) {
  FileRec* f = fileOf(v);
  if (!f->open) error_file_read(node, f);
  return f;
}
}  // namespace

Value* mat_field_fname_file(Value* v, PcNode*) {
  FileRec* f = fileOf(v);
  return f->open ? f->name : theEmptyMat();
}

Value* mat_field_feof_file(Value* v, PcNode* node) { return newIntScalarMat(feof(openFile(node, v)->file)); }

Value* mat_field_ferror_file(Value* v, PcNode* node) { return newIntScalarMat(ferror(openFile(node, v)->file)); }

Value* mat_field_fmode_file(Value* v, PcNode* node) { return getFileMode(openFile(node, v)->mode); }

Value* mat_field_fstatus_file(Value* v, PcNode*) { return fileOf(v)->open ? theTrueMat() : theFalseMat(); }
