// The largest or smallest element of a numeric value as a double, by the element kernels.
#include "kernels/elements/value_extremum.h"
#include "kernels/elements/vecelem.h"
#include "values/convert.h"
#include "values/matrix.h"

namespace {

template <bool Max>
int extractExtremum(Value* v, double* d) {
  switch (v->l2type) {
    case L2_INT_MATRIX:
      *d = Max ? iMax(v->len, intData(v)) : iMin(v->len, intData(v));
      return 1;
    case L2_INT_SCALAR:
      *d = intData(v)[0];
      return 1;
    case L2_REAL_SCALAR:
      *d = v->rdata[0];
      return 1;
    case L2_REAL_MATRIX:
      *d = Max ? dMax(v->len, v->rdata, 0) : dMin(v->len, v->rdata, 0);
      return 1;
    case L2_RANGE: {
      // The elements run one way, so the extreme is an end, computed as the element is.
      double first = v->rdata[0], last = rangeLastEntry(v);
      *d = (Max ? last > first : last < first) ? last : first;
      return 1;
    }
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
      if (v->len == 1) *d = byteData(v)[0];
      else *d = Max ? bMax(v->len, byteData(v)) : bMin(v->len, byteData(v));
      return 1;
    default:
      return 0;
  }
}

}  // namespace

int extract_RS_MAX(Value* v, double* d) { return extractExtremum<true>(v, d); }
int extract_RS_MIN(Value* v, double* d) { return extractExtremum<false>(v, d); }
