// Building, copying and updating descriptors.
#pragma once
#include "values/builtin_record.h"
#include "values/vector.h"

// The record of a line of the builtin list: its name, body and inputs (each defaulting to the
// empty value), no attributes, and the line as its maintainer.
Bfunc* buildListedBf(const BfListing& line);

// Every field but attrValues from src to dst.
void COPY_BF_COMMON(Bfunc* dst, const Bfunc* src);
// What a spawn makes: a new record with every field but attrValues from bf, holding parmvec
// (its values linked) as its attribute values.
Bfunc* spawnBfWith(const Bfunc* bf, Vector* parmvec);
// A new record with every field copied and a new attribute Vector linking the same values.
Bfunc* cloneBfunc(const Bfunc* src);
// A record from the small-block pool with every field cleared.
Bfunc* newBfuncRecord();
// What releasing a builtin value's last link does to its record: the attribute values lose
// their links, the Vector and the record go back to their pools.
void freeBfunc(Bfunc* f);

// A sub-builtin value: the parent's attribute names (shared), the parent's first n attribute
// values (linked), no maintainer, inputs defaulting to the empty value.
Value* create_auto_bf1(const char* name, BfBody body, const char* in1, Bfunc* parent, uint32_t n);
Value* create_auto_bf2(const char* name, BfBody body, const char* in1, const char* in2,
                        Bfunc* parent, uint32_t n);
// Sets attribute k of the sub-builtin in entry i of a parent's attribute Vector; a shared
// sub-builtin is replaced by a changed copy so its other holders keep the old one.
void updateBfParmBf(Vector* attrs, uint32_t i, uint32_t k, Value* value);

// An interval argument: 2 with both ends written, 1 for one number (nothing written), 0 else.
int getLowerUpper(Value* x, double* lo, double* hi);
// Makes the first n values real (numeric kinds converted, each copy linked in place of the
// value); 0 at the first value of a later kind, 1 when all n are done.
int adjustParmvec(Vector* vec, uint32_t n);

// The attribute value of a field among those the record holds a value for, not linked, or null
// when absent (attributes named past the record's own values, a sub-builtin's share of its
// parent's names, are absent).
Value* bfAttrValue(const Bfunc* f, index_t field);
// A field assignment f.field = value through the maintainer: the record changed in place, or
// null when the builtin has no maintainer or it refuses.
Bfunc* changeBfParm(Bfunc* f, index_t field, Value* value);

// The builtin's name text.
const char* bfName(const Bfunc* f);
