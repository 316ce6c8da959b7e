// Start-up tables of the front end: fixed field indices and the names the system looks up.
#pragma once
#include <cstdint>

struct Value;

// Filled once at start-up; read everywhere after.
struct StartTables {
  // Field indices 0 .. N_AUTO_FIELDS-1 are the automatic fields of values.
  int N_AUTO_FIELDS;
  // The field index of each name the system looks up.
  int FIELD_INDEX_LENGTH;
  int FIELD_INDEX_HEIGHT;
  int FIELD_INDEX_STATE;
  int FIELD_INDEX_FNAME;
  int FIELD_INDEX_FEOF;
  int FIELD_INDEX_FERROR;
  int FIELD_INDEX_FMODE;
  int FIELD_INDEX_FSTATUS;
  int FIELD_INDEX_MAX;
  int FIELD_INDEX_MIN;
  int FIELD_INDEX_SUM;
  int FIELD_INDEX_MEAN;
  int FIELD_INDEX_VAR;
  int FIELD_INDEX_STDDEV;
  int FIELD_INDEX_ROWMAX;
  int FIELD_INDEX_ROWMIN;
  int FIELD_INDEX_ROWSUM;
  int FIELD_INDEX_ROWMEAN;
  int FIELD_INDEX_ROWVAR;
  int FIELD_INDEX_ROWSTDDEV;
  int FIELD_INDEX_COLUMNMAX;
  int FIELD_INDEX_COLUMNMIN;
  int FIELD_INDEX_COLUMNSUM;
  int FIELD_INDEX_COLUMNMEAN;
  int FIELD_INDEX_COLUMNVAR;
  int FIELD_INDEX_COLUMNSTDDEV;
  int FIELD_INDEX_RANGE;
  int FIELD_INDEX_ROWRANGE;
  int FIELD_INDEX_COLUMNRANGE;
  int FIELD_INDEX_NROWS;
  int FIELD_INDEX_NCOLUMNS;
  int FIELD_INDEX_ABS;
  int FIELD_INDEX_DIMS;
  int FIELD_INDEX_NORM;
  int FIELD_INDEX_ARG;
  int FIELD_INDEX_NARGS;
  int FIELD_INDEX_CEIL;
  int FIELD_INDEX_FLOOR;
  int FIELD_INDEX_FIX;
  int FIELD_INDEX_REAL;
  int FIELD_INDEX_IMAG;
  int FIELD_INDEX_CONJ;
  int FIELD_INDEX_RANK;
  int FIELD_INDEX_DET;
  int FIELD_INDEX_SPARSITY;
  int FIELD_INDEX_FGETPOS;
  int FIELD_INDEX_FSETPOS;
  int FIELD_INDEX_FREAD;
  int FIELD_INDEX_FREADLINE;
  int FIELD_INDEX_FREADCHAR;
  int FIELD_INDEX_FGETCHAR;
  int FIELD_INDEX_FGETC;
  int FIELD_INDEX_FWRITELINE;
  int FIELD_INDEX_FWRITE;
  int FIELD_INDEX_FSEEK;
  int FIELD_INDEX_FTELL;
  int FIELD_INDEX_FREWIND;
  int FIELD_INDEX_FFLUSH;
  int FIELD_INDEX_FOPEN;
  int FIELD_INDEX_FCLOSE;
  int FIELD_INDEX_NEW;
  int FIELD_INDEX_DATABASE;
  int FIELD_INDEX_APPLY;
  int FIELD_INDEX_VALIDATE;
  int FIELD_INDEX_WITHDRAW;
  int FIELD_INDEX_SUPER;
  int FIELD_INDEX_TITLE;
  int FIELD_INDEX_ADD;
  int FIELD_INDEX_DELETE;
  int FIELD_INDEX_REMOVE;
  int FIELD_INDEX_INSERT;
  int FIELD_INDEX_UNIQUE;
  int FIELD_INDEX_INPUT;
  int FIELD_INDEX_OUTPUT;
  int FIELD_INDEX_FPRINTF;
  int FIELD_INDEX_FSCANF;
  int FIELD_INDEX_SORT;
  int FIELD_INDEX_ROWSORT;
  int FIELD_INDEX_COLUMNSORT;
  int FIELD_INDEX_SORTROWS;
  int FIELD_INDEX_SORTCOLUMNS;
  int FIELD_INDEX_REVERSE;
  int FIELD_INDEX_ROWREVERSE;
  int FIELD_INDEX_COLUMNREVERSE;
  int FIELD_INDEX_SWAPROWS;
  int FIELD_INDEX_SWAPCOLUMNS;
  int FIELD_INDEX_SCALEROWS;
  int FIELD_INDEX_SCALECOLUMNS;
  int FIELD_INDEX_ADDROWS;
  int FIELD_INDEX_ADDCOLUMNS;
  int FIELD_INDEX_RESHAPE;
  int FIELD_INDEX_FIND;
  int FIELD_INDEX_FINDALL;
  int FIELD_INDEX_SUBSTITUTE;
  int FIELD_INDEX_RUN;
  int FIELD_INDEX_PUSH;
  int FIELD_INDEX_POP;
  int FIELD_INDEX_LEFT_POP;
  int FIELD_INDEX_ENQUEUE;
  int FIELD_INDEX_DEQUEUE;
  int FIELD_INDEX_APPEND;
  int FIELD_INDEX_PREPEND;
  int FIELD_INDEX__MUL;
  int FIELD_INDEX__SUM;
  int FIELD_INDEX__SUB;
  int FIELD_INDEX__IND;
  int FIELD_INDEX__IND2;
  int FIELD_INDEX__FIELD;
  int FIELD_INDEX__BSL;
  int FIELD_INDEX__DVD;
  int FIELD_INDEX__POW;
  int FIELD_INDEX__DMU;
  int FIELD_INDEX__DDV;
  // The symbols of the members the system calls on objects and automata.
  int SYMBOL_INDEX_APPLY, SYMBOL_INDEX_APPROVE, SYMBOL_INDEX_VALIDATE, SYMBOL_INDEX_WITHDRAW,
      SYMBOL_INDEX_AUTO_REAPPLY, SYMBOL_INDEX_GET, SYMBOL_INDEX_PUT, SYMBOL_INDEX_STATES,
      SYMBOL_INDEX_NPORTS;
  // The names of the builtins that measure a value, which reads in doubles ask after, and of
  // the sum that small real values fuse with the operation inside it and the square root they
  // take of a number.
  int SYMBOL_INDEX_LENGTH, SYMBOL_INDEX_NROWS, SYMBOL_INDEX_NCOLS, SYMBOL_INDEX_SUM, SYMBOL_INDEX_SQRT;
  // The real-scalar class "_D", kept by the builtin registry; none until the registry exists.
  Value* Class_D = nullptr;
};

extern StartTables g_startTables;
// constexpr so that a member's address stays a constant in static tables.
constexpr StartTables& startTables() { return g_startTables; }

// Prepares the front end before anything is read.
void setTopVarList();
