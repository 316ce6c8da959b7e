// Regular-expression values: compiling, matching, substitution, splitting, and the string
// cutters that take a pattern literal apart.
#pragma once
#include <cstdint>
#include "platform/regex_engine.h"
#include "values/matrix.h"

// The compiled pattern of a regular-expression value.
inline RxPattern* regexpOf(Value* m) { return static_cast<RxPattern*>(m->xdata); }
// A regular-expression value that owns the compiled pattern; an unlinked temporary.
Value* newRegexpMat(RxPattern* compiled);

// Match positions: an integer matrix of 2(n + 1) columns, one row per match, holding for the
// whole match and each group the 1-based first and last character (-1, -1 for a group that
// took no part). No match gives the empty value.
Value* regexp_match_one(RxPattern* pattern, const char* subject);
Value* regexp_match_all(RxPattern* pattern, const char* subject);

// Replaces the first match at or after *position (0-based, advanced past the replacement);
// null when nothing matched.
Value* regexp_sub_one(RxPattern* pattern, const char* string, int* position,
                       const char* replacement);
// Replaces every match; null when nothing matched.
Value* regexp_sub_all(RxPattern* pattern, const char* string, const char* replacement);

// A list of the pieces between separators; the string value itself when there is none.
Value* splitXstringByStr(Value* string, const char* separator);
Value* splitXstringByRegexp(Value* string, RxPattern* pattern);

Value* xstringCut_rexsub_substr(const char* text, int a, int b);
int blocateSlash(const char* text);
int flocateSlash(const char* text);
