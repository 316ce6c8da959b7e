// A walk over a table's entries by position (e = h[i], then e#1 and e#2) prints what the general
// route prints: the pair the variable holds alone takes each entry's numbers in place, and is
// made anew where anything else holds it or its items, where an entry is not two real numbers,
// and where the position names no entry.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "support/route_comparison.h"

namespace {

// A table of number keys and values, some held in their nodes, one key or value a record of
// another kind, the default and a key of -0.
const char* const kWalkTable =
    "tw_h = {0.5 => 1}; for tw_k = 1:6, tw_h@(tw_k * 3) = tw_k / 7; end; tw_h@(-0) = -2.5; tw_h@1e300 = 0 / 0;";

// Every digit of the walk: a difference in the last bits would pass the display unseen.
const char* const kWalkAll =
    "for tw_i = 1:tw_h.length, tw_e = tw_h[tw_i]; printf(\"%.17g %.17g\\n\", tw_e#1, tw_e#2 + 0); end";

class TableWalkRoutesTest : public RouteComparisonTest {};

TEST_F(TableWalkRoutesTest, AWalkOverEntriesPrintsWhatTheGeneralRoutePrints) {
  expectBothRoutesAlike({
      {kWalkTable, kWalkAll, "tw_e"},
      {kWalkTable, "tw_s = 0; for tw_i = 1:tw_h.length, tw_e = tw_h[tw_i]; tw_s = tw_s + tw_e#1 * tw_e#2; end; "
                   "printf(\"%.17g\\n\", tw_s)"},
      // Entries that are not two numbers: a text value, a text key, a list value.
      {kWalkTable, "tw_h@4 = \"four\"; tw_h@\"k\" = 7; tw_h@2 = (1, 2);", kWalkAll, "tw_e"},
      // Another holder of the pair or of an item keeps what it took.
      {kWalkTable, "tw_e = tw_h[2]; tw_f = tw_e; tw_e = tw_h[3]; tw_f", "tw_e"},
      {kWalkTable, "tw_e = tw_h[2]; tw_x = tw_e#2; tw_y = tw_e#1; tw_e = tw_h[4]; [tw_x, tw_y]", "tw_e"},
      {kWalkTable, "tw_e = tw_h[2]; tw_l = (tw_e, 1); tw_e = tw_h[5]; tw_l#1", "tw_e"},
      // A pair changed through its variable, or of another shape, then refilled.
      {kWalkTable, "tw_e = tw_h[2]; tw_e#1 = 9; tw_e = tw_h[3]", "tw_e = (1, 2, 3); tw_e = tw_h[4]",
       "tw_e = (1, \"a\"); tw_e = tw_h[5]", "tw_e = newlist(2); tw_e = tw_h[6]"},
      // Positions that name no entry, or are not whole, and other kinds indexed the same way.
      {kWalkTable, "tw_e = tw_h[2];", "tw_e = tw_h[0]", "tw_e = tw_h[tw_h.length + 1]", "tw_e = tw_h[2.5]",
       "tw_e = tw_h[0 / 0]", "tw_e", "tw_n = 3; tw_e = tw_n[1]", "tw_e = {5, 6}; tw_e = tw_e[2]"},
      // A domain on the variable refuses the pair.
      {kWalkTable, "tw_d in _R = 1;", "tw_d = tw_h[2]", "tw_d"},
      // Items L#k of lists of other kinds, at positions inside and outside.
      {"tw_L = (1.5, \"b\", [1, 2], 2 + 1i); tw_v = newlist(2);",
       "tw_L#1 + 1", "tw_L#2 + 1", "tw_L#3 + 1", "tw_L#4 + 1", "tw_L#5 + 1", "tw_L#0.5 + 1", "tw_v#1 + 1"},
  });
}

}  // namespace

namespace {

class SetNumberRoutesTest : public RouteComparisonTest {};

// S.add(x) and S.remove(x) of a number read where it stands: the members, their order and the
// sets that share the record are as the general route leaves them.
TEST_F(SetNumberRoutesTest, AddingAndRemovingNumbersLeaveWhatTheGeneralRouteLeaves) {
  const std::string show = "[length(tw_S)], tw_S";
  expectBothRoutesAlike({
      // Numbers the part holds and numbers outside it, duplicates, absent ones, -0 and 0, NaN.
      {"tw_S = {-1}; for tw_i = 1:40, tw_S.add((tw_i * 7) % 23); end;", show,
       "for tw_i = 1:2:40, tw_S.remove((tw_i * 5) % 29); end;", show,
       "tw_z = 0; tw_S.add(-tw_z); tw_S.add(tw_z); tw_S.add(1e300); tw_S.add(2.5); tw_S.remove(tw_z);", show,
       "tw_n = 0 / 0; tw_S.add(tw_n); tw_S.add(tw_n); [length(tw_S)]; tw_S.remove(tw_n); [length(tw_S)]",
       "tw_S.remove(1e300); tw_S.remove(2.5); tw_S.remove(-1); tw_S.remove(77);", show},
      // Members of other kinds that equal a number, or do not.
      {"tw_S = {\"1\", convert(3, \"Z\"), [4, 5], 6};", "tw_k = 3; tw_S.remove(tw_k); tw_k = 6; tw_S.remove(tw_k);",
       show, "tw_k = 1; tw_S.add(tw_k); tw_S.add(tw_k + 3);", show},
      // A set another variable shares is copied before the change.
      {"tw_S = {1, 2, 3}; tw_T = tw_S; tw_k = 2; tw_S.remove(tw_k); tw_S.add(tw_k * 5);", show, "tw_T"},
  });
}

}  // namespace
