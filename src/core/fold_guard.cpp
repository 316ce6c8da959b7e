// The state of the fold that runs while a command is read: the memory counted as it began.
#include "core/fold_guard.h"
#include "core/persistent.h"

namespace {
// The allocated bytes as the innermost running fold began; -1 while no fold runs. Set and put
// back around each fold, unwinding included, so it is -1 between commands.
int64_t foldBase = -1;
// Growths of the runtime's own room under way (FoldGrowthExcused): none between commands.
int excusedGrowths = 0;
}  // namespace

bool foldRunning() { return foldBase >= 0; }

void refuseFoldGrowth(uint64_t more) {
  if (foldBase < 0 || excusedGrowths) return;
  int64_t grown = persistent().total_mem_allocated - foldBase;
  if (more > static_cast<uint64_t>(kFoldBytes) || grown + static_cast<int64_t>(more) > kFoldBytes) throw FoldRefused{};
}

FoldScope::FoldScope() : outer_(foldBase) { foldBase = persistent().total_mem_allocated; }

FoldScope::~FoldScope() { foldBase = outer_; }

FoldGrowthExcused::FoldGrowthExcused() : start_(persistent().total_mem_allocated) { ++excusedGrowths; }

FoldGrowthExcused::~FoldGrowthExcused() {
  --excusedGrowths;
  if (foldBase >= 0) foldBase += persistent().total_mem_allocated - start_;
}
