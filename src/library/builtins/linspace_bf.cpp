// The builtins linspace (evenly spaced points between scalar or vector ends), dot and cross.
#include "core/exits.h"
#include "kernels/elements/compensated.h"
#include "library/support/bfargs.h"
#include "library/builtins/elemcount.h"
#include "library/builtins/matdata_bf.h"
#include "runtime/frames/errors.h"
#include "platform/finite_test.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/extract.h"
#include "values/payload.h"
#include "values/pools.h"

// ---- linspace ----

namespace {

// One end read as a complex number with both parts finite (by the program's own test).
bool finiteScalarEnd(Value* x, double* re, double* im) {
  // Computes evenly spaced points between two ends, and the dot and cross products of two
  // arguments. For linspace, the first end decides the path: a finite scalar leads to a compact
  // range or a complex matrix built by stepping, and anything else is handled as a vector whose
  // elements are interpolated one by one. The products bring their operands to real or complex
  // storage first. Throughout, a converted operand is a temporary that must be released, while an
  // argument used directly must not be.
  return extract_CS(x, re, im) == 1 && !vIsInf(*re) && !vIsInf(*im);
}

Value* scalarLinspace(double re1, double im1, double re2, double im2, uint32_t n, uint32_t m) {
  if (im1 == 0 && im2 == 0) {
    // A single point is just the first end; the step below would divide by count - 1 = 0.
    if (n == 1 && m == 1) return newRealScalarMat(re1);
    uint32_t count = checkedElementCount(n, m);
    // A real result stores only its start and step: 0 to 1 in 5 points is start 0 and step 0.25.
    return newRngMat(n, m, re1, (re2 - re1) / (count - 1.0));
  }
  uint32_t count = checkedElementCount(n, m, 2 * sizeof(double));
  Value* c = allocCompMat(count, n, m);
  double* re = compParts(c)->re->rdata;
  double* im = compParts(c)->im->rdata;
  // One complex point needs no step, and the guard avoids dividing by zero.
  double dre = count > 1 ? (re2 - re1) / (count - 1.0) : 0.0;
  double dim = count > 1 ? (im2 - im1) / (count - 1.0) : 0.0;
  re[0] = re1;
  im[0] = im1;
  // Each point builds on the one before it, so the loop must run upwards. From 0 to 1+2i in 3
  // points the step is 0.5+1i, giving 0, 0.5+1i and 1+2i.
  for (uint32_t k = 1; k < count; ++k) {
    pollEvery(k);
    re[k] = re[k - 1] + dre;
    im[k] = im[k - 1] + dim;
  }
  return c;
}

bool convertsToReal(const Value* x) {
  return x->l2type == L2_INT_MATRIX || x->l2type == L2_BYTE_MATRIX || x->l2type == L2_RANGE;
}
bool isComplexMat(const Value* x) { return x->l2type == L2_COMPLEX_MATRIX; }

// Points between the parts a and b of one vector end: n rows of len for a row vector,
// len rows of n for a column.
// Long ends are walked in pieces, with a poll once a piece's worth of points is written.
void spreadPart(const double* a, const double* b, uint32_t len, uint32_t n, bool row, double* out) {
  constexpr uint32_t piece = kPollBytes / sizeof(double);
  // Needs n of at least 2; vectorLinspace handles n == 1 before it gets here.
  double f = 1.0 / (n - 1.0);
  uint64_t sincePoll = 0;
  for (uint32_t i = 0; i < n; ++i) {
    double t = f * i;
    for (uint32_t k0 = 0; k0 < len; k0 += piece) {
      uint32_t k1 = len - k0 > piece ? k0 + piece : len;
      // The tally carries over from one point to the next, so many short ends reach a poll just as
      // one long end does.
      sincePoll += k1 - k0;
      if (sincePoll >= piece) {
        pollInterrupt();
        sincePoll = 0;
      }
      for (uint32_t k = k0; k < k1; ++k) {
        double v = a[k] + t * (b[k] - a[k]);
        // With len 2 and n 3, the element for i = 1, k = 0 goes to index 2 for row ends and to
        // index 1 for column ends.
        out[row ? size_t(i) * len + k : size_t(k) * n + i] = v;
      }
    }
  }
}

Value* vectorLinspace(Value* x1, Value* x2, uint32_t n, uint32_t m, PcNode* node) {
  bool vector = x1->nrows == 1 || x1->ncols == 1;
  // The fourth argument has meaning only for scalar ends, so here m must be 1, and both ends must
  // have the same shape.
  if (m != 1 || !vector || x2->nrows != x1->nrows || x2->ncols != x1->ncols)
    error_bf_argk_domain(node, "linspace", 0);
  Value* a = x1;  // x1 or its conversion
  if (convertsToReal(x1)) a = convToDb(x1);
  else if (x1->l2type != L2_REAL_MATRIX && !isComplexMat(x1)) error_bf_argk_domain(node, "linspace", 0);
  Value* b = x2;
  // If either end is complex, both must be, because spreadPart reads the same part from each. A
  // real conversion of x1 that is replaced by a complex one is released on the way.
  if (isComplexMat(x2)) {
    if (!isComplexMat(a)) {
      Value* c = convToCM(a);
      if (a != x1) releaseMat(a);
      a = c;
    }
  } else if (x2->l2type == L2_REAL_MATRIX || convertsToReal(x2)) {
    if (isComplexMat(a)) b = convToCM(x2);
    else if (x2->l2type != L2_REAL_MATRIX) b = convToDb(x2);
  } else {
    error_bf_argk_domain(node, "linspace", 0);
  }
  Value* r;
  if (n == 1) {
    // One point gives the first end alone. An existing conversion becomes the result and so is not
    // released; x1 itself is the caller's and is cloned.
    r = a == x1 ? cloneMatrix(x1) : a;
  } else {
    bool row = x1->nrows == 1;
    uint32_t len = x1->len;
    uint32_t rows = row ? n : len, cols = row ? len : n;
    if (isComplexMat(a)) {
      uint32_t count = checkedElementCount(rows, cols, 2 * sizeof(double));
      r = allocCompMat(count, rows, cols);
      spreadPart(compParts(a)->re->rdata, compParts(b)->re->rdata, len, n, row, compParts(r)->re->rdata);
      spreadPart(compParts(a)->im->rdata, compParts(b)->im->rdata, len, n, row, compParts(r)->im->rdata);
    } else {
      r = allocRealMat(checkedElementCount(rows, cols), rows, cols);
      spreadPart(a->rdata, b->rdata, len, n, row, r->rdata);
    }
    if (a != x1) releaseMat(a);
  }
  if (b != x2) releaseMat(b);
  return r;
}

}  // namespace

