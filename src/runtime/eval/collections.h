// Literals of value lists, finite sets, structures and hash tables.
#pragma once
#include "values/matrix.h"

struct PcNode;

// (a, b, ~): a value list of every child but the closing placeholder.
Value* buildVList(PcNode* node);
// {a, b, c}: a finite set, equal members once.
Value* buildMatSet(PcNode* node);
// {name = value, name = value in S, ...}: an object without class, every field dynamic.
Value* buildStruct(PcNode* node);
// {key => value, ..., default => value}.
Value* buildHashTable(PcNode* node);
