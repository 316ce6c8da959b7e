// Small one-input builtins: value information, stacks, queues, pointers and console output.
#include "library/builtins/builtin_maintainers.h"
#include <iterator>
#include "core/output.h"
#include "console/display.h"
#include "console/screen.h"
#include "core/exits.h"
#include "values/construct.h"
#include "values/hash.h"
#include "values/kinds.h"
#include "values/pools.h"
#include "values/stackqueue.h"

namespace {

// Implements builtins that take at most one value and describe it, wrap it or write to the
// console. Bodies run for their effect alone return the empty matrix, so the call still has a
// value. The pointer builtins share a helper that puts a link on the wrapped value, and the
// console builtins share one that passes over any input that is not a string.
void printIfString(Value* x) {
  if (x->l2type == L2_STRING) xMesg("%s", strData(x));
}

// A value that holds x itself, with one more link on it.
Value* holding(L2Type kind, Value* x, uint32_t len) {
  // The link taken here belongs to the new value and keeps x alive for as long as it is held.
  Value* m = newBareOf(kind, linkMat(x));
  m->len = len;
  return m;
}

// The family of each kind as type() names it.
constexpr const char* kTypeNames[] = {
#define KIND(symbol, number, cls, printed, family, ...) family,
#include "values/kind_list.h"
#undef KIND
};
// The table is indexed by l2type, so a count that differs from L2_KIND_COUNT stops the build.
static_assert(std::size(kTypeNames) == L2_KIND_COUNT);
}  // namespace

Value* matinfo_bf(Value* x, Vector*, PcNode*) {
  // The link count is status / 2, so a status of 5 prints as nlinks = 2.
  xMesg("nrows=%d, ncols=%d, nlinks = %lu, status= %lu, mat=%p,l2type=%s, l2typenumval=%d",
        static_cast<int>(x->nrows), static_cast<int>(x->ncols), static_cast<unsigned long>(x->status / 2),
        static_cast<unsigned long>(x->status), static_cast<void*>(x), getdatatypestr(x->l2type),
        static_cast<int>(x->l2type));
  return theEmptyMat();
}

Value* exist_bf(Value* x, Vector*, PcNode*) { return x->l2type == L2_DNE ? theFalseMat() : theTrueMat(); }

Value* type_bf(Value* x, Vector*, PcNode*) {
  // A kind number past the table's end gives "unknown" instead of an out-of-range read.
  return newStrMatCopy(x->l2type < L2_KIND_COUNT ? kTypeNames[x->l2type] : "unknown");
}

Value* hashcode_bf(Value* x, Vector*, PcNode*) { return newRealScalarMat(getMatHashCode(x)); }

Value* newstack_bf(Value*, Vector*, PcNode*) { return newStackMat(newXstack()); }

Value* newqueue_bf(Value*, Vector*, PcNode*) { return newQueMat(newQueue()); }

Value* newpointer_bf(Value* x, Vector*, PcNode*) { return holding(L2_POINTER, x, 0); }

Value* newptrset_bf(Value* x, Vector*, PcNode*) { return holding(L2_POINTER_SET, x, 1); }

Value* newptrnset_bf(Value* x, Vector*, PcNode*) {
  Value* m = holding(L2_POINTER_SET, x, 2);
  dispMat(x);
  return m;
}

Value* disp_bf(Value* x, Vector*, PcNode*) {
  printIfString(x);
  return theEmptyMat();
}

Value* pause_bf(Value* x, Vector*, PcNode*) {
  printIfString(x);
  waitKeyStroke();
  return theEmptyMat();
}

Value* panic_bf(Value* x, Vector*, PcNode*) {
  printIfString(x);
  // No return follows, so this relies on xAbort not coming back.
  xAbort("panicked");
}