Value* linspace_bf(Value* args, Vector*, PcNode* node) {
  if (!bfArgIsList(args)) error_bf_nargs(node, "linspace", static_cast<int>(args->len), 3);
  uint32_t count = args->len;
  Value** items = listData(args);
  int m = 1, n = 100;
  // Optional arguments are read only when count says they are present; otherwise m stays 1 and n
  // stays 100. The last number in the error call is the 0-based argument position.
  if (count == 4 && (extract_integer(items[3], &m) != 1 || m <= 0)) error_bf_argk_domain(node, "linspace", 3);
  if (count >= 3 && (extract_integer(items[2], &n) != 1 || n <= 0)) error_bf_argk_domain(node, "linspace", 2);
  if (count < 2) error_bf_nargs_range(node, "linspace", static_cast<int>(count), 3, 4);
  double re1, im1, re2, im2;
  // An infinite real scalar fails this test and is then refused by vectorLinspace, which does not
  // accept the scalar kind.
  if (finiteScalarEnd(items[0], &re1, &im1)) {
    if (!finiteScalarEnd(items[1], &re2, &im2)) error_bf_argk_domain(node, "linspace", 1);
    return scalarLinspace(re1, im1, re2, im2, static_cast<uint32_t>(n), static_cast<uint32_t>(m));
  }
  return vectorLinspace(items[0], items[1], static_cast<uint32_t>(n), static_cast<uint32_t>(m), node);
}

// ---- dot and cross ----

