// Run-time error raisers of the operator kernels: message into the error buffer, then abort.
#include "arith/op_errors.h"
#include "console/console.h"
#include "executor/error_prefix.h"
#include "executor/exits.h"

const char* oprCodeName(int code) {
  switch (code) {
    case OPR_SUM: return "+";
    case OPR_SUB: return "-";
    case OPR_MPY: return "*";
    case OPR_BSL: return "\\";
    case OPR_MOD: return "%";
    case OPR_DVD: return "/";
    case OPR_DMU: return ".*";
    case OPR_DDV: return "./";
    case OPR_POW: return "^";
    case OPR_DPW: return ".^";
    case OPR_NEG: return "-";
    case 95: return "&*";
    case 96: return "&/";
    case 97: return "<>";
    case OPR_TRS: return "'";
    default: return "undefined";
  }
}

void error_size_nomatch(PcNode* node, Matrix*, Matrix*, int) {
  saveErrorMesg("%s sizes don't match", errorPrefix(node));
  xAbort(nullptr);
}

// Worded by the operator the code names: builtins reach the kernels without a node, and the
// node's own opcode is not readable here yet.
void error_undef_opr2(PcNode* node, Matrix*, Matrix*, int code) {
  saveErrorMesg("%s'%s' cannot be evaluated", errorPrefix(node), oprCodeName(code));
  xAbort(nullptr);
}

void error_undef_opr(PcNode* node, Matrix* value, int code) {
  const char* kind = value ? getdatatypestr(value->l2type) : "data of type ???";
  const char* prefix = errorPrefix(node);
  switch (code) {
    case OPR_NEG: saveErrorMesg("%s-(%s) undefined", prefix, kind); break;
    case OPR_TRS: saveErrorMesg("%s(%s)' undefined", prefix, kind); break;
    case 41: case 42: case 43: case 44: case 108: case 109: case 110: case 111: case 112:
    case 121:
      saveErrorMesg("%s(%s)[] undefined", prefix, kind);
      break;
    case 104: saveErrorMesg("%s(%s)() undefined", prefix, kind); break;
    case 82: case 103: saveErrorMesg("%s(%s){} undefined", prefix, kind); break;
    default: saveErrorMesg("%s%s(%s) undefined", prefix, oprCodeName(code), kind); break;
  }
  xAbort(nullptr);
}

void error_divide_by_zero(PcNode* node) {
  saveErrorMesg("%sdivide by zero", errorPrefix(node));
  xAbort(nullptr);
}
