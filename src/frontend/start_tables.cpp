// Start-up tables of the front end: fixed field indices and the names the system looks up.
#include "frontend/start_tables.h"
#include "core/exits.h"
#include "frontend/globals.h"
#include "frontend/input.h"
#include "frontend/scopes.h"
#include "frontend/token.h"
#include "values/memory.h"
#include "core/symbols.h"

int N_AUTO_FIELDS;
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

int SYMBOL_INDEX_APPLY, SYMBOL_INDEX_APPROVE, SYMBOL_INDEX_VALIDATE, SYMBOL_INDEX_WITHDRAW,
    SYMBOL_INDEX_AUTO_REAPPLY, SYMBOL_INDEX_GET, SYMBOL_INDEX_PUT, SYMBOL_INDEX_STATES,
    SYMBOL_INDEX_NPORTS;

namespace {
struct NamedIndex {
  const char* name;
  int* global;
};

// Entered first, in this order, so that their field indices are fixed; the first
// N_AUTO_FIELDS of them are the automatic fields.
const NamedIndex kFieldNames[] = {
    {"length", &FIELD_INDEX_LENGTH},
    {"height", &FIELD_INDEX_HEIGHT},
    {"state", &FIELD_INDEX_STATE},
    {"name", &FIELD_INDEX_FNAME},
    {"eof", &FIELD_INDEX_FEOF},
    {"error", &FIELD_INDEX_FERROR},
    {"mode", &FIELD_INDEX_FMODE},
    {"status", &FIELD_INDEX_FSTATUS},
    {"max", &FIELD_INDEX_MAX},
    {"min", &FIELD_INDEX_MIN},
    {"sum", &FIELD_INDEX_SUM},
    {"mean", &FIELD_INDEX_MEAN},
    {"var", &FIELD_INDEX_VAR},
    {"stddev", &FIELD_INDEX_STDDEV},
    {"rowmax", &FIELD_INDEX_ROWMAX},
    {"rowmin", &FIELD_INDEX_ROWMIN},
    {"rowsum", &FIELD_INDEX_ROWSUM},
    {"rowmean", &FIELD_INDEX_ROWMEAN},
    {"rowvar", &FIELD_INDEX_ROWVAR},
    {"rowstddev", &FIELD_INDEX_ROWSTDDEV},
    {"columnmax", &FIELD_INDEX_COLUMNMAX},
    {"columnmin", &FIELD_INDEX_COLUMNMIN},
    {"columnsum", &FIELD_INDEX_COLUMNSUM},
    {"columnmean", &FIELD_INDEX_COLUMNMEAN},
    {"columnvar", &FIELD_INDEX_COLUMNVAR},
    {"columnstddev", &FIELD_INDEX_COLUMNSTDDEV},
    {"range", &FIELD_INDEX_RANGE},
    {"rowrange", &FIELD_INDEX_ROWRANGE},
    {"columnrange", &FIELD_INDEX_COLUMNRANGE},
    {"nrows", &FIELD_INDEX_NROWS},
    {"ncolumns", &FIELD_INDEX_NCOLUMNS},
    {"abs", &FIELD_INDEX_ABS},
    {"size", &FIELD_INDEX_DIMS},
    {"norm", &FIELD_INDEX_NORM},
    {"arg", &FIELD_INDEX_ARG},
    {"nargs", &FIELD_INDEX_NARGS},
    {"ceil", &FIELD_INDEX_CEIL},
    {"floor", &FIELD_INDEX_FLOOR},
    {"fix", &FIELD_INDEX_FIX},
    {"real", &FIELD_INDEX_REAL},
    {"imag", &FIELD_INDEX_IMAG},
    {"conj", &FIELD_INDEX_CONJ},
    {"rank", &FIELD_INDEX_RANK},
    {"det", &FIELD_INDEX_DET},
    {"sparsity", &FIELD_INDEX_SPARSITY},
    {"getpos", &FIELD_INDEX_FGETPOS},
    {"setpos", &FIELD_INDEX_FSETPOS},
    {"read", &FIELD_INDEX_FREAD},
    {"readline", &FIELD_INDEX_FREADLINE},
    {"readchar", &FIELD_INDEX_FREADCHAR},
    {"getchar", &FIELD_INDEX_FGETCHAR},
    {"getc", &FIELD_INDEX_FGETC},
    {"writeline", &FIELD_INDEX_FWRITELINE},
    {"write", &FIELD_INDEX_FWRITE},
    {"seek", &FIELD_INDEX_FSEEK},
    {"tell", &FIELD_INDEX_FTELL},
    {"rewind", &FIELD_INDEX_FREWIND},
    {"flush", &FIELD_INDEX_FFLUSH},
    {"open", &FIELD_INDEX_FOPEN},
    {"close", &FIELD_INDEX_FCLOSE},
    {"new", &FIELD_INDEX_NEW},
    {"database", &FIELD_INDEX_DATABASE},
    {"join", &FIELD_INDEX_APPLY},
    {"validate", &FIELD_INDEX_VALIDATE},
    {"withdraw", &FIELD_INDEX_WITHDRAW},
    {"base", &FIELD_INDEX_SUPER},
    {"title", &FIELD_INDEX_TITLE},
    {"add", &FIELD_INDEX_ADD},
    {"delete", &FIELD_INDEX_DELETE},
    {"remove", &FIELD_INDEX_REMOVE},
    {"insert", &FIELD_INDEX_INSERT},
    {"unique", &FIELD_INDEX_UNIQUE},
    {"input", &FIELD_INDEX_INPUT},
    {"output", &FIELD_INDEX_OUTPUT},
    {"printf", &FIELD_INDEX_FPRINTF},
    {"scanf", &FIELD_INDEX_FSCANF},
    {"sort", &FIELD_INDEX_SORT},
    {"rowsort", &FIELD_INDEX_ROWSORT},
    {"columnsort", &FIELD_INDEX_COLUMNSORT},
    {"sortrows", &FIELD_INDEX_SORTROWS},
    {"sortcolumns", &FIELD_INDEX_SORTCOLUMNS},
    {"reverse", &FIELD_INDEX_REVERSE},
    {"rowreverse", &FIELD_INDEX_ROWREVERSE},
    {"columnreverse", &FIELD_INDEX_COLUMNREVERSE},
    {"swaprows", &FIELD_INDEX_SWAPROWS},
    {"swapcolumns", &FIELD_INDEX_SWAPCOLUMNS},
    {"scalerow", &FIELD_INDEX_SCALEROWS},
    {"scalecolumn", &FIELD_INDEX_SCALECOLUMNS},
    {"addrows", &FIELD_INDEX_ADDROWS},
    {"addcolumns", &FIELD_INDEX_ADDCOLUMNS},
    {"reshape", &FIELD_INDEX_RESHAPE},
    {"find", &FIELD_INDEX_FIND},
    {"findall", &FIELD_INDEX_FINDALL},
    {"substitute", &FIELD_INDEX_SUBSTITUTE},
    {"run", &FIELD_INDEX_RUN},
    {"push", &FIELD_INDEX_PUSH},
    {"pop", &FIELD_INDEX_POP},
    {"left_pop", &FIELD_INDEX_LEFT_POP},
    {"enqueue", &FIELD_INDEX_ENQUEUE},
    {"dequeue", &FIELD_INDEX_DEQUEUE},
    {"append", &FIELD_INDEX_APPEND},
    {"prepend", &FIELD_INDEX_PREPEND},
    {"_mul", &FIELD_INDEX__MUL},
    {"_sum", &FIELD_INDEX__SUM},
    {"_sub", &FIELD_INDEX__SUB},
    {"_sqbracket", &FIELD_INDEX__IND},
    {"_sqbracket2", &FIELD_INDEX__IND2},
    {"_field", &FIELD_INDEX__FIELD},
    {"_backdivide", &FIELD_INDEX__BSL},
    {"_divide", &FIELD_INDEX__DVD},
    {"_power", &FIELD_INDEX__POW},
    {"_dotmul", &FIELD_INDEX__DMU},
    {"_dotdivide", &FIELD_INDEX__DDV},
};
constexpr int kAutoFieldCount = 45;

constexpr uint32_t kTokBuffInitialSize = 32;

const NamedIndex kMemberSymbols[] = {
    {"join", &SYMBOL_INDEX_APPLY},         {"approve", &SYMBOL_INDEX_APPROVE},
    {"validate", &SYMBOL_INDEX_VALIDATE},  {"withdraw", &SYMBOL_INDEX_WITHDRAW},
    {"auto_reapply", &SYMBOL_INDEX_AUTO_REAPPLY}, {"get", &SYMBOL_INDEX_GET},
    {"put", &SYMBOL_INDEX_PUT},            {"states", &SYMBOL_INDEX_STATES},
    {"nports", &SYMBOL_INDEX_NPORTS},
};

}  // namespace

void setTopVarList() {
  initGlobalTable();
  tokbuff = static_cast<char*>(i_malloc(kTokBuffInitialSize));
  tokbuff[0] = 0;
  tokbuffsize = kTokBuffInitialSize;
  initInputSources();
  initProgramFrames();
  initSymbolTables();
  cFindVarIndex(findSymbolIndex("ans"));  // symbol 0, slot 0 of the command line
  for (const NamedIndex& f : kFieldNames) *f.global = findFieldIndexByStr(f.name);
  N_AUTO_FIELDS = kAutoFieldCount;
  for (const NamedIndex& s : kMemberSymbols) *s.global = findSymbolIndex(s.name);
  findXexId(findSymbolIndex("anything"));  // kind 0, which every run-time error is
}
