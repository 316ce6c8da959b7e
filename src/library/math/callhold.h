// A link held on a value handed to a script function, dropped (and the value released) when
// the holder goes, also when an error unwinds.
#pragma once
#include "values/matrix.h"
#include "values/pools.h"

// The function may return the argument itself or keep it; the link keeps it from being
// consumed while the caller still reads it.
struct ArgHold {
  Value* m;
  explicit ArgHold(Value* v) : m(linkMat(v)) {}
  ~ArgHold() {
    dropHold(m);
    releaseMat(m);
  }
  ArgHold(const ArgHold&) = delete;
  ArgHold& operator=(const ArgHold&) = delete;
};

// A result released when the holder goes.
struct ResultHold {
  Value* m;
  explicit ResultHold(Value* v) : m(v) {}
  ~ResultHold() { releaseMat(m); }
  ResultHold(const ResultHold&) = delete;
  ResultHold& operator=(const ResultHold&) = delete;
};
