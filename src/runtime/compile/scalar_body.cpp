// Function bodies run as programs over doubles, with no frame.
#include "runtime/compile/scalar_body.h"
#include "runtime/compile/scalar_compiler.h"
#include "runtime/compile/scalar_runner.h"
#include "runtime/frames/funcstack.h"
#include "frontend/tree.h"

bool isScalarBody(const FuncCode* c) {
  if (!c->code) return false;
  if (const auto* p = static_cast<const ScalarProgram*>(c->code->scalarCode)) {
    // compiled for an earlier value of the same code; a loop heading the body keeps its own
    return p->kind == kProgramBody && p->nfields == 0;
  }
  ScalarProgram* p = compileBodyProgram(c);
  if (!p) return false;
  c->code->scalarCode = p;
  // A body that reaches its receiver's fields runs only as a method (scalarMethodOf).
  return p->nfields == 0;
}

bool runScalarBody(FuncCode* c, const double* inputs, uint32_t functions, uint32_t objects, double* result) {
  if (frameState().g_doublesOff) [[unlikely]] return false;
  auto* p = static_cast<ScalarProgram*>(c->code->scalarCode);
  // The inputs whose fields it reads hold objects; those it reads as numbers do not.
  if (p->gaveUp || functions != p->funcInputs || (p->valInputs & ~objects) || (objects & p->numInputs) ||
      !builtinsHeld(p))
    return false;
  if (functions)
    for (uint32_t k = 1; k <= p->nin; ++k)
      if (functions >> k & 1) {
        FuncCode* f = inputFunction(inputs[k - 1]);
        if (!scalarBodyOf(f, static_cast<uint32_t>(f->nin))) return false;
      }
  ScalarRun run;
  run.depth = getStackDepth();
  return runScalarBodyProgram(p, inputs, result, run);
}
