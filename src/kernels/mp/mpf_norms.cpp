// Vector and matrix norms of multiprecision numbers.
#include "kernels/mp/mpf_norms.h"
#include "values/mpfconv.h"
#include "values/mpfcore.h"
#include "kernels/mp/mpffunc.h"

namespace {

// NaN when any value is NaN, else +inf when any is infinite, else null: the mantissa
// comparisons and sums below only ever see finite numbers.
Mpf* specialNorm(uint64_t count, Mpf** v) {
  bool infinite = false;
  for (uint64_t k = 0; k < count; ++k) {
    if (v[k]->kind == MPF_NAN) return newSpecialMpf(nullptr, MPF_NAN);
    if (v[k]->kind != MPF_FINITE) infinite = true;
  }
  return infinite ? newSpecialMpf(nullptr, MPF_PINF) : nullptr;
}

// Adds |x| to sum.
void addAbs(Mpf* sum, Mpf* x) {
  if (mpf_sign(x) < 0) sub_mpf_from(sum, x);
  else add_mpf_to(sum, x);
}

// The largest of the line sums, line i adding |v[i * lineStep + k * stride]| for k < count;
// ties keep the earlier line.
Mpf* largestLineSum(uint32_t lines, uint32_t count, uint32_t lineStep, uint32_t stride, Mpf** v) {
  Mpf* best = nullptr;
  for (uint32_t i = 0; i < lines; ++i) {
    Mpf* sum = allocMpf();
    for (uint32_t k = 0; k < count; ++k) addAbs(sum, v[uint64_t(i) * lineStep + uint64_t(k) * stride]);
    if (!best || mpf_compare(sum, best) > 0) {
      if (best) freeMpf(best);
      best = sum;
    } else {
      freeMpf(sum);
    }
  }
  return best ? best : allocMpf();
}

}  // namespace

Mpf* mpf_vec_norm2(uint32_t n, Mpf** v) {
  if (Mpf* s = specialNorm(n, v)) return s;
  Mpf* sum = allocMpf();
  Mpf* t = allocMpf();
  for (uint32_t k = 0; k < n; ++k) add_mpf_to(sum, mul_mpf(v[k], v[k], t));
  Mpf* r = mpf_sqrt(sum);
  freeMpf(t);
  freeMpf(sum);
  return r;
}

Mpf* mpf_vec_norminf(uint32_t n, Mpf** v) {
  if (Mpf* s = specialNorm(n, v)) return s;
  if (n == 0) return allocMpf();
  uint32_t best = 0;
  for (uint32_t k = 1; k < n; ++k)
    if (mpf_abs_compare(v[k], v[best]) > 0) best = k;
  return mpf_abs(v[best], nullptr);
}

Mpf* mpf_vec_norm1(uint32_t n, Mpf** v) {
  if (Mpf* s = specialNorm(n, v)) return s;
  Mpf* sum = allocMpf();
  for (uint32_t k = 0; k < n; ++k) addAbs(sum, v[k]);
  return sum;
}

Mpf* mpf_mat_norm_1(uint32_t m, uint32_t n, Mpf** v) {
  if (Mpf* s = specialNorm(uint64_t(m) * n, v)) return s;
  return largestLineSum(n, m, 1, n, v);  // columns: step 1 between them, n down one
}

Mpf* mpf_mat_norm_inf(uint32_t m, uint32_t n, Mpf** v) {
  if (Mpf* s = specialNorm(uint64_t(m) * n, v)) return s;
  return largestLineSum(m, n, n, 1, v);
}
