// Member calls x.f(args): node operations, the hooks of object and class receivers, and the
// protocol by which a method changes its receiver in the place that holds it.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct PcNode;

// Receivers whose members live in class records; the class layer sets these at start-up.
// An unset hook raises the undefined-operation error. A hook evaluates the arguments itself
// (args is the argument-list node) and leaves the receiver to the member call, which releases
// it afterwards when it is a temporary that the result is not.
struct MemberCallHooks {
  // obj.f(args) on an object: steps 5 to 7 (member lookup with access codes, run)
  Matrix* (*objectCall)(PcNode* node, Matrix* receiver, int field, PcNode* args, int k) = nullptr;
  // C.new(args) on a class
  Matrix* (*classNew)(PcNode* node, Matrix* cls, PcNode* args, int k) = nullptr;
  // receiver::Class.f(args): the forcing node is the receiver node (opcode 190)
  Matrix* (*forcedCall)(PcNode* node, PcNode* forcing, int field, PcNode* args, int k) = nullptr;
};
extern MemberCallHooks memberCallHooks;

// Node operations of member calls with 0, 1, 2, 3 and 4 or more arguments. Operand 0 is the
// field node (field index in its value, receiver expression as its operand 0), operand 1 the
// argument-list node.
Matrix* doMBFcall_0(PcNode* node);
Matrix* doMBFcall_1(PcNode* node);
Matrix* doMBFcall_2(PcNode* node);
Matrix* doMBFcall_3(PcNode* node);
Matrix* doMBFcall_7(PcNode* node);

// A field that does not hold a function, "called": its product with the evaluated arguments
// (the empty value for none).
Matrix* doPseudoFuncCall(Matrix* value, PcNode* args, PcNode* node);

// Releases a temporary container (releaseMat) while its part, the result, lives on: held
// across the release, then left with its other links, or as an unlinked temporary when the
// container held it alone. Returns the result.
Matrix* keepPastRelease(Matrix* result, Matrix* container);
