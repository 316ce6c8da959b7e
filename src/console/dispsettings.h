// How numbers are shown: the display formats, their setters, and the domain builtins of the
// setting variables that change them.
#pragma once
#include "values/matrix.h"

struct PcNode;
struct Vector;

// The printf formats the value display applies, and the widths of one matrix entry.
extern char rm_disp_format[16];  // one real matrix entry
extern char rs_disp_format[16];  // a real scalar
extern char cm_disp_format[20];  // the two parts and "i" of one complex matrix entry
extern char cs_disp_format[20];  // a complex scalar: real part, sign letter, |imaginary part|
extern int disp_uw_r;            // characters one real matrix entry takes
extern int disp_uw_c;            // characters one complex matrix entry is padded to

// Makes the formats match the start-up settings ('g', 6 digits, for entries and scalars).
void initDisplayFormat();

// Each stores its setting and rebuilds the format it affects.
void setDispFormat(char letter);
void setDispFormatScalar(char letter);
void setDispNdigits(int digits);
void setDispNdigitsScalar(int digits);
char getDispFormat();
char getDispFormatScalar();
int getDispNdigits();
int getDispNdigitsScalar();

// Domains of the setting variables: each checks the value offered to its variable, applies it
// at once and answers the true or the false value; false refuses the assignment.
Matrix* _disp_format_domain_bf(Matrix* value, Vector* attrs, PcNode* node);
Matrix* _disp_format_scalar_domain_bf(Matrix* value, Vector* attrs, PcNode* node);
Matrix* _disp_ndigits_domain_bf(Matrix* value, Vector* attrs, PcNode* node);
Matrix* _disp_ndigits_scalar_domain_bf(Matrix* value, Vector* attrs, PcNode* node);
Matrix* _mpf_ndig_domain_bf(Matrix* value, Vector* attrs, PcNode* node);
