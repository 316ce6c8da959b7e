// One entry of the stack of input sources: the console at the bottom, scripts above it.
#pragma once
#include <cstdio>
#include "values/matrix.h"

struct VSFileList {
  Value* name;   // linked; the empty value for the console
  FILE* file;     // none for the console
  int line;       // line feeds read from this source so far
  bool lineEnded; // the last character read was a line feed
  // The end of the file was met; the entry stays until the next character is wanted, so that
  // the statement the end completed still names this file.
  bool ended;
  // A read of the file failed and was told; the file reads as ended from then on.
  bool readRefused;
  char pushback[4];
  VSFileList* next;
};
