// Stack and queue values, and the automaton ports built from pairs of queues.
#include "values/stackqueue.h"
#include "values/memory.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {

XlistNode* newXlistNode() {
  XlistNode* node = newBlockOf<XlistNode>();
  node->value = nullptr;
  node->next = nullptr;
  return node;
}

void recycleXlistNode(XlistNode* node) { recycleBlockOf(node); }

// Drops every item of a chain and recycles its nodes.
void freeChain(XlistNode* node) {
  while (node) {
    XlistNode* next = node->next;
    ucReleaseMat(node->value);
    recycleXlistNode(node);
    node = next;
  }
}

// A new chain holding the same items in the same order, each with one more link.
XlistNode* copyChain(const XlistNode* from, XlistNode** last) {
  XlistNode* first = nullptr;
  XlistNode** link = &first;
  XlistNode* node = nullptr;
  for (; from; from = from->next) {
    node = newXlistNode();
    node->value = linkMat(from->value);
    *link = node;
    link = &node->next;
  }
  if (last) *last = node;
  return first;
}


// The port's half gets a fresh private queue in place of a shared one it leaves behind.
void detachShared(Queue*& half) {
  if (!half->shared) return;
  half->shared = 0;  // the port at the other end keeps it, items included
  half = newQueue();
}

}  // namespace

// ---- stacks ----

Xstack* newXstack() {
  Xstack* s = newBlockOf<Xstack>();
  s->top = nullptr;
  s->count = 0;
  return s;
}

Value* pushStack(Xstack* stack, Value* value) {
  XlistNode* node = newXlistNode();
  node->value = linkMat(value);
  node->next = stack->top;
  stack->top = node;
  ++stack->count;
  return theTrueMat();
}

Value* popStack(Xstack* stack) {
  XlistNode* node = stack->top;
  if (!node) return theEmptyMat();
  stack->top = node->next;
  --stack->count;
  Value* value = node->value;
  recycleXlistNode(node);
  return unlinkAsResult(value);
}

void freeStack(Xstack* stack) {
  if (!stack) return;
  freeChain(stack->top);
  recycleBlockOf(stack);
}

Xstack* copyStack(Xstack* stack) {
  Xstack* s = newXstack();
  s->top = copyChain(stack->top, nullptr);
  s->count = stack->count;
  return s;
}

// ---- queues ----

Queue* newQueue() {
  Queue* q = newBlockOf<Queue>();
  q->head = nullptr;
  q->tail = nullptr;
  q->spare = nullptr;
  q->shared = 0;
  q->count = 0;
  return q;
}

XlistNode* newQueueNode() { return newXlistNode(); }

Value* queOutputRecycling(Queue* queue) {
  XlistNode* node = queue->head;
  queue->head = node->next;
  if (!queue->head) queue->tail = nullptr;
  --queue->count;
  Value* value = node->value;
  recycleXlistNode(node);
  return unlinkAsResult(value);
}

Queue* copyQue(Queue* queue) {
  Queue* q = newQueue();
  q->head = copyChain(queue->head, &q->tail);
  q->count = queue->count;
  return q;
}

void freeQueue(Queue* queue) {
  if (!queue) return;
  if (queue->shared) {
    queue->shared = 0;
    return;
  }
  freeChain(queue->head);
  if (queue->spare) recycleXlistNode(queue->spare);
  recycleBlockOf(queue);
}

// ---- ports ----

Xport* newXport() {
  Xport* p = newBlockOf<Xport>();
  p->output = newQueue();
  p->input = newQueue();
  return p;
}

void freeXport(Xport* port) {
  if (!port) return;
  freeQueue(port->input);
  freeQueue(port->output);
  recycleBlockOf(port);
}

void connectAtmt(Xport* a, Xport* b) {
  Queue* A = a->output;
  Queue* B = b->input;
  // Already joined to each other: unsharing both ends would orphan the queue and its items.
  if (A == B && A->shared) return;
  if (A->shared && B->shared) {
    A->shared = 0;
    B->shared = 0;
    Queue* q = newQueue();
    q->shared = 1;
    a->output = q;
    b->input = q;
  } else if (A->shared) {
    A->shared = 0;
    B->shared = 1;
    a->output = B;
  } else if (B->shared) {
    B->shared = 0;
    A->shared = 1;
    b->input = A;
  } else {
    A->shared = 1;
    b->input = A;
    if (B != A) freeQueue(B);
  }
}

void disconnectAtmtInput(Xport* port) { detachShared(port->input); }
void disconnectAtmtOutput(Xport* port) { detachShared(port->output); }

void disconnectAtmtIO(Xport* port) {
  disconnectAtmtInput(port);
  disconnectAtmtOutput(port);
}

Value* newStackMat(Xstack* stack) { return newBareOf(L2_STACK, stack); }
Value* newQueMat(Queue* queue) { return newBareOf(L2_QUEUE, queue); }
