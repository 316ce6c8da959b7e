// Stand-ins for classes and conditional classes: no class derives from another and no object
// belongs to a conditional class.
// UNBUILT: classes and conditional classes, which values/ brings to replace these.
#include "values/objects.h"

int isDerivedType(Xclass*, Xclass*) { return 0; }

int validate_membership(Matrix*, Matrix*, PcNode*) { return 0; }
