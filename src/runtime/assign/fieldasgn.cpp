// Field and hash assignment: x.f = v (and x.f = v in S), x::C.f = v, parent.f = v, H@k = v,
// H@default = v.
#include "runtime/assign/fieldasgn.h"
#include "runtime/assign/lvalue.h"
#include "runtime/frames/builtin_descriptors.h"
#include "core/symbols.h"
#include "runtime/automata/automaton.h"
#include "runtime/eval/scalar_expr.h"
#include "runtime/eval/scalar_field.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "runtime/objects/objfields.h"
#include "frontend/literals.h"
#include "frontend/tree.h"
#include "values/hash.h"
#include "values/objects.h"
#include "values/pools.h"
#include "values/setmember.h"

namespace {

bool inDomain(Value* v, Value* d, PcNode* node) {
  return d == theCompleteMat() || memberOfSet(v, d, node);
}

void storeLinked(Value** slot, Value* value) {
  Value* old = *slot;
  *slot = linkMat(value);
  ucReleaseMat(old);
}

// The static field of a user function that assignment may set: public ones come first.
Sfield* staticField(FuncRec* f, int field, bool publicOnes) {
  if (!f->params) return nullptr;
  uint32_t npublic = f->nparams < f->params->count ? f->nparams : f->params->count;
  uint32_t from = publicOnes ? 0 : npublic;
  uint32_t to = publicOnes ? npublic : f->params->count;
  for (uint32_t i = from; i < to; ++i) {
    Sfield* s = static_cast<Sfield*>(elementAt(f->params, i));
    if (s->symbol == field) return s;
  }
  return nullptr;
}

// A field of the value t set from outside; the value the statement shows.
Value* setField(Value* t, int field, Value* v, PcNode* node, PcNode* baseNode) {
  switch (t->l2type) {
    case L2_OBJECT:
      // A validator that rejects the change leaves the field as it was, silently: the
      // statement still shows the value it was given.
      resetObjFieldWithValidation(t, field, v, node);
      return v;
    case L2_UFUNC: {
      Sfield* s = staticField(static_cast<FuncRec*>(t->xdata), field, true);
      if (!s) error_field_asgn_dne(baseNode, t, field);
      if (!inDomain(v, s->domain, baseNode)) error_uf_field_domain(baseNode, t, field);
      storeLinked(&s->value, v);
      return v;
    }
    case L2_BFUNC: {
      Bfunc* b = bfOf(t);
      if (!b->maintainer) error_field_asgn_dne(baseNode, t, field);
      if (!changeBfParm(b, field, v)) error_bf_set(node, b, field);
      return v;
    }
    case L2_AUTOMATON: {
      // Only public states can be set from outside.
      Vector* states = procStates(procOf(t));
      Sfield* s = nullptr;
      for (uint32_t i = 0; states && i < states->count && !s; ++i) {
        Sfield* c = static_cast<Sfield*>(elementAt(states, i));
        if (c->symbol == field && c->access == ACC_PUBLIC) s = c;
      }
      if (!s) error_field_asgn_dne(baseNode, t, field);
      if (!inDomain(v, s->domain, baseNode)) error_proc_field_domain(baseNode, t, field);
      storeLinked(&s->value, v);
      return v;
    }
    default:
      error_field_asgn_dne(baseNode, t, field);
  }
}

// x.f = v with v evaluated; v is held while the target is resolved and made unshared.
Value* storeFieldValue(PcNode* node, PcNode* baseNode, int field, Value* v) {
  HeldAcrossCall heldValue(v);
  LvalueChange change(baseNode);
  Value* shown = setField(*change.slot, field, v, node, baseNode);
  change.commit(node);
  return shown;
}

// Stores x into field f of the object in variable slot `slot` where it lies, when that leaves
// what the general store leaves (the same value, in the field alone): that needs nothing to
// test (no domain on the variable or the field, no class validator), the field a public class
// field holding a real scalar, or a dynamic field holding one in a record held nowhere else,
// and the object held nowhere else. The value the statement shows (with `shown`, a record the
// field holds; without, the empty value where the layer keeps the number), or null with nothing
// stored.
Value* storedInPlace(uint32_t slot, int field, double x, bool shown) {
  FieldRef at = scalarFieldPlace(slot, field, true);
  if (!at) return nullptr;
  if (at.layer && !shown) {
    // Nothing reads the statement's value: the layer keeps the number, any record let go.
    storeLayerNumber(at.layer, x);
    return theEmptyMat();
  }
  Value* m = at.layer ? layerHeldRecord(at.layer) : *at.dynamic;
  if (m && !isShared(m)) {
    m->rdata[0] = x;
    return m;
  }
  if (!at.layer) return nullptr;
  Value* r = newRealScalarMat(x);
  storeLayerValue(at.layer, r);
  return r;
}

Value* fieldAsgnScalarExpr(PcNode* node, bool shown) {
  double x;
  if (!evalScalarOperand(node->operands[1], &x)) return doFieldAsgn(node);
  PcNode* fieldNode = node->operands[0];
  PcNode* baseNode = fieldNode->operands[0];
  int field = static_cast<int>(fieldNode->value);
  if (Value* m = storedInPlace(baseNode->value, field, x, shown)) return m;
  return storeFieldValue(node, baseNode, field, newRealScalarMat(x));
}
}  // namespace

