// Methods of file values: reading, writing, positioning and reopening.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include "library/builtins/text_bf.h"
#include "core/errors.h"
#include "core/exits.h"
#include "core/output.h"
#include "runtime/frames/errors.h"
#include "library/methods/file_methods.h"
#include "values/file_output.h"
#include "frontend/input.h"
#include "frontend/tree.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/extract.h"
#include "values/kinds.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {
FileRec* fileOf(Value* m) { return static_cast<FileRec*>(m->xdata); }

Value* evalArg(PcNode* args, uint32_t k) {
  PcNode* n = args->operands[k];
  return n->fn(n);
}

FileRec* openFile(PcNode* node, Value* recv) {
  FileRec* f = fileOf(recv);
  if (!f->open) error_file_read(node, f);
  return f;
}

// The file about to be read or written, turned that way.
FileRec* readableFile(PcNode* node, Value* recv) {
  FileRec* f = fileOf(recv);
  if (!fileReadable(f)) error_file_read(node, f);
  fileTurn(f, FILE_WAY_READ);
  return f;
}

// A read that gave nothing because the system refused it (an input/output error) is no end of
// the file: it is raised with the system's reason. What a read gave before a refusal is
// answered, and the next read meets the refusal. The read cleared the error indicator first.
void refuseFailedRead(PcNode* node, FileRec* f) {
  if (ferror(f->file) && errno != EINTR) error_file_read_failed(node, f, errno);
}

FileRec* writableFile(PcNode* node, Value* recv) {
  FileRec* f = fileOf(recv);
  if (!fileWritable(f)) error_file_write(node, f);
  fileTurn(f, FILE_WAY_WRITE);
  return f;
}

// A stream offset wider than an integer scalar comes back as a real number.
Value* offsetValue(int64_t x) {
  if (x >= INT32_MIN && x <= INT32_MAX) return newIntScalarMat(static_cast<int32_t>(x));
  return newRealScalarMat(static_cast<double>(x));
}

// The position value of getpos: 12 bytes, the 64-bit offset and a check word over it, so
// that setpos knows a value getpos made and never hands the stream a position of its own.
constexpr uint32_t kPosBytes = 12;
uint32_t positionCheck(int64_t offset) {
  uint64_t u = static_cast<uint64_t>(offset);
  return 0x56504f53u ^ static_cast<uint32_t>(u) ^ static_cast<uint32_t>(u >> 32) * 2654435761u;
}

bool readPosition(Value* v, int64_t* offset) {
  if (v->l2type != L2_BYTE_MATRIX || v->len != kPosBytes) return false;
  uint32_t check;
  memcpy(offset, byteData(v), sizeof(int64_t));
  memcpy(&check, byteData(v) + sizeof(int64_t), sizeof(uint32_t));
  return *offset >= 0 && check == positionCheck(*offset);
}

// Bytes written by "write" for each kind that has a machine form: element size and count.
// Triangular, symmetric and factored matrices keep every element as a real matrix does.
bool machineForm(Value* v, const void** data, size_t* size, size_t* count) {
  if (isDenseReal(v)) {
    *data = v->rdata, *size = sizeof(double), *count = v->len;
    return true;
  }
  switch (v->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR:
      *data = intData(v), *size = sizeof(int32_t), *count = v->len;
      return true;
    case L2_BYTE_MATRIX: case L2_STRING:
      *data = v->xdata, *size = 1, *count = v->len;
      return true;
    case L2_NULL:  // an empty matrix (1:0 too): nothing to write
      *data = "", *size = 1, *count = 0;
      return true;
    default:
      return false;
  }
}

struct SeekBase {
  const char* name;
  int whence;
};
constexpr SeekBase kSeekBases[] = {{"beginning", SEEK_SET}, {"current", SEEK_CUR}, {"end", SEEK_END}};

// Reopens the record on the name with the mode; the same record, so every holder sees it.
Value* reopen(PcNode* node, Value* recv, Value* name, Value* mode) {
  FileRec* f = fileOf(recv);
  if (name->l2type != L2_STRING || (mode && mode->l2type != L2_STRING)) error_file_open(node, name, mode);
  int reason = 0;
  if (f->open && close_file(f, &reason) && reason) tellWriteFailed(f, reason);
  if (!open_file(f, name, mode ? strData(mode) : "r", &reason)) error_file_open(node, name, mode, reason);
  releaseMat(name);
  if (mode) releaseMat(mode);
  return recv;
}
}  // namespace

