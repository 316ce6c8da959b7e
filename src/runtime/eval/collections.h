// Literals of value lists, finite sets, structures and hash tables.
#pragma once
#include "values/matrix.h"

struct PcNode;

// (a, b, ~): a value list of every child but the closing placeholder.
Matrix* buildVList(PcNode* node);
// {a, b, c}: a finite set, equal members once.
Matrix* buildMatSet(PcNode* node);
// {name = value, name = value in S, ...}: an object without class, every field dynamic.
Matrix* buildStruct(PcNode* node);
// {key => value, ..., default => value}.
Matrix* buildHashTable(PcNode* node);
