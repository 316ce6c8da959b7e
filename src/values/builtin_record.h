// The builtin descriptor record and the maintainer protocol: the parser and the display read
// descriptors, the builtins build them.
#pragma once
#include <cstddef>
#include <cstdint>
#include "values/matrix.h"
#include "values/vector.h"

struct Variable;
struct PcNode;
struct Bfunc;

// A body: the argument value (the empty value, the one argument, or a list of them), the
// descriptor's attribute values in attribute order (parameters first), and the calling node,
// used only for messages. It returns a temporary or an existing value and never releases
// its argument.
using BfBody = Matrix* (*)(Matrix* args, Vector* attrs, PcNode* node);

// Maintainer modes; only the low byte of the mode counts.
enum BfMode : int { BF_BUILD = 0, BF_SPAWN = 1, BF_CHANGE = 3 };
inline int bfMode(int mode) { return mode & 0xff; }

// A maintainer: BF_BUILD returns a new descriptor; BF_SPAWN validates the parameter values
// in parmvec (each linked) and returns a new descriptor that keeps parmvec as its attribute
// values, or null leaving parmvec to the caller; any other mode changes the attribute named
// by fieldindex to value in place and returns bf, or null when it refuses.
using BfMaintainerFn = Bfunc* (*)(int mode, Bfunc* bf, Vector* parmvec, Matrix* value,
                                  index_t fieldindex);
// The shorter form of maintainers that only build and spawn: they never see a change.
using BfMaintainerBuildOnly = Bfunc* (*)(int mode, Bfunc* bf, Vector* parmvec);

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

// A maintainer as one step per mode instead of a switch on the mode; a missing spawn or set
// step refuses. The build step makes the record of a line of the builtin list.
struct BfMaintainerSteps {
  Bfunc* (*build)(const BfListing& line) = nullptr;
  Bfunc* (*spawn)(Bfunc* bf, Vector* parmvec) = nullptr;
  Bfunc* (*set)(Bfunc* bf, Matrix* value, index_t fieldindex) = nullptr;
};

// A line of the builtin list: everything its record is built from. Records built from it,
// spawned or changed keep a pointer to it, so a step reads the listed name and body there.
struct BfListing {
  const char* name;
  BfBody body;
  BfArgs args;
  const BfMaintainerSteps* maintainer;
};

// The maintainer slot of a descriptor: any form converts into it, and a call with the full
// argument list reaches each (a build-and-spawn maintainer refuses every change). Listed
// builtins hold their list line; the function forms serve builtins made outside the list.
// One pointer and its form, so that the record keeps its size.
struct BfMaintainer {
  enum Form : uint8_t { NONE, FULL, BUILD_ONLY, LISTED };
  union {
    BfMaintainerFn full;
    BfMaintainerBuildOnly buildOnly;
    const BfListing* listed;
  };
  Form form = NONE;

  constexpr BfMaintainer() : full(nullptr) {}
  constexpr BfMaintainer(std::nullptr_t) : full(nullptr) {}
  // The form is set whatever the pointer: some builds refuse to test a function's address in
  // the constant registration table, so a null pointer is told apart where the slot is used.
  constexpr BfMaintainer(BfMaintainerFn f) : full(f), form(FULL) {}
  constexpr BfMaintainer(BfMaintainerBuildOnly f) : buildOnly(f), form(BUILD_ONLY) {}
  constexpr BfMaintainer(const BfListing* l) : listed(l), form(LISTED) {}
  explicit constexpr operator bool() const {
    switch (form) {
      case FULL: return full != nullptr;
      case BUILD_ONLY: return buildOnly != nullptr;
      case LISTED: return listed != nullptr;
      case NONE: break;
    }
    return false;
  }
  // The steps of a listed builtin, or null.
  const BfMaintainerSteps* steps() const { return form == LISTED && listed ? listed->maintainer : nullptr; }
  Bfunc* operator()(int mode, Bfunc* bf, Vector* parmvec, Matrix* value = nullptr,
                    index_t fieldindex = NO_INDEX) const {
    if (!*this) return nullptr;
    switch (form) {
      case FULL:
        return full(mode, bf, parmvec, value, fieldindex);
      case BUILD_ONLY:
        if ((mode & 0xff) != BF_BUILD && (mode & 0xff) != BF_SPAWN) return nullptr;
        return buildOnly(mode, bf, parmvec);
      case LISTED: {
        const BfMaintainerSteps* s = listed->maintainer;
        if ((mode & 0xff) == BF_BUILD) return s->build ? s->build(*listed) : nullptr;
        if ((mode & 0xff) == BF_SPAWN) return s->spawn ? s->spawn(bf, parmvec) : nullptr;
        return s->set ? s->set(bf, value, fieldindex) : nullptr;
      }
      case NONE:
        break;
    }
    return nullptr;
  }
  bool operator==(const BfMaintainer& o) const {
    if (!*this || !o) return !*this && !o;
    if (form != o.form) return false;
    switch (form) {
      case FULL: return full == o.full;
      case BUILD_ONLY: return buildOnly == o.buildOnly;
      case LISTED: return listed == o.listed;
      case NONE: break;
    }
    return true;
  }
};

// A small block. The record owns attrValues and one link on each value in it; everything else
// (inputs with their defaults, attrNames) is shared by every record derived from one
// descriptor and lives as long as the descriptors built at start-up.
struct Bfunc {
  int name;              // symbol index of the name the builtin is registered under
  uint8_t is_volatile;   // 1: never run at parse time
  uint8_t ownsInputs;    // 1: the inputs chain was made for this record alone and goes with it
  BfBody body;
  uint32_t ninputs;      // length of the inputs chain
  Variable* inputs;      // declared inputs in order: name symbol, default (linked), next
  BfMaintainer maintainer;  // none for derived builtins, which cannot be spawned or changed
  uint32_t nparams;      // the leading attributes that are parameters; non-zero forbids folding
  Vector* attrNames;     // field indices of every attribute (index vector), or null
  Vector* attrValues;    // linked attribute values, parallel to attrNames
};

inline Bfunc* bfOf(Matrix* value) { return static_cast<Bfunc*>(value->xdata); }
