// Temporary directories of the tests: each test runs in a fresh one of its own, removed after it.
#include "support/test_directory.h"
#include <gtest/gtest.h>
#include <stdlib.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& prefix) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string tmpl = (base / (prefix + "-XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) {
    std::perror(tmpl.c_str());
    std::abort();
  }
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

namespace {

std::unique_ptr<TempDir> current;

// Files a test writes by a relative name land in its own directory, and nothing it leaves there
// (nor a cd it made) reaches the next test.
class OwnDirectoryForEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    saved_ = fs::current_path();
    current = std::make_unique<TempDir>("velmo-test");
    fs::current_path(current->path());
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::error_code ec;
    fs::current_path(saved_, ec);
    current.reset();
  }
  fs::path saved_;
};

const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new OwnDirectoryForEachTest);
  return true;
}();

}  // namespace

const std::string& testDir() {
  if (!current) {
    std::fputs("testDir() outside a running test\n", stderr);
    std::abort();
  }
  return current->path();
}
