// Membership of a value in a domain, in-place substitution by key or domain, and the merge
// of a piece into an interval.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct PcNode;
struct FuncRec;
struct Bfunc;

// Domains that run code (functions, builtins, the product test) and global domains reach
// layers above this one; start-up sets these.
struct MemberHooks {
  Matrix* (*callUfByMat)(FuncRec* f, Matrix* arg, PcNode* node);
  Matrix* (*callUfByList)(FuncRec* f, Matrix* list, PcNode* node);
  Matrix* (*callBf)(Bfunc* f, Matrix* arg, PcNode* node);
  Matrix* (*product)(Matrix* a, Matrix* b, PcNode* node);
  Matrix* (*globalValue)(int index);
};
extern MemberHooks memberHooks;

// One piece of an interval value; a flag of 1.0 means that end belongs to the piece.
struct IntervalPiece {
  double lo;
  double hi;
  double loClosed;
  double hiClosed;
};
inline IntervalPiece* intervalPieces(Matrix* itv) { return reinterpret_cast<IntervalPiece*>(itv->rdata); }
inline bool inIntervalPiece(double x, const IntervalPiece& p) {
  return (x > p.lo && x < p.hi) || (x == p.lo && p.loClosed == 1.0) || (x == p.hi && p.hiClosed == 1.0);
}

// 0 when x is not a member of the domain; otherwise 1, or the 1-based position of the first
// matching element for domains that are collections of values. The node is only passed on to
// the functions that a domain calls.
int memberOfSet(Matrix* x, Matrix* domain, PcNode* node);

// In-place substitution: every matching element of A becomes the new value; A keeps its kind
// and shape and is returned.
Matrix* d_subs_rs(Matrix* a, Matrix* key, double nv);
Matrix* d_subs_itv(Matrix* a, Matrix* itv, double nv);
Matrix* d_subs_rm(Matrix* a, Matrix* keys, double nv);
Matrix* d_subs_set(Matrix* a, Matrix* domain, double nv);
Matrix* i_subs_is(Matrix* a, Matrix* key, int32_t nv);
Matrix* i_subs_itv(Matrix* a, Matrix* itv, int32_t nv);
Matrix* i_subs_im(Matrix* a, Matrix* keys, int32_t nv);
Matrix* i_subs_set(Matrix* a, Matrix* domain, int32_t nv);
Matrix* c_subs_cs(Matrix* a, Matrix* key, double re, double im);
Matrix* c_subs_itv(Matrix* a, Matrix* itv, double re, double im);
Matrix* c_subs_cm(Matrix* a, Matrix* keys, double re, double im);
Matrix* c_subs_rm(Matrix* a, Matrix* keys, double re, double im);
Matrix* c_subs_set(Matrix* a, Matrix* domain, double re, double im);
// Every item equal to v or a member of v becomes nv (linked; the old item loses its link).
Matrix* l_subs(Matrix* list, Matrix* v, Matrix* nv);

// Merges piece into the n sorted, disjoint pieces (the array has room for one more); returns
// the new count.
uint32_t add_interval(uint32_t n, IntervalPiece* pieces, const IntervalPiece& piece);
