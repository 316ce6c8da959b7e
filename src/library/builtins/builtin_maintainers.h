// The body and maintainer of every listed builtin, declared from the builtin list, and the
// declaration of a builtin body.
#pragma once
#include "values/builtin_record.h"

struct PcNode;

// A file that defines a body or a maintainer includes this header, so a definition that does
// not match its list line fails the build. Lines that share a maintainer declare it again.
#define BUILTIN(name, body, args, maintainer, ...) \
  Value* body(Value*, Vector*, PcNode*);      \
  extern const BfMaintainerSteps maintainer;
#define BUILTIN_SHADOWED(name, body, args, maintainer, n) BUILTIN(name, body, args, maintainer)
#include "library/builtins/builtin_list.h"
#undef BUILTIN_SHADOWED
#undef BUILTIN

// Declares the body name_bf, for the headers of bodies outside the list (sub-builtins, other
// forms of a listed builtin) and of listed bodies that other files call.
#define VELMO_BF_BODY(name) Value* name##_bf(Value* args, Vector* attrs, PcNode* node);
