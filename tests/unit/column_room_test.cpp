// A matrix grown column by column in a counting loop (which keeps room after each row while it
// runs) is the matrix built at once: to every builtin, operator, index, store and display, to a
// shared copy, and after a Ctrl-C at any point of the loop. Which loops keep room is a table.
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include "core/exits.h"
#include "frontend/tree.h"
#include "runtime/assign/column_room.h"
#include "support/builtin_names.h"
#include "support/checked_share.h"
#include "support/command_fixtures.h"
#include "support/console_harness.h"
#include "support/fake_terminal.h"
#include "support/velmo_env.h"
#include "values/matrix.h"

namespace {

constexpr int kCrColumns = 40;

// The literal of a 3-row matrix whose column k (from 1) has the three elements the function gives.
std::string crLiteral(int columns, const std::function<std::vector<std::string>(int)>& column) {
  std::vector<std::string> rows(3);
  for (int k = 1; k <= columns; ++k) {
    std::vector<std::string> c = column(k);
    for (int i = 0; i < 3; ++i) rows[i] += (k > 1 ? ", " : "") + c[i];
  }
  return "[" + rows[0] + "; " + rows[1] + "; " + rows[2] + "]";
}

std::string crNum(double x) {
  char s[32];
  std::snprintf(s, sizeof s, "%.17g", x);
  return s;
}

// One matrix made two ways into crX: by column stores in a loop, and at once by its literal.
struct CrCase {
  std::string what;
  std::string grown;
  std::string direct;
  std::string prepare = "";  // a command run before the growth
  // Stored an element at a time by a loop inside the loop, so that an interrupt may leave the
  // last column's later rows zero.
  bool rowByRow = false;
  // A loop's shape whose room is the one the kinds above keep: it reads one in this many of
  // the reads, each case another share.
  int readShare = 1;
};

std::vector<CrCase> crCases() {
  const std::string n = std::to_string(kCrColumns);
  auto dense = [](int k) { return std::vector<std::string>{crNum(k + 0.5), crNum(-k), crNum(2 * k)}; };
  auto complexColumn = [](int k) {
    return std::vector<std::string>{crNum(k + 0.5), "2i", crNum(-k) + " + 0i"};
  };
  auto alternating = [](int k) {
    if (k == 1) return std::vector<std::string>{"7z", "8z", "9z"};
    return k % 2 ? std::vector<std::string>{"4z", "5z", "-6z"} : std::vector<std::string>{"1z", "-2z", "3z"};
  };
  // Two stores a pass, the second skipping a column: the room is given up in the loop's second pass.
  auto skipping = [](int k) {
    if (k == 1) return std::vector<std::string>{"1", "1", "1"};
    int pass = (k - 2) / 3 + 2, at = (k - 2) % 3;
    if (at == 0) return std::vector<std::string>{crNum(pass), "1", "2"};
    if (at == 1) return std::vector<std::string>{"0", "0", "0"};
    return std::vector<std::string>{crNum(pass), "3", "4"};
  };
  return {
      {"dense, column j", "crX = [1.5; -1; 2]; for crK = 2:" + n + ", crX[:, crK] = [crK + 0.5; -crK; 2 * crK]; end",
       "crX = " + crLiteral(kCrColumns, dense)},
      {"dense, column $ + 1",
       "crX = [1.5; -1; 2]; for crK = 2:" + n + ", crX[:, $ + 1] = [crK + 0.5; -crK; 2 * crK]; end",
       "crX = " + crLiteral(kCrColumns, dense)},
      {"dense, a stepped loop",
       "crX = [1.5; -1; 2]; for crK = 2:1:" + n + ", crX[:, $ + 1] = [crK + 0.5; -crK; 2 * crK]; end",
       "crX = " + crLiteral(kCrColumns, dense)},
      {"dense, in a function", "crX = crF(" + n + ")", "crX = " + crLiteral(kCrColumns, dense),
       "crF = function (n) -> r, r = [1.5; -1; 2]; for k = 2:n, r[:, k] = [k + 0.5; -k; 2 * k]; end; end;"},
      {"integer", "crX = [7z; 8z; 9z]; crA = [1z; -2z; 3z]; for crK = 1:" + std::to_string(kCrColumns / 2) +
                      ", crX[:, $ + 1] = crA; crX[:, $ + 1] = [4z; 5z; -6z]; end",
       "crX = " + crLiteral(kCrColumns + 1, alternating)},
      {"complex", "crX = [1.5; 2i; -1 + 0i]; for crK = 2:" + n + ", crX[:, crK] = [crK + 0.5; 2i; -crK]; end",
       "crX = " + crLiteral(kCrColumns, complexColumn)},
      {"integer target, real columns",
       "crX = [7z; 8z; 9z]; for crK = 2:" + n + ", crX[:, crK] = [crK; -crK; 2 * crK]; end",
       "crX = convert(" + crLiteral(kCrColumns, [&](int k) {
         return k == 1 ? std::vector<std::string>{"7", "8", "9"}
                       : std::vector<std::string>{crNum(k), crNum(-k), crNum(2 * k)};
       }) + ", \"Z\")"},
      {"real, a zero column and an element of it",
       "crX = [0; 0; 0]; for crK = 1:" + n + ", crX[:, $ + 1] = 0; crX[2, $] = crK + 0.5; end",
       "crX = [zeros(1, " + n + " + 1); 0, (1:" + n + ") + 0.5; zeros(1, " + n + " + 1)]"},
      {"complex, an element at a time", "crX = [1.5; 2i; -1 + 0i]; for crK = 2:" + n + ", crX[1, crK] = 2i; end",
       "crX = " + crLiteral(kCrColumns, [](int k) {
         return k == 1 ? std::vector<std::string>{"1.5", "2i", "-1 + 0i"} : std::vector<std::string>{"2i", "0", "0"};
       })},
      {"complex, real and integer elements",
       "crX = [1.5; 2i; -1 + 0i]; for crK = 2:" + n + ", crX[2, crK] = crK; crX[3, $] = 2z; end",
       "crX = " + crLiteral(kCrColumns, [](int k) {
         return k == 1 ? std::vector<std::string>{"1.5", "2i", "-1 + 0i"} : std::vector<std::string>{"0", crNum(k), "2"};
       })},
      // Bytes have no literal: the same stores in a loop that keeps no room.
      {"bytes, numbers cut to a byte",
       "crX = binary(3, 1); for crK = 2:" + n + ", crX[:, crK] = [crK; 300 + crK; -crK]; end",
       "crX = binary(3, 1); crX[:, 2:" + n + "] = [2:" + n + "; 300 + (2:" + n + "); -(2:" + n + ")]"},
      // Numbers held by pointer: real columns converted to them, and an element written into a
      // column the loop has just made.
      {"multiprecision, real columns",
       "crX = [1.5M; -1M; 2M]; for crK = 2:" + n + ", crX[:, crK] = [crK + 0.5; -crK; 2 * crK]; end",
       "crX = " + crLiteral(kCrColumns, [&](int k) {
         std::vector<std::string> c = dense(k);
         for (std::string& e : c) e += "M";
         return c;
       })},
      {"big integers, an element at a time",
       "crX = [1L; 2L; 3L]; for crK = 2:" + n + ", crX[2, crK] = crK; crX[1, $] = 5L; end",
       "crX = " + crLiteral(kCrColumns, [](int k) {
         return k == 1 ? std::vector<std::string>{"1L", "2L", "3L"}
                       : std::vector<std::string>{"5L", crNum(k) + "L", "0L"};
       })},
      {"multiprecision, a while loop of a count",
       "crX = [1.5M; -1M; 2M]; crK = 1; while crK < " + n + ", crK = crK + 1; crX[:, crK] = [crK + 0.5; -crK; 2 * crK]; end",
       "crX = " + crLiteral(kCrColumns, [&](int k) {
         std::vector<std::string> c = dense(k);
         for (std::string& e : c) e += "M";
         return c;
       })},
      {"dense, an index kept beside the counter",
       "crX = [1.5; -1; 2]; crJ = 1; for crK = 2:" + n + ", crJ += 1; crX[:, crJ] = [crK + 0.5; -crK; 2 * crK]; end",
       "crX = " + crLiteral(kCrColumns, dense)},
      // A loop of the rows inside the loop of the columns, over the kinds.
      {"dense, a loop of the rows inside",
       "crX = [1.5; -1; 2]; for crK = 2:" + n + ", for crI = 1:nrows(crX), crX[crI, crK] = crK * crI + 0.5; end; end",
       "crX = " + crLiteral(kCrColumns, [](int k) {
         return k == 1 ? std::vector<std::string>{"1.5", "-1", "2"}
                       : std::vector<std::string>{crNum(k + 0.5), crNum(2 * k + 0.5), crNum(3 * k + 0.5)};
       }),
       "", true},
      {"complex, a loop of two rows inside",
       "crX = [1.5; 2i; -1 + 0i]; for crK = 2:" + n + ", for crI = 2:3, crX[crI, crK] = crK - crI; end; end",
       "crX = " + crLiteral(kCrColumns, [](int k) {
         return k == 1 ? std::vector<std::string>{"1.5", "2i", "-1 + 0i"}
                       : std::vector<std::string>{"0", crNum(k - 2), crNum(k - 3)};
       }),
       "", true},
      {"big integers, a loop of the rows inside",
       "crX = [1L; 2L; 3L]; for crK = 2:" + n + ", for crI = 1:nrows(crX), crX[crI, crK] = crK * crI; end; end",
       "crX = " + crLiteral(kCrColumns, [](int k) {
         return k == 1 ? std::vector<std::string>{"1L", "2L", "3L"}
                       : std::vector<std::string>{crNum(k) + "L", crNum(2 * k) + "L", crNum(3 * k) + "L"};
       }),
       "", true},
      {"multiprecision, a while loop around a loop of the rows",
       "crX = [1.5M; -1M; 2M]; crK = 1; while crK < " + n + ", for crI = 1:3, crX[crI, crK + 1] = crK * crI; end; crK = crK + 1; end",
       "crX = " + crLiteral(kCrColumns, [](int k) {
         return k == 1 ? std::vector<std::string>{"1.5M", "-1M", "2M"}
                       : std::vector<std::string>{crNum(k - 1) + "M", crNum(2 * (k - 1)) + "M", crNum(3 * (k - 1)) + "M"};
       }),
       "", true},
      // Do loops, and bodies that branch on tests of numbers, over the kinds.
      {"dense, a do-while loop",
       "crX = [1.5; -1; 2]; crK = 1; do, crK = crK + 1; crX[:, crK] = [crK + 0.5; -crK; 2 * crK]; while crK < " + n + ";",
       "crX = " + crLiteral(kCrColumns, dense), "", false, 4},
      {"complex, a do-until loop of an element at a time",
       "crX = [1.5; 2i; -1 + 0i]; crK = 1; do, crK += 1; crX[1, crK] = 2i; until crK == " + n + ";",
       "crX = " + crLiteral(kCrColumns, [](int k) {
         return k == 1 ? std::vector<std::string>{"1.5", "2i", "-1 + 0i"} : std::vector<std::string>{"2i", "0", "0"};
       }), "", false, 4},
      {"bytes, a do loop", "crX = binary(3, 1); crK = 1; do, crK = crK + 1; crX[:, crK] = [crK; 300 + crK; -crK]; until crK >= " + n + ";",
       "crX = binary(3, 1); crX[:, 2:" + n + "] = [2:" + n + "; 300 + (2:" + n + "); -(2:" + n + ")]", "", false, 4},
      {"integer, if and else",
       "crX = [7z; 8z; 9z]; for crK = 2:" + n + " + 1, if crK % 2 == 0, crX[:, crK] = [1z; -2z; 3z]; else crX[:, crK] = [4z; 5z; -6z]; end; end",
       "crX = " + crLiteral(kCrColumns + 1, alternating), "", false, 4},
      {"big integers, left by a break",
       "crX = [1L; 2L; 3L]; for crK = 2:2 * " + n + ", if crK > " + n + ", break; end; crX[2, crK] = crK; crX[1, $] = 5L; end",
       "crX = " + crLiteral(kCrColumns, [](int k) {
         return k == 1 ? std::vector<std::string>{"1L", "2L", "3L"}
                       : std::vector<std::string>{"5L", crNum(k) + "L", "0L"};
       }), "", false, 4},
      {"multiprecision, odd passes skipped by continue",
       "crX = [1.5M; -1M; 2M]; crJ = 1; for crK = 2:2 * " + n + " - 1, if crK % 2 == 1, continue; end; crJ += 1; crX[:, crJ] = [crJ + 0.5; -crJ; 2 * crJ]; end",
       "crX = " + crLiteral(kCrColumns, [&](int k) {
         std::vector<std::string> c = dense(k);
         for (std::string& e : c) e += "M";
         return c;
       }), "", false, 4},
      {"dense, a while loop of a fixed test left by a break",
       "crX = [1.5; -1; 2]; crK = 1; while 1 == 1, crK = crK + 1; crX[:, crK] = [crK + 0.5; -crK; 2 * crK]; if crK >= " + n + ", break; end; end",
       "crX = " + crLiteral(kCrColumns, dense), "", false, 4},
      {"complex, a temporary of builtins of numbers",
       "crX = [1.5; 2i; -1 + 0i]; for crK = 2:" + n + ", crT = sqrt(crK * crK) + 0.5; crX[:, crK] = [crT; 2i; -abs(crK)]; end",
       "crX = " + crLiteral(kCrColumns, complexColumn), "", false, 4},
      // Loops of the rows inside of a step, of a bound of arithmetic on the shape, and of a
      // condition.
      {"dense, a stepped loop of the rows inside",
       "crX = [1.5; -1; 2]; for crK = 2:" + n + ", for crI = 1:1:nrows(crX), crX[crI, crK] = crK * crI + 0.5; end; end",
       "crX = " + crLiteral(kCrColumns, [](int k) {
         return k == 1 ? std::vector<std::string>{"1.5", "-1", "2"}
                       : std::vector<std::string>{crNum(k + 0.5), crNum(2 * k + 0.5), crNum(3 * k + 0.5)};
       }),
       "", true, 4},
      {"integer, a loop of the rows but the last inside",
       "crX = [7z; 8z; 9z]; for crK = 2:" + n + ", for crI = 1:nrows(crX) - 1, crX[crI, crK] = crK * crI; end; end",
       "crX = convert(" + crLiteral(kCrColumns, [](int k) {
         return k == 1 ? std::vector<std::string>{"7", "8", "9"}
                       : std::vector<std::string>{crNum(k), crNum(2 * k), "0"};
       }) + ", \"Z\")",
       "", true, 4},
      {"integer, a while loop of the rows inside",
       "crX = [7z; 8z; 9z]; for crK = 2:" + n + ", crI = 0; while crI < 3, crI += 1; crX[crI, crK] = crK * crI; end; end",
       "crX = convert(" + crLiteral(kCrColumns, [](int k) {
         return k == 1 ? std::vector<std::string>{"7", "8", "9"}
                       : std::vector<std::string>{crNum(k), crNum(2 * k), crNum(3 * k)};
       }) + ", \"Z\")",
       "", true, 4},
      // The column made by the outer body, its rows stored by the loop inside, in one room.
      {"real, a zero column and a while loop of its rows",
       "crX = [0; 0; 0]; for crK = 1:" + n + ", crX[:, $ + 1] = 0; crI = 0; while crI < 2, crI += 1; crX[crI, $] = crK + crI; end; end",
       "crX = " + crLiteral(kCrColumns + 1, [](int k) {
         return k == 1 ? std::vector<std::string>{"0", "0", "0"}
                       : std::vector<std::string>{crNum(k), crNum(k + 1), "0"};
       }),
       "", true, 4},
      {"big integers, a do loop around a loop of the rows",
       "crX = [1L; 2L; 3L]; crK = 1; do, crK = crK + 1; for crI = 1:nrows(crX), crX[crI, crK] = crK * crI; end; while crK < " + n + ";",
       "crX = " + crLiteral(kCrColumns, [](int k) {
         return k == 1 ? std::vector<std::string>{"1L", "2L", "3L"}
                       : std::vector<std::string>{crNum(k) + "L", crNum(2 * k) + "L", crNum(3 * k) + "L"};
       }),
       "", true, 4},
      {"given up in the loop",
       "crX = [1; 1; 1]; for crK = 2:14, crX[:, $ + 1] = [crK; 1; 2]; crX[:, $ + 2] = [crK; 3; 4]; end",
       "crX = " + crLiteral(40, skipping)},
  };
}

// Reads of every kind, each after the matrix is made afresh: operators beside a number, the
// matrix itself and its transpose; indexing; stores into it and into a shared copy; growth after
// the loop, by columns and by rows; display.
std::vector<std::string> crReads() {
  std::vector<std::string> reads = {
      "crX", "-crX", "crX'", "crX[2, 3]", "crX[:, 5]", "crX[2, :]", "crX[7]", "crX[$]", "crX[:, $]",
      "crX[[1, 3]; [2, 4]]", "[crX, crX]", "[crX; crX]", "crX * crX'", "crX' * crX", "crX.sum", "crX.max",
      "crX[1, 2] = 99; crX", "crX[:, $ + 1] = [7; 8; 9]; crX", "crX[$ + 1, :] = crX[1, :]; crX",
      "crX[:, 1] = []; crX", "crX += 1; crX",
      "crY = crX; crY[1, 1] = -5; [crX; crY]", "crY = crX; crX[:, $ + 1] = [1; 2; 3]; crY",
      "crY = crX; crY[$ + 1, :] = crY[2, :]; crX", "crY = crX; for crJ = 1:5, crX[:, $ + 1] = [1; 2; 3]; end; [crY, crX]",
      "for crJ = 1:5, crX[:, $ + 1] = [crJ; 2; 3]; end; crX"};
  for (const char* op : {"+", "-", ".*", "./", ".^", "==", "!=", "<", "&&"})
    for (const char* other : {"2", "crX"}) {
      reads.push_back(std::string("crX ") + op + " " + other);
      reads.push_back(std::string(other) + " " + op + " crX");
    }
  for (const std::string& name : listedBuiltinNames(builtinAnswersFromElsewhere)) {
    if (builtinDrawsRandomNumbers(name)) continue;
    reads.push_back(name + "(crX)");
    reads.push_back(name + "(crX, 2)");
  }
  return reads;
}

// What the read prints after the matrix is made by the setup.
std::vector<std::string> crPrinted(const std::string& setup, const std::string& read) {
  outputsWithoutLineNumbers({setup + ";"});
  return outputsWithoutLineNumbers({read});
}

constexpr int kCrShown = 100;

class ColumnRoomTest : public ::testing::TestWithParam<CrCase> {
 protected:
  void SetUp() override { initVelmoForTests(); }
};

TEST_P(ColumnRoomTest, EveryReadSeesTheMatrixBuiltAtOnce) {
  const CrCase& c = GetParam();
  outputsWithoutLineNumbers({c.prepare});
  int differing = 0;
  const std::vector<std::string> reads = crReads();
  // The checked build runs a share of the reads in each case, another share in the next.
  const size_t offset = checkedOffset(c.what.c_str());
  for (size_t r = 0; r < reads.size(); ++r) {
    if ((r + offset) % (kCheckedShare * c.readShare) != 0) continue;
    const std::string& read = reads[r];
    std::vector<std::string> grown = crPrinted(c.grown, read);
    std::vector<std::string> direct = crPrinted(c.direct, read);
    if (grown != direct && ++differing <= kCrShown)
      ADD_FAILURE() << c.what << ": " << read << "\n  grown:  " << ::testing::PrintToString(grown)
                    << "\n  direct: " << ::testing::PrintToString(direct);
  }
  EXPECT_EQ(differing, 0) << c.what;
}

// Interrupted at every poll of its first passes and then at every tenth, the loop leaves the
// columns it stored, each whole, and the matrix reads and grows as such. The command is parsed
// first, so that the interrupt comes while it runs.
TEST_P(ColumnRoomTest, CtrlCInTheLoopLeavesTheColumnsStored) {
  const CrCase& c = GetParam();
  outputsWithoutLineNumbers({c.prepare, c.direct + "; crD = crX;"});
  for (uint64_t polls = 0; polls < 400; polls += polls < 60 ? 1 : 10) {
    outputsWithoutLineNumbers({"crX = crD[:, 1];"});  // what an interrupted call leaves
    // One statement, so that the whole of it is parsed before it runs.
    ParseResult r = parseCommand("if 1, " + c.grown + "; end");
    ASSERT_TRUE(r.head) << c.what << ": " << r.error;
    raiseInterruptAfterPolls(polls);
    try {
      runCommandTree(r.head);
    } catch (const CommandLoopJump&) {
    }
    clearInterrupt();
    resetParseState();
    outputsWithoutLineNumbers({"crNothing = 0;"});  // what the interrupted command left to print
    std::vector<std::string> stored = outputsWithoutLineNumbers({"crX"});
    // Stored row by row, the last column may be whole up to a row and zero after it.
    std::vector<std::string> expected = outputsWithoutLineNumbers(
        {c.rowByRow ? "crE = crD[:, 1:ncols(crX)]; for crR = 1:3, if crX[crR, $] == 0, crE[crR, $] = 0; end; end; crE" : "crD[:, 1:ncols(crX)]"});
    if (c.rowByRow) {
      ASSERT_EQ(outputsWithoutLineNumbers({"crZ = crX[:, $] == 0; sum(crZ[1:$ - 1] > crZ[2:$])"}),
                outputsWithoutLineNumbers({"0"}))
          << c.what << ", interrupted after " << polls << " polls: not a column of its first rows";
    }
    ASSERT_EQ(stored, expected) << c.what << ", interrupted after " << polls << " polls";
    std::vector<std::string> next = outputsWithoutLineNumbers({"crX[:, $ + 1] = crD[:, 1]; crX[:, $]"});
    ASSERT_EQ(next, outputsWithoutLineNumbers({"crD[:, 1]"})) << c.what << ", after " << polls << " polls";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ColumnRoomTest, ::testing::ValuesIn(crCases()),
                         [](const ::testing::TestParamInfo<CrCase>& info) { return "case" + std::to_string(info.index); });

// The loops whose body keeps room: column stores into one local variable, reading nothing of it
// but its "$", their operands literals, other variables, matrix literals of those and arithmetic
// on numbers (variables in it are checked to hold numbers before each pass), with counts kept
// beside them, under a test of numbers for a while loop. Anything else that could run code of
// the user's, or read the variable's elements, keeps the matrix's rows adjacent.
class ColumnRoomBodyTest : public ParsedCommandTest {};

// Whether the loop's body keeps room.
bool crKeepsRoom(const PcNode* loop) {
  PcNode* body = loop->operands[1];
  const bool counting = loop->opcode == OP_FOR_1A || loop->opcode == OP_FOR_1B;
  const uint32_t counter = counting ? loop->value : kNoGrownSlot;
  const uint32_t bound = counting ? loop->operands[0]->value : kNoGrownSlot;
  const PcNode* condition = counting ? nullptr : loop->operands[0];
  if (isCommandList(body->opcode) && body->next == loop)
    return columnGrownSlot(body->operands, body->noperands, counter, bound, condition) != kNoGrownSlot;
  // A loop of the rows inside, with statements around it.
  RoomGuards guards;
  NestedRoomLoop inner;
  if (nestedColumnGrownSlot(body, loop, counter, bound, condition, &guards, &inner) != kNoGrownSlot) return true;
  // Groups joined by tests and jumps.
  return branchingColumnGrownSlot(body, loop, loop->next, counter, bound, condition, &guards) != kNoGrownSlot;
}

// The first counting, while, until or do loop of a parsed command.
PcNode* crLoopOf(PcNode* head) {
  std::vector<PcNode*> todo{head};
  std::set<PcNode*> seen;
  while (!todo.empty()) {
    PcNode* n = todo.back();
    todo.pop_back();
    if (!n || !seen.insert(n).second) continue;
    if (n->opcode == OP_FOR_1A || n->opcode == OP_FOR_1B) return n;
    if ((n->opcode == OP_TGOTO || n->opcode == OP_FGOTO) && n->noperands == 2) {
      // A body of a few steps that lead back to the test (a loop inside takes two of them, a
      // test a few more), or a do loop's test, which its body leads to.
      const PcNode* p = n->operands[1];
      for (int step = 0; p && p != n && step < 8; ++step) p = p->next;
      if (p == n) return n;
    }
    todo.push_back(n->next);
    if (n->opcode != OP_LITERAL)
      for (uint32_t k = 0; k < n->noperands; ++k) todo.push_back(n->operands[k]);
  }
  return nullptr;
}

TEST_F(ColumnRoomBodyTest, WhichLoopsKeepRoom) {
  const struct {
    const char* loop;
    bool keeps;
  } cases[] = {
      {"for k = 2:9, crB[:, k] = [crE; crE; crE]; end", true},
      {"for k = 2:9, crB[:, $ + 1] = [k; 10 * k; -k]; end", true},
      {"for k = 2:9, crB[:, k + 1] = crC; end", true},
      {"for k = 2:9, crB[:, $ + 1] = [k; 1]; crB[:, $ + 1] = crC; end", true},
      {"for k = 2:9, crB[:, k] = [crE; crE; crE], end", false},  // displayed each pass
      {"for k = 2:9, crB[k, :] = [crE, crE, crE]; end", false},
      {"for k = 2:9, crB[2, k] = crE; end", true},  // an element at a time
      {"for k = 2:9, crB[1, k] = k; crB[3, $] = -k; end", true},
      {"for k = 2:9, crB[:, k] = 0; end", true},
      {"for k = 2:9, crB[crB[1, 1], k] = 1; end", false},  // reads an element for its row
      {"for k = 2:9, crB[crE, k] = 1; end", true},
      {"for k = 2:9, crB[:, k] = [crB[1, 1]; crE; crE]; end", false},  // reads an element
      {"for k = 2:9, crB[:, k] = crB[:, 1]; end", false},
      {"for k = 2:9, crB[:, k] = sin([k; k; k]); end", false},  // a call
      {"for k = 2:9, crB[:, k + crE] = [crE; crE; crE]; end", true},  // crE checked at each pass
      {"for k = 2:9, crB[:, k] = [crE; -crE; crE]; end", true},
      {"for k = 2:9, crB[:, k] = [crE; crE; crE] / 2; end", false},
      {"for k = 2:9, crB[:, k] = [crE; crE; crE] + 1; end", false},
      {"for k = 2:9, crB[:, k] = [crE; crE; crE]'; end", false},
      {"for k = 2:9, crB[:, k] = [crE; crE; crE]; crC[:, k] = [crE; crE; crE]; end", false},
      {"for k = 2:9, crB[:, k] = [crE; crE; crE]; crE = k; end", true},  // a count kept beside
      {"for k = 2:9, crE = crE + 1; crB[:, crE] = [k; k; k]; end", true},
      {"for k = 2:9, crE += 1; crB[2, crE] = k; crF *= 2; crB[1, crE] = crF; end", true},
      {"for k = 2:9, crE = crE + 1, crB[:, crE] = [k; k; k]; end", false},  // displayed each pass
      {"for k = 2:9, crE = crE / 2; crB[:, k] = [k; k; k]; end", false},
      {"for k = 2:9, crE = crC; crB[:, k] = [k; k; k]; end", true},  // crC checked at each pass
      {"for k = 2:9, crE = crB; crB[:, k] = [k; k; k]; end", false},
      {"for k = 2:9, crB = k; crB[:, k] = [k; k; k]; end", false},
      {"for k = 2:9, crE = sin(k); crB[:, k] = [k; k; k]; end", true},  // a builtin of a number
      {"for k = 2:9, crE = sum(k); crB[:, k] = [k; k; k]; end", false},  // not one of those
      {"for k = 2:9, crE = sin([k; k]); crB[:, k] = [k; k; k]; end", false},  // of no number
      {"for k = 2:9, crB[:, floor(k * 0.5) + k] = [sqrt(k); abs(-k); 1]; end", true},
      {"for k = 2:9, crB[:, k] = [ncols(crB); 1; 2]; end", false},
      {"for k = 2:9, crE = crE + 1; end", false},  // no store
      {"while crE < 9, crE = crE + 1; crB[:, crE] = [crE; 1; 2]; end", true},
      {"while crE < 9 && crF > -1, crE += 1; crB[:, $ + 1] = 0; crB[3, $] = crE; end", true},
      {"until crE == 9, crE = crE + 1; crB[:, crE] = [crE; 1; 2]; end", true},
      {"while crE < ncols(crB), crE = crE + 1; crB[:, crE] = [crE; 1; 2]; end", false},  // a call
      {"while crB[1, 1] < 9, crE = crE + 1; crB[:, crE] = [crE; 1; 2]; end", false},
      {"while crE, crE = crE - 1; crB[:, $ + 1] = [crE; 1; 2]; end", false},  // not a comparison
      {"while crE < 9, crE = crE + 1; crB[:, crE] = [crE; 1; 2]; crB[1, 1], end", false},
      // A loop of the rows inside: its bounds numbers or the shape of the grown matrix, read at
      // each outer pass, with stores and counts around it.
      {"for k = 2:9, for i = 1:nrows(crB), crB[i, k] = k * i; end; end", true},
      {"for k = 2:9, for i = crE - k:ncols(crB), crB[i, k] = crC; end; end", true},
      {"for k = 2:9, for i = 1:3, crB[i, $ + 1] = 0; end; end", true},
      {"for k = 2:9, crB[:, k] = 0; for i = 2:3, crE += 1; crB[i, k] = crE; end; crF = i; end", true},
      {"while crE < 9, for i = 1:3, crB[i, crE] = i; end; crE += 1; end", true},
      {"until crE > 9, crE += 1; for i = 1:crF + 2, crB[i, crE] = crE; end; end", true},
      {"for k = 2:9, for i = 1:nrows(crC), crB[i, k] = k; end; end", false},  // another value's shape
      {"for k = 2:9, for i = 1:crB[1, 1], crB[i, k] = k; end; end", false},
      {"for k = 2:9, for i = 1:sum(crB), crB[i, k] = k; end; end", false},
      {"for k = 2:9, for i = 1:nrows(crB), crB[i, k] = crB[1, 1]; end; end", false},
      {"for k = 2:9, for i = 1:3, crB[i, k] = k; end; crE = crB; end", false},
      {"for k = 2:9, crE = sin(k); for i = 1:3, crB[i, k] = k; end; end", true},
      {"for k = 2:9, crE = sin(crB); for i = 1:3, crB[i, k] = k; end; end", false},
      {"for k = 2:9, for i = 1:round(sqrt(nrows(crB))), crB[i, k] = k; end; end", false},
      {"for k = 2:9, for i = 1:3, crB[i, k] = k; end, end", true},
      {"for k = 2:9, for i = 1:3, crB[i, k] = k, end; end", false},  // displayed each pass
      {"for k = 2:9, for i = 1:3, crB[i, k] = k; end; crB[1, 1], end", false},
      {"for k = 2:9, for i = 1:3, crC[i, k] = k; end; crB[1, k] = 0; end", false},  // two matrices
      {"while crB[1, 1] < 9, for i = 1:3, crB[i, crE] = i; end; crE += 1; end", false},
      {"for k = 2:9, for i = 1:2:nrows(crB), crB[i, k] = k; end; end", true},
      {"for k = 2:9, for i = nrows(crB):-1:crE, crB[i, k] = k; end; end", true},
      {"for k = 2:9, for i = 1:crB[1, 1]:3, crB[i, k] = k; end; end", false},
      {"for k = 2:9, for i = 1:nrows(crB) - 1, crB[i, k] = k; end; end", true},
      {"for k = 2:9, for i = 2 * (ncols(crB) - k):nrows(crB) % 4, crB[i, k] = k; end; end", true},
      {"for k = 2:9, for i = 1:nrows(crC) - 1, crB[i, k] = k; end; end", false},  // another value's shape
      {"for k = 2:9, for i = 1:nrows(crB) / 2, crB[i, k] = k; end; end", false},
      {"for k = 2:9, for i = 1:nrows(crB) - sum(crB), crB[i, k] = k; end; end", false},
      {"for k = 2:9, crB[:, k % 3 + crE] = [k; k; k]; end", true},
      // Do loops, and bodies that branch on tests of numbers and leave by break and continue.
      {"do, crE = crE + 1; crB[:, crE] = [crE; 1; 2]; while crE < 9;", true},
      {"do, crE += 1; crB[:, $ + 1] = 0; for i = 1:3, crB[i, $] = crE; end; until crE > 9;", true},
      {"do, crE = crE + 1; crB[:, crE] = [crE; 1; 2]; while crE < ncols(crB);", false},  // a call
      {"do, crE = crE + 1; crB[:, crE] = [crE; 1; 2]; crC = crB; while crE < 9;", false},
      {"for k = 2:9, if k % 2 == 0, crB[:, k] = 0; else crB[:, k] = [k; 1; 2]; end; end", true},
      {"for k = 2:9, if k > crE, crB[1, k] = k; elseif k < crF, crB[2, k] = k; else crB[3, k] = k; end; end", true},
      {"for k = 2:99, crB[:, k] = [k; 1; 2]; if k >= 9, break; end; end", true},
      {"for k = 2:99, if k > crE, break; end; crB[:, k] = [k; 1; 2]; end", true},
      {"for k = 2:9, if k == 5, continue; end; crE += 1; crB[:, crE] = [k; 1; 2]; end", true},
      {"while 1 == 1, crE += 1; crB[:, crE] = [crE; 1; 2]; if crE > 9, break; end; end", true},
      {"for k = 2:9, if crE, crB[:, k] = 0; end; end", false},  // not a comparison
      {"for k = 2:9, if crB[1, 1] > 0, crB[:, k] = 0; end; end", false},  // reads an element
      {"for k = 2:9, if ncols(crB) > 5, break; end; crB[:, k] = 0; end", false},  // a call
      {"for k = 2:9, if abs(k - crE) > 2, crB[:, k] = 0; end; end", true},
      {"for k = 2:9, if k > 5, crB[:, k] = sin([k; k; k]); end; end", false},
      {"for k = 2:9, crB[:, k] = [k; 1; 2]; if k == 5, crC = crB; end; end", false},  // a copy of it
      {"for k = 2:9, crB[:, k] = [k; 1; 2]; if k == 5, crB[1, 1], end; end", false},  // displayed
      {"for k = 2:9, if k > 5, crC[:, k] = 0; else crB[:, k] = 0; end; end", false},  // two matrices
      {"for k = 2:9, if k > 5, while crE < 3, crE += 1; end; end; crB[:, k] = 0; end", true},
      // Loops of a condition inside, of the rows or of anything else the body keeps room in.
      {"for k = 2:9, i = 0; while i < nrows(crB), i += 1; crB[i, k] = k; end; end", false},  // a call
      {"for k = 2:9, i = 0; while i < 3, i += 1; crB[i, k] = k; end; end", true},
      {"for k = 2:9, i = 4; until i == 1, i -= 1; crB[i, k] = k; if i == crE, break; end; end; end", true},
      {"for k = 2:9, i = 0; do, i += 1; crB[i, k] = k; while i < 3; end", true},
      {"for k = 2:9, i = 0; while i < 3, i += 1; crB[i, k] = crB[1, 1]; end; end", false},
      {"for k = 2:9, i = 0; while i < 3, i += 1; crB[i, k] = k; crE = sin(crB); end; end", false},
      {"for k = 2:9, crB[:, k] = 0; switch k, case 3, crE = 1; end; end", false},
      {"for k = 2:9, crB[:, k] = 0; crE = crF(k); end", false},  // a call of the user's
  };
  outputsWithoutLineNumbers({"crB = [1; 2; 3]; crC = [4; 5; 6]; crE = 2; crF = 1;"});
  for (const auto& c : cases) {
    ParseResult r = parseCommand(c.loop);
    ASSERT_TRUE(r.head) << c.loop << ": " << r.error;
    PcNode* loop = crLoopOf(r.head);
    ASSERT_TRUE(loop) << c.loop;
    EXPECT_EQ(crKeepsRoom(loop), c.keeps) << c.loop;
    resetParseState();
  }
}

// The loops of the cases above keep room.
TEST_F(ColumnRoomBodyTest, TheCasesLoopsKeepRoom) {
  for (const CrCase& c : crCases()) {
    if (!c.prepare.empty()) continue;  // the loop of a function body is its own code
    ParseResult r = parseCommand("if 1, " + c.grown + "; end");
    ASSERT_TRUE(r.head) << c.what << ": " << r.error;
    PcNode* loop = crLoopOf(r.head);
    ASSERT_TRUE(loop) << c.what;
    EXPECT_TRUE(crKeepsRoom(loop)) << c.what;
    resetParseState();
  }
}

}  // namespace
