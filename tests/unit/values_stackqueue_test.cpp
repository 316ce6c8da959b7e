// Stacks, queues and automaton ports: order, links, copies and connections.
#include <gtest/gtest.h>
#include <vector>
#include "support/value_makers.h"
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/pools.h"
#include "values/stackqueue.h"

namespace {

class StackQueueTest : public vt::ValuesTest {};

std::vector<double> chainValues(const XlistNode* n) {
  std::vector<double> out;
  for (; n; n = n->next) out.push_back(n->value->rdata[0]);
  return out;
}

// A port whose queues are owned by the test; freed at the end of each test.
struct Ports {
  std::vector<Xport*> made;
  Xport* make() {
    made.push_back(newXport());
    return made.back();
  }
  ~Ports() {
    for (Xport* p : made) freeXport(p);
  }
};

}  // namespace

TEST_F(StackQueueTest, EmptyContainersGiveTheEmptyValue) {
  Xstack* s = stackOf(newStackMat(newXstack()));
  Queue* q = queueOf(newQueMat(newQueue()));
  EXPECT_EQ(popStack(s), theEmptyMat());
  EXPECT_EQ(queOutput(q), theEmptyMat());
  EXPECT_EQ(s->count, 0u);
  EXPECT_EQ(q->count, 0u);
  EXPECT_EQ(q->tail, nullptr);
}

TEST_F(StackQueueTest, StackIsLastInFirstOutAndQueueFirstInFirstOut) {
  Xstack* s = stackOf(newStackMat(newXstack()));
  Queue* q = queueOf(newQueMat(newQueue()));
  for (double x : {1.0, 2.0, 3.0}) {
    EXPECT_EQ(pushStack(s, newRealScalarMat(x)), theTrueMat());
    EXPECT_EQ(queInput(q, newRealScalarMat(x)), theTrueMat());
  }
  EXPECT_EQ(popStack(s)->rdata[0], 3.0);
  EXPECT_EQ(queOutput(q)->rdata[0], 1.0);
  EXPECT_EQ(s->count, 2u);
  EXPECT_EQ(q->count, 2u);
  queInput(q, newRealScalarMat(4));
  EXPECT_EQ(chainValues(q->head), (std::vector<double>{2, 3, 4}));
  EXPECT_EQ(chainValues(s->top), (std::vector<double>{2, 1}));
  queOutput(q);
  queOutput(q);
  EXPECT_EQ(queOutput(q)->rdata[0], 4.0);
  EXPECT_EQ(q->tail, nullptr);
  queInput(q, newRealScalarMat(5));  // a drained queue takes items again
  EXPECT_EQ(chainValues(q->head), (std::vector<double>{5}));
}

TEST_F(StackQueueTest, TakingAnItemOutHandsItsLinkToTheCaller) {
  Xstack* s = stackOf(newStackMat(newXstack()));
  Queue* q = queueOf(newQueMat(newQueue()));
  Value* alone = newRealScalarMat(1);
  Value* held = linkMat(newRealScalarMat(2));  // also held by a variable
  pushStack(s, alone);
  pushStack(s, held);
  EXPECT_EQ(held->status, 5u);
  EXPECT_EQ(popStack(s), held);
  EXPECT_EQ(held->status, 3u);
  EXPECT_EQ(popStack(s), alone);
  EXPECT_EQ(alone->status, MAT_TEMP);

  queInput(q, held);
  EXPECT_EQ(queOutput(q), held);
  EXPECT_EQ(held->status, 3u);
  ucReleaseMat(held);
}

