// File names as the system is handed them, and the words said when a file call fails.
#pragma once
#include "values/matrix.h"

// The reason given for a string with a zero byte inside: the system would read only the text
// before it and open another file. Negative, so that no errno is ever taken for it.
constexpr int kNameHoldsZeroByte = -1;

// kNameHoldsZeroByte when the string cannot name a file whole, else 0.
int fileNameRefusal(Value* name);
// The words of a reason: the system's for an errno, ours for kNameHoldsZeroByte.
const char* fileReasonText(int reason);
