// The file layer under the lexer: file values, line and word readers, script and help lookup.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/exits.h"
#include "frontend/globals.h"
#include "frontend/input.h"
#include "core/symbols.h"
#include "support/recent_lines.h"
#include "support/script_files.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {

std::string inputTempDir() { return makeTempDir("velmo-input"); }

// The rewind puts the position back at the first byte, so the reader under test starts where the
// writing did. The file has no name to clean up: closing the stream removes it, which is left to
// whoever takes it.
FILE* memStream(const std::string& bytes) {
  FILE* f = tmpfile();
  fwrite(bytes.data(), 1, bytes.size(), f);
  rewind(f);
  return f;
}

// Sets a global for the length of a test and puts the old value back afterwards.
class GlobalOverride {
 public:
  // The name must belong to an existing global, since the index found here is used unchecked. The
  // old value gets a link of its own before the update, so it outlives its time out of the global;
  // the destructor puts it back first and only then drops that link.
  GlobalOverride(const char* name, Value* value) : index_(findGvByStr(name)) {
    old_ = linkMat(getGv(index_));
    updGv(index_, value);
  }
  ~GlobalOverride() {
    updGv(index_, old_);
    ucReleaseMat(old_);
  }

 private:
  int index_;
  Value* old_;
};

// Each item is linked because the list holds it as well as its maker. The length is set once the
// slots are filled.
Value* pathList(std::initializer_list<Value*> items) {
  Value* l = newListMat(static_cast<uint32_t>(items.size()));
  uint32_t i = 0;
  for (Value* m : items) listData(l)[i++] = linkMat(m);
  l->len = i;
  return l;
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { initVelmoForTests(); }
};

// The life of one record: opened, closed, closed again, then reopened in place. A failed open
// gives null and no record.
TEST_F(InputTest, FileValuesOpenAndClose) {
  std::string dir = inputTempDir();
  writeFile(dir + "/data.txt", "x");
  Value* name = newStrMatCopy((dir + "/data.txt").c_str());
  // Links are counted inside the status word in steps of MAT_LINK, so the test compares with the
  // status before the open: an open record holds exactly one more link to its name.
  uint32_t status = name->status;
  EXPECT_EQ(open_file(nullptr, newStrMatCopy((dir + "/missing").c_str()), "r"), nullptr);
  FileRec* rec = open_file(nullptr, name, "r+t");
  ASSERT_NE(rec, nullptr);
  // The mode is a sum of bits: r is 1, + is 8 and t is 16, so "r+t" gives 25. A b adds nothing,
  // which is why "rb" below gives 1.
  EXPECT_EQ(rec->mode, 25);
  EXPECT_EQ(rec->open, 1);
  EXPECT_EQ(rec->itemsize, 1u);
  EXPECT_EQ(name->status, status + MAT_LINK);
  EXPECT_EQ(close_file(rec), 1);
  EXPECT_EQ(rec->open, 0);
  // Closing a closed record is no error: it answers 0 where the first close answered 1.
  EXPECT_EQ(close_file(rec), 0);
  EXPECT_TRUE(recentLinesContain("file status=0", 1));
  // A closed record is refilled in place.
  Value* again = newStrMatCopy((dir + "/data.txt").c_str());
  EXPECT_EQ(open_file(rec, again, "rb"), rec);
  EXPECT_EQ(rec->mode, 1);
  Value* line = get_line(rec);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(std::string(strData(line), line->len), "x");
  releaseMat(line);
  // Null means the end of the file here and a closed record two lines below; the caller can't tell
  // them apart by the result.
  EXPECT_EQ(get_line(rec), nullptr);
  close_file(rec);
  EXPECT_EQ(get_line(rec), nullptr);  // closed
  recycleBlockOf(rec);
}

TEST_F(InputTest, ModeStrings) {
  struct Case { unsigned bits; const char* text; };
  // The low three bits choose the letter, 8 adds the + and 16 the t, so 28 = 4 + 8 + 16 reads
  // "a+t". Bits above these are ignored: 256 + 1 is still "r".
  const Case cases[] = {{1, "r"},   {2, "w"},   {4, "a"},    {17, "rt"},  {18, "wt"},
                        {20, "at"}, {9, "r+"},  {10, "w+"},  {12, "a+"},  {25, "r+t"},
                        {26, "w+t"}, {28, "a+t"}, {256 + 1, "r"}};
  for (const Case& c : cases) {
    Value* m = getFileMode(c.bits);
    ASSERT_EQ(m->l2type, L2_STRING) << c.bits;
    EXPECT_STREQ(strData(m), c.text) << c.bits;
    releaseMat(m);
  }
  // Exactly one of r, w and a must be set. 0, 8 and 16 have none of them, 3 has two and 31 all
  // three, and each gives the empty value itself, compared by address and not released.
  for (unsigned bits : {0u, 3u, 8u, 16u, 31u}) EXPECT_EQ(getFileMode(bits), theEmptyMat()) << bits;
  // The letters of the mode string give the bits wherever they stand.
  std::string dir = inputTempDir();
  FileRec* rec = open_file(nullptr, newStrMatCopy((dir + "/w.txt").c_str()), "w+");
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->mode, 10);
  close_file(rec);
  recycleBlockOf(rec);
}

