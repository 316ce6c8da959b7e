// List literals, and the one-item argument list around the right operand of a written product.
#include "runtime/eval/listlit.h"
#include "frontend/tree.h"
#include "values/construct.h"

Value* buildMatList(PcNode* node) {
  if (node->noperands == 0) return theEmptyMat();
  PcNode** items = node->operands;
  if (node->noperands == 1) return items[0]->fn(items[0]);
  Value* list = newListMat(node->noperands);
  // The list owns its items: a temporary made by an item expression becomes the list's.
  for (uint32_t k = 0; k < node->noperands; ++k) {
    listData(list)[k] = linkMat(items[k]->fn(items[k]));
    list->len = k + 1;
  }
  return list;
}