namespace {

// An operand of dot: its real elements, or both parts of a complex one. Conversions are
// released at the end.
struct DotOperand {
  // Set only when the elements came from a conversion. re then points into it, so it must outlive
  // every read, and a copy of this struct would release it twice.
  Value* owned = nullptr;
  const double* re = nullptr;
  const double* im = nullptr;
  ~DotOperand() {
    if (owned) releaseMat(owned);
  }
};

void readDotOperand(Value* x, int k, DotOperand* op, PcNode* node) {
  switch (x->l2type) {
    case L2_REAL_SCALAR: case L2_REAL_MATRIX: case L2_UPPER: case L2_LOWER: case L2_SYMM:
      op->re = x->rdata;
      return;
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      op->re = compParts(x)->re->rdata;
      op->im = compParts(x)->im->rdata;
      return;
    case L2_INT_SCALAR: case L2_INT_MATRIX: case L2_BYTE_MATRIX: case L2_RANGE: case L2_BAND:
    case L2_SPARSE:
      op->owned = convToDb(x);
      op->re = op->owned->rdata;
      return;
    default:
      error_bf_argk_domain(node, "dot", k);
  }
}

Value* twoArgs(Value* args, const char* name, PcNode* node) {
  if (!bfArgIsList(args) || args->len != 2) error_bf_nargs(node, name, static_cast<int>(args->len), 2);
  return args;
}

}  // namespace

Value* dot_bf(Value* args, Vector*, PcNode* node) {
  Value** items = listData(twoArgs(args, "dot", node));
  Value *x1 = items[0], *x2 = items[1];
  // Only the element counts must agree; a 1 x 3 and a 3 x 1 matrix can be combined.
  if (x1->len != x2->len)
    error_bf_args_len_nomatch(node, "dot", static_cast<int>(x1->len), static_cast<int>(x2->len));
  DotOperand a, b;
  readDotOperand(x1, 0, &a, node);
  readDotOperand(x2, 1, &b, node);
  uint32_t n = x1->len;
  // Sums of products without conjugation, compensated to the last bits.
  if (!a.im && !b.im) return newRealScalarMat(dotProduct(n, a.re, b.re, nullptr, nullptr, 1.0));
  // The real part subtracts the products of the imaginary parts, hence -1.0. For (1+2i)(3+4i) the
  // parts are 3 - 8 = -5 and 4 + 6 = 10.
  if (a.im && b.im)
    return newCompScalarMat(dotProduct(n, a.re, b.re, a.im, b.im, -1.0), dotProduct(n, a.re, b.im, a.im, b.re, 1.0));
  // With one complex operand, c is that one whichever side it came from; the order does not matter
  // to the product.
  const DotOperand& c = a.im ? a : b;
  const DotOperand& r = a.im ? b : a;
  return newCompScalarMat(dotProduct(n, c.re, r.re, nullptr, nullptr, 1.0),
                          dotProduct(n, c.im, r.re, nullptr, nullptr, 1.0));
}

Value* cross_bf(Value* args, Vector*, PcNode* node) {
  Value** items = listData(twoArgs(args, "cross", node));
  if (items[0]->len != 3) error_bf_argk_domain(node, "cross", 0);
  if (items[1]->len != 3) error_bf_argk_domain(node, "cross", 1);
  Value* v[2];
  for (int k = 0; k < 2; ++k) {
    Value* x = items[k];
    switch (x->l2type) {
      case L2_REAL_MATRIX:
        v[k] = x;
        break;
      case L2_INT_SCALAR: case L2_INT_MATRIX: case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: case L2_RANGE:
        v[k] = convToDb(x);
        break;
      default:
        // The error call leaves the function, so a conversion of the first argument has to be
        // released before it.
        if (k == 1 && v[0] != items[0]) releaseMat(v[0]);
        error_bf_argk_domain(node, "cross", k);
    }
  }
  const double* a = v[0]->rdata;
  const double* b = v[1]->rdata;
  // The result takes the first argument's shape: a 1 x 3 crossed with a 3 x 1 gives a 1 x 3.
  Value* r = allocRealMat(3, items[0]->nrows, items[0]->ncols);
  // For (1,0,0) and (0,1,0) only the last component is nonzero: 1 * 1 - 0 * 0 = 1.
  r->rdata[0] = a[1] * b[2] - a[2] * b[1];
  r->rdata[1] = a[2] * b[0] - a[0] * b[2];
  r->rdata[2] = a[0] * b[1] - a[1] * b[0];
  // A pointer that differs from the argument marks a conversion made here.
  for (int k = 0; k < 2; ++k)
    if (v[k] != items[k]) releaseMat(v[k]);
  return r;
}
