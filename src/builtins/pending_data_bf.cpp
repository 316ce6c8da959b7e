// PENDING until the data and text builtins are built: sscanf with one conversion read by the C library.
#include <cstdio>
#include <cstring>
#include "builtins/data_bf.h"
#include "values/construct.h"
#include "values/pools.h"

Matrix* sscanf_bf(Matrix* args, Vector*, PcNode*) {
  if (args->l2type != L2_LIST || args->len != 2) return theEmptyMat();
  const char* text = strData(listData(args)[0]);
  const char* format = strData(listData(args)[1]);
  if (strcmp(format, "%d") == 0) {
    int k;
    return sscanf(text, "%d", &k) == 1 ? newIntScalarMat(k) : theEmptyMat();
  }
  if (strcmp(format, "%lf") == 0) {
    double d;
    return sscanf(text, "%lf", &d) == 1 ? newRealScalarMat(d) : theEmptyMat();
  }
  return theEmptyMat();
}