TEST_F(InputTest, LinesOfFileValues) {
  std::string dir = inputTempDir();
  struct Case { std::string bytes; std::vector<std::string> lines; };
  // A carriage return is dropped only at the end of a line, before the newline or the end of the
  // file; inside, as in "a\rb", it stays. A file of one "\r" holds no line at all, while "\n\n"
  // holds two empty ones.
  const Case cases[] = {
      {"a\rb\n", {"a\rb"}},
      {"\r", {}},
      {"one\r\ntwo\nthree", {"one", "two", "three"}},
      {"\n\n", {"", ""}},
      {"x\r", {"x"}},
      {std::string(300, 'k') + "\n", {std::string(300, 'k')}},
  };
  for (const Case& c : cases) {
    writeFile(dir + "/l.txt", c.bytes);
    FileRec* rec = open_file(nullptr, newStrMatCopy((dir + "/l.txt").c_str()), "rb");
    ASSERT_NE(rec, nullptr);
    std::vector<std::string> got;
    // An empty line comes back as a value of length 0, not as null, so the loop runs on past it
    // and stops only at the end.
    while (Value* line = get_line(rec)) {
      got.emplace_back(strData(line), line->len);
      releaseMat(line);
    }
    EXPECT_EQ(got, c.lines);
    close_file(rec);
    recycleBlockOf(rec);
  }
}

TEST_F(InputTest, WordsOfStreams) {
  bool cut = false;  // no Ctrl-C comes: every run is read whole
  // Each separator ends one word and runs are not merged, so the leading space ends an empty word
  // before "abc". In the second stream "\r" ends "three" and the "\n" after it ends another empty
  // word.
  FILE* f = memStream(" abc");
  EXPECT_STREQ(get_string(f, &cut), "");
  EXPECT_STREQ(get_string(f, &cut), "abc");
  EXPECT_EQ(get_string(f, &cut), nullptr);
  fclose(f);
  f = memStream("one\ttwo\vthree\r\nfour");
  EXPECT_STREQ(get_string(f, &cut), "one");
  EXPECT_STREQ(get_string(f, &cut), "two");
  EXPECT_STREQ(get_string(f, &cut), "three");
  EXPECT_STREQ(get_string(f, &cut), "");
  EXPECT_STREQ(get_string(f, &cut), "four");
  EXPECT_EQ(get_string(f, &cut), nullptr);
  EXPECT_FALSE(cut);
  fclose(f);
}

TEST_F(InputTest, LinesOfPlainStreams) {
  // Unlike get_line, xgetline keeps the newline in the text and in the count, and writes either
  // "\r\n" or a lone "\r" as "\n": "x\r\n" gives 2 characters. The buffer and its size go from
  // call to call, so both must be passed on unchanged and m_free gets the final size.
  FILE* f = memStream("x\r\ny\n");
  char* buf = nullptr;
  size_t size = 0;
  int last = 0;
  EXPECT_EQ(xgetline(&buf, &size, f, &last), 2);
  EXPECT_STREQ(buf, "x\n");
  EXPECT_EQ(xgetline(&buf, &size, f, &last), 2);
  EXPECT_STREQ(buf, "y\n");
  EXPECT_EQ(xgetline(&buf, &size, f, &last), 0);
  EXPECT_STREQ(buf, "");
  fclose(f);
  std::string longLine(200, 'z');
  f = memStream(longLine + "\rq");
  // 200 letters and the "\r" turned into a newline make 201. The "q" after it has no line end and
  // counts 1; 0 is left to mean the end.
  EXPECT_EQ(xgetline(&buf, &size, f, &last), 201);
  EXPECT_EQ(std::string(buf), longLine + "\n");
  EXPECT_EQ(xgetline(&buf, &size, f, &last), 1);
  EXPECT_STREQ(buf, "q");
  fclose(f);
  m_free(buf, size);
}

