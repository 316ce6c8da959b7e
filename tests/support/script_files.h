// Script files for tests: fresh directories inside the test's own, files written whole, and libpaths set for a test.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include "frontend/globals.h"
#include "support/test_directory.h"
#include "values/construct.h"
#include "values/pools.h"

// A fresh directory "<prefix>-XXXXXX" (the X's made unique) in the running test's own
// directory, so it goes when the test ends; its path.
inline std::string makeTempDir(const std::string& prefix) {
  std::string tmpl = testDir() + "/" + prefix + "-XXXXXX";
  return mkdtemp(tmpl.data());
}

// Writes the bytes as the whole of the file.
inline void writeFile(const std::string& path, const std::string& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// libpaths for the length of a test; the value it replaced is put back after.
class Libpaths {
 public:
  explicit Libpaths(std::initializer_list<std::string> dirs) : index_(findGvByStr("libpaths")) {
    old_ = linkMat(getGv(index_));
    Value* l = newListMat(static_cast<uint32_t>(dirs.size()));
    for (const std::string& d : dirs) listData(l)[l->len++] = linkMat(newStrMatCopy(d.c_str()));
    updGv(index_, l);
  }
  explicit Libpaths(const std::string& dir) : Libpaths({dir}) {}
  ~Libpaths() {
    updGv(index_, old_);
    ucReleaseMat(old_);
  }
  Libpaths(const Libpaths&) = delete;
  Libpaths& operator=(const Libpaths&) = delete;

 private:
  int index_;
  Value* old_;
};
