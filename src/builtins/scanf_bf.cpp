// The formatted input builtins sscanf and fscanf, and the file reader they share with the
// file method scanf.
#include <climits>
#include <cstdio>
#include <cstring>
#include "builtins/bfargs.h"
#include "builtins/data_bf.h"
#include "builtins/scanf_format.h"
#include "builtins/text_bf.h"
#include "executor/errors.h"
#include "frontend/input.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {
// A long read by the scanner as the 32-bit integer the language keeps: its low 32 bits.
int32_t low32(unsigned long x) { return static_cast<int32_t>(static_cast<uint32_t>(x)); }

// A string of room characters for a scanner to fill; its length is set once it is read.
Matrix* roomFor(int64_t chars) { return newStrMat(static_cast<uint32_t>(chars + 1)); }

Matrix* finishString(Matrix* s, int64_t fixedLen) {
  s->len = static_cast<uint32_t>(fixedLen >= 0 ? fixedLen : static_cast<int64_t>(strlen(strData(s))));
  strData(s)[s->len] = '\0';
  return s;
}

// The values read, collected in a value list; one value stands alone.
struct Collected {
  Matrix* list;
  explicit Collected(int n) : list(newVListMat(static_cast<uint32_t>(n))) {}
  void add(Matrix* v) { listData(list)[list->len++] = linkMat(v); }
  Matrix* result() {
    if (list->len != 1) return list;
    Matrix* only = unlinkAsResult(listData(list)[0]);
    list->len = 0;
    releaseMat(list);
    return only;
  }
};

// One slot read by a scanner call: the scanner is sscanf on the text or fscanf on the
// stream, given the piece and its destinations. Returns the value read, or null when the
// slot assigned nothing; *used is what the "%n" counter saw (-1 when the piece stopped early).
template <class Scan>
Matrix* readSlot(const ScanSlot& s, int64_t stringRoom, Scan scan, int* used) {
  *used = -1;
  const char* piece = s.piece.c_str();
  if (!s.assign) {
    scan(piece, used, nullptr);
    return nullptr;
  }
  switch (s.cls) {
    case ScanClass::Signed: {
      long x = 0;
      return scan(piece, used, &x) == 1 ? newIntScalarMat(low32(static_cast<unsigned long>(x))) : nullptr;
    }
    case ScanClass::Unsigned: {
      unsigned long x = 0;
      return scan(piece, used, &x) == 1 ? newIntScalarMat(low32(x)) : nullptr;
    }
    case ScanClass::Real: {
      double x = 0;
      return scan(piece, used, &x) == 1 ? newRealScalarMat(x) : nullptr;
    }
    default: {
      int64_t chars = s.cls == ScanClass::Chars && s.width < 0 ? 1 : stringRoom;
      Matrix* str = roomFor(chars);
      if (scan(piece, used, strData(str)) != 1) {
        releaseMat(str);
        return nullptr;
      }
      return finishString(str, s.cls == ScanClass::Chars ? (s.width < 0 ? 1 : s.width) : -1);
    }
  }
}

int64_t minWidth(int64_t width, int64_t len) { return width >= 0 && width < len ? width : len; }
}  // namespace

Matrix* sscanf_bf(Matrix* args, Vector*, PcNode* node) {
  if (!bfArgIsList(args)) error_bf_nargs(node, "sscanf", 1, 2);
  if (args->len != 2) error_bf_nargs(node, "sscanf", static_cast<int>(args->len), 2);
  Matrix* textMat = listData(args)[0];
  Matrix* formatMat = listData(args)[1];
  if (textMat->l2type != L2_STRING || formatMat->l2type != L2_STRING) error_bf_arg_domain(node, "sscanf");
  const char* text = strData(textMat);
  const char* p = strData(formatMat);
  int n = count_i_Percent(p);
  if (n == 0) return theEmptyMat();
  const int64_t textLen = static_cast<int64_t>(strlen(text));
  int64_t pos = 0;
  Collected out(n);
  ScanSlot s;
  for (int k = 0; k < n; ++k) {
    const int64_t left = textLen - pos;
    if (retrieve_i_fmt(p, &s, left + 1) < 0) error_scanf_format(node, p);
    const char* from = text + pos;
    auto scan = [from](const char* piece, int* used, void* dest) {
      return dest ? sscanf(from, piece, dest, used) : sscanf(from, piece, used);
    };
    int used;
    Matrix* v = readSlot(s, minWidth(s.width, left), scan, &used);
    if (used > 0) pos += used;
    if (s.assign && !v) break;
    if (v) out.add(v);
    p = s.next;
  }
  return out.result();
}

Matrix* scanf_from_file(FILE* stream, Matrix* format, PcNode* node) {
  const char* p = strData(format);
  int n = count_i_Percent(p);
  if (n == 0) return theEmptyMat();
  Collected out(n);
  ScanSlot s;
  auto scan = [stream](const char* piece, int* used, void* dest) {
    return dest ? fscanf(stream, piece, dest, used) : fscanf(stream, piece, used);
  };
  for (int k = 0; k < n; ++k) {
    if (retrieve_i_fmt(p, &s, INT_MAX) < 0) error_print_format(node, "fscanf", p);
    const char* next = s.next;
    int used;
    Matrix* v = nullptr;
    if (s.cls == ScanClass::Word && s.width < 0) {
      // A word of any length: the literal text and blanks before it are matched first, as the
      // scanner itself would, then the word is taken up to the next white space.
      std::string lead = s.literal + " %n";
      used = -1;
      fscanf(stream, lead.c_str(), &used);
      const char* word = used >= 0 ? get_string(stream) : nullptr;
      if (word && *word && s.assign) v = newStrMatCopy(word);
    } else if (s.cls == ScanClass::Set && s.width < 0) {
      error_scanf_format(node, s.piece.c_str());
    } else {
      v = readSlot(s, s.width, scan, &used);
    }
    if (v) out.add(v);
    p = next;
  }
  return out.result();
}

Matrix* fscanf_bf(Matrix* args, Vector*, PcNode* node) {
  if (!bfArgIsList(args) || args->len != 2)
    error_bf_nargs(node, "fscanf", static_cast<int>(bfArgCount(args)), 2);
  Matrix* file = listData(args)[0];
  if (file->l2type != L2_FILE) error_bf_argk_domain(node, "fscanf", 0);
  FileRec* rec = static_cast<FileRec*>(file->xdata);
  if (!rec->open || !(rec->mode & FILE_MODE_R)) error_file_read(nullptr, rec);
  if (listData(args)[1]->l2type != L2_STRING) error_bf_arg_domain(node, "fscanf");
  return scanf_from_file(rec->file, listData(args)[1], node);
}

Bfunc* sscanf_bf_maintainer(int mode, Bfunc*, Vector*, Matrix*, index_t) {
  if (bfMode(mode) != BF_BUILD) return nullptr;
  return make_1i0p_bf("sscanf", "n", theEmptyMat(), sscanf_bf, sscanf_bf_maintainer);
}

Bfunc* fscanf_bf_maintainer(int mode, Bfunc*, Vector*, Matrix*, index_t) {
  if (bfMode(mode) != BF_BUILD) return nullptr;
  return make_1i0p_bf("fscanf", "n", theEmptyMat(), fscanf_bf, fscanf_bf_maintainer);
}
