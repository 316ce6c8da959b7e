// The one raiser of parse errors: each heading shape reads as the messages of the parser always did.
#include <gtest/gtest.h>
#include <string>
#include "core/exits.h"
#include "frontend/parse_errors.h"
#include "support/recent_lines.h"
#include "support/script_runner.h"
#include "support/velmo_env.h"

namespace {

std::string raisedMessage(ParsePlace place, const char* text) {
  try {
    parseFail(place, "%s", text);
  } catch (const CommandLoopJump&) {
    std::string m = lastErrorMessage();
    return m.substr(m.find_first_not_of(' '));  // the console's indent is not the message's
  }
  return "(nothing raised)";
}

TEST(ParseErrors, EachHeadingKeepsItsShape) {
  initVelmoForTests();
  struct Case { ParsePlace place; const char* expected; };
  const Case cases[] = {
      {7, "Error * 7: token ';' unexpected"},
      {{"lib.vm", 3}, "Error lib.vm 3: token ';' unexpected"},
      {{7, ParseHeading::ColonAfterError}, "Error: * 7: token ';' unexpected"},
      {{7, ParseHeading::CommaAfterLine}, "Error * 7, token ';' unexpected"},
      {{7, ParseHeading::NoColon}, "Error: * 7 token ';' unexpected"},
      {{7, ParseHeading::ParseWord}, "parse Error * 7: token ';' unexpected"},
      {{7, ParseHeading::None}, "token ';' unexpected"},
  };
  for (const Case& c : cases) {
    std::string got = raisedMessage(c.place, "token ';' unexpected");
    EXPECT_TRUE(scriptLineMatches(c.expected, got)) << c.expected << " | " << got;
  }
}

}  // namespace