// The value (and a domain or key) is evaluated first and held by a link; only then is the
// target's slot resolved and made unshared. An evaluation that replaces or frees the target (a
// function that writes a global) has thus run before the target is read, and a value that is
// the target itself makes it shared, so the target gets a copy instead of holding itself.

Value* doFieldAsgn(PcNode* node) {
  PcNode* fieldNode = node->operands[0];
  int field = static_cast<int>(fieldNode->value);
  PcNode* baseNode = fieldNode->operands[0];
  PcNode* valueNode = node->operands[1];
  if (valueNode->opcode != OP_IN) return storeFieldValue(node, baseNode, field, evalNode(valueNode));
  Value* v = evalNode(valueNode->operands[0]);
  HeldAcrossCall heldValue(v);
  Value* d = evalNode(valueNode->operands[1]);
  {
    HeldAcrossCall heldDomain(d);
    LvalueChange change(baseNode);
    Value* t = *change.slot;
    if (!memberOfSet(v, d, node) || t->l2type != L2_OBJECT) error_field_asgn_dne(baseNode, t, field);
    initObjVLField(xobjectOf(t), field, v, d, node);
    change.commit(node);
  }
  releaseMat(d);
  return v;
}

Value* doFieldAsgnScalarExpr(PcNode* node) { return fieldAsgnScalarExpr(node, true); }

Value* doFieldAsgnScalarStmt(PcNode* node) { return fieldAsgnScalarExpr(node, false); }

Value* doFieldAsgnStmt(PcNode* node) {
  PcNode* fieldNode = node->operands[0];
  PcNode* baseNode = fieldNode->operands[0];
  int field = static_cast<int>(fieldNode->value);
  Value* v = evalNode(node->operands[1]);
  if (v->l2type == L2_REAL_SCALAR && storedInPlace(baseNode->value, field, v->rdata[0], false)) {
    releaseMat(v);
    return theEmptyMat();
  }
  return storeFieldValue(node, baseNode, field, v);
}

Value* doForcedFieldAsgn(PcNode* node) {
  PcNode* fieldNode = node->operands[0];
  // x::C = v names no field: refused before anything is read.
  if (fieldNode->opcode != OP_FIELD || !fieldNode->noperands || fieldNode->operands[0]->opcode != OP_DCOLON)
    error_invalid_lvalue(fieldNode);
  int field = static_cast<int>(fieldNode->value);
  PcNode* forcing = fieldNode->operands[0];
  PcNode* xNode = forcing->operands[0];
  Value* c = evalNode(forcing->operands[1]);
  HeldAcrossCall heldClass(c);
  Value* v = evalNode(node->operands[1]);
  HeldAcrossCall heldValue(v);
  LvalueChange change(xNode);
  Value* t = *change.slot;
  int code = 117;
  if (t->l2type == L2_OBJECT && c->l2type == L2_CLASS)
    code = resetForcedObjField(xobjectOf(t), field, xclassOf(c), v, node);
  if (code != 115) error_forced_field_asgn(xNode, t, c, nullptr, nullptr, code);
  change.commit(node);
  return v;
}

Value* doParFieldAsgn(PcNode* node) {
  PcNode* fieldNode = node->operands[0];
  int field = static_cast<int>(fieldNode->value);
  PcNode* parentNode = fieldNode->noperands ? fieldNode->operands[0] : fieldNode;
  Value* p = getParent(node);
  PcNode* valueNode = node->operands[1];
  if (valueNode->opcode == OP_IN) {
    Value* v = evalNode(valueNode->operands[0]);
    Value* d = evalNode(valueNode->operands[1]);
    if (!memberOfSet(v, d, node) || p->l2type != L2_OBJECT) error_field_asgn_dne(parentNode, p, field);
    initObjVLField(xobjectOf(p), field, v, d, node);
    releaseMat(d);
    return v;
  }
  Value* v = evalNode(valueNode);
  switch (p->l2type) {
    case L2_OBJECT:
      resetParFieldWithValidation(p, field, v, node);  // a rejection is silent, as from outside
      return v;
    case L2_UFUNC: {
      FuncRec* f = static_cast<FuncRec*>(p->xdata);
      Sfield* s = staticField(f, field, false);
      if (!s) error_field_asgn(parentNode, p, field);
      if (s->access != ACC_READONLY || !inDomain(v, s->domain, node)) error_uf_field_domain(node, p, field);
      storeLinked(&s->value, v);
      return v;
    }
    default:
      error_field_asgn(parentNode, p, field);
  }
}

