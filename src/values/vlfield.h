// VLField: a named value with its domain (dynamic object fields, global variables).
#pragma once
#include "values/matrix.h"

struct VLField {
  int field;       // field index, or the symbol index for a global variable
  Matrix* value;   // linked
  Matrix* domain;  // linked; the complete set when none was given
};

VLField* newVLField(int field, Matrix* value, Matrix* domain);
VLField* createVLField(int field, Matrix* value);
void freeVLField(VLField* f);
