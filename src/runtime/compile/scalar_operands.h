// The operations, literals and intermediate results a compiler of scalar code numbers.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>
#include "core/opcodes.h"

// Operations are gathered before the count of variables is final, so literals and
// intermediate results carry a tag until the layout numbers them past the variables.
template <class Code>
struct ScalarOperands {
  struct RawOp {
    Code code;
    uint32_t dst, a, b, c;
    uint32_t aux;  // what the compiler's operation needs besides: a jump's target, a callee
    uint32_t x;
  };
  static constexpr uint32_t kConstTag = 0x10000, kTempTag = 0x20000;
  std::vector<RawOp> ops;
  std::vector<double> consts;
  uint32_t temps = 0, maxTemps = 0;

  uint32_t constant(double k) {
    for (size_t i = 0; i < consts.size(); ++i)
      if (std::memcmp(&consts[i], &k, sizeof k) == 0) return kConstTag + static_cast<uint32_t>(i);
    consts.push_back(k);
    return kConstTag + static_cast<uint32_t>(consts.size() - 1);
  }
  uint32_t temp() {
    uint32_t t = temps++;
    if (temps > maxTemps) maxTemps = temps;
    return kTempTag + t;
  }
  uint32_t emit(Code code, uint32_t dst = 0, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0,
                uint32_t aux = 0, uint32_t x = 0) {
    ops.push_back({code, dst, a, b, c, aux, x});
    return static_cast<uint32_t>(ops.size() - 1);
  }
  // The register of an operand once the first nvars registers hold the variables.
  uint32_t reg(uint32_t r, uint32_t nvars) const {
    uint32_t nc = static_cast<uint32_t>(consts.size());
    if (r >= kTempTag) return nvars + nc + (r - kTempTag);
    if (r >= kConstTag) return nvars + (r - kConstTag);
    return r;
  }
  // x = e, e's operand r: the last operation writes x itself when it made r.
  void storeResult(uint32_t x, uint32_t r, Code mov) {
    if (r >= kTempTag) ops.back().dst = x;
    else emit(mov, x, r);
  }
};

// The operation of an arithmetic node, in a compiler whose codes follow `add` with subtract,
// multiply, divide and remainder.
template <class Code>
Code arithmeticCode(uint32_t opcode, Code add) {
  switch (opcode) {
    case OP_ADD: return add;
    case OP_SUB: return static_cast<Code>(add + 1);
    case OP_MUL: return static_cast<Code>(add + 2);
    case OP_MOD: return static_cast<Code>(add + 4);
    default: return static_cast<Code>(add + 3);
  }
}
