// The built-in method table (kind, name and argument count to routine) and its dispatch.
#include <initializer_list>
#include <iterator>
#include "core/errors.h"
#include "core/exits.h"
#include "library/methods/methods.h"
#include "library/methods/shared_methods.h"
#include "frontend/start_tables.h"
#include "frontend/tree.h"
#include "values/pools.h"

namespace {

// The receiver's hold for the duration of the call; released at the latest when the call
// ends, also by an error.
struct ReceiverHold {
  MethodCall& c;
  explicit ReceiverHold(MethodCall& call) : c(call) {
    // Only a status below MAT_SINGLETON is counted up; from that mark on it is left as it is.
    // c.held is set together with the added link, so the two must change together.
    if (c.recv->status < MAT_SINGLETON) {
      c.recv->status += MAT_LINK;
      c.held = true;
    }
  }
  // Called whether or not the constructor added a link, and possibly after an earlier release
  // within the call, so argsDone has to bear both cases.
  ~ReceiverHold() { c.argsDone(); }
};

// ---- the table ----

constexpr uint64_t kinds(std::initializer_list<unsigned> ks) {
  // Bit k stands for kind k, so kinds({3, 5}) gives 8 + 32 = 40. A kind must be below 64 to have a
  // bit in the mask.
  uint64_t m = 0;
  for (unsigned k : ks) m |= uint64_t(1) << k;
  return m;
}

constexpr uint64_t kInt = kinds({L2_INT_MATRIX, L2_INT_SCALAR});
constexpr uint64_t kReal = kinds({L2_REAL_MATRIX, L2_REAL_SCALAR});
constexpr uint64_t kComplex = kinds({L2_COMPLEX_SCALAR, L2_COMPLEX_MATRIX});
// Strings are not in this mask: a byte row answers for a string only if a kString row repeats it,
// as the one for reverse does. Strings therefore have no sort here.
constexpr uint64_t kByte = kinds({L2_BYTE_MATRIX, L2_BINARY_MATRIX});
constexpr uint64_t kRange = kinds({L2_RANGE});
constexpr uint64_t kList = kinds({L2_LIST});
// Kept apart from kList because pop, unique, insert and the like have rows for value lists alone,
// while reverse and sort send both kinds to the same routines.
constexpr uint64_t kVList = kinds({L2_VLIST});
constexpr uint64_t kString = kinds({L2_STRING});
constexpr uint64_t kSet = kinds({L2_FINITE_SET});
constexpr uint64_t kStack = kinds({L2_STACK});
constexpr uint64_t kQueue = kinds({L2_QUEUE});
constexpr uint64_t kProc = kinds({L2_AUTOMATON});
constexpr uint64_t kFile = kinds({L2_FILE});

struct MethodEntry {
  // Both ends are included: {2, 3} takes two or three arguments, and {1, UINT32_MAX} takes one or
  // more.
  uint32_t minArgs, maxArgs;
  uint64_t kinds;
  // A pointer and not the number itself, because findMethod reads it at search time; the table may
  // thus be built before the index behind it is set.
  const int* field;  // the global holding the name's field index
  MethodFn fn;
};

// Searched in order; the first row of the receiver's kind, the name and the argument count
// answers. File and automaton methods come as rows of their own, in the same form.
const MethodEntry kMethods[] = {
    // No argument: ordering.
    {0, 0, kInt, &startTables().FIELD_INDEX_SORT, mat_field_sort_im},
    {0, 0, kInt, &startTables().FIELD_INDEX_REVERSE, mat_field_reverse_im},
    {0, 0, kInt, &startTables().FIELD_INDEX_ROWSORT, mat_field_rowsort_im},
    {0, 0, kInt, &startTables().FIELD_INDEX_COLUMNSORT, mat_field_columnsort_im},
    {0, 0, kInt, &startTables().FIELD_INDEX_ROWREVERSE, mat_field_rowreverse_im},
    {0, 0, kInt, &startTables().FIELD_INDEX_COLUMNREVERSE, mat_field_columnreverse_im},
    {0, 0, kRange, &startTables().FIELD_INDEX_SORT, mat_field_sort_rng},
    {0, 0, kRange, &startTables().FIELD_INDEX_REVERSE, mat_field_reverse_rng},
    {0, 0, kRange, &startTables().FIELD_INDEX_ROWSORT, mat_field_rowsort_rng},
    {0, 0, kRange, &startTables().FIELD_INDEX_COLUMNSORT, mat_field_columnsort_rng},
    {0, 0, kRange, &startTables().FIELD_INDEX_ROWREVERSE, mat_field_rowreverse_rng},
    {0, 0, kRange, &startTables().FIELD_INDEX_COLUMNREVERSE, mat_field_columnreverse_rng},
    {0, 0, kReal, &startTables().FIELD_INDEX_SORT, mat_field_sort_rm},
    {0, 0, kReal, &startTables().FIELD_INDEX_REVERSE, mat_field_reverse_rm},
    {0, 0, kReal, &startTables().FIELD_INDEX_ROWSORT, mat_field_rowsort_rm},
    {0, 0, kReal, &startTables().FIELD_INDEX_COLUMNSORT, mat_field_columnsort_rm},
    {0, 0, kReal, &startTables().FIELD_INDEX_ROWREVERSE, mat_field_rowreverse_rm},
    {0, 0, kReal, &startTables().FIELD_INDEX_COLUMNREVERSE, mat_field_columnreverse_rm},
    {0, 0, kByte, &startTables().FIELD_INDEX_SORT, mat_field_sort_bm},
    {0, 0, kByte, &startTables().FIELD_INDEX_ROWSORT, mat_field_rowsort_bm},
    {0, 0, kByte, &startTables().FIELD_INDEX_COLUMNSORT, mat_field_columnsort_bm},
    {0, 0, kByte, &startTables().FIELD_INDEX_REVERSE, mat_field_reverse_bm},
    {0, 0, kString, &startTables().FIELD_INDEX_REVERSE, mat_field_reverse_bm},
    {0, 0, kList, &startTables().FIELD_INDEX_REVERSE, mat_field_reverse_ls},
    {0, 0, kList, &startTables().FIELD_INDEX_SORT, mat_field_sort_ls},
    // No argument: containers.
    {0, 0, kVList, &startTables().FIELD_INDEX_POP, mat_field_pop_vl},
    {0, 0, kVList, &startTables().FIELD_INDEX_LEFT_POP, mat_field_leftpop_vl},
    {0, 0, kVList, &startTables().FIELD_INDEX_REVERSE, mat_field_reverse_ls},
    {0, 0, kVList, &startTables().FIELD_INDEX_UNIQUE, mat_field_unique_vl},
    {0, 0, kVList, &startTables().FIELD_INDEX_SORT, mat_field_sort_ls},
    {0, 0, kStack, &startTables().FIELD_INDEX_POP, mat_field_pop_stack},
    {0, 0, kQueue, &startTables().FIELD_INDEX_DEQUEUE, mat_field_deque_que},
    // No argument: automata and files.
    {0, 0, kProc, &startTables().FIELD_INDEX_RUN, sharedMethod<mat_field_run_proc>},
    {0, 0, kProc, &startTables().FIELD_INDEX_OUTPUT, sharedMethod<mat_field_output_proc>},
    {0, 0, kFile, &startTables().FIELD_INDEX_FREADLINE, sharedMethod<mat_field_freadline_file>},
    {0, 0, kFile, &startTables().FIELD_INDEX_FREADCHAR, sharedMethod<mat_field_fgetchar_file>},
    {0, 0, kFile, &startTables().FIELD_INDEX_FGETCHAR, sharedMethod<mat_field_fgetchar_file>},
    {0, 0, kFile, &startTables().FIELD_INDEX_FGETC, sharedMethod<mat_field_fgetchar_file>},
    {0, 0, kFile, &startTables().FIELD_INDEX_FCLOSE, sharedMethod<mat_field_fclose_file>},
    {0, 0, kFile, &startTables().FIELD_INDEX_FGETPOS, sharedMethod<mat_field_fgetpos_file>},
    {0, 0, kFile, &startTables().FIELD_INDEX_FTELL, sharedMethod<mat_field_ftell_file>},
    {0, 0, kFile, &startTables().FIELD_INDEX_FREWIND, sharedMethod<mat_field_frewind_file>},
    {0, 0, kFile, &startTables().FIELD_INDEX_FFLUSH, sharedMethod<mat_field_flush_file>},
    // One argument.
    {1, 1, kInt | kReal | kComplex, &startTables().FIELD_INDEX_RESHAPE, mat_field_reshape_rm},
    {1, 1, kRange, &startTables().FIELD_INDEX_RESHAPE, mat_field_reshape_rng},
    {1, 1, kVList, &startTables().FIELD_INDEX_APPEND, mat_field_append_vl},
    {1, 1, kVList, &startTables().FIELD_INDEX_PREPEND, mat_field_prepend_vl},
    {1, 1, kVList, &startTables().FIELD_INDEX_DELETE, mat_field_delete_vl},
    {1, 1, kString, &startTables().FIELD_INDEX_DELETE, mat_field_delete_tx},
    {1, 1, kSet, &startTables().FIELD_INDEX_ADD, mat_field_add_set},
    {1, 1, kSet, &startTables().FIELD_INDEX_REMOVE, mat_field_remove_set},
    {1, 1, kStack, &startTables().FIELD_INDEX_PUSH, mat_field_push_stack},
    {1, 1, kQueue, &startTables().FIELD_INDEX_ENQUEUE, mat_field_enque_que},
    {1, 1, kProc, &startTables().FIELD_INDEX_INPUT, sharedMethod<mat_field_input_proc>},
    {1, 1, kProc, &startTables().FIELD_INDEX_OUTPUT, sharedMethod<mat_field_output1_proc>},
    {1, 1, kFile, &startTables().FIELD_INDEX_FSCANF, sharedMethod<mat_field_scanf_file>},
    {1, 1, kFile, &startTables().FIELD_INDEX_FREAD, sharedMethod<mat_field_read_file>},
    {1, 1, kFile, &startTables().FIELD_INDEX_FWRITE, sharedMethod<mat_field_write_file>},
    {1, 1, kFile, &startTables().FIELD_INDEX_FWRITELINE, sharedMethod<mat_field_writeline_file>},
    {1, 1, kFile, &startTables().FIELD_INDEX_FSETPOS, sharedMethod<mat_field_setpos_file>},
    {1, 1, kFile, &startTables().FIELD_INDEX_FOPEN, sharedMethod<mat_field_open_file1>},
    // Two arguments.
    {2, 2, kInt, &startTables().FIELD_INDEX_RESHAPE, mat_field_reshape2_rm},
    {2, 2, kRange, &startTables().FIELD_INDEX_RESHAPE, mat_field_reshape2_rng},
    {2, 3, kReal | kComplex, &startTables().FIELD_INDEX_SWAPROWS, mat_field_swaprows_rcm},
    {2, 3, kReal | kComplex, &startTables().FIELD_INDEX_SWAPCOLUMNS, mat_field_swapcolumns_rcm},
    {2, 3, kReal | kComplex, &startTables().FIELD_INDEX_SCALEROWS, mat_field_scalerows_rcm},
    {2, 3, kReal | kComplex, &startTables().FIELD_INDEX_SCALECOLUMNS, mat_field_scalecolumns_rcm},
    {2, 2, kReal | kComplex, &startTables().FIELD_INDEX_RESHAPE, mat_field_reshape2_rm},
    {2, 2, kReal, &startTables().FIELD_INDEX_SUBSTITUTE, mat_field_substitute_rm},
    {2, 2, kVList, &startTables().FIELD_INDEX_INSERT, mat_field_insert_vl},
    {2, 2, kString, &startTables().FIELD_INDEX_INSERT, mat_field_insert_tx},
    {2, 2, kProc, &startTables().FIELD_INDEX_INPUT, sharedMethod<mat_field_input2_proc>},
    {2, 2, kFile, &startTables().FIELD_INDEX_FSEEK, sharedMethod<mat_field_seek_file>},
    {2, 2, kFile, &startTables().FIELD_INDEX_FOPEN, sharedMethod<mat_field_open_file2>},
    {1, UINT32_MAX, kFile, &startTables().FIELD_INDEX_FPRINTF, sharedMethod<mat_field_printf_file>},
    // Three and four arguments.
    {3, 4, kReal | kComplex, &startTables().FIELD_INDEX_ADDROWS, mat_field_addrows_rcm},
    {3, 4, kReal | kComplex, &startTables().FIELD_INDEX_ADDCOLUMNS, mat_field_addcolumns_rcm},
};

// The rows of each kind, in the table's order, so that a call reads only its kind's rows; room
// for every row under every kind.
struct RowsByKind {
  // One entry more than there are kinds: the rows of kind k run from start[k] up to but not
  // including start[k + 1], and kind 63 needs no special case.
  uint16_t start[65] = {};
  uint8_t rows[std::size(kMethods) * 64] = {};
};
// Row numbers are stored in uint8_t and positions in uint16_t, so a method table grown past these
// bounds would be cut short silently without this check.
static_assert(std::size(kMethods) < 256 && std::size(kMethods) * 64 < 65536, "row numbers fit");

// Goes through the whole method table once per kind, so a row with several kinds is listed under
// each, and rows of one kind keep their order, on which "first match answers" rests. If rows 0 and
// 2 have kind 3 and row 1 has kind 5, rows begins 0, 2, 1, with start[3] = 0, start[4] = start[5]
// = 2 and start[6] = 3.
RowsByKind rowsByKind() {
  RowsByKind r;
  uint32_t at = 0;
  for (unsigned kind = 0; kind < 64; ++kind) {
    r.start[kind] = static_cast<uint16_t>(at);
    for (uint32_t i = 0; i < std::size(kMethods); ++i)
      if (kMethods[i].kinds >> kind & 1) r.rows[at++] = static_cast<uint8_t>(i);
  }
  // Closes the last kind's run.
  r.start[64] = static_cast<uint16_t>(at);
  return r;
}

// The row that answers a kind, name and argument count, found once by the search above and
// kept in a small table that a call site repeating its call reads at once. The method table
// and the names' field indices are fixed once started, so an entry never goes stale.
struct FoundMethod {
  // callBuiltinMethod adds 1 to the packed call, so that field 0 with no arguments and kind 0 gets
  // key 1 and is not taken for an empty slot.
  uint64_t key = 0;  // 0: empty
  MethodFn fn = nullptr;
};
// Each key has just one possible slot, and a newcomer overwrites what is there. Losing an entry
// costs another search, never a wrong answer, because the full key is compared.
FoundMethod g_found[256];

// Returns null when no row fits and leaves the error to the caller. The per-kind lists are built
// on the first call and reused afterwards.
MethodFn findMethod(unsigned kind, int field, uint32_t n) {
  static const RowsByKind kRows = rowsByKind();
  // Guards the two reads of start below: kind 63 reads start[64], its last element.
  if (kind >= 64) return nullptr;
  for (uint32_t k = kRows.start[kind]; k < kRows.start[kind + 1]; ++k) {
    const MethodEntry& e = kMethods[kRows.rows[k]];
    // The count is part of the match, since one name can have several rows: reshape of an integer
    // matrix has one for a single argument and another for two.
    if (*e.field == field && n >= e.minArgs && n <= e.maxArgs) return e.fn;
  }
  return nullptr;
}

}  // namespace

