// The largest or smallest element of a numeric value as a double.
#pragma once

struct Value;

// 1 with the extreme in *d for an integer, real, range, byte or binary value; 0 for another kind.
int extract_RS_MAX(Value* v, double* d);
int extract_RS_MIN(Value* v, double* d);
