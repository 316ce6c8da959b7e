// Start-up tables of the front end: fixed field indices and the names the system looks up.
#include "frontend/start_tables.h"
#include "core/exits.h"
#include "frontend/globals.h"
#include "frontend/input.h"
#include "frontend/parser_state.h"
#include "frontend/scopes.h"
#include "frontend/token.h"
#include "values/memory.h"
#include "core/symbols.h"

// Gives the names the system knows their table indices and brings the front end up before anything
// is read. Two static tables pair a spelling with the address of one member of g_startTables;
// setTopVarList first sets up the stores those names go into, then walks both tables and writes
// each index through its address. Order matters, since numbers follow the order of entry: ans has
// to be the first symbol and length the first field. Until setTopVarList has run the indices read
// 0, which is also a real index, so nothing may rely on them earlier.
constinit StartTables g_startTables{};

namespace {
// One row ties a name as scripts spell it to the global that receives its index. Spelling and
// member can differ: "size" fills FIELD_INDEX_DIMS, "join" fills FIELD_INDEX_APPLY and
// "_sqbracket" fills FIELD_INDEX__IND, so search for the string when tracing a script name.
struct NamedIndex {
  const char* name;
  // Points into g_startTables and owns nothing. The address is a constant, so the rows are
  // complete before any start-up code runs.
  int* global;
};

// Entered first, in this order, so that their field indices are fixed; the first
// N_AUTO_FIELDS of them are the automatic fields.
const NamedIndex kFieldNames[] = {
    {"length", &startTables().FIELD_INDEX_LENGTH},
    {"height", &startTables().FIELD_INDEX_HEIGHT},
    {"state", &startTables().FIELD_INDEX_STATE},
    {"name", &startTables().FIELD_INDEX_FNAME},
    {"eof", &startTables().FIELD_INDEX_FEOF},
    {"error", &startTables().FIELD_INDEX_FERROR},
    {"mode", &startTables().FIELD_INDEX_FMODE},
    {"status", &startTables().FIELD_INDEX_FSTATUS},
    {"max", &startTables().FIELD_INDEX_MAX},
    {"min", &startTables().FIELD_INDEX_MIN},
    {"sum", &startTables().FIELD_INDEX_SUM},
    {"mean", &startTables().FIELD_INDEX_MEAN},
    {"var", &startTables().FIELD_INDEX_VAR},
    {"stddev", &startTables().FIELD_INDEX_STDDEV},
    {"rowmax", &startTables().FIELD_INDEX_ROWMAX},
    {"rowmin", &startTables().FIELD_INDEX_ROWMIN},
    {"rowsum", &startTables().FIELD_INDEX_ROWSUM},
    {"rowmean", &startTables().FIELD_INDEX_ROWMEAN},
    {"rowvar", &startTables().FIELD_INDEX_ROWVAR},
    {"rowstddev", &startTables().FIELD_INDEX_ROWSTDDEV},
    {"columnmax", &startTables().FIELD_INDEX_COLUMNMAX},
    {"columnmin", &startTables().FIELD_INDEX_COLUMNMIN},
    {"columnsum", &startTables().FIELD_INDEX_COLUMNSUM},
    {"columnmean", &startTables().FIELD_INDEX_COLUMNMEAN},
    {"columnvar", &startTables().FIELD_INDEX_COLUMNVAR},
    {"columnstddev", &startTables().FIELD_INDEX_COLUMNSTDDEV},
    {"range", &startTables().FIELD_INDEX_RANGE},
    {"rowrange", &startTables().FIELD_INDEX_ROWRANGE},
    {"columnrange", &startTables().FIELD_INDEX_COLUMNRANGE},
    {"nrows", &startTables().FIELD_INDEX_NROWS},
    {"ncolumns", &startTables().FIELD_INDEX_NCOLUMNS},
    {"abs", &startTables().FIELD_INDEX_ABS},
    {"size", &startTables().FIELD_INDEX_DIMS},
    {"norm", &startTables().FIELD_INDEX_NORM},
    {"arg", &startTables().FIELD_INDEX_ARG},
    {"nargs", &startTables().FIELD_INDEX_NARGS},
    {"ceil", &startTables().FIELD_INDEX_CEIL},
    {"floor", &startTables().FIELD_INDEX_FLOOR},
    {"fix", &startTables().FIELD_INDEX_FIX},
    {"real", &startTables().FIELD_INDEX_REAL},
    {"imag", &startTables().FIELD_INDEX_IMAG},
    {"conj", &startTables().FIELD_INDEX_CONJ},
    {"rank", &startTables().FIELD_INDEX_RANK},
    {"det", &startTables().FIELD_INDEX_DET},
    {"sparsity", &startTables().FIELD_INDEX_SPARSITY},
    {"getpos", &startTables().FIELD_INDEX_FGETPOS},
    {"setpos", &startTables().FIELD_INDEX_FSETPOS},
    {"read", &startTables().FIELD_INDEX_FREAD},
    {"readline", &startTables().FIELD_INDEX_FREADLINE},
    {"readchar", &startTables().FIELD_INDEX_FREADCHAR},
    {"getchar", &startTables().FIELD_INDEX_FGETCHAR},
    {"getc", &startTables().FIELD_INDEX_FGETC},
    {"writeline", &startTables().FIELD_INDEX_FWRITELINE},
    {"write", &startTables().FIELD_INDEX_FWRITE},
    {"seek", &startTables().FIELD_INDEX_FSEEK},
    {"tell", &startTables().FIELD_INDEX_FTELL},
    {"rewind", &startTables().FIELD_INDEX_FREWIND},
    {"flush", &startTables().FIELD_INDEX_FFLUSH},
    {"open", &startTables().FIELD_INDEX_FOPEN},
    {"close", &startTables().FIELD_INDEX_FCLOSE},
    {"new", &startTables().FIELD_INDEX_NEW},
    {"database", &startTables().FIELD_INDEX_DATABASE},
    {"join", &startTables().FIELD_INDEX_APPLY},
    {"validate", &startTables().FIELD_INDEX_VALIDATE},
    {"withdraw", &startTables().FIELD_INDEX_WITHDRAW},
    {"base", &startTables().FIELD_INDEX_SUPER},
    {"title", &startTables().FIELD_INDEX_TITLE},
    {"add", &startTables().FIELD_INDEX_ADD},
    {"delete", &startTables().FIELD_INDEX_DELETE},
    {"remove", &startTables().FIELD_INDEX_REMOVE},
    {"insert", &startTables().FIELD_INDEX_INSERT},
    {"unique", &startTables().FIELD_INDEX_UNIQUE},
    {"input", &startTables().FIELD_INDEX_INPUT},
    {"output", &startTables().FIELD_INDEX_OUTPUT},
    {"printf", &startTables().FIELD_INDEX_FPRINTF},
    {"scanf", &startTables().FIELD_INDEX_FSCANF},
    {"sort", &startTables().FIELD_INDEX_SORT},
    {"rowsort", &startTables().FIELD_INDEX_ROWSORT},
    {"columnsort", &startTables().FIELD_INDEX_COLUMNSORT},
    {"sortrows", &startTables().FIELD_INDEX_SORTROWS},
    {"sortcolumns", &startTables().FIELD_INDEX_SORTCOLUMNS},
    {"reverse", &startTables().FIELD_INDEX_REVERSE},
    {"rowreverse", &startTables().FIELD_INDEX_ROWREVERSE},
    {"columnreverse", &startTables().FIELD_INDEX_COLUMNREVERSE},
    {"swaprows", &startTables().FIELD_INDEX_SWAPROWS},
    {"swapcolumns", &startTables().FIELD_INDEX_SWAPCOLUMNS},
    {"scalerow", &startTables().FIELD_INDEX_SCALEROWS},
    {"scalecolumn", &startTables().FIELD_INDEX_SCALECOLUMNS},
    {"addrows", &startTables().FIELD_INDEX_ADDROWS},
    {"addcolumns", &startTables().FIELD_INDEX_ADDCOLUMNS},
    {"reshape", &startTables().FIELD_INDEX_RESHAPE},
    {"find", &startTables().FIELD_INDEX_FIND},
    {"findall", &startTables().FIELD_INDEX_FINDALL},
    {"substitute", &startTables().FIELD_INDEX_SUBSTITUTE},
    {"run", &startTables().FIELD_INDEX_RUN},
    {"push", &startTables().FIELD_INDEX_PUSH},
    {"pop", &startTables().FIELD_INDEX_POP},
    {"left_pop", &startTables().FIELD_INDEX_LEFT_POP},
    {"enqueue", &startTables().FIELD_INDEX_ENQUEUE},
    {"dequeue", &startTables().FIELD_INDEX_DEQUEUE},
    {"append", &startTables().FIELD_INDEX_APPEND},
    {"prepend", &startTables().FIELD_INDEX_PREPEND},
    {"_mul", &startTables().FIELD_INDEX__MUL},
    {"_sum", &startTables().FIELD_INDEX__SUM},
    {"_sub", &startTables().FIELD_INDEX__SUB},
    {"_sqbracket", &startTables().FIELD_INDEX__IND},
    {"_sqbracket2", &startTables().FIELD_INDEX__IND2},
    {"_field", &startTables().FIELD_INDEX__FIELD},
    {"_backdivide", &startTables().FIELD_INDEX__BSL},
    {"_divide", &startTables().FIELD_INDEX__DVD},
    {"_power", &startTables().FIELD_INDEX__POW},
    {"_dotmul", &startTables().FIELD_INDEX__DMU},
    {"_dotdivide", &startTables().FIELD_INDEX__DDV},
};
// Must equal the number of leading rows of kFieldNames that are automatic fields. They run from
// length at 0 to sparsity at 44, which makes 45; getpos, at 45, is the first that is not one.
// Adding or removing a row above getpos means changing this number too.
constexpr int kAutoFieldCount = 45;

// In bytes, the closing zero included: room for 31 characters.
constexpr uint32_t kTokBuffInitialSize = 32;

// Symbols are numbered apart from fields, so names such as length, sum, nrows and join stand in
// both tables and get two unrelated numbers.
const NamedIndex kMemberSymbols[] = {
    {"join", &startTables().SYMBOL_INDEX_APPLY},         {"approve", &startTables().SYMBOL_INDEX_APPROVE},
    {"validate", &startTables().SYMBOL_INDEX_VALIDATE},  {"withdraw", &startTables().SYMBOL_INDEX_WITHDRAW},
    {"auto_reapply", &startTables().SYMBOL_INDEX_AUTO_REAPPLY}, {"get", &startTables().SYMBOL_INDEX_GET},
    {"put", &startTables().SYMBOL_INDEX_PUT},            {"states", &startTables().SYMBOL_INDEX_STATES},
    {"nports", &startTables().SYMBOL_INDEX_NPORTS},
    {"length", &startTables().SYMBOL_INDEX_LENGTH},      {"nrows", &startTables().SYMBOL_INDEX_NROWS},
    {"ncols", &startTables().SYMBOL_INDEX_NCOLS},         {"sum", &startTables().SYMBOL_INDEX_SUM},
    {"sqrt", &startTables().SYMBOL_INDEX_SQRT},
};

}  // namespace

