// STAND-IN until the executor runs user functions: any call of a user function from a value
// ends the command with a run-time error.
#include "executor/calls.h"
#include "executor/exits.h"

Matrix* callUfByMat(FuncRec*, Matrix*, PcNode*) {
  xAbort("Error: user functions cannot be called yet");
}

Matrix* callUfByList(FuncRec*, Matrix*, PcNode*) {
  xAbort("Error: user functions cannot be called yet");
}
