// The calls the runtime makes up into the library, unset until start-up fills them.
#include "runtime/frames/library_hooks.h"

LibraryHooks libraryHooks = {};
FunctionValueHooks functionValueHooks = {};
