// Regular-expression values: match positions, substitution, splitting and literal cutting.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "support/value_makers.h"
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/pools.h"
#include "values/regex.h"

namespace {

class RegexTest : public vt::ValuesTest {
 protected:
  // A pattern owned by a temporary value, released by the sweep.
  RxPattern* rx(const char* pattern, int caseless = 0) {
    RxPattern* p = rxCompileWith(pattern, caseless != 0, false);
    EXPECT_NE(p, nullptr) << pattern;
    if (p) newRegexpMat(p);
    return p;
  }
};

using Rows = std::vector<std::vector<int32_t>>;

Rows rowsOf(Value* m) {
  Rows out;
  if (ISEMPTY(m)) return out;
  for (uint32_t r = 0; r < m->nrows; ++r)
    out.emplace_back(intData(m) + size_t(r) * m->ncols, intData(m) + size_t(r + 1) * m->ncols);
  return out;
}

std::vector<std::string> pieces(Value* list) {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < list->len; ++i) out.push_back(strData(listData(list)[i]));
  return out;
}

std::string orNull(Value* s) { return s ? strData(s) : "<null>"; }

}  // namespace

TEST_F(RegexTest, FirstMatchGivesOneBasedInclusivePositions) {
  struct Case { const char* pattern; const char* subject; Rows rows; };
  const Case cases[] = {
      {"b(x)?", "abd", {{2, 2, -1, -1}}},
      {"(a)|(b)", "b", {{1, 1, -1, -1, 1, 1}}},  // an unset group before a set one
      {"c(d)(e)?", "xcd", {{2, 3, 3, 3, -1, -1}}},  // trailing unset group
      {"x*", "abc", {{1, 0}}},                      // empty match at 1 reads 1, 0
      {"q", "abc", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(rowsOf(regexp_match_one(rx(c.pattern), c.subject)), c.rows) << c.pattern;
  EXPECT_EQ(rowsOf(regexp_match_one(rx("A", 1), "xa")), (Rows{{2, 2}}));
  EXPECT_EQ(rxCompileWith("(", false, false), nullptr);

  // More groups than the offset vector keeps on the stack.
  std::string many, subject;
  for (char c = 'a'; c < 'a' + 20; ++c) {
    many += std::string("(") + c + ")";
    subject += c;
  }
  Value* m = regexp_match_one(rx(many.c_str()), subject.c_str());
  ASSERT_EQ(m->ncols, 42u);
  EXPECT_EQ(intData(m)[40], 20);
  EXPECT_EQ(orNull(regexp_sub_all(rx(many.c_str()), subject.c_str(), "\\20\\1")), "ta");
}

TEST_F(RegexTest, AllMatchesSearchTheWholeSubjectFromEachOffset) {
  struct Case { const char* pattern; const char* subject; Rows rows; };
  const Case cases[] = {
      {"a", "banana", {{2, 2}, {4, 4}, {6, 6}}},
      {"x*", "ab", {{1, 0}, {2, 1}}},  // no empty match reported at the very end
      {"x*", "axb", {{1, 0}, {2, 2}, {3, 2}}},
      {"^a", "aaa", {{1, 1}}},                 // the anchor sees the real start only
      {"(?<=a)a", "aaa", {{2, 2}, {3, 3}}},    // look-behind sees the text before the offset
      {"(a)(b)?", "aab", {{1, 1, 1, 1, -1, -1}, {2, 3, 2, 2, 3, 3}}},
      {"z", "abc", {}},
      {"x*", "", {{1, 0}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rowsOf(regexp_match_all(rx(c.pattern), c.subject)), c.rows) << c.pattern << " in " << c.subject;
  // More rows than one growth step.
  std::string many(100, 'a');
  Value* m = regexp_match_all(rx("a"), many.c_str());
  ASSERT_EQ(m->nrows, 100u);
  EXPECT_EQ(m->len, 200u);
  EXPECT_EQ(intData(m)[198], 100);
}

TEST_F(RegexTest, GlobalSubstitution) {
  struct Case { const char* pattern; const char* subject; const char* repl; const char* result; };
  const Case cases[] = {
      {"a", "aaa", "xyz", "xyzxyzxyz"},
      {"(b)(d)", "abde", "\\2\\1", "adbe"},
      {"(b)(d)", "abde", "<\\9>", "a<>e"},  // no group 9: the reference leaves nothing
      {"(b)(d)", "abde", "<\\0\\>", "a<\\0\\>e"},
      {"(b)(d)", "abde", "\\", "a\\e"},
      {"(b)(x)?", "abc", "[\\2]", "a[]c"},  // a group that took no part gives nothing
      {"(a)", "aab", "\\11", "b"},        // read greedily: 11 names no group
      {"x*", "abc", "-", "-a-b-c"},
      {"^a", "aaa", "X", "Xaa"},
      {"a|", "ba", "-", "-b-"},
      {"z", "abc", "-", "<null>"},
      {"x*", "", "-", "<null>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(orNull(regexp_sub_all(rx(c.pattern), c.subject, c.repl)), c.result) << c.pattern << " / " << c.repl;
}

TEST_F(RegexTest, SingleSubstitutionAdvancesThePosition) {
  RxPattern* a = rx("a");
  int pos = 0;
  EXPECT_EQ(orNull(regexp_sub_one(a, "banana", &pos, "oo")), "boonana");
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(orNull(regexp_sub_one(a, "boonana", &pos, "oo")), "boonoona");
  EXPECT_EQ(pos, 6);
  pos = 6;
  EXPECT_EQ(regexp_sub_one(a, "banan", &pos, "o"), nullptr);
  EXPECT_EQ(pos, 11);  // past the end by the length, so a loop ends

  RxPattern* empty = rx("x*");
  pos = 1;
  EXPECT_EQ(orNull(regexp_sub_one(empty, "abc", &pos, "-")), "a-bc");
  EXPECT_EQ(pos, 3);  // behind the inserted text and the character where it matched
  pos = 1;
  EXPECT_EQ(orNull(regexp_sub_one(rx("^b"), "abc", &pos, "-")), "<null>");  // not the start
}

// A pattern of plain text is found by a byte search through a long text a stretch of 65536
// starting positions at a time: a word across the end of a stretch, at the very end of the
// text, and one past an offset are found where they were put, and a caseless one still matches
// either case.
TEST_F(RegexTest, PlainTextIsFoundAcrossALongSubject) {
  std::string text(200000, '.');
  const size_t at[] = {0, 65534, 65536 + 65535, 200000 - 4};
  for (size_t p : at) text.replace(p, 4, "word");
  Value* m = regexp_match_all(rx("word"), text.c_str());
  ASSERT_EQ(m->nrows, 4u);
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(intData(m)[2 * k], int32_t(at[k] + 1)) << k;
    EXPECT_EQ(intData(m)[2 * k + 1], int32_t(at[k] + 4)) << k;
  }
  int pos = 70000;
  Value* one = regexp_sub_one(rx("word"), text.c_str(), &pos, "W");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(std::string(strData(one)).find('W'), at[2]);
  EXPECT_EQ(rowsOf(regexp_match_one(rx("wore"), text.c_str())), Rows{});
  EXPECT_EQ(rowsOf(regexp_match_one(rx("WORD", 1), text.c_str())), (Rows{{1, 4}}));
  EXPECT_EQ(orNull(regexp_sub_all(rx("o w"), "go west, go wide", "o-w")), "go-west, go-wide");
}

// The match "bd" of "abde" with group 1 "b", group 2 taking no part and group 3 "d".
TEST_F(RegexTest, BackReferencesFromOneMatch) {
  struct Case { const char* repl; const char* result; };
  const Case cases[] = {
      {"<\\1\\3>", "a<bd>e"}, {"\\2.", "a.e"}, {"\\4", "ae"}, {"\\4\\1", "abe"}, {"plain", "aplaine"},
      {"\\1\\", "ab\\e"},
      {"\\99999999999999999999", "ae"},  // a number naming no group is a reference to nothing
  };
  for (const Case& c : cases)
    EXPECT_EQ(orNull(regexp_sub_all(rx("(b)(x)?(d)"), "abde", c.repl)), c.result) << c.repl;
}

TEST_F(RegexTest, SplittingByAString) {
  struct Case { const char* subject; const char* sep; std::vector<std::string> parts; };
  const Case cases[] = {
      {"a,,b", ",", {"a", "", "b"}},
      {",a,", ",", {"", "a", ""}},
      {"a::b::c", "::", {"a", "b", "c"}},
      {"a:::b", "::", {"a", ":b"}},
      {"aaaaa", "aa", {"", "", "a"}},  // separators do not overlap
  };
  for (const Case& c : cases) {
    Value* s = str(c.subject);
    Value* list = splitXstringByStr(s, c.sep);
    ASSERT_EQ(list->l2type, L2_LIST) << c.subject;
    EXPECT_EQ(pieces(list), c.parts) << c.subject;
    EXPECT_EQ(listData(list)[0]->status, 3u);
  }
  Value* plain = str("abc");
  EXPECT_EQ(splitXstringByStr(plain, ","), plain);
  EXPECT_EQ(splitXstringByStr(plain, ""), plain);  // an empty separator cuts nowhere
}

TEST_F(RegexTest, SplittingByAPattern) {
  struct Case { const char* subject; const char* pattern; std::vector<std::string> parts; };
  const Case cases[] = {
      {"a1b22c", "[0-9]+", {"a", "b", "c"}},
      {"1a1", "1", {"", "a", ""}},
      {"ab", "x*", {"", "a", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(pieces(splitXstringByRegexp(str(c.subject), rx(c.pattern))), c.parts) << c.subject;
  Value* plain = str("abc");
  EXPECT_EQ(splitXstringByRegexp(plain, rx("[0-9]")), plain);
}

TEST_F(RegexTest, CuttingLiterals) {
  EXPECT_EQ(text(xstringCut_rexsub_substr("a\\/b", 0, 3)), "a/b");
  EXPECT_EQ(text(xstringCut_rexsub_substr("a\\/b", 0, 1)), "a\\");  // the slash lies outside
  EXPECT_EQ(text(xstringCut_rexsub_substr("a\\nb", 0, 3)), "a\\nb");

  struct Case { const char* text; int back, front; };
  const Case cases[] = {
      {"", -1, 0}, {"abc", 0, 3}, {"/abc", 0, 0}, {"a/b/c", 3, 1},
      {"a\\/b/c", 4, 4}, {"ab\\", 0, 2}, {"a\\\\/b", 3, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(blocateSlash(c.text), c.back) << c.text;
    EXPECT_EQ(flocateSlash(c.text), c.front) << c.text;
  }
}
