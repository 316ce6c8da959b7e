// The kind list: one line of facts per kind of value, expanded wherever KIND is defined.
//
// KIND(symbol, number, class, printed, family, role, mp, square, note)
//   symbol   the kind is L2_<symbol> in code
//   number   its tag; the list runs in tag order without gaps, and the tags are part of the
//            language's printed output
//   class    the storage class of its values (L1_<class>): the row or column it takes in the
//            5 by 5 operator and assignment tables
//   printed  the name messages print for it; nullptr prints as "unknown" (internal kinds)
//   family   what type() answers for it
//   role     how the operator tables treat it as a value of class PF (PfRole::<role>, expanded
//            only where PfRole is defined, arith/pf_roles.h)
//   mp       MP_JOIN: joins big integers exactly and converts to multiprecision floats;
//            MP_NUM: converts to multiprecision floats; MP_NO: neither
//   square   SQ_PRODUCT: a square matrix of this kind of more than one element squares by
//            matrix product; SQ_POWER: through the power kernel
//   note     what the record's rdata and xdata hold (see values/payload.h for the records)
//
// No include guard: an includer defines KIND, includes the list and undefines KIND.

KIND(INT_MATRIX,      0, IM, "integer matrix",        "numeric",   NotPf,      MP_JOIN, SQ_PRODUCT, "xdata: len int32, row by row")
KIND(RANGE,           1, PF, "even spaced vector",    "numeric",   Range,      MP_NUM,  SQ_PRODUCT, "rdata: start and step; len elements")
KIND(INT_SCALAR,      2, IS, "integer scalar",        "numeric",   NotPf,      MP_JOIN, SQ_POWER,   "xdata: one int32")
KIND(REAL_MATRIX,     3, RM, "real matrix",           "numeric",   NotPf,      MP_NUM,  SQ_PRODUCT, "rdata: len doubles, row by row")
KIND(REAL_SCALAR,     4, RS, "real scalar",           "numeric",   NotPf,      MP_NUM,  SQ_POWER,   "rdata: one double")
KIND(BYTE_MATRIX,     5, PF, "byte matrix",           "numeric",   Integers,   MP_JOIN, SQ_PRODUCT, "xdata: len bytes, row by row")
KIND(BINARY_MATRIX,   6, PF, "binary matrix",         "numeric",   Integers,   MP_JOIN, SQ_PRODUCT, "xdata: len bytes, each 0 or 1")
KIND(UPPER,           7, PF, "real matrix",           "numeric",   Structured, MP_NUM,  SQ_PRODUCT, "rdata: every element, as a real matrix; xdata: a factor cache or null")
KIND(LOWER,           8, PF, "real matrix",           "numeric",   Structured, MP_NUM,  SQ_PRODUCT, "as UPPER")
KIND(SYMM,            9, PF, "real matrix",           "numeric",   Structured, MP_NUM,  SQ_PRODUCT, "as UPPER")
KIND(BAND,           10, PF, nullptr,                 "numeric",   Compact,    MP_NUM,  SQ_PRODUCT, "rdata: the band by diagonals; xdata: BandDescriptor")
KIND(SPARSE,         11, PF, "sparse matrix",         "numeric",   Compact,    MP_NUM,  SQ_PRODUCT, "xdata: SparseMatrix (stored entries by lines)")
KIND(PROCESSED,      12, PF, "real matrix",           "numeric",   Processed,  MP_NUM,  SQ_PRODUCT, "rdata: every element; xdata: ProcessedMatrix (held factors)")
KIND(BIGINT,         13, PF, "arbitrary precision integer", "numeric", BigInteger, MP_JOIN, SQ_PRODUCT, "xdata: len BigInt pointers")
KIND(MPF,            14, PF, "multiprecision floating point number", "numeric", Elsewhere, MP_NUM, SQ_PRODUCT, "xdata: len Mpf pointers")
KIND(COMPLEX_SCALAR, 15, PF, "complex scalar",        "numeric",   Elsewhere,  MP_NO,   SQ_POWER,   "xdata: CompParts, real and imaginary parts as two real values")
KIND(COMPLEX_MATRIX, 16, PF, "complex matrix",        "numeric",   Elsewhere,  MP_NO,   SQ_PRODUCT, "xdata: CompParts")
KIND(LIST,           17, PF, "list",                  "list",      Elsewhere,  MP_NO,   SQ_POWER,   "xdata: len linked item pointers; rdata: their buffer's start while room is kept before them (values/list_front.h)")
KIND(VLIST,          18, PF, nullptr,                 "list",      Elsewhere,  MP_NO,   SQ_POWER,   "as LIST: the value list of several outputs")
KIND(UFUNC,          19, PF, "user-defined function", "uf",        Elsewhere,  MP_NO,   SQ_POWER,   "xdata: FuncRec")
KIND(BFUNC,          20, PF, "built-in or system generated function", "bf", Elsewhere, MP_NO, SQ_POWER, "xdata: the builtin record")
KIND(OBJECT,         21, PF, "object of user-defined class", "object", Elsewhere, MP_NO,   SQ_POWER,   "xdata: the object's fields and class")
KIND(RMDM,           22, PF, "real multidimensional matrix", "numeric", Elsewhere, MP_NO, SQ_POWER,  "rdata: the elements, last index fastest; xdata: the strides")
KIND(CMDM,           23, PF, "complex multidimensional matrix", "numeric", Elsewhere, MP_NO, SQ_POWER, "as RMDM, all real parts, then all imaginary parts")
KIND(STRING,         24, PF, "string",                "string",    Elsewhere,  MP_NO,   SQ_POWER,   "xdata: len bytes and a terminating zero")
KIND(INTERVAL,       25, PF, "interval",              "bf",        Elsewhere,  MP_NO,   SQ_POWER,   "xdata: four doubles per interval")
KIND(POINTER,        26, PF, "pointer",               "pointer",   Elsewhere,  MP_NO,   SQ_POWER,   "xdata: the linked target")
KIND(FINITE_SET,     27, PF, "finite set",            "set",       Elsewhere,  MP_NO,   SQ_POWER,   "xdata: a hash table of the members")
KIND(RNG0,           28, PF, nullptr,                 "unknown",   Elsewhere,  MP_NO,   SQ_POWER,   "the whole-dimension index; a singleton")
KIND(NULL,           29, PF, "null",                  "unknown",   Elsewhere,  MP_NO,   SQ_POWER,   "nothing; a singleton")
KIND(SET,            30, PF, "set",                   "unknown",   Elsewhere,  MP_NO,   SQ_POWER,   "the universal set; a singleton")
KIND(CLASS,          31, PF, "class",                 "class",     Elsewhere,  MP_NO,   SQ_POWER,   "xdata: the class record")
KIND(REGEXP,         32, PF, "regular expression",    "regexp",    Elsewhere,  MP_NO,   SQ_POWER,   "xdata: the compiled expression")
KIND(AUTOMATON,      33, PF, "automaton",             "automaton", Elsewhere,  MP_NO,   SQ_POWER,   "xdata: the automaton record")
KIND(STACK,          34, PF, "stack",                 "stack",     Elsewhere,  MP_NO,   SQ_POWER,   "xdata: the items")
KIND(QUEUE,          35, PF, "queue",                 "queue",     Elsewhere,  MP_NO,   SQ_POWER,   "xdata: the items")
KIND(HASH,           36, PF, "hash table",            "table",     Elsewhere,  MP_NO,   SQ_POWER,   "xdata: the hash table")
KIND(COND_CLASS,     37, PF, "conditional class",     "conditional", Elsewhere, MP_NO,  SQ_POWER,   "xdata: the class record and its validate function")
KIND(LOCAL_ADDR,     38, PF, "local variable address", "pointer", Elsewhere,  MP_NO,   SQ_POWER,   "xdata: LocalAddr (the variable and its frame's status)")
KIND(DNE,            39, PF, "DNE",                   "unknown",   Elsewhere,  MP_NO,   SQ_POWER,   "\"does not exist\"; a singleton")
KIND(POINTER_SET,    40, PF, "pointer set",           "unknown",   Elsewhere,  MP_NO,   SQ_POWER,   "xdata: the linked target set")
KIND(FILE,           41, PF, "file",                  "file",      Elsewhere,  MP_NO,   SQ_POWER,   "xdata: FileRec")
KIND(GV,             42, PF, nullptr,                 "unknown",   Elsewhere,  MP_NO,   SQ_POWER,   "len: the index of a global variable")
KIND(ODE_IVP,        43, PF, nullptr,                 "unknown",   Elsewhere,  MP_NO,   SQ_POWER,   "xdata: an integrator's state")