// Runs a built-in method on c.recv: takes the hold, finds the routine by kind, field and argument
// count, first in g_found and then in the method table, and calls it. The hold comes first so that
// it covers the search, the error for an unknown method and the routine itself.
Value* callBuiltinMethod(MethodCall& c) {
  ReceiverHold hold(c);
  unsigned kind = c.recv->l2type;
  uint32_t n = c.nargs();
  // Field in the high half, argument count from bit 8, kind in the low byte. Field 3 with 2
  // arguments on kind 5 gives 3 * 2^32 + 512 + 5, plus 1.
  uint64_t key = (uint64_t(static_cast<uint32_t>(c.field)) << 32 | uint64_t(n) << 8 | kind) + 1;
  // The multipliers spread neighbouring fields and kinds over the 256 slots, and the mask keeps
  // the index in range. Field 3, 2 arguments and kind 5 give 40 + 2 + 111 = slot 153.
  FoundMethod& slot = g_found[(kind * 8u + n + static_cast<uint32_t>(c.field) * 37u) & 255u];
  // A copy, so the call below does not depend on the slot, which a method call nested in this one
  // may overwrite.
  MethodFn fn = slot.fn;
  if (slot.key != key) {
    fn = findMethod(kind, c.field, n);
    // The next steps store and call fn, so error_dne has to leave this function.
    if (!fn) error_dne(c.node, c.field);
    // Only found methods are stored; a name that fails is searched for, and reported, each time.
    slot = {key, fn};
  }
  // As for builtins: an interrupt during a library routine of the method stops the statement.
  Value* r = fn(c);
  // Comes before the result is handed on, so an interrupted routine's value does not reach the
  // caller.
  stopIfInterruptedInLibrary();
  return r;
}
