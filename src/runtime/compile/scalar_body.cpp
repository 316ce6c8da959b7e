// Function bodies run as programs over doubles, with no frame.
#include "runtime/compile/scalar_body.h"
#include "runtime/compile/scalar_compiler.h"
#include "runtime/compile/scalar_containers.h"
#include "runtime/compile/scalar_print.h"
#include "runtime/compile/scalar_runner.h"
#include "runtime/frames/funcstack.h"
#include "frontend/tree.h"

bool isScalarBody(const FuncCode* c) {
  if (!c->code) return false;
  // Compiled for an earlier value of the same code. One refused is compiled again as the
  // function is made again, for the builtins its globals hold then.
  ScalarProgram* p = programAt(c->code, kProgramBody);
  if (p && p->nops == 0) {
    dropProgramAt(c->code, p);
    p = nullptr;
  }
  if (!p) {
    p = compileBodyProgram(c);
    if (!p) return false;
    keepProgramAt(c->code, p);
    noteCompiledProgram(p);
  }
  // A body that reaches its receiver's fields or methods runs only as a method (scalarMethodOf).
  return p->nops != 0 && !reachesReceiver(p);
}

bool runScalarBody(FuncCode* c, const double* inputs, uint32_t functions, uint32_t objects, uint32_t inPlace,
                   double* result) {
  if (frameState().g_doublesOff) [[unlikely]] return false;
  auto* p = static_cast<ScalarProgram*>(c->code->scalarCode);
  // The inputs whose fields it reads hold objects, those whose elements or items it reads real
  // matrices or lists (of which kind, below); those it reads as numbers hold none of them.
  if (p->gaveUp || functions != p->funcInputs || (p->valInputs & ~objects) ||
      ((p->matInputs | p->listInputs) & ~inPlace) || ((objects | inPlace) & p->numInputs) || !builtinsHeld(p))
    return false;
  if (functions)
    for (uint32_t k = 1; k <= p->nin; ++k)
      if (functions >> k & 1) {
        FuncCode* f = inputFunction(inputs[k - 1]);
        if (!scalarBodyOf(f, static_cast<uint32_t>(f->nin))) return false;
      }
  ScalarRun run;
  run.depth = getStackDepth();
  run.passedRecords = (objects | inPlace) & p->passInputs;
  run.inputRecords = (objects | inPlace) != 0;
  if (run.passedRecords && p->passRefused) return false;
  // Each matrix and list is an input's, read where it lies: the body changes none.
  ScalarInputViews own;
  if (!own.make(p, inputs)) return false;
  run.views = own.views;
  run.containers = own.containers;
  return runScalarBodyProgram(p, inputs, result, run);
}

ScalarProgram* rowComparisonOf(FuncCode* c) {
  if (!c->scalarBody || c->nin != 2 || frameState().g_doublesOff) return nullptr;
  auto* p = static_cast<ScalarProgram*>(c->code->scalarCode);
  if (!p || p->kind != kProgramBody || p->gaveUp || p->funcInputs || p->matInputs || p->listInputs ||
      p->passInputs || p->nitemFields > 64)
    return nullptr;
  // A row stands for its item only where the body reads the item's fields: in a record passed
  // on, or read for its kind, an entry, an item or a field's record, it would stand for the
  // item's value.
  for (uint32_t k = 0; k < p->ncalls; ++k)
    if (p->calls()[k].valArgs) return nullptr;
  const ScalarOp* ops = p->ops();
  for (uint32_t k = 0; k < p->nops; ++k) {
    uint8_t code = scalarBaseCode(ops[k].code);
    if (code == SC_OFVAL || code == SC_JT_KIND || code == SC_JF_KIND || code == SC_RKIND || code == SC_JT_REAL ||
        code == SC_JF_REAL || code == SC_RHGET || code == SC_RNUM || code == SC_RHGETT || code == SC_RHVAL ||
        code == SC_RLLEN || code == SC_RLGET || code == SC_RLVAL)
      return nullptr;
    if (code == SC_OFLOAD && (ops[k].a < 1 || ops[k].a > 2)) return nullptr;
  }
  return p;
}

size_t sortRowBytes(const ScalarProgram* p) { return sizeof(ScalarSortRow) + p->nitemFields * sizeof(double); }

void fillSortRow(const ScalarProgram* p, Value* item, ScalarSortRow* row) {
  row->item = item;
  row->present = 0;
  row->pad = 0;
  if (item->l2type == L2_REAL_SCALAR) {
    row->kind = kSortRowNumber;
    row->input = item->rdata[0];
    return;
  }
  if (item->l2type != L2_OBJECT) {
    row->kind = kSortRowOther;
    row->input = 0;
    return;
  }
  row->kind = kSortRowObject;
  row->input = objectInput(reinterpret_cast<Value*>(row));
  double* fields = row->fields();
  const ScalarItemField* names = const_cast<ScalarProgram*>(p)->itemFields();
  for (uint32_t f = 0; f < p->nitemFields; ++f) {
    fields[f] = 0;
    if (readObjectField(item, names[f].symbol, &fields[f])) row->present |= uint64_t{1} << f;
  }
}

bool runScalarRows(FuncCode* c, const ScalarSortRow* x, const ScalarSortRow* y, double* result) {
  if (x->kind == kSortRowOther || y->kind == kSortRowOther) return false;
  uint32_t objects = (x->kind == kSortRowObject ? 2u : 0u) | (y->kind == kSortRowObject ? 4u : 0u);
  if (frameState().g_doublesOff) [[unlikely]] return false;
  auto* p = static_cast<ScalarProgram*>(c->code->scalarCode);
  if (!c->scalarBody || p->gaveUp || (p->valInputs & ~objects) || (objects & p->numInputs) || p->matInputs ||
      p->listInputs || !builtinsHeld(p))
    return false;
  double in[2] = {x->input, y->input};
  ScalarRun run;
  run.depth = getStackDepth();
  run.sortRows = true;
  run.inputRecords = objects != 0;
  return runScalarBodyProgram(p, in, result, run);
}
