// Literals of value lists, finite sets, structures and hash tables.
#include "runtime/eval/collections.h"
#include "core/exits.h"
#include "runtime/frames/errors.h"
#include "runtime/objects/objfields.h"
#include "frontend/literals.h"
#include "frontend/tree.h"
#include "values/construct.h"
#include "values/hash.h"
#include "values/memory.h"
#include "values/objects.h"
#include "values/pools.h"
#include "values/setmember.h"

Value* buildVList(PcNode* node) {
  if (node->noperands == 0) return theEmptyMat();
  // The last child is the "~" that ends the literal.
  uint32_t n = node->noperands - 1;
  Value* list = newVListMat(node->noperands);
  for (uint32_t k = 0; k < n; ++k) {
    listData(list)[k] = linkMat(evalNode(node->operands[k]));
    list->len = k + 1;
  }
  return list;
}

Value* buildMatSet(PcNode* node) {
  Value* set = newSetMat(newXSet());
  for (uint32_t k = 0; k < node->noperands; ++k) {
    Value* v = evalNode(node->operands[k]);
    addSetMember(xsetOf(set), v);
    releaseMat(v);
  }
  return set;
}

namespace {
// The class of the objects a structure literal of names alone makes: each name a public field
// of no domain, in the literal's order. Made at the literal's first run and kept with its node.
Value* literalClass(PcNode* node) {
  for (auto* b = static_cast<CompiledBlock*>(node->scalarCode); b; b = b->beside)
    if (b->kind == kLiteralClass) return static_cast<LiteralClassBlock*>(b)->cls;
  Value* cls = newBareOf(L2_CLASS, newXclass(1, node->noperands, 1));
  Xclass* c = xclassOf(cls);
  for (uint32_t k = 0; k < node->noperands; ++k) {
    int field = static_cast<int>(node->operands[k]->value);
    addClassField(field, c, makeClassField(field, ACC_PUBLIC, c, theEmptyMat(), theCompleteMat()));
  }
  auto* block = static_cast<LiteralClassBlock*>(m_malloc(sizeof(LiteralClassBlock)));
  block->bytes = sizeof(LiteralClassBlock);
  block->kind = kLiteralClass;
  block->tag = 0;
  block->beside = static_cast<CompiledBlock*>(node->scalarCode);
  block->cls = linkMat(cls);
  node->scalarCode = block;
  return cls;
}

bool namesAlone(const PcNode* node) {
  for (uint32_t k = 0; k < node->noperands; ++k)
    if (node->operands[k]->operands[0]->opcode == OP_IN) return false;
  return true;
}
}  // namespace

Value* buildStruct(PcNode* node) {
  if (node->noperands && namesAlone(node)) {
    // Its fields are the object's slots, as a class's object holds them: a number kept in the
    // slot itself, no record of a field or of its number (an object of two numbers is one
    // block and its value).
    Value* s = newObjectMat(newObject(literalClass(node)));
    Xobject* o = xobjectOf(s);
    for (uint32_t k = 0; k < node->noperands; ++k) {
      Value* value = evalNode(node->operands[k]->operands[0]);
      ObjField* layer = objectSlotHead(o, k);
      if (value->l2type == L2_REAL_SCALAR) storeLayerNumber(layer, value->rdata[0]);
      else storeLayerValue(layer, value);
      releaseMat(value);
    }
    return s;
  }
  Value* s = newObjectMat(newClassLessObject(node->noperands));
  Vector* fields = xobjectOf(s)->dynfields;
  for (uint32_t k = 0; k < node->noperands; ++k) {
    PcNode* item = node->operands[k];
    PcNode* v = item->operands[0];
    int field = static_cast<int>(item->value);
    if (v->opcode == OP_IN) {
      Value* value = evalNode(v->operands[0]);
      Value* domain = evalNode(v->operands[1]);
      if (!memberOfSet(value, domain, node)) error_domain(node, field);
      addStructField(fields, field, value, domain);
      releaseMat(domain);
      releaseMat(value);
    } else {
      Value* value = evalNode(v);
      addStructField(fields, field, value, theCompleteMat());
      releaseMat(value);
    }
  }
  return s;
}

Value* buildHashTable(PcNode* node) {
  Value* h = newHashMat(newHashTable(node->noperands ? node->noperands : 1));
  HashTable* t = hashTableOf(h);
  for (uint32_t k = 0; k < node->noperands; ++k) {
    PcNode* item = node->operands[k];
    if (item->opcode == OP_KEY_VALUE) {
      if (item->noperands == 2) {
        // The value's effects come before the key's.
        Value* value = evalNode(item->operands[1]);
        Value* key = evalNode(item->operands[0]);
        addHashData(t, key, value);
        // A real number goes into the node itself, and its record is then a temporary nobody
        // holds: let go of it here, or a loop building tables keeps one per turn to its end.
        releaseMat(key);
        releaseMat(value);
      } else if (item->noperands == 1) {
        Value* key = evalNode(item->operands[0]);
        addHashData(t, key, theEmptyMat());
        releaseMat(key);
      } else {
        xAbort("Bug: in buildHashTable, A");
      }
    } else if (item->opcode == OP_DFLT_HASH_ASGN) {
      if (item->noperands != 1) xAbort("Bug: in buildHashTable, B");
      setDfltHashVal(t, evalNode(item->operands[0]));
    } else {
      xAbort("Bug: in buildHashTable, C");
    }
  }
  return h;
}
