// The list of blocks carved into records, and their release.
#include "values/carved_blocks.h"
#include "values/memory.h"

// Keeps blocks sorted by start address, which the binary search in holding relies on. Insertion
// shifts higher blocks up; a null start or a full list changes nothing. Marks go by list position,
// so freeMarked, which closes gaps in order, makes earlier marks stale.
void CarvedBlocks::add(const CarvedBlock& b) {
  if (!b.start || n == kMaxCarvedBlocks) return;
  int i = n++;
  for (; i > 0 && blocks[i - 1].start > b.start; --i) blocks[i] = blocks[i - 1];
  blocks[i] = b;
}

int CarvedBlocks::holding(const void* p) const {
  const char* c = static_cast<const char*>(p);
  int lo = 0, hi = n;  // ends at the first block that starts past the address
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (blocks[mid].start <= c) lo = mid + 1;
    else hi = mid;
  }
  // The block before lo is the last that starts at or below the address; a gap after its end gives
  // -1.
  return lo > 0 && c < blocks[lo - 1].start + blocks[lo - 1].bytes ? lo - 1 : -1;
}

size_t CarvedBlocks::freeMarked(const bool* going) {
  size_t given = 0;
  int kept = 0;
  for (int b = 0; b < n; ++b) {
    if (!going[b]) {
      blocks[kept++] = blocks[b];
      continue;
    }
    m_free(blocks[b].start, blocks[b].bytes);
    given += blocks[b].bytes;
  }
  n = kept;
  return given;
}

size_t CarvedBlocks::fitMarked(bool* going, size_t most) const {
  bool looked[kMaxCarvedBlocks] = {};
  size_t records = 0;
  for (;;) {
    int largest = -1;
    for (int b = 0; b < n; ++b)
      if (going[b] && !looked[b] && (largest < 0 || blocks[b].count > blocks[largest].count)) largest = b;
    if (largest < 0) return records;
    looked[largest] = true;
    // Counts 50, 30, 10 with most 60: 50 stays, 30 is unmarked, 10 still fits.
    if (records + blocks[largest].count <= most) records += blocks[largest].count;
    else going[largest] = false;
  }
}
