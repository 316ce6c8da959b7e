// The search kernels behind find and findall: positions of non-zero elements, of elements
// equal to a value, in a finite set, in an interval or in any other domain; and the two
// whole-matrix tests for NaN and finiteness.
//
// Each takes the array and its element count n (at least 1) and returns a new value: the
// empty value for no match, an integer scalar with the 1-based position of the first match,
// or with `all` and several matches an n x 1 integer column of them in increasing order.
// The non-zero searches always return every match. A range is its start and step.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct PcNode;

Value* d_seq_search_nz(const double* x, uint32_t n);
Value* i_seq_search_nz(const int32_t* x, uint32_t n);
Value* b_seq_search_nz(const uint8_t* x, uint32_t n);
Value* c_seq_search_nz(const double* re, const double* im, uint32_t n);
// A range's elements are those its conversion to a real matrix holds (rangeEntry).
Value* r_seq_search_nz(double start, double step, uint32_t n);

Value* d_seq_search(const double* x, uint32_t n, double v, bool all);
Value* i_seq_search(const int32_t* x, uint32_t n, int32_t v, bool all);
Value* b_seq_search(const uint8_t* x, uint32_t n, uint8_t v, bool all);
Value* c_seq_search(const double* re, const double* im, uint32_t n, double vre, double vim, bool all);
Value* m_seq_search(Value** items, uint32_t n, Value* v, bool all);
// The positions of v among a range's elements, found by bisection (the elements run one way):
// a run of equal elements, all of a range of step 0, gives every position with `all`.
Value* r_seq_search(double start, double step, uint32_t n, double v, bool all);

// Members of a finite set value.
Value* d_search_set(const double* x, uint32_t n, Value* set, bool all);
Value* i_search_set(const int32_t* x, uint32_t n, Value* set, bool all);
Value* b_search_set(const uint8_t* x, uint32_t n, Value* set, bool all);
Value* c_search_set(const double* re, const double* im, uint32_t n, Value* set, bool all);
Value* r_search_set(double start, double step, uint32_t n, Value* set, bool all);

// Elements in any piece of an interval value.
Value* d_search_itv(const double* x, uint32_t n, Value* itv, bool all);
Value* i_search_itv(const int32_t* x, uint32_t n, Value* itv, bool all);
Value* b_search_itv(const uint8_t* x, uint32_t n, Value* itv, bool all);
Value* r_search_itv(double start, double step, uint32_t n, Value* itv, bool all);

// Members of any other domain value, which may call back into the language.
Value* d_search_gset(const double* x, uint32_t n, Value* domain, bool all, PcNode* node);
Value* i_search_gset(const int32_t* x, uint32_t n, Value* domain, bool all, PcNode* node);
Value* b_search_gset(const uint8_t* x, uint32_t n, Value* domain, bool all, PcNode* node);
Value* c_search_gset(const double* re, const double* im, uint32_t n, Value* domain, bool all, PcNode* node);
Value* m_search_gset(Value** items, uint32_t n, Value* domain, bool all, PcNode* node);
Value* r_search_gset(double start, double step, uint32_t n, Value* domain, bool all, PcNode* node);

// 1 when any of the real matrix's elements is NaN.
int nanInRM(Value* m);
