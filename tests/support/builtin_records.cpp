// Builtin records the tests make for themselves.
#include "support/builtin_records.h"
#include "core/symbols.h"
#include "runtime/frames/builtin_descriptors.h"
#include "runtime/frames/builtin_runtime.h"
#include "values/vector.h"

Bfunc* makeTestBuiltin(const char* name, BfBody body, BfMaintainer m,
                       std::initializer_list<TestBuiltinInput> inputs) {
  Bfunc* f = newBfuncRecord();
  f->name = findSymbolIndex(name);
  f->body = body;
  f->maintainer = m;
  f->attrValues = newVector(0);
  // tail holds the address of the link to fill next: f->inputs at first, then the next field of
  // the Variable just made. So the chain keeps the given order, and no inputs means no link is
  // written.
  Variable** tail = &f->inputs;
  for (const TestBuiltinInput& in : inputs) {
    *tail = newVar(findSymbolIndex(in.name), in.dflt);
    tail = &(*tail)->next;
    ++f->ninputs;
  }
  return f;
}
