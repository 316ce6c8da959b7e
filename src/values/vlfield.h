// VLField: a named value with its domain (dynamic object fields, global variables).
#pragma once
#include "values/matrix.h"

struct VLField {
  int field;       // field index, or the symbol index for a global variable
  Value* value;   // linked
  Value* domain;  // linked; the complete set when none was given
};

VLField* newVLField(int field, Value* value, Value* domain);
VLField* createVLField(int field, Value* value);
void freeVLField(VLField* f);
