// STAND-IN until classes and conditional classes are built: no class derives from another and
// no object belongs to a conditional class.
#include "values/objects.h"

int isDerivedType(Xclass*, Xclass*) { return 0; }

int validate_membership(Matrix*, Matrix*, PcNode*) { return 0; }
