// The maintainer of every listed builtin, declared from the builtin list, and the declaration of
// a builtin body.
#pragma once
#include <type_traits>
#include "values/builtin_record.h"

struct PcNode;

// The maintainer forms, named after the list's form column: two signatures of functions that
// switch on the mode, and a record of one step per mode.
using BfMaintainerForm_FULL = std::remove_pointer_t<BfMaintainerFn>;
using BfMaintainerForm_BUILD_ONLY = std::remove_pointer_t<BfMaintainerBuildOnly>;
using BfMaintainerForm_STEPS = const BfMaintainerSteps;

// A file that defines a maintainer includes this header. A definition whose form differs from
// its list line fails the build: a steps record clashes with the declaration, and a function of
// the other signature leaves the listed one undefined when the registration table links.
#define BUILTIN(name, stem, form) extern BfMaintainerForm_##form stem##_bf_maintainer;
#define BUILTIN_SHADOWED(name, stem, form, n) extern BfMaintainerForm_##form stem##_bf_maintainer;
#include "library/builtins/builtin_list.h"
#undef BUILTIN_SHADOWED
#undef BUILTIN

// Declares the body name_bf, for headers of bodies that have callers besides their maintainer.
#define VELMO_BF_BODY(name) Matrix* name##_bf(Matrix* args, Vector* attrs, PcNode* node);
