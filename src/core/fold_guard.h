// Folding while a command is read: what a fold may do, and how it gives way to run time.
#pragma once
#include <cstddef>
#include <cstdint>

// Thrown where an error or any output would come while a fold runs, and where the fold would
// allocate past kFoldBytes: the fold is given up without a word and the expression runs with
// its command, after the statements before it, under the try that protects it. Caught only by
// foldOrNull.
struct FoldRefused {};

// The memory a fold may take beyond what existed as it began: a constant larger than this is
// built when its statement runs, if it gets that far, and Ctrl-C finds it there.
constexpr int64_t kFoldBytes = int64_t{4} << 20;

bool foldRunning();
// Refuses the running fold (if any) when it would take `more` bytes past its allowance.
void refuseFoldGrowth(uint64_t more);
inline void refuseFoldOutput() {
  if (foldRunning()) throw FoldRefused{};
}

// Marks a fold from its start to its end, unwinding included; folds may nest.
class FoldScope {
 public:
  FoldScope();
  ~FoldScope();
  FoldScope(const FoldScope&) = delete;
  FoldScope& operator=(const FoldScope&) = delete;

 private:
  int64_t outer_;
};

// Room the runtime grows for itself while a fold runs (the record pools, the slabs of small
// blocks): a fold's values borrow a few records of it, and a pool grows by half of what it
// holds, so that growth is not counted against the fold's allowance.
class FoldGrowthExcused {
 public:
  FoldGrowthExcused();
  ~FoldGrowthExcused();
  FoldGrowthExcused(const FoldGrowthExcused&) = delete;
  FoldGrowthExcused& operator=(const FoldGrowthExcused&) = delete;

 private:
  int64_t start_;
};

// The value fold() makes, or null when the fold gave way to run time.
template <class Fold>
auto foldOrNull(Fold fold) -> decltype(fold()) {
  FoldScope scope;
  try {
    return fold();
  } catch (const FoldRefused&) {
    return nullptr;
  }
}
