// The general builtins (clocks, small builtins and scripts): their maintainers come from the
// builtin list, and no body has a caller outside its own file.
#pragma once
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/builtin_maintainers.h"

// Forgets the files with has run, so that with runs each again as in a fresh session.
void forgetFilesRun();
