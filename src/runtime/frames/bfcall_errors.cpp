// What a message raised at a running builtin call says after its own text: the builtin by the
// name it was called by, the argument at fault counted from 1, and what it should have been
// and was ("argument 2 of gcd: a number, not a list").
#include "runtime/frames/bfcall_errors.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "core/errors.h"
#include "core/opcodes.h"
#include "frontend/tree.h"
#include "runtime/frames/builtin_descriptors.h"
#include "runtime/frames/frame_state.h"
#include "values/kinds.h"
#include "values/matrix.h"

BfCallSite::BfCallSite(const Bfunc* f_, Value* args_, PcNode* node_)
    : f(f_), args(args_), node(node_), outer(frameState().bfCall) {
  frameState().bfCall = this;
}

BfCallSite::~BfCallSite() { frameState().bfCall = outer; }

namespace {
// The innermost running call made at the node.
const BfCallSite* siteAt(const PcNode* node) {
  for (const BfCallSite* s = frameState().bfCall; s; s = s->outer)
    if (s->node == node) return s;
  return nullptr;
}

// A builtin written by its name is named so; one reached otherwise (a function value, a
// value's method, a spline) by the name its body gives, which says what the user called.
bool writtenByName(const BfCallSite& s) {
  if (!s.node) return false;
  if (s.node->opcode == OP_BF_CALL) return true;
  // f{name = value}: the callee written as the builtin's own name
  return s.node->opcode == OP_NP_CALL && errorOperandText(s.node, 0) == bfName(s.f);
}

// Only a call written f(...) has its arguments as operands of its node.
bool callOfOperands(const BfCallSite& s) { return s.node && s.node->opcode == OP_BF_CALL; }

// The arguments as the user wrote them: a call written with one argument has one, whatever its
// kind; otherwise a list holds several (a call's value list, or the inputs of a call by names).
struct CallArgs {
  Value* const* items;
  uint32_t count;
  bool oneList;  // a single list argument, which a body may read as its arguments
};

CallArgs argsOf(const BfCallSite& s) {
  Value* a = s.args;
  const bool written = callOfOperands(s);
  if (written && s.node->noperands == 0) return {nullptr, 0, false};
  if (written && s.node->noperands == 1) return {&s.args, 1, isList(a) && a->len > 0};
  if (isList(a)) return {listData(a), a->len, false};
  return {&s.args, 1, false};
}

// The kind of a value in a few words a user knows.
std::string kindWords(const Value* v) {
  const unsigned k = v->l2type;
  if (v == theEmptyMat() || k == L2_NULL) return "the empty value";
  switch (k) {
    case L2_STRING: return "a string";
    case L2_LIST:
    case L2_VLIST: return "a list";
    case L2_UFUNC: return "a function";
    case L2_BFUNC: {
      // A kind named by its domain (_Z, _C, _sparse) is read as that kind, not as a function.
      const char* name = bfName(bfOf(const_cast<Value*>(v)));
      if (name && name[0] == '_') return std::string("the domain ") + name;
      return "a function";
    }
    case L2_OBJECT: return "an object";
    case L2_FINITE_SET:
    case L2_SET:
    case L2_POINTER_SET: return "a set";
    case L2_CLASS:
    case L2_COND_CLASS: return "a class";
    case L2_HASH: return "a hash table";
    case L2_FILE: return "a file";
    case L2_INTERVAL: return "an interval";
    default: break;
  }
  // Numbers of their own arithmetic are named; every stored form of a matrix (a range, a band)
  // reads as the matrix it equals.
  const bool one = v->len == 1;
  switch (k) {
    case L2_BIGINT: return one ? "a big integer" : "a matrix of big integers";
    case L2_MPF: return one ? "a multiprecision number" : "a matrix of multiprecision numbers";
    default: break;
  }
  if (k <= L2_COMPLEX_MATRIX) return v->len == 1 ? "a number" : "a matrix";
  if (k == L2_RMDM || k == L2_CMDM) return "a multidimensional matrix";
  const char* name = getdatatypestr(k);
  if (!name || !*name) return "a value";
  return (std::strchr("aeiou", name[0]) ? "an " : "a ") + std::string(name);
}

// Kinds hardly any builtin takes, so that an argument of one among others is the one refused;
// a function comes next, taken by the builtins that run one; then the empty value and the
// numbers of their own arithmetic (big and multiprecision), which few builtins take.
bool rarelyTaken(const Value* v) {
  const unsigned k = v->l2type;
  return k == L2_LIST || k == L2_VLIST || k == L2_OBJECT || k == L2_FINITE_SET || k == L2_SET ||
         k == L2_POINTER_SET || k == L2_CLASS || k == L2_COND_CLASS || k == L2_STACK || k == L2_QUEUE ||
         k == L2_HASH || k == L2_AUTOMATON || k == L2_POINTER || k == L2_LOCAL_ADDR;
}
bool aFunction(const Value* v) { return isFunction(v->l2type); }
bool seldomTaken(const Value* v) {
  return v == theEmptyMat() || v->l2type == L2_NULL || v->l2type == L2_BIGINT || v->l2type == L2_MPF;
}

// The position of the value among the arguments; 0 when it is none of them.
int positionOf(const CallArgs& a, const Value* given) {
  if (given)
    for (uint32_t k = 0; k < a.count; ++k)
      if (a.items[k] == given) return static_cast<int>(k + 1);
  return 0;
}

// The position of the argument a raiser did not place: the value it named, the one argument,
// or the one argument of a kind the others are not; 0 when it cannot be told.
int placeArgument(const CallArgs& a, const Value* given) {
  if (int k = positionOf(a, given)) return k;
  if (a.count == 1) return 1;
  for (bool (*odd)(const Value*) : {rarelyTaken, aFunction, seldomTaken}) {
    int found = 0;
    for (uint32_t k = 0; k < a.count; ++k) {
      if (!odd(a.items[k])) continue;
      if (found) return 0;
      found = static_cast<int>(k + 1);
    }
    if (found) return found;
  }
  return 0;
}

// What a position past the arguments a builtin takes should hold.
const char* noneBeyond(char* buf, size_t size, int most) {
  if (most == 0) snprintf(buf, size, "none, as it takes no argument");
  else snprintf(buf, size, "none past argument %d", most);
  return buf;
}

std::string givenList(const CallArgs& a) {
  std::string s;
  for (uint32_t k = 0; k < a.count; ++k) s += (k ? ", " : "") + kindWords(a.items[k]);
  return s;
}

std::string countNote(const CallArgs& a, const char* name) {
  if (a.oneList)
    return "one list of " + std::to_string(a.items[0]->len) + " items given to " + name +
           ", its items read as the arguments";
  if (a.count == 0) return std::string("no argument given to ") + name;
  return std::string(name) + " given " + givenList(a);
}

std::string note(PcNode* node, const char* raiserName, int position, const Value* given, const char* expected,
                 int mostArgs, const char* numbering) {
  const BfCallSite* s = siteAt(node);
  if (!s) return std::string();
  const char* name = writtenByName(*s) || !raiserName ? bfName(s->f) : raiserName;
  CallArgs a = argsOf(*s);
  // More arguments written than the builtin takes: the first one past them is at fault.
  char past[48];
  if (position < 0 && !a.oneList && mostArgs >= 0 && a.count > static_cast<uint32_t>(mostArgs)) {
    position = mostArgs + 1;
    expected = noneBeyond(past, sizeof past, mostArgs);
  }
  if (position < 0) return countNote(a, name);
  // A position the raiser gave of one list's call is an item's (the body read the items as
  // its arguments); one placed here is an argument's.
  const bool item = a.oneList && position > 0;
  if (position == 0) position = placeArgument(a, given);
  if (position == 0)
    return a.count ? std::string("calling ") + name + " with " + givenList(a) : std::string("no argument given to ") + name;
  std::string head = "argument " + std::to_string(position) + " of " + name;
  if (item) {
    Value* list = a.items[0];
    if (!given && static_cast<uint32_t>(position) <= list->len) given = listData(list)[position - 1];
    head += " (item " + std::to_string(position) + " of the one list given";
    head += numbering ? std::string(", ") + numbering + ")" : std::string(")");
  } else if (!given && static_cast<uint32_t>(position) <= a.count) {
    given = a.items[position - 1];
  }
  if (numbering && !item) head += std::string(" (") + numbering + ")";
  head += ": ";
  if (!given) return head + (expected ? expected : "missing");
  std::string what = kindWords(given);
  // A value of the right kind whose use failed (a function giving the wrong result) is not
  // contrasted with its own kind.
  if (!expected || std::strncmp(expected, what.c_str(), what.size()) == 0) return head + (expected ? expected : what);
  return head + expected + ", not " + what;
}

const char* calledName(PcNode* node) {
  const BfCallSite* s = siteAt(node);
  return s && writtenByName(*s) ? bfName(s->f) : nullptr;
}

PcNode* runningCall() { return frameState().bfCall ? frameState().bfCall->node : nullptr; }

int writtenCount(PcNode* node) {
  const BfCallSite* s = siteAt(node);
  if (!s || !callOfOperands(*s)) return -1;
  CallArgs a = argsOf(*s);
  return a.oneList ? -1 : static_cast<int>(a.count);
}

int argumentPosition(PcNode* node, const Value* value) {
  const BfCallSite* s = siteAt(node);
  return s ? positionOf(argsOf(*s), value) : 0;
}
}  // namespace

void installBuiltinErrorNotes() {
  builtinErrorHooks = {calledName, note, runningCall, writtenCount, argumentPosition};
}