TEST_F(StackQueueTest, CopiesKeepOrderAndLinkEachItemOnce) {
  Xstack* s = stackOf(newStackMat(newXstack()));
  Queue* q = queueOf(newQueMat(newQueue()));
  std::vector<Value*> items;
  for (double x : {1.0, 2.0, 3.0}) {
    items.push_back(newRealScalarMat(x));
    pushStack(s, items.back());
    queInput(q, items.back());
  }
  Xstack* sc = stackOf(newStackMat(copyStack(s)));
  Queue* qc = queueOf(newQueMat(copyQue(q)));
  EXPECT_EQ(chainValues(sc->top), (std::vector<double>{3, 2, 1}));
  EXPECT_EQ(chainValues(s->top), (std::vector<double>{3, 2, 1}));
  EXPECT_EQ(chainValues(qc->head), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(qc->tail->value, items[2]);
  EXPECT_EQ(sc->count, 3u);
  EXPECT_EQ(qc->count, 3u);
  EXPECT_EQ(qc->shared, 0);
  for (Value* m : items) EXPECT_EQ(m->status, 9u);  // stack, queue and both copies
  queInput(qc, newRealScalarMat(4));  // the copy's tail is its own
  EXPECT_EQ(q->count, 3u);
}

TEST_F(StackQueueTest, FreeingAContainerValueDropsItsItems) {
  Value* kept = linkMat(newRealScalarMat(7));
  Value* stack = newStackMat(newXstack());
  Value* queue = newQueMat(newQueue());
  pushStack(stackOf(stack), kept);
  queInput(queueOf(queue), kept);
  EXPECT_EQ(kept->status, 7u);
  releaseMat(stack);
  releaseMat(queue);
  EXPECT_EQ(kept->status, 3u);
  ucReleaseMat(kept);
}

TEST_F(StackQueueTest, ConnectingPortsSharesOneQueue) {
  Ports ports;
  Xport* a = ports.make();
  Xport* b = ports.make();
  Xport* c = ports.make();
  Queue* aOut = a->output;
  connectAtmt(a, b);  // fresh ports: b's own input goes, a's output feeds b
  EXPECT_EQ(b->input, aOut);
  EXPECT_EQ(aOut->shared, 1);
  queInput(a->output, newRealScalarMat(1));
  EXPECT_EQ(queOutput(b->input)->rdata[0], 1.0);

  queInput(a->output, newRealScalarMat(2));
  connectAtmt(a, c);  // a feeds c now; b keeps the old queue and its item, privately
  EXPECT_EQ(b->input, aOut);
  EXPECT_EQ(aOut->shared, 0);
  EXPECT_EQ(a->output, c->input);
  EXPECT_EQ(c->input->shared, 1);
  EXPECT_EQ(b->input->count, 1u);

  Queue* joined = a->output;
  connectAtmt(a, c);  // already joined: nothing changes and nothing is orphaned
  EXPECT_EQ(a->output, joined);
  EXPECT_EQ(c->input, joined);
  EXPECT_EQ(joined->shared, 1);
}

TEST_F(StackQueueTest, ConnectingSharedEnds) {
  Ports ports;
  Xport* a = ports.make();
  Xport* b = ports.make();
  Xport* c = ports.make();
  Xport* d = ports.make();
  connectAtmt(a, b);
  connectAtmt(c, d);
  Queue* ab = a->output;
  Queue* cd = c->output;
  connectAtmt(a, d);  // both ends shared: each old queue stays with its other port
  EXPECT_EQ(b->input, ab);
  EXPECT_EQ(c->output, cd);
  EXPECT_EQ(ab->shared, 0);
  EXPECT_EQ(cd->shared, 0);
  EXPECT_EQ(a->output, d->input);
  EXPECT_EQ(a->output->shared, 1);

  Xport* e = ports.make();
  queInput(e->output, newRealScalarMat(9));
  connectAtmt(e, b);  // the receiver's queue is not shared, the sender's keeps its items
  EXPECT_EQ(b->input, e->output);
  EXPECT_EQ(b->input->count, 1u);
  Queue* ad = a->output;
  connectAtmt(e, d);  // e's output shared (with b), d's input shared (with a): a fresh queue
  EXPECT_EQ(b->input->shared, 0);
  EXPECT_EQ(a->output, ad);
  EXPECT_EQ(ad->shared, 0);
}

TEST_F(StackQueueTest, ASenderThatIsNotSharedJoinsASharedReceiver) {
  Ports ports;
  Xport* a = ports.make();
  Xport* b = ports.make();
  Xport* c = ports.make();
  connectAtmt(a, b);
  Queue* ab = b->input;
  queInput(c->output, newRealScalarMat(4));
  connectAtmt(c, b);  // b's input was shared with a: a keeps it, c's queue feeds b
  EXPECT_EQ(a->output, ab);
  EXPECT_EQ(ab->shared, 0);
  EXPECT_EQ(b->input, c->output);
  EXPECT_EQ(b->input->shared, 1);
  EXPECT_EQ(b->input->count, 1u);
}

TEST_F(StackQueueTest, DisconnectingOrFreeingOneSideLeavesTheQueueToTheOther) {
  Ports ports;
  Xport* a = ports.make();
  Xport* b = ports.make();
  connectAtmt(a, b);
  Queue* q = a->output;
  queInput(q, newRealScalarMat(1));
  disconnectAtmtOutput(a);
  EXPECT_NE(a->output, q);
  EXPECT_EQ(a->output->count, 0u);
  EXPECT_EQ(b->input, q);
  EXPECT_EQ(q->shared, 0);
  disconnectAtmtInput(b);  // a private queue is left alone
  EXPECT_EQ(b->input, q);

  Xport* c = newXport();
  Xport* d = ports.make();
  connectAtmt(c, d);
  queInput(c->output, newRealScalarMat(2));
  freeXport(c);  // one automaton goes; the other keeps its pending items
  EXPECT_EQ(d->input->shared, 0);
  EXPECT_EQ(d->input->count, 1u);
  EXPECT_EQ(queOutput(d->input)->rdata[0], 2.0);

  Xport* e = ports.make();
  Xport* f = ports.make();
  connectAtmt(e, f);
  disconnectAtmtIO(f);
  EXPECT_EQ(e->output->shared, 0);
  EXPECT_NE(f->input, e->output);
}
