// The automatic fields of file values: name, end-of-file and error flags, mode and status.
#include <cstdio>
#include "frontend/input.h"
#include "library/fields/autofields.h"
#include "runtime/frames/errors.h"
#include "values/construct.h"
#include "values/payload.h"

namespace {
FileRec* fileOf(Matrix* m) { return static_cast<FileRec*>(m->xdata); }

// The flags and the mode are read from the stream, which a closed file no longer has.
FileRec* openFile(PcNode* node, Matrix* v) {
  FileRec* f = fileOf(v);
  if (!f->open) error_file_read(node, f);
  return f;
}
}  // namespace

Matrix* mat_field_fname_file(Matrix* v, PcNode*) {
  FileRec* f = fileOf(v);
  return f->open ? f->name : theEmptyMat();
}

Matrix* mat_field_feof_file(Matrix* v, PcNode* node) { return newIntScalarMat(feof(openFile(node, v)->file)); }

Matrix* mat_field_ferror_file(Matrix* v, PcNode* node) { return newIntScalarMat(ferror(openFile(node, v)->file)); }

Matrix* mat_field_fmode_file(Matrix* v, PcNode* node) { return getFileMode(openFile(node, v)->mode); }

Matrix* mat_field_fstatus_file(Matrix* v, PcNode*) { return fileOf(v)->open ? theTrueMat() : theFalseMat(); }
