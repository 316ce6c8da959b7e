// The raiser of parse errors and the parser's warnings: the place, then the message.
#include "frontend/parse_errors.h"
#include <cstdarg>
#include <string>
#include "core/exits.h"
#include "core/output.h"
#include "core/persistent.h"
#include "frontend/source_list.h"
#include "values/matrix.h"

namespace {

void printPlaced(ParsePlace place, const std::string& text) {
  // The heading's format by shape, in the order of ParseHeading.
  static constexpr const char* kHeadings[] = {
      "Error %s %d: %s", "Error: %s %d: %s", "Error %s %d, %s", "Error: %s %d %s", "parse Error %s %d: %s",
  };
  if (place.heading == ParseHeading::None) {
    xMesg("%s", text.c_str());
    return;
  }
  const char* source = place.source ? place.source : getCurrentFileName();
  xMesg(kHeadings[static_cast<int>(place.heading)], source, place.line, text.c_str());
}

}  // namespace

const char* getCurrentFileName() {
  Value* n = persistent().filelist->name;
  return n->l2type == L2_STRING ? strData(n) : "";
}

void parseFail(ParsePlace place, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string text = vformat(fmt, ap);
  va_end(ap);
  printPlaced(place, text);
  parseErrorExit();
}

void parseWarn(int line, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string text = vformat(fmt, ap);
  va_end(ap);
  printPlaced(line, text);
}
