// The test terminal shown as UTF-8 for the life of a test, apart from the terminal itself so that
// the fuzz target, which has no test framework, links the terminal alone.
#include <gtest/gtest.h>
#include <clocale>
#include "support/fake_terminal.h"
#include "support/velmo_env.h"

Utf8Terminal::Utf8Terminal() {
  const char* now = std::setlocale(LC_CTYPE, nullptr);
  savedLocale_ = now ? now : "C";
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) ADD_FAILURE() << "no C.UTF-8 locale";
  testTerminal().utf8 = true;
}

Utf8Terminal::~Utf8Terminal() {
  testTerminal().utf8 = false;
  std::setlocale(LC_CTYPE, savedLocale_.c_str());
}
