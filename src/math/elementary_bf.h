// Maintainers of the elementary-function, rounding and constructor builtins.
#pragma once
#include "builtins/bfunc.h"

// Declares the maintainers of the elementary, rounding and constructor builtins, together with
// those bodies that other code calls directly. The maintainers share one signature: they take a
// mode, a record, a parameter vector, a value and a field index, and return a record. Bodies take
// an argument, attributes and a node, and return a value. The macro declares a maintainer only, so
// a body needed elsewhere has its own declaration further down.
#define ELEMENTARY_MAINTAINER(name) \
  Bfunc* name##_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec, Matrix* value, index_t fieldindex)

// Expands to the declaration of abs_bf_maintainer; the semicolon comes from this line, as the
// macro ends without one.
ELEMENTARY_MAINTAINER(abs);
ELEMENTARY_MAINTAINER(sign);
ELEMENTARY_MAINTAINER(arg);
ELEMENTARY_MAINTAINER(sin);
ELEMENTARY_MAINTAINER(cos);
ELEMENTARY_MAINTAINER(tan);
ELEMENTARY_MAINTAINER(cot);
ELEMENTARY_MAINTAINER(sec);
ELEMENTARY_MAINTAINER(csc);
ELEMENTARY_MAINTAINER(asin);
ELEMENTARY_MAINTAINER(acos);
ELEMENTARY_MAINTAINER(atan);
ELEMENTARY_MAINTAINER(atan2);
ELEMENTARY_MAINTAINER(sinh);
ELEMENTARY_MAINTAINER(cosh);
ELEMENTARY_MAINTAINER(tanh);
ELEMENTARY_MAINTAINER(asinh);
ELEMENTARY_MAINTAINER(acosh);
ELEMENTARY_MAINTAINER(atanh);
ELEMENTARY_MAINTAINER(exp);
// ln, log, log10 and log2 each have their own maintainer, so a change to one does not reach the
// others.
ELEMENTARY_MAINTAINER(ln);
ELEMENTARY_MAINTAINER(log);
ELEMENTARY_MAINTAINER(log10);
ELEMENTARY_MAINTAINER(log2);
ELEMENTARY_MAINTAINER(sqrt);
ELEMENTARY_MAINTAINER(cbrt);
ELEMENTARY_MAINTAINER(ceil);
ELEMENTARY_MAINTAINER(floor);
ELEMENTARY_MAINTAINER(fix);
ELEMENTARY_MAINTAINER(round);

#undef ELEMENTARY_MAINTAINER

// Bodies with callers outside the builtin table: the "abs" field and the power x^0.5.
Matrix* abs_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* sqrt_bf(Matrix* x, Vector* attrs, PcNode* node);

// From here the declarations are written out, the macro being undefined above; a change to the
// shared signature must be made in both places.
Bfunc* factorial_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec, Matrix* value, index_t fieldindex);
Bfunc* poly_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec, Matrix* value, index_t fieldindex);
Bfunc* zeros_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec, Matrix* value, index_t fieldindex);
Bfunc* ones_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec, Matrix* value, index_t fieldindex);
Bfunc* binary_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec, Matrix* value, index_t fieldindex);
Bfunc* symm_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec, Matrix* value, index_t fieldindex);
Bfunc* upper_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec, Matrix* value, index_t fieldindex);
Bfunc* lower_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec, Matrix* value, index_t fieldindex);
Bfunc* band_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec, Matrix* value, index_t fieldindex);
Bfunc* newlist_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec, Matrix* value, index_t fieldindex);
Bfunc* newstring_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec, Matrix* value, index_t fieldindex);

// Bodies read by the unit tables.
Matrix* sin_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* ln_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* log_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* log10_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* cbrt_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* sign_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* arg_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* round_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* ceil_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* factorial_bf(Matrix* x, Vector* attrs, PcNode* node);
// rePoly and imPoly have bodies here but no maintainers of their own names, while poly has a
// maintainer and no body.
Matrix* rePoly_bf(Matrix* x, Vector* attrs, PcNode* node);
Matrix* imPoly_bf(Matrix* x, Vector* attrs, PcNode* node);
