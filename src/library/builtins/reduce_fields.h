// The reduction fields of values (x.max, x.rowsum, x.range, ...) that the reduction builtins
// hand the kinds they do not reduce themselves.
#pragma once
#include "values/matrix.h"

struct PcNode;

enum class ReductionField {
  Range, RowRange, ColumnRange, Max, RowMax, ColumnMax, Min, RowMin, ColumnMin,
  Sum, RowSum, ColumnSum, Mean, RowMean, ColumnMean, Var, RowVar, ColumnVar
};

// The field of x's kind (or of the kind given, for a body that reads a kind as another, such
// as an integer scalar as an integer matrix); a kind without the field raises the
// argument-domain error naming the builtin.
Value* reductionField(ReductionField f, Value* x, PcNode* node, const char* name);
Value* reductionFieldAs(ReductionField f, unsigned kind, Value* x, PcNode* node, const char* name);

// Lists: the largest or smallest item (each read as one number; skipnan passes NaN items
// over), and the items folded with + (and the fold divided by their count).
Value* max_ls(Value* list, int skipnan, PcNode* node);
Value* min_ls(Value* list, int skipnan, PcNode* node);
Value* mat_field_sum_ls(Value* list, PcNode* node);
Value* mat_field_mean_ls(Value* list, PcNode* node);

// Whole-range formulas of an even-spaced vector (start, step, n elements).
double rangeMax(const Value* rng);
double rangeMin(const Value* rng);
double rangeSum(const Value* rng);
double rangeMean(const Value* rng);
