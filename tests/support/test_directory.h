// Temporary directories of the tests: each test runs in a fresh one of its own, removed after it.
#pragma once
#include <string>

// A fresh directory "<system temporary directory>/<prefix>-XXXXXX", removed with everything in
// it when the object goes.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The running test's own directory, its working directory until the test ends, when it is
// removed and the working directory put back.
const std::string& testDir();
