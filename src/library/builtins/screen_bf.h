// Bodies of the direct-screen builtins, through which scripts draw on the terminal.
#pragma once
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/builtin_maintainers.h"

VELMO_BF_BODY(screen_init)
VELMO_BF_BODY(screen_end)
VELMO_BF_BODY(screen_getch)
VELMO_BF_BODY(screen_erase)
VELMO_BF_BODY(screen_paint)
VELMO_BF_BODY(screen_putch)
VELMO_BF_BODY(screen_drawbox)
VELMO_BF_BODY(screen_size)
VELMO_BF_BODY(screen_resize)
VELMO_BF_BODY(screen_drawtext)
VELMO_BF_BODY(screen_moveto)
VELMO_BF_BODY(screen_getyx)
VELMO_BF_BODY(screen_setcolor)
VELMO_BF_BODY(screen_refresh)
