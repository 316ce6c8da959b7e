// Error raisers of the executor: each formats its message into the console's error buffer and
// leaves through xAbort.
#include "executor/errors.h"

#include "console/console.h"
#include "executor/error_prefix.h"
#include "executor/exits.h"

void error_gvar_assign(PcNode* node, const char* name, int flag) {
  if (flag)
    saveErrorMesg("%sassignment to global variable \"%s\": reseting domain not allowed", errorPrefix(node), name);
  else
    saveErrorMesg("%sassignment to global variable \"%s\": value out of domain", errorPrefix(node), name);
  xAbort(nullptr);
}
