// The listing of the current frame's variables (the shell command ws).
#include "library/builtins/varlist.h"
#include "core/exits.h"
#include "core/output.h"
#include "runtime/frames/builtin_runtime.h"
#include "core/symbols.h"
#include "values/kinds.h"
#include "values/vector.h"

namespace {
// Kinds listed with their rows and columns: the numeric kinds, the binary matrix excepted; a
// real matrix holding its factors is listed as the real matrix it is.
bool listedWithSize(unsigned kind) { return kind <= L2_COMPLEX_MATRIX && kind != L2_BINARY_MATRIX; }
// The hidden variables that loops keep for themselves are named by stars, which no name a user
// writes can be: they are not the user's to see.
bool isLoopsOwn(const char* name) { return name[0] == '*'; }
}  // namespace

// Slot 0 holds the result (ans on the command line) and is not listed.
void disp_top_varvec_info() {
  const uint32_t n = currentFrameSlotCount();
  // A line of the listing costs far more than a step of a computing loop: each one polls.
  for (uint32_t k = 1; k < n; ++k) {
    pollInterrupt();
    const Variable* v = currentFrameSlot(k);
    const char* name = v->symbol != NO_INDEX ? getSymbolName(v->symbol) : "";
    if (isLoopsOwn(name)) continue;
    const Value* m = v->value;
    const char* kind = getdatatypestr(m->l2type);
    if (listedWithSize(m->l2type))
      xMesg("%-12s %-18s %ux%u", name, kind, m->nrows, m->ncols);
    else if (isList(m))
      xMesg("%-12s %-18s %u", name, kind, m->len);
    else
      xMesg("%-12s %-18s", name, kind);
  }
}
