// How numbers are shown: the display formats, their setters, and the domain builtins of the
// setting variables that change them.
#pragma once
#include "values/matrix.h"

struct PcNode;
struct Vector;

// Makes the formats match the start-up settings ('g', 6 digits, for entries and scalars).
void initDisplayFormat();

// Each stores its setting and rebuilds the format it affects.
void setDispFormat(char letter);
void setDispFormatScalar(char letter);
void setDispNdigits(int digits);
void setDispNdigitsScalar(int digits);

// Domains of the setting variables: each checks the value offered to its variable, applies it
// at once and answers the true or the false value; false refuses the assignment.
Value* _disp_format_domain_bf(Value* value, Vector* attrs, PcNode* node);
Value* _disp_format_scalar_domain_bf(Value* value, Vector* attrs, PcNode* node);
Value* _disp_ndigits_domain_bf(Value* value, Vector* attrs, PcNode* node);
Value* _disp_ndigits_scalar_domain_bf(Value* value, Vector* attrs, PcNode* node);
Value* _mpf_ndig_domain_bf(Value* value, Vector* attrs, PcNode* node);
