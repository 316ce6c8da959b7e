// Start-up tables of the front end: fixed field indices and the names the system looks up.
#pragma once
#include <cstdint>

// Field indices 0 .. N_AUTO_FIELDS-1 are the automatic fields of values.
extern int N_AUTO_FIELDS;
extern int FIELD_INDEX_LENGTH;
extern int FIELD_INDEX_HEIGHT;
extern int FIELD_INDEX_STATE;
extern int FIELD_INDEX_FNAME;
extern int FIELD_INDEX_FEOF;
extern int FIELD_INDEX_FERROR;
extern int FIELD_INDEX_FMODE;
extern int FIELD_INDEX_FSTATUS;
extern int FIELD_INDEX_MAX;
extern int FIELD_INDEX_MIN;
extern int FIELD_INDEX_SUM;
extern int FIELD_INDEX_MEAN;
extern int FIELD_INDEX_VAR;
extern int FIELD_INDEX_STDDEV;
extern int FIELD_INDEX_ROWMAX;
extern int FIELD_INDEX_ROWMIN;
extern int FIELD_INDEX_ROWSUM;
extern int FIELD_INDEX_ROWMEAN;
extern int FIELD_INDEX_ROWVAR;
extern int FIELD_INDEX_ROWSTDDEV;
extern int FIELD_INDEX_COLUMNMAX;
extern int FIELD_INDEX_COLUMNMIN;
extern int FIELD_INDEX_COLUMNSUM;
extern int FIELD_INDEX_COLUMNMEAN;
extern int FIELD_INDEX_COLUMNVAR;
extern int FIELD_INDEX_COLUMNSTDDEV;
extern int FIELD_INDEX_RANGE;
extern int FIELD_INDEX_ROWRANGE;
extern int FIELD_INDEX_COLUMNRANGE;
extern int FIELD_INDEX_NROWS;
extern int FIELD_INDEX_NCOLUMNS;
extern int FIELD_INDEX_ABS;
extern int FIELD_INDEX_DIMS;
extern int FIELD_INDEX_NORM;
extern int FIELD_INDEX_ARG;
extern int FIELD_INDEX_NARGS;
extern int FIELD_INDEX_CEIL;
extern int FIELD_INDEX_FLOOR;
extern int FIELD_INDEX_FIX;
extern int FIELD_INDEX_REAL;
extern int FIELD_INDEX_IMAG;
extern int FIELD_INDEX_CONJ;
extern int FIELD_INDEX_RANK;
extern int FIELD_INDEX_DET;
extern int FIELD_INDEX_SPARSITY;
extern int FIELD_INDEX_FGETPOS;
extern int FIELD_INDEX_FSETPOS;
extern int FIELD_INDEX_FREAD;
extern int FIELD_INDEX_FREADLINE;
extern int FIELD_INDEX_FREADCHAR;
extern int FIELD_INDEX_FGETCHAR;
extern int FIELD_INDEX_FGETC;
extern int FIELD_INDEX_FWRITELINE;
extern int FIELD_INDEX_FWRITE;
extern int FIELD_INDEX_FSEEK;
extern int FIELD_INDEX_FTELL;
extern int FIELD_INDEX_FREWIND;
extern int FIELD_INDEX_FFLUSH;
extern int FIELD_INDEX_FOPEN;
extern int FIELD_INDEX_FCLOSE;
extern int FIELD_INDEX_NEW;
extern int FIELD_INDEX_DATABASE;
extern int FIELD_INDEX_APPLY;
extern int FIELD_INDEX_VALIDATE;
extern int FIELD_INDEX_WITHDRAW;
extern int FIELD_INDEX_SUPER;
extern int FIELD_INDEX_TITLE;
extern int FIELD_INDEX_ADD;
extern int FIELD_INDEX_DELETE;
extern int FIELD_INDEX_REMOVE;
extern int FIELD_INDEX_INSERT;
extern int FIELD_INDEX_UNIQUE;
extern int FIELD_INDEX_INPUT;
extern int FIELD_INDEX_OUTPUT;
extern int FIELD_INDEX_FPRINTF;
extern int FIELD_INDEX_FSCANF;
extern int FIELD_INDEX_SORT;
extern int FIELD_INDEX_ROWSORT;
extern int FIELD_INDEX_COLUMNSORT;
extern int FIELD_INDEX_SORTROWS;
extern int FIELD_INDEX_SORTCOLUMNS;
extern int FIELD_INDEX_REVERSE;
extern int FIELD_INDEX_ROWREVERSE;
extern int FIELD_INDEX_COLUMNREVERSE;
extern int FIELD_INDEX_SWAPROWS;
extern int FIELD_INDEX_SWAPCOLUMNS;
extern int FIELD_INDEX_SCALEROWS;
extern int FIELD_INDEX_SCALECOLUMNS;
extern int FIELD_INDEX_ADDROWS;
extern int FIELD_INDEX_ADDCOLUMNS;
extern int FIELD_INDEX_RESHAPE;
extern int FIELD_INDEX_FIND;
extern int FIELD_INDEX_FINDALL;
extern int FIELD_INDEX_SUBSTITUTE;
extern int FIELD_INDEX_RUN;
extern int FIELD_INDEX_PUSH;
extern int FIELD_INDEX_POP;
extern int FIELD_INDEX_LEFT_POP;
extern int FIELD_INDEX_ENQUEUE;
extern int FIELD_INDEX_DEQUEUE;
extern int FIELD_INDEX_APPEND;
extern int FIELD_INDEX_PREPEND;
extern int FIELD_INDEX__MUL;
extern int FIELD_INDEX__SUM;
extern int FIELD_INDEX__SUB;
extern int FIELD_INDEX__IND;
extern int FIELD_INDEX__IND2;
extern int FIELD_INDEX__FIELD;
extern int FIELD_INDEX__BSL;
extern int FIELD_INDEX__DVD;
extern int FIELD_INDEX__POW;
extern int FIELD_INDEX__DMU;
extern int FIELD_INDEX__DDV;

extern int SYMBOL_INDEX_APPLY, SYMBOL_INDEX_APPROVE, SYMBOL_INDEX_VALIDATE, SYMBOL_INDEX_WITHDRAW,
    SYMBOL_INDEX_AUTO_REAPPLY, SYMBOL_INDEX_GET, SYMBOL_INDEX_PUT, SYMBOL_INDEX_STATES,
    SYMBOL_INDEX_NPORTS;

// Kind-pair codes for the operators on two values whose kind tags are both 25 or less.
constexpr unsigned NUM_TYPE_MATCH_KINDS = 26;
constexpr int NUM_TYPE_NO_MATCH = 86;
// Row = the left operand's kind tag, column = the right operand's; filled by setTopVarList.
extern uint8_t num_type_match_code[26 * 26];

// Prepares the front end before anything is read.
void setTopVarList();
