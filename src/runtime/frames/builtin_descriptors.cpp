// Building, copying, freeing and updating builtin descriptors.
#include "runtime/frames/builtin_descriptors.h"
#include <initializer_list>
#include "runtime/frames/variables.h"
#include "core/symbols.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/kinds.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {
// Makes, duplicates and releases the records that describe builtins, and reads or edits the values
// they hold. List lines and sub-builtins start in makeBf, while spawns and clones go through
// COPY_BF_COMMON. Ownership is the shared rule: an input chain belongs to one record only when
// ownsInputs is set, attribute names are borrowed, and attribute values sit in a Vector that goes
// with its record. freeBfunc depends on that split, so code that fills a record must keep these
// fields in step.
struct InputSpec {
  const char* name;
  Value* dflt;
};

// A record with every field set; the inputs are chained in the order given.
Bfunc* makeBf(const char* name, BfBody body, BfMaintainer m, std::initializer_list<InputSpec> inputs) {
  Bfunc* f = newBfuncRecord();
  f->name = findSymbolIndex(name);
  f->is_volatile = 0;
  f->body = body;
  f->ninputs = 0;
  f->inputs = nullptr;
  f->maintainer = m;
  f->nparams = 0;
  f->attrNames = nullptr;
  f->attrValues = newVector(0);
  // tail points at the link to fill next, first f->inputs and then the next field of the last
  // node, so the first input needs no special case and the order is kept.
  Variable** tail = &f->inputs;
  for (const InputSpec& in : inputs) {
    *tail = newVar(findSymbolIndex(in.name), in.dflt);
    tail = &(*tail)->next;
    ++f->ninputs;
  }
  return f;
}

Value* autoBf(const char* name, BfBody body, std::initializer_list<InputSpec> inputs, Bfunc* parent,
               uint32_t n) {
  Bfunc* f = makeBf(name, body, nullptr, inputs);
  // Its inputs were made for it alone: they go with it, and a changed copy gets its own.
  f->ownsInputs = 1;
  // The names are borrowed whole even when fewer values are taken, so a sub-builtin can have more
  // names than values; bfAttrPosition allows for that.
  f->attrNames = parent->attrNames;
  uint32_t have = parent->attrValues ? parent->attrValues->count : 0;
  // Asking for 3 values of a parent that holds 2 links just those 2.
  if (n > have) n = have;
  for (uint32_t i = 0; i < n; ++i)
    appendMatVecEntry(f->attrValues, static_cast<Value*>(elementAt(parent->attrValues, i)));
  return newBfMat(f);
}

}  // namespace

Bfunc* buildListedBf(const BfListing& line) {
  Bfunc* f = makeBf(line.name, line.body, &line, {});
  f->is_volatile = line.world != BF_PURE;
  // makeBf was given no inputs, so the chain starts empty here. ownsInputs stays clear, which
  // makes freeBfunc leave this chain alone when a derived record goes.
  Variable** tail = &f->inputs;
  for (uint32_t k = 0; k < line.args.count; ++k) {
    *tail = newVar(findSymbolIndex(line.args.names[k]), theEmptyMat());
    tail = &(*tail)->next;
    ++f->ninputs;
  }
  return f;
}

namespace {
// Makes new nodes in the same order around the same values, so freeing one chain leaves the other
// whole. An empty chain gives null.
Variable* copyInputs(const Variable* in) {
  Variable* first = nullptr;
  Variable** tail = &first;
  for (; in; in = in->next) {
    *tail = newVar(in->symbol, in->value);
    tail = &(*tail)->next;
  }
  return first;
}
}  // namespace

Bfunc* newBfuncRecord() {
  Bfunc* f = newBlockOf<Bfunc>();
  *f = Bfunc{};
  return f;
}

void COPY_BF_COMMON(Bfunc* dst, const Bfunc* src) {
  dst->name = src->name;
  dst->is_volatile = src->is_volatile;
  dst->takesDenseForms = src->takesDenseForms;
  dst->body = src->body;
  dst->ninputs = src->ninputs;
  // Start-up chains are shared by every derived record; one made on demand is copied, so
  // that each record can let go of its own.
  dst->ownsInputs = src->ownsInputs;
  dst->inputs = src->ownsInputs ? copyInputs(src->inputs) : src->inputs;
  dst->maintainer = src->maintainer;
  dst->nparams = src->nparams;
  dst->attrNames = src->attrNames;
}

Bfunc* spawnBfWith(const Bfunc* bf, Vector* parmvec) {
  Bfunc* f = newBfuncRecord();
  COPY_BF_COMMON(f, bf);
  // The Vector is stored, not copied, and freeBfunc will free it with this record, so one Vector
  // must not be given to two records.
  f->attrValues = parmvec;
  return f;
}

