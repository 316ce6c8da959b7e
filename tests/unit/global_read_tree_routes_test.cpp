// Arithmetic reading globals as numbers where the general route runs (a function's state kept in
// globals between calls, `global.seed = (seed * 16807) % m`): the global read as it stands at each
// run, and anything but a real scalar there (text, a matrix, an integer, a complex number, a
// global set to the empty value) left to the general route, which answers or raises what it does.
#include "support/route_comparison.h"

namespace {

class GlobalReadTreeRoutesTest : public RouteComparisonTest {};

TEST_F(GlobalReadTreeRoutesTest, GlobalsReadInArithmeticAnswerAsTheGeneralRoute) {
  const std::string define =
      "global.gr_s = 11; gr_next = function (m) -> r, w = \"a text: the body runs the general way\"; "
      "global.gr_s = (gr_s * 16807) % 2147483647; r = 1 + gr_s % m; end; "
      "gr_mix = function (x) -> y, w = \"t\"; y = gr_s * 0.5 - x / gr_s + gr_s % 7; end;";
  expectBothRoutesAlike({
      {define, "gr_t = 0; for gr_i = 1:50, gr_t = gr_t + gr_next(40); end; gr_t", "gr_s", "gr_mix(3)"},
      {define, "global.gr_s = 0/0; gr_mix(2)", "global.gr_s = -1/0; gr_mix(2)", "global.gr_s = -0; gr_mix(2)"},
      {define, "global.gr_s = \"ab\"; gr_mix(2)", "gr_next(5)"},
      {define, "global.gr_s = [1, 2, 3]; gr_mix(2)", "global.gr_s = 5Z; gr_mix(2)", "gr_next(3)"},
      {define, "global.gr_s = 2 + 3i; gr_mix(2)", "global.gr_s = (1, 2); gr_mix(2)"},
      {define, "global.gr_s = {1 => 2}; gr_mix(2)", "global.gr_s = 7; gr_mix(2)"},
      {"global.gr_w = \"t\"; gr_u = function (x) -> y, w = \"t\"; y = gr_w * 2 + x; end;", "gr_u(1)", "global.gr_w = 4;",
       "gr_u(1)", "global.gr_w = [];", "gr_u(1)"},
  });
}

}  // namespace
