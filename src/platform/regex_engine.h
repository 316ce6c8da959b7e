// The regular-expression engine behind pattern values, kept to the five calls the value layer
// needs so the rest of the tree never sees the library's header.
#pragma once

struct RxPattern;  // a compiled pattern, owned by the engine

// Null when the engine refuses the pattern; the engine's own error text is not kept. With
// multiline, "^" and "$" also match at line ends.
RxPattern* rxCompileWith(const char* pattern, bool caseless, bool multiline);
// Gives a compiled pattern back (null: nothing).
void rxFree(RxPattern* pattern);
// Number of capturing groups.
int rxCaptureCount(const RxPattern* pattern);

// How a search ended: a match, none, abandoned because the stop test said so, or abandoned
// because one starting position took more steps than the engine allows (kRxStepLimit steps of
// backtracking, or kRxDepthLimit nested ones, which would otherwise run the stack out).
enum RxResult { RX_NONE, RX_MATCH, RX_STOPPED, RX_TOO_COSTLY };
constexpr unsigned long kRxStepLimit = 10000000;
constexpr unsigned long kRxDepthLimit = 4000;
// Asked as the engine tries each starting position; true abandons the search.
using RxStopTest = bool (*)();

// Runs the pattern on subject[0, len) starting at offset, anchors and look-behind seeing the
// whole subject. ovec holds 3 ints per pair (group 0 and each group): the first 2 per pair
// receive start/end byte offsets (end exclusive), -1 for a group that took no part; the rest
// is the engine's scratch.
RxResult rxExec(const RxPattern* pattern, const char* subject, int len, int offset, int* ovec,
                int pairs, RxStopTest stop);
