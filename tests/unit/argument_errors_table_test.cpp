// Every builtin of the list, given a value of a kind hardly any builtin takes (a list, a
// function, an object, a set) in each of its first three argument positions: a message that
// refuses the call names the builtin as it was called and the argument at fault, counted from 1,
// or, for a count, what was given. The table is builtins x kinds x positions, made here.
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>
#include <vector>
#include "support/builtin_names.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"

namespace {

struct WrongKind {
  const char* what;
  const char* name;  // the variable holding it
};
const WrongKind kWrongKinds[] = {
    {"a list", "aeL"}, {"a function", "aeF"}, {"an object", "aeO"}, {"a set", "aeS"}};
const char* const kWrongKindSetup =
    "aeL = (1, \"a\", [2, 3]); aeF = x -> x; aeS = to_set([1, 2]); aeC = class\n  v = 1\nend; aeO = aeC.new();";

// A call with the value at one position, the other arguments 1 and 2; position counts from 1.
struct TableCall {
  std::string text;
  int position;
  int count;
};
std::vector<TableCall> tableCalls(const std::string& name, const std::string& value) {
  return {{name + "(" + value + ")", 1, 1},
          {name + "(" + value + ", 2)", 1, 2},
          {name + "(1, " + value + ")", 2, 2},
          {name + "(1, 2, " + value + ")", 3, 3}};
}

// What a refusal must say: the builtin by its name and an argument by its position (the value's
// own, or the first one past those the builtin takes), or, for too few arguments, what was
// given to it.
bool namesBuiltinAndArgument(const std::string& line, const std::string& name, const TableCall& call) {
  if (line.find("'" + name + "'") == std::string::npos && line.find("'" + name + ",'") == std::string::npos &&
      line.find(" of " + name + ":") == std::string::npos && line.find(" of " + name + " (item") == std::string::npos)
    return false;
  // An argument of the call (with the number the message gives it, counted from 0), or an item
  // of the one list a call of one argument gave.
  const std::regex argument("\\(argument ([0-9]+) of " + name + "(: | \\(item | \\(No\\. )");
  std::smatch m;
  if (std::regex_search(line, m, argument)) {
    const int k = std::stoi(m[1].str());
    return k >= 1 && (k <= call.count || m[2].str() == " (item ");
  }
  return line.find("(" + name + " given ") != std::string::npos || line.find(" given to " + name) != std::string::npos;
}

// Refusals whose message is another than a builtin's argument error and which name no position,
// with the reason; each is refused at the name of its value, in its own words.
bool refusalOfItsOwn(const std::string& line) {
  // the time a regular expression may take, of any argument
  return line.find("regular expression match too long") != std::string::npos;
}

TEST(ArgumentErrorsTable, EveryRefusalNamesTheBuiltinAndTheArgument) {
  initVelmoForTests();
  int refused = 0, accepted = 0, unplaced = 0;
  for (const std::string& name : listedBuiltinNames(builtinAnswersFromElsewhere)) {
    // Builtins read their arguments and leave them as they were; the values are made anew
    // for each builtin all the same.
    outputsWithoutLineNumbers({kWrongKindSetup});
    for (const WrongKind& kind : kWrongKinds) {
      for (const TableCall& call : tableCalls(name, kind.name)) {
        std::vector<std::string> lines = outputsWithoutLineNumbers({call.text});
        const std::string* error = nullptr;
        for (const std::string& l : lines)
          if (l.rfind("Error", 0) == 0) {
            error = &l;
            break;
          }
        if (!error) {
          ++accepted;
          continue;
        }
        ++refused;
        if (namesBuiltinAndArgument(*error, name, call) || refusalOfItsOwn(*error)) continue;
        if (++unplaced <= 60) ADD_FAILURE() << kind.what << ": " << call.text << "\n  " << *error;
      }
    }
  }
  EXPECT_EQ(unplaced, 0) << "of " << refused << " refusals (" << accepted << " calls taken)";
}

}  // namespace
