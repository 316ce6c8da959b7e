// PENDING: the conversion error's raiser until the executor's raisers are built.
#include "console/console.h"
#include "executor/error_prefix.h"
#include "executor/errors.h"
#include "executor/exits.h"

void error_convert(PcNode* node, Matrix* value, unsigned target) {
  saveErrorMesg("%sfailed to convert %s to %s", errorPrefix(node), getdatatypestr(value->l2type),
                getdatatypestr(target));
  xAbort(nullptr);
}
