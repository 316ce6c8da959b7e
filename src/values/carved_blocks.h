// Blocks carved into many records at once, listed so that one goes back whole once all its records are free.
#pragma once
#include <cstddef>

struct CarvedBlock {
  char* start;   // as allocated
  size_t bytes;
  size_t count;  // records carved from it
};

// A pool's bucket grows by an eighth of the records it has made (by one while that is none,
// from two records), so about 180 growths reach the most records a bucket can count; the small
// blocks grow by half. A block made past the list would be kept for good, and the last growths
// are the largest: a list of three million small matrices kept a third of their memory after it
// was dropped when the list held 64.
constexpr int kMaxCarvedBlocks = 192;

// The blocks of one pool's growths, in order of address. What start-up made is not listed: it
// stays for the process.
struct CarvedBlocks {
  int n = 0;
  CarvedBlock blocks[kMaxCarvedBlocks];

  void add(const CarvedBlock& b);
  // The listed block holding an address, or -1.
  int holding(const void* p) const;

  // Marks in `going` the blocks whose every record is among the free `items` that `idle`
  // accepts; answers the records in them. `idleCounts`, if given, takes each block's count.
  template <class T, class Idle>
  size_t markIdle(T* const* items, size_t count, Idle idle, bool* going, size_t* idleCounts = nullptr) const {
    size_t idleIn[kMaxCarvedBlocks] = {};
    for (size_t i = 0; i < count; ++i) {
      int b = idle(items[i]) ? holding(items[i]) : -1;
      if (b >= 0) ++idleIn[b];
    }
    size_t records = 0;
    for (int b = 0; b < n; ++b) {
      going[b] = idleIn[b] == blocks[b].count;
      if (going[b]) records += blocks[b].count;
      if (idleCounts) idleCounts[b] = idleIn[b];
    }
    return records;
  }

  // Whether some block could have every record idle, when each had `idleCounts` of them idle
  // and `added` more have become idle since, wherever they fell.
  bool anyFillable(const size_t* idleCounts, size_t added) const {
    for (int b = 0; b < n; ++b)
      if (idleCounts[b] + added >= blocks[b].count) return true;
    return false;
  }

  // Whether a block of at most `records` records is listed: else none can go within them.
  bool anyWithin(size_t records) const {
    for (int b = 0; b < n; ++b)
      if (blocks[b].count <= records) return true;
    return false;
  }

  // Leaves marked, largest first, the blocks whose records come to at most `most`, and unmarks
  // the rest; answers the records still marked.
  size_t fitMarked(bool* going, size_t most) const;

  // Keeps, in order, the items outside the marked blocks; answers how many.
  template <class T>
  size_t keepOutside(const bool* going, T** items, size_t count) const {
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
      int b = holding(items[i]);
      if (b < 0 || !going[b]) items[kept++] = items[i];
    }
    return kept;
  }

  // Gives the marked blocks back to the system and drops them from the list; answers the bytes.
  size_t freeMarked(const bool* going);
};
