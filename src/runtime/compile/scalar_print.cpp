// Programs over doubles written out, one operation a line: for tests and for debugging.
#include "runtime/compile/scalar_print.h"
#include <cstdio>
#include <iterator>
#include "runtime/compile/scalar_loop.h"

namespace {

// Built from the same rows, in the same order, as the ScalarCode enum, so an operation's code is
// the index of its name.
constexpr const char* kScalarOpNames[] = {
#define SCALAR_OP(code, label, base, from, sets, stops, jumps, polls, reads, records) #code,
#include "runtime/compile/scalar_ops.inc"
#undef SCALAR_OP
};
static_assert(std::size(kScalarOpNames) == SC_NCODES);

// Where compiled programs are written out, while a test or a debugging session asks for them.
std::string* shown = nullptr;

// Register numbers run through variables, literals, then intermediate results: with 3 variables
// and 2 literals, register 1 prints as v1, 3 as the first literal's value and 5 as t0. Seventeen
// significant digits tell any two different finite doubles apart.
void appendRegister(std::string& out, ScalarProgram* p, uint32_t r) {
  char buf[40];
  if (r < p->nvars) std::snprintf(buf, sizeof buf, " v%u", r);
  else if (r < p->nvars + p->nconsts) std::snprintf(buf, sizeof buf, " %.17g", p->consts()[r - p->nvars]);
  else std::snprintf(buf, sizeof buf, " t%u", r - p->nvars - p->nconsts);
  out += buf;
}

std::string scalarProgramText(ScalarProgram* p) {
  std::string out = p->kind == kProgramBody ? "body" : "loop";
  char buf[96];
  if (p->nops == 0) {
    out += " refused: ";
    out += scalarRefusalText(p->refusal);
    return out + "\n";
  }
  std::snprintf(buf, sizeof buf, ": %u variables, %u literals, %u registers, %u operations\n", p->nvars, p->nconsts,
                p->nregs, p->nops);
  out += buf;
  const ScalarOp* ops = p->ops();
  for (uint32_t i = 0; i < p->nops; ++i) {
    const ScalarOp& o = ops[i];
    std::snprintf(buf, sizeof buf, "%u %s", i, kScalarOpNames[o.code]);
    out += buf;
    if (scalarSetsRegister(o.code)) {
      appendRegister(out, p, o.dst);
      out += " =";
    }
    uint32_t r[3];
    // The last argument answers false for each register, so one holding a function is listed too;
    // arguments given as records are left out.
    uint32_t n = scalarRegistersRead(o, [p](uint32_t k) -> const ScalarCall& { return p->calls()[k]; }, r,
                                     [](uint32_t) { return false; });
    for (uint32_t j = 0; j < n; ++j) appendRegister(out, p, r[j]);
    // The jump test comes first because aux is a target in a jump but a stop's index in an
    // operation that may stop.
    if (scalarJumps(o.code)) std::snprintf(buf, sizeof buf, " -> %u%s", o.aux, o.x ? " poll" : "");
    else if (scalarMayStop(o.code)) std::snprintf(buf, sizeof buf, " stop %u", o.aux);
    else buf[0] = 0;
    out += buf;
    // A jump's x was already shown as "poll". Index 0 prints nothing, so a call of entry 0 has no
    // "x=".
    if (!scalarJumps(o.code) && o.x) {
      std::snprintf(buf, sizeof buf, " x=%u", o.x);
      out += buf;
    }
    out += "\n";
  }
  return out;
}

}  // namespace

// Only the address is kept: the string must outlive its use here, until another call replaces it
// or passes null.
void showCompiledPrograms(std::string* into) { shown = into; }

void noteCompiledProgram(ScalarProgram* p) {
  if (shown) [[unlikely]] *shown += scalarProgramText(p);
}