TEST_F(InputTest, ScriptSearchAlongLibpaths) {
  std::string a = inputTempDir(), b = inputTempDir();
  writeFile(b + "/s.vm", "x");
  writeFile(a + "/t.vm", "y");
  // The number in the list is passed over, not refused. One directory ends in a slash and the
  // other does not, and both must give a path with a single slash before the name.
  GlobalOverride paths("libpaths", pathList({newIntScalarMat(3), newStrMatCopy(a.c_str()),
                                             newStrMatCopy((b + "/").c_str())}));
  FILE* f = openXFile("s.vm");
  ASSERT_NE(f, nullptr);
  fclose(f);
  Value* p = getAbsolutePath("s.vm");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(strData(p)), b + "/s.vm");
  releaseMat(p);
  p = getAbsolutePath("t.vm");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(strData(p)), a + "/t.vm");
  releaseMat(p);
  EXPECT_EQ(getAbsolutePath("none.vm"), nullptr);
  EXPECT_EQ(getAbsolutePath((b + "/s.vm").c_str()), nullptr);  // absolute names are not searched
  // An absolute name is opened directly, although getAbsolutePath just answered null for it.
  f = openXFile((b + "/s.vm").c_str());
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_EQ(openXFile("none.vm"), nullptr);
}

TEST_F(InputTest, ScriptSearchNeedsAList) {
  std::string a = inputTempDir();
  writeFile(a + "/s.vm", "x");
  // The file does exist in this directory, but a plain string is not taken as a list of one path.
  GlobalOverride paths("libpaths", newStrMatCopy(a.c_str()));
  EXPECT_EQ(openXFile("s.vm"), nullptr);
}

TEST_F(InputTest, HelpFiles) {
  std::string dir = inputTempDir();
  writeFile(dir + "/topic.txt", "help");
  {
    // The inner block ends this override before the next one starts, so the second saves the
    // original value and not this directory.
    GlobalOverride help("help_file_path", newStrMatCopy(dir.c_str()));
    FILE* f = openHFile("topic");
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_EQ(openHFile("other"), nullptr);
  }
  GlobalOverride help("help_file_path", newIntScalarMat(1));
  // A missing topic gives null, but a path that is not a string raises an error and leaves by the
  // jump.
  EXPECT_THROW(openHFile("topic"), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("cannot open help file", 2));
}

TEST_F(InputTest, CurrentDirectory) {
  std::string dir = inputTempDir();
  // A path longer than the first buffer makes the reader grow it.
  std::string deep = dir;
  // Each level adds a slash and 40 letters, 246 characters in all. They are made one by one
  // because mkdir does not create parents.
  for (int i = 0; i < 6; ++i) {
    deep += "/" + std::string(40, static_cast<char>('a' + i));
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
  }
  // The working directory belongs to the whole process, so it is saved here and put back at the
  // end for the tests that follow.
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(changeDir(deep.c_str()), 0);
  Value* cwd = getCurrDir();
  EXPECT_EQ(std::string(strData(cwd)), deep);
  EXPECT_EQ(cwd->len, deep.size());
  releaseMat(cwd);
  EXPECT_EQ(changeDir((dir + "/missing").c_str()), -1);
  ASSERT_EQ(changeDir(old), 0);
}

TEST_F(InputTest, SourcesStack) {
  resetFileList();
  int consoleLine = getCurrLineNum();
  EXPECT_STREQ(getCurrentFileName(), "");
  Value* name = newStrMatCopy("a.vm");
  VSFileList* e = updateCurrentFile(name, memStream("p\r\nq\rr\n"));
  EXPECT_EQ(e->line, 0);
  EXPECT_STREQ(getCurrentFileName(), "a.vm");
  EXPECT_FALSE(readingConsole());
  std::string text;
  // The character is kept as an int, so that -1 for the end stays apart from byte 255. Both "\r\n"
  // and a lone "\r" arrive as one "\n", and the three of them take the line number from 0 to 3.
  for (int c; (c = readch()) != -1;) text += static_cast<char>(c);
  EXPECT_EQ(text, "p\nq\nr\n");
  EXPECT_EQ(getCurrLineNum(), 3);
  resetFileList();
  EXPECT_TRUE(readingConsole());
  // The console's own line count is untouched by the lines read from the file.
  EXPECT_EQ(getCurrLineNum(), consoleLine);
  resetFileList();  // the console stays
  EXPECT_TRUE(readingConsole());
  // The byte 255 is a character, never the end of the file.
  updateCurrentFile(newStrMatCopy("b.vm"), memStream("\xff\x80"));
  EXPECT_EQ(readch(), 255);
  EXPECT_EQ(readch(), 128);
  EXPECT_EQ(readch(), -1);
  resetFileList();
  EXPECT_TRUE(readingConsole());
}

}  // namespace