// A file without the read mode is refused as by every other reading method: answering a
// number there made a loop to the end of the file run for ever.
Value* mat_field_freadline_file(PcNode* node, Value* recv, PcNode*) {
  FileRec* f = readableFile(node, recv);
  Value* line = get_line(f);
  if (!line) refuseFailedRead(node, f);  // get_line clears both indicators first
  return line ? line : theEmptyMat();
}

namespace {
// A read that waits (a pipe, a FIFO, a terminal) is broken off by any signal: Ctrl-C stops
// the command where nothing was taken yet, and any other signal (a window resized) lets the
// read go on. True while the read should go on.
bool readGoesOnAfterSignal(FILE* file, bool tookNothing) {
  if (!ferror(file) || errno != EINTR) return false;
  if (tookNothing) pollInterrupt();
  else if (interruptDue()) return false;  // what was taken is answered; the next poll stops
  clearerr(file);
  return true;
}
}  // namespace

Value* mat_field_fgetchar_file(PcNode* node, Value* recv, PcNode*) {
  FileRec* f = readableFile(node, recv);
  clearReadError(f->file);
  int c = fgetc(f->file);
  while (c == EOF && readGoesOnAfterSignal(f->file, true)) c = fgetc(f->file);
  if (c == EOF) {
    refuseFailedRead(node, f);
    return theEmptyMat();
  }
  Value* s = newStrMat(2);
  strData(s)[0] = static_cast<char>(c);
  return s;
}

Value* mat_field_fclose_file(PcNode*, Value* recv, PcNode*) {
  FileRec* f = fileOf(recv);
  if (!f->open) return theFalseMat();
  int reason = 0;
  close_file(f, &reason);
  if (!reason) return theTrueMat();
  tellWriteFailed(f, reason);
  return theFalseMat();
}

Value* mat_field_fgetpos_file(PcNode* node, Value* recv, PcNode*) {
  FileRec* f = openFile(node, recv);
  off_t at = ftello(f->file);
  if (at < 0) error_file_read(node, f);
  int64_t offset = at;
  uint32_t check = positionCheck(offset);
  Value* pos = newByteMat(kPosBytes, 1);
  memcpy(byteData(pos), &offset, sizeof(int64_t));
  memcpy(byteData(pos) + sizeof(int64_t), &check, sizeof(uint32_t));
  return pos;
}

Value* mat_field_setpos_file(PcNode* node, Value* recv, PcNode* args) {
  FileRec* f = openFile(node, recv);
  Value* v = evalArg(args, 0);
  int64_t offset;
  bool ours = readPosition(v, &offset);
  releaseMat(v);
  if (!ours) error_file_read(node, f);
  bool written = writeOutBeforeMove(f);
  f->way = 0;
  return fseeko(f->file, static_cast<off_t>(offset), SEEK_SET) == 0 && written ? theTrueMat() : theFalseMat();
}

Value* mat_field_ftell_file(PcNode* node, Value* recv, PcNode*) {
  FileRec* f = openFile(node, recv);
  return offsetValue(ftello(f->file));
}

// A closed file is refused as by the other methods that position the stream.
Value* mat_field_frewind_file(PcNode* node, Value* recv, PcNode*) {
  FileRec* f = openFile(node, recv);
  bool written = writeOutBeforeMove(f);
  rewind(f->file);
  f->way = 0;
  return written ? theTrueMat() : theFalseMat();
}

Value* mat_field_flush_file(PcNode* node, Value* recv, PcNode*) {
  FileRec* f = fileOf(recv);
  if (!f->open) error_file_write(node, f);
  if (fflush(f->file) == 0) return theTrueMat();
  tellWriteFailed(f, errno);
  return theFalseMat();
}

Value* mat_field_printf_file(PcNode* node, Value* recv, PcNode* args) {
  FileRec* f = writableFile(node, recv);
  uint32_t n = args->noperands;
  Value* v;
  if (n == 1) {
    v = evalArg(args, 0);
  } else {
    v = newListMat(n);
    for (uint32_t i = 0; i < n; ++i) listData(v)[v->len++] = linkMat(evalArg(args, i));
  }
  // The formatted writer's messages name the argument, or the whole list of them.
  PcNode* argNode = n == 1 ? args->operands[0] : args;
  Value* result;
  if (isList(v)) {
    result = printf_to_file(f, static_cast<int>(v->len), listData(v), argNode);
  } else if (v->l2type == L2_STRING) {
    result = printf_to_file(f, 1, &v, argNode);
  } else {
    error_fprintf(node, v);  // the sweep after the error takes the value
  }
  releaseMat(v);
  return result;
}

Value* mat_field_scanf_file(PcNode* node, Value* recv, PcNode* args) {
  FileRec* f = readableFile(node, recv);
  Value* format = evalArg(args, 0);
  if (format->l2type != L2_STRING) {
    releaseMat(format);
    error_scanf_format_mat(node);
  }
  Value* result = scanf_from_file(f, format, node);
  releaseMat(format);
  return result;
}

