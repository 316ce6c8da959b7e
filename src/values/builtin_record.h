// The builtin descriptor record and the maintainer protocol: the parser and the display read
// descriptors, the builtins build them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include "values/matrix.h"
#include "values/vector.h"

struct Variable;
struct PcNode;
struct Bfunc;

// A body: the argument value (the empty value, the one argument, or a list of them), the
// descriptor's attribute values in attribute order (parameters first), and the calling node,
// used only for messages. It returns a temporary or an existing value and never releases
// its argument.
using BfBody = Value* (*)(Value* args, Vector* attrs, PcNode* node);

// Maintainer modes; only the low byte of the mode counts.
enum BfMode : int { BF_BUILD = 0, BF_SPAWN = 1, BF_CHANGE = 3 };
inline int bfMode(int mode) { return mode & 0xff; }

// The inputs a builtin declares, in order; each defaults to the empty value.
struct BfArgs {
  uint32_t count = 0;
  const char* names[7] = {};
};
template <class... Names>
constexpr BfArgs bfArgs(Names... names) {
  static_assert(sizeof...(Names) <= 7, "a builtin declares at most seven inputs");
  return BfArgs{sizeof...(Names), {names...}};
}

struct BfListing;
// How a domain that is a builtin answers `x in D`: by a call of the builtin, or (a predicate
// that only reads the value's kind and shape and raises nothing) by its body straight away,
// with no call set up around it.
enum BfDomainRoute : uint8_t { BF_DOMAIN_BY_CALL = 0, BF_DOMAIN_BY_BODY = 1 };
// What a builtin's answer depends on besides its arguments (a column of the builtin list): such
// a builtin never runs at parse time, and the generated tests of every builtin leave it out
// (one that acts on the world) or compare only the shape of its answer (one that draws).
enum BfWorld : uint8_t {
  BF_PURE = 0,           // its arguments alone
  BF_ACTS_ON_WORLD = 1,  // files, clocks, the terminal, scripts: it reads, writes or waits outside
  BF_DRAWS_RANDOM = 2,   // the random-number generator's state, which it advances
};
// The most arguments of a builtin that takes any number.
constexpr uint8_t kAnyArgCount = 255;
// The arguments column of the builtin list: the fewest and most arguments a written call may
// have, which its help page's Forms give too (tools/builtin_arity.py checks that the two agree).
// A call with more is refused before the body runs. A line without the column takes any number.
struct BfArgCounts {
  uint8_t fewest = 0;
  uint8_t most = kAnyArgCount;
};
#define BF_ARGS(fewest, most) (BfArgCounts{fewest, most})
// A builtin whose body reads several arguments as one list, whatever counts its forms show:
// one input taking a list item by item, or a body counting the items with a message of its own.
enum BfArgsAsList : uint8_t { BF_ARGS_AS_LIST = 1 };

// The optional columns of a list line after the maintainer, each of its own type: the value of
// the column of type Column that the line names, or the fallback where it names none.
template <class Column, class Given>
constexpr void takeListedColumn(Column& into, Given given) {
  if constexpr (std::is_same_v<Given, Column>) into = given;
}
template <class Column, class... Given>
constexpr Column listedColumn(Column fallback, Given... given) {
  (takeListedColumn(fallback, given), ...);
  return fallback;
}

// A maintainer: one step per mode. The build step makes the record of a line; a missing spawn
// or set step refuses.
struct BfMaintainerSteps {
  Bfunc* (*build)(const BfListing& line) = nullptr;
  Bfunc* (*spawn)(Bfunc* bf, Vector* parmvec) = nullptr;
  Bfunc* (*set)(Bfunc* bf, Value* value, index_t fieldindex) = nullptr;
};

// A line of the builtin list (or of a builtin made outside it): everything its record is built
// from. Records built from it, spawned or changed keep a pointer to it, so a step reads the
// listed name and body there.
struct BfListing {
  const char* name;
  BfBody body;
  BfArgs args;
  const BfMaintainerSteps* maintainer;
  uint8_t takesDenseForms = 0;  // BfDenseForms bits, copied into every record built from it
  // The fewest and most arguments a call written with them may have (the list's arguments
  // column); a call with more is refused before the body runs.
  uint8_t fewestArgs = 0;
  uint8_t mostArgs = kAnyArgCount;
  uint8_t domainRoute = BF_DOMAIN_BY_CALL;  // BfDomainRoute
  uint8_t world = BF_PURE;                  // BfWorld
};

// The maintainer slot of a descriptor: the list line the record was built from, or none (a
// derived builtin, which cannot be spawned or changed). BF_BUILD gives a new record of the
// line; BF_SPAWN validates the parameter values in parmvec (each linked) and gives a new record
// that keeps parmvec as its attribute values, or null leaving parmvec to the caller; any other
// mode changes the attribute named by fieldindex to value in place and gives bf, or null when
// it refuses. A missing step refuses.
struct BfMaintainer {
  const BfListing* listed = nullptr;

  constexpr BfMaintainer() = default;
  constexpr BfMaintainer(std::nullptr_t) {}
  constexpr BfMaintainer(const BfListing* l) : listed(l) {}
  explicit constexpr operator bool() const { return listed != nullptr; }
  // The steps of the line, or null.
  const BfMaintainerSteps* steps() const { return listed ? listed->maintainer : nullptr; }
  Bfunc* operator()(int mode, Bfunc* bf, Vector* parmvec, Value* value = nullptr,
                    index_t fieldindex = NO_INDEX) const {
    const BfMaintainerSteps* s = steps();
    if (!s) return nullptr;
    if (bfMode(mode) == BF_BUILD) return s->build ? s->build(*listed) : nullptr;
    if (bfMode(mode) == BF_SPAWN) return s->spawn ? s->spawn(bf, parmvec) : nullptr;
    return s->set ? s->set(bf, value, fieldindex) : nullptr;
  }
  bool operator==(const BfMaintainer& o) const { return listed == o.listed; }
};

// A small block. The record owns attrValues and one link on each value in it; everything else
// (inputs with their defaults, attrNames) is shared by every record derived from one
// descriptor and lives as long as the descriptors built at start-up.
// The forms of a real matrix a builtin reads as they are (bits of Bfunc::takesDenseForms).
enum BfDenseForms : uint8_t {
  BF_KEPT_FACTORS = 1,  // a matrix that keeps its factors: the builtin uses or fills them
  BF_STRUCTURE = 2,     // triangular and symmetric matrices: the builtin uses the structure
  BF_ALL_FORMS = BF_KEPT_FACTORS | BF_STRUCTURE,
  BF_PLAIN_FORMS = 0,   // every such matrix is met as the plain real matrix it equals
};

struct Bfunc {
  int name;              // symbol index of the name the builtin is registered under
  uint8_t is_volatile;   // 1: never run at parse time
  uint8_t ownsInputs;    // 1: the inputs chain was made for this record alone and goes with it
  uint8_t takesDenseForms;  // BfDenseForms bits: the forms of a real matrix read as they are;
                            // the others are met as the plain real matrix they equal
  BfBody body;
  uint32_t ninputs;      // length of the inputs chain
  Variable* inputs;      // declared inputs in order: name symbol, default (linked), next
  BfMaintainer maintainer;  // none for derived builtins, which cannot be spawned or changed
  uint32_t nparams;      // the leading attributes that are parameters; non-zero forbids folding
  Vector* attrNames;     // field indices of every attribute (index vector), or null
  Vector* attrValues;    // linked attribute values, parallel to attrNames
};

inline Bfunc* bfOf(Value* value) { return static_cast<Bfunc*>(value->xdata); }
