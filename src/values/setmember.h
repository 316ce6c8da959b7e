// Membership of a value in a domain, in-place substitution by key or domain, and the merge
// of a piece into an interval.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct PcNode;
struct FuncRec;
struct Bfunc;
struct Mpf;

// Domains that run code (functions, builtins, the product test) and global domains reach
// layers above this one; start-up sets these.
struct MemberHooks {
  Value* (*callUfByMat)(FuncRec* f, Value* arg, PcNode* node);
  Value* (*callUfByList)(FuncRec* f, Value* list, PcNode* node);
  Value* (*callBf)(Bfunc* f, Value* arg, PcNode* node);
  Value* (*product)(Value* a, Value* b, PcNode* node);
  Value* (*globalValue)(int index);
};
extern MemberHooks memberHooks;

// One piece of an interval value; a flag of 1.0 means that end belongs to the piece.
struct IntervalPiece {
  double lo;
  double hi;
  double loClosed;
  double hiClosed;
};
inline IntervalPiece* intervalPieces(Value* itv) { return reinterpret_cast<IntervalPiece*>(itv->rdata); }
inline bool inIntervalPiece(double x, const IntervalPiece& p) {
  return (x > p.lo && x < p.hi) || (x == p.lo && p.loClosed == 1.0) || (x == p.hi && p.hiClosed == 1.0);
}
// True when q begins after n ends with a point of neither between them: the two stay apart.
inline bool startsAfter(const IntervalPiece& q, const IntervalPiece& n) {
  return q.lo > n.hi || (q.lo == n.hi && q.loClosed == 0.0 && n.hiClosed == 0.0);
}
// Whether x lies in any piece of the interval: a union holds what each of its pieces holds,
// wherever a value is tested against it.
bool inIntervalPieces(double x, Value* itv);
// The same for a multiprecision number.
bool mpfInIntervalPieces(Mpf* x, Value* itv);

// 0 when x is not a member of the domain; otherwise 1, or the 1-based position of the first
// matching element for domains that are collections of values. The node is only passed on to
// the functions that a domain calls.
int memberOfSet(Value* x, Value* domain, PcNode* node);

// In-place substitution: every matching element of A becomes the new value; A keeps its kind
// and shape and is returned.
Value* d_subs_rs(Value* a, Value* key, double nv);
// The same into a new real matrix of x's shape, x (a real matrix or scalar) left as it was: one
// pass, where a copy and a substitution in it would write every element twice.
Value* d_subs_rs_copy(Value* x, Value* key, double nv);
Value* d_subs_itv(Value* a, Value* itv, double nv);
Value* d_subs_rm(Value* a, Value* keys, double nv);
Value* d_subs_set(Value* a, Value* domain, double nv);
Value* i_subs_is(Value* a, Value* key, int32_t nv);
Value* i_subs_itv(Value* a, Value* itv, int32_t nv);
Value* i_subs_im(Value* a, Value* keys, int32_t nv);
Value* i_subs_set(Value* a, Value* domain, int32_t nv);
Value* c_subs_cs(Value* a, Value* key, double re, double im);
Value* c_subs_itv(Value* a, Value* itv, double re, double im);
Value* c_subs_cm(Value* a, Value* keys, double re, double im);
Value* c_subs_rm(Value* a, Value* keys, double re, double im);
Value* c_subs_set(Value* a, Value* domain, double re, double im);
// Every item equal to v or a member of v becomes nv (linked; the old item loses its link).
Value* l_subs(Value* list, Value* v, Value* nv);

// Merges piece into the n sorted, disjoint pieces (the array has room for one more); returns
// the new count.
uint32_t add_interval(uint32_t n, IntervalPiece* pieces, const IntervalPiece& piece);
