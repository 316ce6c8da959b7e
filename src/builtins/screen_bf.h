// Bodies and maintainers of the direct-screen builtins, through which scripts draw on the terminal.
#pragma once
#include "builtins/bfunc.h"

// One macro declares each screen builtin as a pair: the body that runs with a call's arguments,
// and the maintainer that start-up registration calls to build its record.
#define VELMO_SCREEN_BF(name)                                                                  \
  Matrix* name##_bf(Matrix* args, Vector* attrs, PcNode* node);                                \
  Bfunc* name##_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec, Matrix* value, index_t field);

// Declares screen_init_bf and screen_init_bf_maintainer; the latter is what the registration table
// lists.
VELMO_SCREEN_BF(screen_init)
VELMO_SCREEN_BF(screen_end)
VELMO_SCREEN_BF(screen_getch)
VELMO_SCREEN_BF(screen_erase)
VELMO_SCREEN_BF(screen_paint)
VELMO_SCREEN_BF(screen_putch)
VELMO_SCREEN_BF(screen_drawbox)
VELMO_SCREEN_BF(screen_size)
VELMO_SCREEN_BF(screen_resize)
VELMO_SCREEN_BF(screen_drawtext)
VELMO_SCREEN_BF(screen_moveto)
VELMO_SCREEN_BF(screen_getyx)
VELMO_SCREEN_BF(screen_setcolor)
VELMO_SCREEN_BF(screen_refresh)

#undef VELMO_SCREEN_BF