Bfunc* cloneBfunc(const Bfunc* src) {
  Bfunc* c = newBfuncRecord();
  COPY_BF_COMMON(c, src);
  uint32_t n = src->attrValues ? src->attrValues->count : 0;
  // A source without attribute values still gives the clone an empty Vector, so its attrValues can
  // be read without a null test.
  c->attrValues = newVector(n);
  if (n) copyMatVec(c->attrValues, src->attrValues);
  return c;
}

void freeBfunc(Bfunc* f) {
  // attrNames is left alone because other records may point at the same names.
  freeVector(f->attrValues, ucFreeMatrix);
  if (f->ownsInputs) {
    for (Variable* in = f->inputs; in;) {
      // The next link is read first, since the node must not be touched once freeVar has it.
      Variable* next = in->next;
      freeVar(in);
      in = next;
    }
  }
  recycleBlockOf(f);
}

Value* create_auto_bf1(const char* name, BfBody body, const char* in1, Bfunc* parent, uint32_t n) {
  return autoBf(name, body, {{in1, theEmptyMat()}}, parent, n);
}

Value* create_auto_bf2(const char* name, BfBody body, const char* in1, const char* in2,
                        Bfunc* parent, uint32_t n) {
  return autoBf(name, body, {{in1, theEmptyMat()}, {in2, theEmptyMat()}}, parent, n);
}

void updateBfParmBf(Vector* attrs, uint32_t i, uint32_t k, Value* value) {
  Value* sub = static_cast<Value*>(elementAt(attrs, i));
  Bfunc* rec = bfOf(sub);
  // Tested before the sharing check, so an index past the sub-builtin's own values changes nothing
  // and makes no copy.
  if (k >= rec->attrValues->count) return;
  if (!isShared(sub)) {
    updateMatVecEntry(rec->attrValues, k, value);
    return;
  }
  // Whoever else holds the old sub-builtin keeps it unchanged.
  Bfunc* copy = cloneBfunc(rec);
  updateMatVecEntry(copy->attrValues, k, value);
  updateMatVecEntry(attrs, i, newBfMat(copy));
}

int getLowerUpper(Value* x, double* lo, double* hi) {
  switch (x->l2type) {
    case L2_REAL_SCALAR:
      return 1;
    case L2_REAL_MATRIX:
      if (x->len != 2) return 0;
      *lo = x->rdata[0];
      *hi = x->rdata[1];
      return 2;
    case L2_LIST:
    case L2_VLIST: {
      // The ends come out in the order given and are not compared: items 5 and 2 yield lo 5 and hi
      // 2.
      if (x->len != 2) return 0;
      Value* a = listData(x)[0];
      Value* b = listData(x)[1];
      if (a->l2type != L2_REAL_SCALAR || b->l2type != L2_REAL_SCALAR) return 0;
      *lo = a->rdata[0];
      *hi = b->rdata[0];
      return 2;
    }
    default:
      break;
  }
  if (!isMachineNumber(x)) return 0;
  if (x->len == 1) return 1;
  if (x->len != 2) return 0;
  // The conversion is a temporary of this function, so both ends are copied out before it is
  // released.
  Value* r = convToDb(x);
  *lo = r->rdata[0];
  *hi = r->rdata[1];
  releaseMat(r);
  return 2;
}

int adjustParmvec(Vector* vec, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    // A Vector shorter than n fails here, but entries already converted stay converted: with n 3
    // and two integer entries, both become real and the result is 0.
    if (i >= vec->count) return 0;
    Value* v = static_cast<Value*>(elementAt(vec, i));
    if (v->l2type == L2_REAL_SCALAR || v->l2type == L2_REAL_MATRIX) continue;
    if (!isMachineNumber(v)) return 0;
    updateMatVecEntry(vec, i, convToDb(v));
  }
  return 1;
}

namespace {

// The position of a field among the attributes that the record holds a value for; attributes
// named past the record's own values (a sub-builtin's share of its parent's names) are absent.
// NO_INDEX when absent.
index_t bfAttrPosition(const Bfunc* f, index_t field) {
  if (!f->attrNames || !f->attrValues) return NO_INDEX;
  for (uint32_t i = 0; i < f->attrNames->count; ++i) {
    if (indexAt(f->attrNames, i) != field) continue;
    // With four names and two values, the third name is found at position 2 and still reported
    // absent, which keeps elementAt within the values.
    return i < f->attrValues->count ? static_cast<index_t>(i) : NO_INDEX;
  }
  return NO_INDEX;
}

}  // namespace

Value* bfAttrValue(const Bfunc* f, index_t field) {
  index_t i = bfAttrPosition(f, field);
  return i == NO_INDEX ? nullptr : static_cast<Value*>(elementAt(f->attrValues, static_cast<uint32_t>(i)));
}

Bfunc* changeBfParm(Bfunc* f, index_t field, Value* value) {
  // Records from autoBf have no maintainer, so a field assignment on a sub-builtin ends here with
  // null.
  if (!f->maintainer) return nullptr;
  return f->maintainer(BF_CHANGE, f, nullptr, value, field);
}

const char* bfName(const Bfunc* f) { return getSymbolName(f->name); }
