// Builtin records the tests make for themselves: a name, a body, a maintainer and inputs with
// their defaults, as the registry makes the records of the builtin list.
#pragma once
#include <initializer_list>
#include "values/builtin_record.h"

struct TestBuiltinInput {
  const char* name;
  Value* dflt;  // linked by its input
};

// No parameters and no attributes (an empty attribute Vector); the inputs chained in the order
// given. The name and input names are interned.
Bfunc* makeTestBuiltin(const char* name, BfBody body, BfMaintainer m,
                       std::initializer_list<TestBuiltinInput> inputs = {});