Value* mat_field_read_file(PcNode* node, Value* recv, PcNode* args) {
  FileRec* f = readableFile(node, recv);
  Value* v = evalArg(args, 0);
  double x;
  // The count is bounded so that the byte count is checked before anything is allocated.
  bool valid = extract_RS(v, &x) && x >= 0 && x <= INT32_MAX && x == std::floor(x);
  releaseMat(v);
  if (!valid) error_bf_argk_domain(node, "fread", 1);
  size_t n = static_cast<size_t>(x);
  size_t bytes = m_size_mul(n, f->itemsize);
  if (bytes > UINT32_MAX) allocFailed(bytes);
  if (bytes == 0) return theEmptyMat();
  Value* buf = newByteMat(static_cast<uint32_t>(bytes), 1);
  clearReadError(f->file);
  size_t got = fread(byteData(buf), f->itemsize, n, f->file);
  while (got < n && readGoesOnAfterSignal(f->file, got == 0))
    got += fread(byteData(buf) + got * f->itemsize, f->itemsize, n - got, f->file);
  if (got == n) return buf;
  size_t gotBytes = got * f->itemsize;
  if (gotBytes == 0) {
    int reason = errno;
    releaseMat(buf);
    errno = reason;
    refuseFailedRead(node, f);
    return theEmptyMat();
  }
  Value* part = newByteMat(static_cast<uint32_t>(gotBytes), 1);
  memcpy(byteData(part), byteData(buf), gotBytes);
  releaseMat(buf);
  return part;
}

Value* mat_field_write_file(PcNode* node, Value* recv, PcNode* args) {
  FileRec* f = writableFile(node, recv);
  Value* v = evalArg(args, 0);
  // ones(2, 2), 1:5 and identity(3) are real matrices kept in short forms: written as the
  // doubles they stand for.
  const bool shortForm = v->l2type == L2_RANGE || v->l2type == L2_BAND;
  ConvertedValue whole(v, !shortForm, convToDb);
  const void* data;
  size_t size, count;
  size_t written = 0;
  if (machineForm(whole.get(), &data, &size, &count)) {
    size_t bytes = writeFileText(f, static_cast<const char*>(data), size * count);
    if (bytes != size * count) tellWriteFailed(f, errno);
    written = bytes / size;
  } else {
    // Not an error: nothing is written and the count says so, as after a refused write; the
    // kind is named as writeline names what it refuses.
    xMesg("'%s' not a real, integer or byte matrix or a string", getdatatypestr(v->l2type));
  }
  releaseMat(v);
  return newIntScalarMat(static_cast<int32_t>(written));
}

Value* mat_field_writeline_file(PcNode* node, Value* recv, PcNode* args) {
  FileRec* f = writableFile(node, recv);
  Value* text = evalArg(args, 0);
  if (text->l2type != L2_STRING) error_file_writeline(node, recv, text);
  size_t n = strlen(strData(text));
  bool whole = writeFileText(f, strData(text), n, "\n", 1) == n + 1;
  if (!whole) tellWriteFailed(f, errno);
  releaseMat(text);
  return newIntScalarMat(whole ? static_cast<int32_t>(n + 1) : -1);
}

Value* mat_field_seek_file(PcNode* node, Value* recv, PcNode* args) {
  FileRec* f = openFile(node, recv);
  Value* base = evalArg(args, 1);
  Value* offset = evalArg(args, 0);
  int k;
  if (!extract_integer(offset, &k)) error_file_seek(node, f, base, offset);
  releaseMat(offset);
  int whence = -1;
  if (base->l2type == L2_STRING)
    for (const SeekBase& b : kSeekBases)
      if (!strcmp(strData(base), b.name)) whence = b.whence;
  if (whence < 0) {
    Value* position = newIntScalarMat(k);  // a valid position: the message names the base
    error_file_seek(node, f, base, position);
  }
  bool written = writeOutBeforeMove(f);
  int r = fseeko(f->file, static_cast<off_t>(k), whence);
  if (!written) r = -1;
  f->way = 0;
  releaseMat(base);
  return newIntScalarMat(r);
}

Value* mat_field_open_file1(PcNode* node, Value* recv, PcNode* args) {
  return reopen(node, recv, evalArg(args, 0), nullptr);
}

Value* mat_field_open_file2(PcNode* node, Value* recv, PcNode* args) {
  Value* name = evalArg(args, 0);
  Value* mode = evalArg(args, 1);
  return reopen(node, recv, name, mode);
}
