// Stack and queue values, and the automaton ports built from pairs of queues.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct XlistNode {
  Value* value;  // linked
  XlistNode* next;
};

// Payload of a stack value.
struct Xstack {
  XlistNode* top;  // null when empty
  uint32_t count;
};

// Payload of a queue value, and each half of a port.
struct Queue {
  XlistNode* head;  // oldest item
  XlistNode* tail;  // newest item
  // The node the last item taken left, kept for the next put: a port that takes an item for
  // each it is given (an automaton's put and output every run) then asks the pool for none.
  XlistNode* spare;
  uint8_t shared;   // 1 while the queue joins one port's output to another port's input
  uint32_t count;
};

struct Xport {
  Queue* output;
  Queue* input;
};

Xstack* newXstack();
Value* pushStack(Xstack* stack, Value* value);
Value* popStack(Xstack* stack);
void freeStack(Xstack* stack);
Xstack* copyStack(Xstack* stack);

Queue* newQueue();
// The parts of a put and a take that go to the pool: a node for a put with no spare one, and a
// take whose node the queue cannot keep (it has a spare already).
XlistNode* newQueueNode();
Value* queOutputRecycling(Queue* queue);
// A put behind the newest item, in the node the last take left when there is one; true.
// Inline: an automaton's put and its output each take one at every step.
inline Value* queInput(Queue* queue, Value* value) {
  XlistNode* node = queue->spare;
  if (node) [[likely]] queue->spare = nullptr;
  else node = newQueueNode();
  node->next = nullptr;
  node->value = linkMat(value);
  if (queue->tail) queue->tail->next = node;
  else queue->head = node;
  queue->tail = node;
  ++queue->count;
  return theTrueMat();
}
// The oldest item, its link turned into the temporary mark; the empty value when there is none.
inline Value* queOutput(Queue* queue) {
  XlistNode* node = queue->head;
  if (!node) return theEmptyMat();
  if (queue->spare) [[unlikely]] return queOutputRecycling(queue);
  queue->head = node->next;
  if (!queue->head) queue->tail = nullptr;
  --queue->count;
  queue->spare = node;
  return unlinkAsResult(node->value);
}
Queue* copyQue(Queue* queue);
void freeQueue(Queue* queue);

Xport* newXport();
// Frees both halves: a shared half stays with the port at its other end.
void freeXport(Xport* port);
void connectAtmt(Xport* a, Xport* b);
void disconnectAtmtInput(Xport* port);
void disconnectAtmtOutput(Xport* port);
void disconnectAtmtIO(Xport* port);

// Value records over the payloads; each returns an unlinked temporary that owns the payload.
Value* newStackMat(Xstack* stack);
Value* newQueMat(Queue* queue);
inline Xstack* stackOf(Value* m) { return static_cast<Xstack*>(m->xdata); }
inline Queue* queueOf(Value* m) { return static_cast<Queue*>(m->xdata); }
