// Loops that grow a matrix by columns, started again and again (inside another loop, in a
// function called over and over), and loops whose code changes between starts (a function
// defined anew, the variables' kinds changed so that the loop's program is made again): each
// start decides anew whether its own body keeps room, and prints what the general route prints.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "support/route_comparison.h"

namespace {

class ColumnRoomRoutesTest : public RouteComparisonTest {};

TEST_F(ColumnRoomRoutesTest, ALoopStartedAgainAndAgainGrowsEachMatrixAsTheGeneralRouteDoes) {
  expectBothRoutesAlike({
      // A counting loop inside a counting loop: fifty starts of the inner one.
      {"crr_R = []; for crr_O = 1:50, crr_X = [crr_O; 0; 1]; "
       "for crr_K = 2:6, crr_X[:, crr_K] = [crr_K; crr_O; -crr_K]; end; crr_R = [crr_R, crr_X]; end",
       everyDigit("crr_R")},
      // An element at a time, the rows by a loop inside, in a loop of a condition.
      {"crr_R = []; crr_O = 0; while crr_O < 40, crr_O += 1; crr_X = [1; 2; 3]; "
       "for crr_K = 2:4, for crr_I = 1:3, crr_X[crr_I, crr_K] = crr_O * crr_I + crr_K / 8; end; end; "
       "crr_R = [crr_R, crr_X]; end",
       everyDigit("crr_R")},
      // A do loop, whose test asks at every pass.
      {"crr_R = []; for crr_O = 1:30, crr_X = [0; 0; crr_O]; crr_E = 1; "
       "do, crr_E += 1; crr_X[:, crr_E] = [crr_E; -crr_O; 0.5]; while crr_E < 5; crr_R = [crr_R, crr_X]; end",
       everyDigit("crr_R")},
      // The grown variable of another kind at every other start: the inner loop's program, refused
      // for the kinds it saw, is made again.
      {"crr_R = []; for crr_O = 1:24, if crr_O % 2 == 1, crr_X = [crr_O; 0; 1]; "
       "elseif crr_O % 3 == 0, crr_X = [1z; 2z; 3z]; else crr_X = [1.5; 2i; 0]; end; "
       "for crr_K = 2:5, crr_X[:, crr_K] = [crr_K; crr_O; -crr_K]; end; crr_R = [crr_R, convert(real(crr_X), \"D\")]; end",
       everyDigit("crr_R")},
  });
}

// The same name defined again and again, its loop by columns, by rows, by columns again and
// with a display at each pass: the new definition's loop may take the nodes the old one let go.
TEST_F(ColumnRoomRoutesTest, ALoopDefinedAnewIsJudgedByItsNewBody) {
  const std::string call = "crr_R = []; for crr_O = 1:20, crr_R = [crr_R, crr_G(crr_O)]; end";
  const std::string columns =
      "crr_G = function (n) -> r, r = [n; 0; 1]; for k = 2:4, r[:, k] = [k; n; -k]; end; end";
  const std::string rows =
      "crr_G = function (n) -> r, r = [n, 0, 1, 2]; for k = 2:3, r[k, :] = [k, n, -k, 1]; end; end";
  const std::string shown =
      "crr_G = function (n) -> r, r = [n; 0; 1]; for k = 2:4, r[:, k] = [k; n; -k], end; end";
  expectBothRoutesAlike({
      {columns, call, everyDigit("crr_R"), rows, call, everyDigit("crr_R"), columns, call, everyDigit("crr_R")},
      {rows, call, everyDigit("crr_R"), columns, call, everyDigit("crr_R")},
      {columns, call, shown, "crr_G(7)", columns, call, everyDigit("crr_R")},
  });
}

}  // namespace