// To be called once: it allocates the token buffer and makes the bottom frame without looking for
// earlier ones.
void setTopVarList() {
  initGlobalTable();
  persistent().tokbuff = static_cast<char*>(i_malloc(kTokBuffInitialSize));
  // Makes the buffer an empty string, so it is terminated even before the first token.
  persistent().tokbuff[0] = 0;
  persistent().tokbuffsize = kTokBuffInitialSize;
  initInputSources();
  initProgramFrames();
  initSymbolTables();
  // Needs both the bottom frame and the symbol tables, hence its place after their set-up. It also
  // has to come before the other symbol lookups below, or one of their names would take symbol 0.
  cFindVarIndex(findSymbolIndex("ans"));  // symbol 0, slot 0 of the command line
  // Walking the rows front to back is what gives length index 0, height 1 and state 2. A field
  // name entered before this loop would shift them all, and the indices below N_AUTO_FIELDS would
  // no longer be the automatic fields.
  for (const NamedIndex& f : kFieldNames) *f.global = findFieldIndexByStr(f.name);
  startTables().N_AUTO_FIELDS = kAutoFieldCount;
  for (const NamedIndex& s : kMemberSymbols) *s.global = findSymbolIndex(s.name);
  // Called for its effect, so the result is dropped: the first kind entered gets number 0.
  // Entering another kind earlier would take that number away from it.
  findXexId(findSymbolIndex("anything"));  // kind 0, which every run-time error is
}
