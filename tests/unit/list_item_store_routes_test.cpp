// Items of lists written by loops, x#i = e: the value first, then the position, the item's real
// scalar written where it lies when the list alone holds it, a record of its own put in its
// place otherwise; a shared list is copied first. Each command runs both ways and the texts are
// compared, and the quick route is seen to run in doubles where it should.
#include <cstdint>
#include <string>
#include <vector>
#include "support/route_comparison.h"

namespace {

class ListItemStoreRoutesTest : public RouteComparisonTest {};

// Every kind of list and item the store meets: numbers appended, a written-out list, items of
// text and lists replaced by numbers; a position outside the list and one not whole; swaps of
// items as a heap makes them.
TEST_F(ListItemStoreRoutesTest, ItemsAreWrittenAsTheGeneralStoreWritesThem) {
  const std::string fill = "for k = 1:4, for j = 1:3, li_L#j = li_L#(j + 1) * 0.5 + k; end; end; ";
  const std::vector<std::string> kinds = {
      "li_L = newlist(0); for k = 1:4, li_L.append(k / 3); end; ",
      "li_L = (1, 2, 3, 4); ",
      "li_L = newlist(0); li_L.append(\"ab\"); li_L.append((1, 2)); li_L.append(7); li_L.append(9); ",
      "li_L = newlist(0); for k = 1:3, li_L.append(k); end; ",
  };
  for (const std::string& k : kinds) expectAlikeInDoubles({k + fill + "li_L", everyDigit("[li_L#1, li_L#2, li_L#3]")}, true);
  expectAlikeInDoubles({"li_L = newlist(0); for k = 1:4, li_L.append(k); end; for k = 1:5, li_L#(k / 2) = k; end", "li_L"},
                       true);
  // Passes that store alone, the counter then stepped as the runner holds it: to the list's end
  // and past it, the counter changed in the pass, a loop of no pass, and nested loops.
  expectAlikeInDoubles({"li_L = newlist(0); for k = 1:6, li_L.append(0); end; for k = 1:6, li_L#k = 3; end; li_L",
                        "for k = 1:9, li_L#k = 4; end", "li_L", "for k = 1:6, li_L#k = 5; k = k + 1; li_L#1 = k; end; li_L",
                        "for k = 3:2, li_L#k = 6; end; li_L", "for i = 1:3, for k = i:6, li_L#k = i; end; end; [li_L, (k, i)]"},
                       true);
  expectAlikeInDoubles({"li_h = newlist(0); for k = 1:9, li_h.append(10 - k); end; for i = 1:3, for p = 1:8, q = p + 1; "
                        "if li_h#p > li_h#q, x = li_h#p; li_h#p = li_h#q; li_h#q = x; end; end; end",
                        "li_h"},
                       true);
}

// Positions that name no item, each read and written by a loop, and read as an item's item:
// none, negative, past the end, NaN, infinite, past 2^32 by one (whose low 32 bits name the first
// item) and by more, negative zero, not whole just below the end; the last item, for a contrast.
TEST_F(ListItemStoreRoutesTest, PositionsNamingNoItemAreRefusedAsTheGeneralStoreRefusesThem) {
  const char* const positions[] = {"0", "-1", "5", "0/0", "1/0", "-1/0", "2^32 + 1", "2^53", "-0", "3.999", "4"};
  for (const char* p : positions) {
    const std::string at = std::string("(") + p + ")";
    expectAlikeInDoubles({"li_L = newlist(0); for k = 1:4, li_L.append((k, k / 4)); end; li_s = 0; "
                          "for k = 1:2, li_s = li_s + (li_L#4)#1 + (li_L#" + at + ")#2; end; li_s",
                          "li_L = newlist(0); for k = 1:4, li_L.append(k); end; li_s = 0; "
                          "for k = 1:2, li_s = li_s + li_L#" + at + "; li_L#" + at + " = k; li_L#1 = k; end; li_s",
                          "li_L", "li_s = 0; for k = 1:2, li_s = li_s + ((1, 2), (3, 4))#2#" + at + "; end; li_s"},
                         true);
  }
}

// Items of items, (x#i)#j: of lists written out and appended, a heap's pairs as a sift reads
// them, an item that is no list, an inner item that is no number, a position outside either.
TEST_F(ListItemStoreRoutesTest, ItemsOfItemsAreReadWhereTheyLie) {
  const std::string sum = "li_s = 0; for i = 1:2, for k = 1:3, li_s = li_s + (li_h#k)#(3 - i) * k; end; end; ";
  const std::vector<std::string> kinds = {
      "li_h = ((1, 2.5), (3, 4), (5, 6.25)); ",
      "li_h = newlist(0); for k = 1:3, li_h.append((k / 3, 2 * k)); end; ",
      "li_h = ((1, 2), 7, (5, 6)); ",
      "li_h = ((1, 2), (\"ab\", 4), (5, 6)); ",
      "li_h = ((1, 2), (3), (5, 6)); ",
      "li_h = ((1, 2), (3, 4)); ",
  };
  for (const std::string& k : kinds) expectAlikeInDoubles({k + sum + "sprintf(\"%.17g\", li_s)"}, true);
}

// A list held by two variables before the store: the other keeps its items, and so does a list
// holding the first as an item.
TEST_F(ListItemStoreRoutesTest, AListSharedBeforeItsStoreIsCopied) {
  expectAlikeInDoubles({"li_L = newlist(0); for k = 1:3, li_L.append(k); end; li_M = li_L; li_N = newlist(0); "
                        "li_N.append(li_L); for k = 1:3, li_L#k = k * 10; end",
                        "li_L", "li_M", "li_N#1"},
                       true);
  // An item's number held by a variable too, and by an item of another list: each keeps it.
  expectAlikeInDoubles({"li_L = newlist(0); for k = 1:3, li_L.append(k / 4); end; li_x = li_L#2; li_P = newlist(0); "
                        "li_P.append(li_L#3); for i = 1:3, for k = 1:3, li_L#k = i * k; end; end",
                        "li_L", "li_x", "li_P"},
                       true);
}

// Variables set one after the other in a pass, q = p + 1 and x = L#p, held text or nothing
// before the loop: a read between them that is no number stops the run in its first pass or a
// later one, and the one set before it goes back into its variable all the same, as the general
// route, running on from the read, finds it; a swap whose second read stops.
TEST_F(ListItemStoreRoutesTest, AStopBetweenTwoSetsKeepsTheFirst) {
  const std::vector<std::string> lists = {"(\"a\", 2, 3, 4)", "(1, \"a\", 3, 4)", "(1, 2, 3, (4))", "(1, 2, 3, 4)"};
  for (const std::string& l : lists) {
    expectAlikeInDoubles({"li_L = " + l + "; li_q = \"s\"; li_x = \"t\"; li_R = newlist(0); for p = 1:3, li_q = p + 1; "
                          "li_x = li_L#p; li_R.append(li_q); end; li_R", "li_q", "li_x",
                          "for p = 1:3, li_q3 = p * 2; li_x3 = li_L#p; end; li_q3", "li_x3",
                          "li_h = " + l + "; for i = 1:2, for p = 1:3, li_q = p + 1; li_x = li_h#p; li_h#p = li_h#li_q; "
                          "li_h#li_q = li_x; end; end; li_h", "li_q", "li_x"},
                         true);
  }
}

// Stopped by the interrupt in a loop writing items: each item holds the pass's number or the
// one before it, as on the general route.
// Stopped by the interrupt in a swap whose two sets share one mark, the variables held text
// before: both hold the numbers of a pass (or, stopped before the first, their texts), and the
// items are still the numbers 1 to 8.
TEST_F(ListItemStoreRoutesTest, AnInterruptedSwapKeepsItsVariablesSet) {
  const uint64_t polls[] = {1, 2, 3, 777};
  expectInterruptedBothWays(
      "li_h = newlist(0); for k = 1:8, li_h.append(9 - k); end; li_q = \"s\"; li_x = \"t\";",
      "for li_i = 1:1e12, for p = 1:7, li_q = p + 1; li_x = li_h#p; li_h#p = li_h#li_q; li_h#li_q = li_x; end; end;",
      polls, [](const Stopped& stopped) {
        std::vector<std::string> after =
            printed({"li_s = 0; li_m = 1; for k = 1:8, li_s = li_s + li_h#k; li_m = li_m * li_h#k; end; "
                     "[li_s == 36 && li_m == 40320, li_q in _R && li_q >= 2 && li_q <= 8, li_x in _R]"},
                    stopped.quick);
        // A stop at one of the first polls may come before the first pass set anything.
        if (stopped.polls < 100 && after.back() == "1 0 0") return;
        EXPECT_EQ(after.back(), "1 1 1") << stopped.polls << " " << stopped.quick;
      });
}

TEST_F(ListItemStoreRoutesTest, AnInterruptLeavesTheItemsWhole) {
  const uint64_t polls[] = {1, 3, 2000};
  expectInterruptedBothWays("li_L = newlist(0); for k = 1:8, li_L.append(0); end;",
                            "for li_i = 1:1e12, for k = 1:8, li_L#k = li_i; end; end;", polls, [](const Stopped& stopped) {
                              std::vector<std::string> after =
                                  printed({"li_ok = 1; for k = 2:8, if li_L#k > li_L#(k - 1) || li_L#1 - li_L#k > 1, "
                                           "li_ok = 0; end; end; li_ok"},
                                          stopped.quick);
                              EXPECT_EQ(after, std::vector<std::string>({"1"})) << stopped.polls;
                            });
}

}  // namespace