namespace {
// A table alone in a variable of no domain takes the entry where it lies: the protocol of the
// general store would find that same place, copy nothing and test nothing.
bool storedInPlainTable(PcNode* tableNode, Value* k, Value* v) {
  if (tableNode->opcode != OP_VAR) return false;
  Variable* var = getVar(tableNode->value);
  Value* t = var->value;
  if (var->domain || t->l2type != L2_HASH || isShared(t)) return false;
  HeldAcrossCall heldKey(k);
  addHashData(hashTableOf(t), k, v);
  return true;
}

// The entry of such a table under k when it holds a real scalar that only the table holds:
// the store of a real number may change it where it lies.
Value* overwritableEntry(PcNode* tableNode, Value* k) {
  Variable* var = getVar(tableNode->value);
  Value* t = var->value;
  if (var->domain || t->l2type != L2_HASH || isShared(t)) return nullptr;
  HashTable* table = hashTableOf(t);
  Value** at = findHashDataAddr(table, k);
  if (at == findDfltHashDataAddr(table) || (*at)->l2type != L2_REAL_SCALAR || isShared(*at)) return nullptr;
  return *at;
}

// T@k = v once the value and the key are in; the caller holds v.
Value* storeEntry(PcNode* node, Value* v, Value* k) {
  PcNode* tableNode = node->operands[0]->operands[0];
  if (!storedInPlainTable(tableNode, k, v)) {
    HeldAcrossCall heldKey(k);
    LvalueChange change(tableNode);
    Value* t = *change.slot;
    if (t->l2type == L2_HASH) {
      addHashData(hashTableOf(t), k, v);
    } else if (t->l2type == L2_OBJECT) {
      if (k->l2type != L2_STRING) error_obj_asgn_key_not_str(tableNode);
      int field = rtFindFieldIndexByStr(strData(k));
      if (field == NO_INDEX) error_obj_asgn_key_dne(node, t, strData(k));
      resetObjFieldWithValidation(t, field, v, node);  // a rejection is silent, as for x.f = v
    } else if (ISEMPTY(t)) {
      Value* h = newHashMat(newHashTable(1));
      addHashData(hashTableOf(h), k, v);
      // The empty singleton carries no link to give back.
      *change.slot = linkMat(h);
    } else {
      error_hash_asgn(node);
    }
    change.commit(node);
  }
  releaseMat(k);
  return v;
}
}  // namespace

Value* doHashAsgn(PcNode* node) {
  Value* v = evalNode(node->operands[1]);
  HeldAcrossCall heldValue(v);
  return storeEntry(node, v, evalNode(node->operands[0]->operands[1]));
}

// The value is read before the key, as the general route reads them.
Value* doHashAsgnScalarExpr(PcNode* node) {
  double x;
  if (!evalScalarOperand(node->operands[1], &x)) return doHashAsgn(node);
  Value* k = evalNode(node->operands[0]->operands[1]);
  if (Value* m = overwritableEntry(node->operands[0]->operands[0], k)) {
    m->rdata[0] = x;
    releaseMat(k);
    return m;
  }
  Value* v = newRealScalarMat(x);
  HeldAcrossCall heldValue(v);
  return storeEntry(node, v, k);
}

Value* doHashAsgnScalarStmt(PcNode* node) {
  releaseMat(doHashAsgnScalarExpr(node));
  return theEmptyMat();
}

Value* doHashAsgnStmt(PcNode* node) {
  releaseMat(doHashAsgn(node));
  return theEmptyMat();
}

Value* doDfltHashAsgn(PcNode* node) {
  PcNode* tableNode = node->operands[0]->operands[0];
  Value* v = evalNode(node->operands[1]);
  HeldAcrossCall heldValue(v);
  LvalueChange change(tableNode);
  Value* t = *change.slot;
  if (t->l2type == L2_HASH) {
    setDfltHashVal(hashTableOf(t), v);
  } else if (ISEMPTY(t)) {
    Value* h = newHashMat(newHashTable(1));
    setDfltHashVal(hashTableOf(h), v);
    *change.slot = linkMat(h);
  } else {
    error_hash_asgn(node);
  }
  change.commit(node);
  return v;
}
