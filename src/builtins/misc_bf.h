// Bodies and maintainers of the general builtins: clocks, small builtins and scripts.
#pragma once
#include "builtins/bfunc.h"

#define VELMO_BF(name)                                                                         \
  Matrix* name##_bf(Matrix* args, Vector* attrs, PcNode* node);                                \
  Bfunc* name##_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec, Matrix* value, index_t field);

// Clocks, sleeping and the one-parameter builtin trivial.
VELMO_BF(trivial)
VELMO_BF(clock)
VELMO_BF(time)
VELMO_BF(etime)
VELMO_BF(sleep)

// Information about values, empty containers and pointers, console output for scripts.
VELMO_BF(pause)
VELMO_BF(panic)
VELMO_BF(disp)
VELMO_BF(type)
VELMO_BF(matinfo)
VELMO_BF(exist)
VELMO_BF(newstack)
VELMO_BF(newqueue)
VELMO_BF(newpointer)
VELMO_BF(newptrset)
VELMO_BF(newptrnset)
VELMO_BF(hashcode)

// Scripts.
VELMO_BF(run)
VELMO_BF(with)
VELMO_BF(objsizes)

#undef VELMO_BF
