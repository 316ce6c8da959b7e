// Run-time error raisers: the three prefix forms and the message of every raiser.
#include <gtest/gtest.h>
#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <vector>
#include "runtime/frames/builtin_descriptors.h"
#include "runtime/frames/errors.h"
#include "core/exits.h"
#include "runtime/frames/funcrec.h"
#include "frontend/input.h"
#include "frontend/start_tables.h"
#include "core/symbols.h"
#include "frontend/tree.h"
#include "support/recent_lines.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

// Hand-made nodes: a test names the opcode, the operands and where the node was read.
class NodeKit {
 public:
  // Gives back the one link that hold() took for each value. Nodes and operand arrays go with
  // their containers, so no node pointer may be used once the kit is gone.
  ~NodeKit() {
    for (Value* m : held_) ucReleaseMat(m);
  }
  // Builds a node that is read but never run, which is why fn and next stay null. The line and
  // file are those of the last source() call. The returned pointer belongs to the kit and must not
  // be freed.
  PcNode* node(uint32_t opcode, std::vector<PcNode*> kids = {}, uint32_t value = NO_VALUE) {
    // Growing a deque at its end does not move the elements already there, so pointers to earlier
    // nodes stay good. A vector would break them when it reallocated.
    PcNode& n = nodes_.emplace_back();
    n.opcode = opcode;
    n.value = value;
    n.line = line_;
    n.file = file_;
    n.fn = nullptr;
    n.next = nullptr;
    n.plink = nullptr;
    // The child list is moved into the kit because the node keeps a bare pointer to its data. The
    // parameter itself dies when this call returns.
    std::vector<PcNode*>& ops = operands_.emplace_back(std::move(kids));
    n.noperands = static_cast<uint32_t>(ops.size());
    // A leaf gets a null operand pointer together with a count of 0, so the count has to be looked
    // at before the pointer.
    n.operands = ops.empty() ? nullptr : ops.data();
    return &n;
  }
  // Makes a leaf whose text in messages is the printed value: the number 7.5 shows as 7.5, and the
  // string ab as ab without quotes.
  PcNode* literal(Value* value) {
    PcNode* n = node(OP_LITERAL);
    n->literal = hold(value);
    return n;
  }
  // Nodes made after this come from the script (null: from the console) at the line.
  void source(const char* script, uint32_t line) {
    // Console nodes carry the shared empty value as their file instead of a null pointer. It is
    // not passed to hold(), so the kit does not release it.
    file_ = script ? hold(newStrMatCopy(script)) : theEmptyMat();
    line_ = line;
  }
  // Takes a link on a value and returns the same pointer, so that a value can be made, kept and
  // used in one expression. Holding one value twice is balanced, since it is then listed and
  // released twice.
  Value* hold(Value* m) {
    held_.push_back(linkMat(m));
    return m;
  }

 private:
  std::deque<PcNode> nodes_;
  std::deque<std::vector<PcNode*>> operands_;
  std::vector<Value*> held_;
  Value* file_ = theEmptyMat();
  uint32_t line_ = 1;
};

// The message line that a raiser leaves, without the console's line mark.
std::string messageOf(const std::function<void()>& raise) {
  // A raiser does not return: it prints its line and jumps back to the command loop by throwing.
  // Just that jump is caught here, so another exception, such as the one for a protecting try,
  // escapes and fails the test.
  try {
    raise();
  } catch (const CommandLoopJump&) {
    // The raiser has already written its line when the jump arrives, so the newest line is the one
    // wanted.
    std::vector<std::string> lines = recentLines(1);
    // The first three characters are the line mark. The size is tested first because substr throws
    // when its start lies past the end of the string.
    return lines.empty() || lines.back().size() < 3 ? "" : lines.back().substr(3);
  }
  // Matches none of the expected texts, so a raiser that comes back to its caller shows up as a
  // failed comparison.
  return "<returned>";
}

class ExecErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    // The source has to be set before the literal is made, because a node copies its line and file
    // when it is built. This is where the 12 in the expected prefixes comes from.
    kit.source(nullptr, 12);
    at = kit.literal(newRealScalarMat(7.5));
  }
  // Each test gets a fresh fixture and so a fresh kit, and values held by one test are released
  // before the next begins.
  NodeKit kit;
  PcNode* at = nullptr;  // a console node whose text is "7.5"
};

// The prefix that the node above gives: the word Error, the line and the quoted text of the node,
// with no script name because it comes from the console.
constexpr const char* P = "Error 12 \"7.5\": ";

// Builds a value in place, without the pools, for kinds that are awkward to make for real. The
// caller keeps the payload alive. The result must not go through hold(), since it is a plain local
// object and not a pooled value.
Value fake(L2Type kind, void* payload) {
  Value m{};
  m.l1type = L1_PF;
  m.l2type = kind;
  m.status = MAT_SINGLETON;
  // The file and object records below pass null here. That is enough while the raisers given them
  // look at the kind and not at the contents.
  m.xdata = payload;
  return m;
}

}  // namespace

TEST_F(ExecErrorsTest, PrefixNamesTheScriptAndLineOrTheConsoleLineOrNothing) {
  // With the ten characters added below, the name is 610 long, so a prefix cut to a short fixed
  // buffer would fail the comparison.
  std::string longName(600, 'd');
  longName += "/script.vm";
  kit.source(longName.c_str(), 123);
  PcNode* inScript = kit.node(OP_ADD, {kit.literal(newRealScalarMat(1)), kit.literal(newStrMatCopy("ab"))});
  Value* p = leadingErrorMsg(inScript);
  EXPECT_EQ(std::string(strData(p)), "Error " + longName + " 123 \"1+ab\": ");
  // The prefix comes back as a new value that belongs to the caller, so each one is released
  // before the pointer is used again.
  releaseMat(p);

  p = leadingErrorMsg(at);
  EXPECT_STREQ(strData(p), P);
  releaseMat(p);
  // Without a node there is no file, line or text to show, and the prefix shrinks to the bare word
  // and a colon.
  p = leadingErrorMsg(nullptr);
  EXPECT_STREQ(strData(p), "Error: ");
  releaseMat(p);

  // The prefix is whole, however long, and so is the message after it.
  std::string msg = messageOf([&] { error_divide_by_zero(inScript); });
  EXPECT_EQ(msg, "Error " + longName + " 123 \"1+ab\": divide by zero");
}

TEST_F(ExecErrorsTest, RaisersWithoutANodeOpenWithErrorColon) {
  // Null is a legal node for a raiser, and the message after the prefix stays the same as with
  // one.
  EXPECT_EQ(messageOf([] { error_divide_by_zero(nullptr); }), "Error: divide by zero");
  EXPECT_EQ(messageOf([] { error_recursion_too_deep(); }), "Error: recursion depth is too deep");
  // Builtins reach the operator kernels without a node: the code names the operator.
  EXPECT_EQ(messageOf([] { error_undef_opr2(nullptr, nullptr, nullptr, OPR_DMU); }),
            "Error: '.*' cannot be evaluated");
  // One of the two spaces ends the prefix and the other opens the message, as in the case with a
  // node further down.
  EXPECT_EQ(messageOf([] { error_size_nomatch(nullptr, nullptr, nullptr, 0); }), "Error:  sizes don't match");
}

TEST_F(ExecErrorsTest, UndefinedOperationsByCode) {
  // One string serves as the offending operand in nearly all cases, so its kind appears in the
  // expected text as string. Its contents, ab, never do.
  Value* s = kit.hold(newStrMatCopy("ab"));
  struct Case { int code; Value* value; std::string want; };
  // A null value is worded as data of unknown type, shown by three question marks. They are
  // written with backslashes because two question marks followed by certain characters form a
  // trigraph in older C++ standards; the escapes do not change the string.
  const std::vector<Case> cases = {
      {OP_PRE_INC, s, std::string(P) + "++(string) undefined"},
      {OP_PRE_DEC, s, std::string(P) + "--(string) undefined"},
      {OP_DEREF, s, std::string(P) + ", dereferencing non-pointer"},
      {OP_REF, s, std::string(P) + "(string)[] undefined"},
      {OP_REF2, s, std::string(P) + "(string)[] undefined"},
      {OP_REF3, s, std::string(P) + "(string)[] undefined"},
      {OP_REFMD, s, std::string(P) + "(string)[] undefined"},
      {OP_REFM, s, std::string(P) + "(string)[] undefined"},
      {OP_MAT_ENTRY1, s, std::string(P) + "(string)[] undefined"},
      {OP_MAT_ENTRY_COLS, s, std::string(P) + "(string)[] undefined"},
      {OP_DIAG, s, std::string(P) + "(string)[] undefined"},
      {OP_DIAGM, s, std::string(P) + "(string)[] undefined"},
      {OP_NEG, s, std::string(P) + "-(string) undefined"},
      {OP_MBF_CALL_NP, s, std::string(P) + "(string){} undefined"},
      {OP_NP_CALL, nullptr, std::string(P) + "(data of type ?\?\?){} undefined"},
      {OP_PARTIAL_CALL, s, std::string(P) + "(string)() undefined"},
      {OP_TRANSPOSE, s, std::string(P) + "(string)' undefined"},
      {OP_DFLT_ARG, s, std::string(P) + "(string)(*) 'function default arg value' undefined"},
      {OP_PROC_RECV, s, std::string(P) + "(string).get undefined"},
      {OP_PROC_SEND, s, std::string(P) + "(string).put undefined"},
      {OP_UPD_STATE, s, std::string(P) + "(string) 'automaton state update' undefined"},
      // Codes without their own text: the prefix stands inside the message.
      {OP_ADD, s, std::string("undefined operation between ") + P + " and string"},
      {OP_SWITCH, nullptr, std::string("undefined operation between ") + P + " and data of type ?\?\?"},
  };
  // The node is the same each time, so the code argument alone picks the wording. The code is
  // printed on failure because several indexing opcodes expect identical text.
  for (const Case& c : cases)
    EXPECT_EQ(messageOf([&] { error_undef_opr(at, c.value, c.code); }), c.want) << "code " << c.code;
}

TEST_F(ExecErrorsTest, BinaryOperationErrorsAreWordedByTheNodesOwnOpcode) {
  // Its text is 1+2, which then appears inside the text of each node built on it. One node can sit
  // in several trees here, even twice in one, because the raisers only read it.
  PcNode* x = kit.node(OP_ADD, {kit.literal(newRealScalarMat(1)), kit.literal(newRealScalarMat(2))});
  PcNode* m = kit.literal(newStrMatCopy("m"));
  struct Case { PcNode* node; std::string want; };
  // Each node has a different opcode and the operands that its printed form needs. For the field
  // node the value is the index of a field name, and for the add-and-assign node it is a variable
  // slot, where slot 0 prints as ans.
  const std::vector<Case> cases = {
      {kit.node(OP_REF, {m, x}), "Error 12 \"m[1+2]\": \"m\" not a matrix"},
      {kit.node(OP_REF2, {m, kit.node(OP_SEQ, {x, x})}), "Error 12 \"m[1+2,1+2]\": \"m\" not a matrix"},
      {kit.node(OP_FIELD, {m}, static_cast<uint32_t>(startTables().FIELD_INDEX_LENGTH)), "Error 12 \"m.length\": \"m\" not a structure"},
      {kit.node(OP_HASH_ENTRY, {m, x}), "Error 12 \"m@1+2\": \"m\" not a hash table"},
      {kit.node(OP_DOTPOW, {m, x}), "Error 12 \"m.^1+2\": '.^' cannot be evaluated"},
      {kit.node(OP_ADD_ASGN, {x}, 0), "Error 12 \"ans+=1+2\": '+=' cannot be evaluated"},
  };
  // Every call passes the same operator code, OPR_SUM, and null operands. The messages still
  // differ, so when there is a node its opcode decides, and the code argument counts only without
  // one, as the test of raisers without a node shows.
  for (const Case& c : cases)
    EXPECT_EQ(messageOf([&] { error_undef_opr2(c.node, nullptr, nullptr, OPR_SUM); }), c.want);
}

TEST_F(ExecErrorsTest, EveryRaiserFormatsItsMessage) {
  // An ordinary finite number that is not whole. It serves as the harmless operand where another
  // one is at fault, and as the bad value itself where a whole number is needed, as in a matrix
  // dimension, whose message quotes 2.5.
  Value* rs = kit.hold(newRealScalarMat(2.5));
  // Stands both for a wrong kind, when a number is wanted, and for a right one, when a name is
  // wanted. For opening a file it gives the name ab, and the message then depends on the mode:
  // left out if null, quoted if a string, described by its kind otherwise.
  Value* str = kit.hold(newStrMatCopy("ab"));
  // The multiple assignment message counts 0 items in this list, so the 3 is not a number of
  // items. Next to a string it also shows which check comes first: of two bad interval limits the
  // left is named, but of two bad range ends the ending value is.
  Value* list = kit.hold(newListMat(3));
  // Two by three gives the 6 array entries in the list assignment message, set against the 12
  // items of the block below.
  Value* intm = kit.hold(newIntMat(2, 3));
  // Rows and columns differ on purpose, so a message that mixed them up would show. The column
  // check must report 3 and the row check 4.
  Value* block = kit.hold(newZerosMat(4, 3));
  // Paired with an infinite end to show the order of the range checks. With start nan, end inf and
  // step 0 the step is reported; with a good step the end is reported. The start is named when the
  // other two are fine.
  Value* nanv = kit.hold(newRealScalarMat(NAN));
  Value* infv = kit.hold(newRealScalarMat(INFINITY));
  // Bad as a step, as a loop count and as a seek option. The same raisers are also called with a
  // value of the wrong kind, which must give the message about the type instead of the one about
  // the number.
  Value* zero = kit.hold(newRealScalarMat(0));
  // Rows and columns of a wanted matrix, held once as reals and once as integers below. The raiser
  // has to read the storage that fits the type: 2.5 and -1 here, 3 and -4 from the integers.
  Value* dims = kit.hold(newZerosMat(1, 2));
  dims->rdata[0] = 2.5;
  dims->rdata[1] = -1;
  Value* idims = kit.hold(newIntMat(1, 2));
  intData(idims)[0] = 3;
  intData(idims)[1] = -4;
  // An empty sparse matrix used for both reshape messages. The matrix is the same in the two
  // calls, so the last argument, 2 or 3, chooses between columns and rows.
  Value* sparse = kit.hold(newSparseMat(3, 3, 0));
  // Records that only the raisers read: immortal, so nothing ever frees their payloads.
  FuncCode code{1};
  // Two inputs against one in the second record. In the checks of the join, validator and withdraw
  // functions, the two-input one is told that it should have one argument, while the one-input one
  // has the right count and gets the general invalid message.
  code.nin = 2;
  // The record points at the local code object, so both must live until the last case has run. The
  // call messages read the expected count, 2, through this pointer.
  FuncRec rec{&code, nullptr, 0, 0};
  FuncCode code1{1};
  code1.nin = 1;
  FuncRec rec1{&code1, nullptr, 0, 0};
  // The object record lets the 'as' assignment get past its check of the left side and complain
  // about the right. A plain number in the same place is reported as not an object.
  Value fileRecord = fake(L2_FILE, nullptr), objectRecord = fake(L2_OBJECT, nullptr),
         ufRecord = fake(L2_UFUNC, &rec), uf1Record = fake(L2_UFUNC, &rec1);
  // The raisers take pointers, and these names let the cases pass the local records in the same
  // way as the pooled values.
  Value *fileValue = &fileRecord, *object = &objectRecord, *uf = &ufRecord, *uf1 = &uf1Record;

  Bfunc bf{};
  // A builtin names itself by symbol index, so the messages can show spline only if the raiser
  // looks the index up again.
  bf.name = findSymbolIndex("spline");
  // These three records differ in whether the file is open and in its mode. The raisers test them
  // in that order: a closed file is reported as not open, an open one in the wrong mode by its
  // mode, and one with nothing wrong gets the plain reading or writing failure.
  FileRec closed{str, nullptr, FILE_MODE_R, 0, 0, 1};
  FileRec readOnly{str, nullptr, FILE_MODE_R, 1, 0, 1};
  FileRec writeOnly{str, nullptr, FILE_MODE_W, 1, 0, 1};

  // The two operands here are what the multiple assignment message counts as 2 items on the left.
  PcNode* lhs = kit.node(OP_LVALUE_LIST, {at, at});
  PcNode* multi = kit.node(OP_MULTI_ASGN, {lhs, at});
  PcNode* hashTarget = kit.node(OP_HASH_ENTRY, {kit.literal(newStrMatCopy("h")), at});
  PcNode* hashAsgn = kit.node(OP_HASH_ASGN, {hashTarget, at});
  // The message about a matrix that is not square quotes the left operand by its text, A, so that
  // operand is a string literal and not a number.
  PcNode* square = kit.node(OP_POW, {kit.literal(newStrMatCopy("A")), at});
  PcNode* spawn = kit.node(OP_REF, {kit.literal(newStrMatCopy("f")), at});
  // Raisers that concern a field take its index and print the name. This known index makes each of
  // them show 'length'.
  const int len = startTables().FIELD_INDEX_LENGTH;
  // A std::string, because two character pointers cannot be joined with a plus sign.
  const std::string pre = P;

  // The call is wrapped in a function so that building the table raises nothing; each error is
  // thrown later, inside messageOf. The lambdas capture locals by reference and must therefore not
  // outlive this test.
  struct Case { std::function<void()> raise; std::string want; };
  // Many raisers choose between several texts by their arguments, and such a raiser has one row
  // for each text checked. Small integers among the arguments are selectors: for
  // error_build_conditional 2, 3 and 4 mean join, validator and withdraw. A new branch in a raiser
  // needs a new row here.
  const std::vector<Case> cases = {
      // Operators and values.
      {[&] { error_size_nomatch(at, rs, rs, 0); }, pre + " sizes don't match"},
      {[&] { error_mat_no_square(square, rs, 0); }, "Error 12 \"A^7.5\": , 'A' not a square matrix"},
      {[&] { error_divide_by_zero(at); }, pre + "divide by zero"},
      {[&] { error_convert(at, str, L2_INT_MATRIX); }, pre + "failed to convert string to integer matrix"},
      {[&] { error_fail_conv_to_string(at, list); }, pre + "cannot convert list to string"},
      {[&] { error_zero_string_character(at); }, pre + "setting a string character to zero"},
      {[&] { error_type(at); }, pre + "connecting non-automaton(s)"},
      {[&] { error_failure(at); }, pre + "unable to determine if subset relation between the two arguments is true"},
      {[&] { error_mat_building(at, block, 2); }, pre + "building matrix using block with 3 columns, while 2 expected"},
      {[&] { error_mat_building_row(at, block, 2); }, pre + "building matrix using block with 4 rows, while 2 expected"},
      {[&] { error_mat_element_type(at, str); }, pre + "string cannot be used to build matrix"},
      // Assignment.
      {[&] { error_multi_asgn(multi, 21, list); }, "Error 12 \"(7.5,7.5)=7.5\":  lvalue has 2 items, while rhs has 0 items"},
      {[&] { error_multi_asgn(at, 21, rs); }, pre + " in simimultaneous assignment, rhs is not a list"},
      {[&] { error_multi_asgn(at, 5, list); }, pre + " in simimultaneous assignment, lhs is not a class member"},
      {[&] { error_asgn_justify(at); }, pre + "assignment justification failed"},
      {[&] { error_ptr_asgn_pointer_gone(at); }, pre + "pointer pointing to nowhere"},
      {[&] { error_ptr_asgn_non_pointer(at); }, pre + "non-pointer used as a pointer"},
      {[&] { error_forced_field_asgn(at, object, rs, rs, rs, 117); }, pre + "right of 'as' is not a class"},
      {[&] { error_forced_field_asgn(at, rs, rs, rs, rs, 117); }, pre + "left of 'as' is not an object"},
      {[&] { error_forced_field_asgn(at, rs, rs, rs, rs, 101); }, pre + "left of 'as' is not a member of the right"},
      {[&] { error_forced_field_asgn(at, rs, rs, rs, rs, 102); }, pre + "resetting member attribute failed -- no permission"},
      {[&] { error_field_asgn(at, rs, len); }, pre + "assigning field 'length' of non-object "},
      {[&] { error_field_asgn_dne(at, rs, len); }, pre + "assigning field 'length' which 7.5 doesn't possess"},
      {[&] { error_list_asgn_nomatch(at, list, intm, block); }, pre + "assigning 12 items to 6 array entries"},
      {[&] { error_hash_asgn(hashAsgn); }, "Error 12 \"h@7.5=7.5\":  h is not a hash table"},
      {[&] { error_list_asgn_index_out_bound(at, list, 9); }, pre + "array index 9 out of bound"},
      {[&] { error_list_asgn_index_nolist(at, rs); }, pre + "data is a real scalar but used as a list"},
      {[&] { error_hash_asgn_index_nohash(at, rs); }, pre + "data is a real scalar but used as a hash table"},
      {[&] { error_sparse_reshape(at, sparse, 2); }, pre + "cannot add columns to sparse matrix"},
      {[&] { error_sparse_reshape(at, sparse, 3); }, pre + "cannot add rows to sparse matrix"},
      {[&] { error_invalid_lvalue(at); }, pre + "invalid lvalue"},
      {[&] { error_ref3asgn(at, str, intm); }, pre + "assigned value is not numerical"},
      {[&] { error_ref3asgn(at, rs, str); }, pre + "data is not multi-dimensional matrix"},
      {[&] { error_refMasgn(at, str, block); }, pre + "assigned value is not numerical"},
      {[&] { error_ref3asgn_size_nomatch(at); }, pre + "sizes don't match"},
      {[&] { error_ref3asgn_index3_not_one(at); }, pre + "sizes don't match"},
      {[&] { error_ref3asgn_indextail_not_one(at); }, pre + "sizes don't match"},
      {[&] { error_refasgn_size_nomatch(at); }, pre + "sizes don't match"},
      {[&] { error_refasgn2_size_nomatch(at); }, pre + "sizes don't match"},
      {[&] { error_refasgnm_size_nomatch(at); }, pre + "sizes don't match"},
      {[&] { error_obj_asgn_key_not_str(at); }, pre + "key not a string"},
      {[&] { error_obj_asgn_key_dne(at, rs, "color"); }, pre + "attribute 'color' doesn't exist"},
      {[&] { error_uf_field_domain(at, uf, len); }, pre + "value assigned to field 'length' out of domain"},
      {[&] { error_proc_field_domain(at, rs, len); }, pre + "value assigned to field 'length' out of domain"},
      {[&] { error_gvar_assign(at, "g", 1); }, pre + "assignment to global variable \"g\": reseting domain not allowed"},
      {[&] { error_gvar_assign(at, "g", 0); }, pre + "assignment to global variable \"g\": value out of domain"},
      {[&] { error_obj_field_reset(at, rs, len); }, pre + " reseting public field 'length', value out of domain"},
      {[&] { error_obj_vlfield_init(at, len); }, pre + " trying to reset domain of class field 'length'"},
      // Classes and objects.
      {[&] { error_par_dne(at); }, pre + "'parent' undefined"},
      {[&] { error_dne(at, len); }, pre + "field 'length' doesn't exist"},
      {[&] { error_obj_field_domain(at, len); }, pre + ", 'length' value out of domain when constructing class member"},
      {[&] { error_obj_create(at); }, pre + ", class member creation failed"},
      {[&] { error_class_constructor_not_uf(at); }, pre + "class constructor is not a function"},
      {[&] { error_class_title(at); }, pre + "class title not a string"},
      {[&] { error_super_not_class(at); }, pre + "super is not a class"},
      {[&] { error_auto_nargs(at, len, 1, 0); }, pre + "auto attribute 'length' should not have input arguments"},
      {[&] { error_auto_nargs(at, len, 0, 3); }, pre + "auto attribute 'length' has 3 arguments, one expected"},
      {[&] { error_auto_no_uf(at, len); }, pre + "auto attribute 'length' should be a user-defined function"},
      {[&] { error_common_no_uf(at, len); }, pre + "common attribute 'length' should be a user-defined function"},
      {[&] { error_domain(at, len); }, pre + "default value of class attribute out of domain"},
      {[&] { error_field_access(at, len); }, pre + "accessing private attribute 'length' disallowed"},
      {[&] { error_mbuf_misuse(at, len); }, pre + "accessing private attribute 'length' disallowed"},
      {[&] { error_forcing_no_obj(at, rs); }, pre + "forcing the type of 'real scalar' using ::"},
      {[&] { error_build_conditional(at, 2, rs); }, pre + "class field 'join' not a function"},
      {[&] { error_build_conditional(at, 2, uf1); }, pre + "invalid class field 'join'"},
      {[&] { error_build_conditional(at, 2, uf); }, pre + "class field 'join' should have one input argument"},
      {[&] { error_build_conditional(at, 3, rs); }, pre + "class field 'validator' not a function"},
      {[&] { error_build_conditional(at, 3, uf1); }, pre + "invalid class field 'validator'"},
      {[&] { error_build_conditional(at, 3, uf); }, pre + "class field 'validate' should have one input argument"},
      {[&] { error_build_conditional(at, 4, rs); }, pre + "class field 'withdraw' not a function"},
      {[&] { error_build_conditional(at, 4, uf1); }, pre + "invalid class field 'withdraw'"},
      {[&] { error_build_conditional(at, 4, uf); }, pre + "class field 'withdraw' should have one input argument"},
      // Functions and calls.
      {[&] { error_nargs(at, &rec, 3); }, pre + "calling function with 3 arguments, should be 2"},
      {[&] { error_np_ufcall_extra_args(at, uf, 2, 5); }, pre + "calling function with 3 extra arguments"},
      {[&] { error_partial_uf_nargs(at, uf, 2, 4); }, pre + "calling partial function with 4 arguments, while 2 expected"},
      {[&] { error_domain_check(at, rs, 2); }, pre + "in function call, argument No. 2 is out of domain"},
      {[&] { error_match(at, 3, 4, OP_REFM); }, pre + "in matching pair indexing expression, row index length 3 and column index length 4 don't match"},
      {[&] { error_match(at, 3, 4, OP_VAR_CALL_N); }, pre + "in function call,  number of arguments = 3, not matching expected value 4"},
      {[&] { error_uf_remake(spawn, &rec); }, "Error 12 \"f[7.5]\": function has 0 parameters, 2 given"},
      {[&] { error_uf_parm_domain(spawn, &rec); }, "Error 12 \"f[7.5]\": spawning function 'f' failed -- parameter value not in domain"},
      // Indexing and ranges.
      {[&] { error_index_bound(at, nullptr, 5, 4); }, pre + "index value 5 out of bound 1-4 -- xxvv"},
      {[&] { error_index_bound(at, rs, 0, 4); }, pre + "invalid index 0"},
      {[&] { error_index_bound(at, rs, 5, 4); }, pre + "index value 5 out of bound 1-4"},
      {[&] { error_index_bound(at, str, 5, 4); }, pre + "invalid index value"},
      {[&] { error_index(at, rs, 1.5); }, pre + "invalid index value"},
      {[&] { error_index(at, nullptr, 1.5); }, pre + "invalid index 1.5"},
      {[&] { error_list_insert_bound(at, 7); }, pre + "index 7 out of bound"},
      {[&] { error_colon1(at, str, rs); }, pre + "invalid range starting value type string, scalar expected"},
      {[&] { error_colon1(at, infv, rs); }, pre + "invalid range starting value inf"},
      {[&] { error_colon1(at, rs, nanv); }, pre + "invalid range ending value nan"},
      {[&] { error_colon1(at, str, list); }, pre + "invalid range end value type list, scalar expected"},
      {[&] { error_colon2(at, str, rs, rs); }, pre + "invalid range starting value type string, scalar expected"},
      {[&] { error_colon2(at, rs, str, rs); }, pre + "invalid range ending value type string, scalar expected"},
      {[&] { error_colon2(at, rs, infv, rs); }, pre + "iniiiiiivalid range ending value inf"},
      {[&] { error_colon2(at, rs, rs, str); }, pre + "invalid range step value type string, scalar expected"},
      {[&] { error_colon2(at, rs, rs, zero); }, pre + "invalid range step value 0"},
      {[&] { error_colon2(at, nanv, infv, zero); }, pre + "invalid range step value 0"},
      {[&] { error_colon2(at, nanv, infv, rs); }, pre + "iniiiiiivalid range ending value inf"},
      {[&] { error_colon_stepsize(at, rs, 0); }, pre + "invalid range step value 0"},
      {[&] { error_colon_stepsize(at, list, 0); }, pre + "invalid range step value type list, scalar expected"},
      {[&] { error_interval_limit(at, nullptr, NAN, nullptr, 1); }, pre + "interval limit not a number"},
      {[&] { error_interval_limit(at, nullptr, 3, nullptr, 1); }, pre + "interval left limit 3 greater than right limit 1"},
      {[&] { error_interval_limit(at, str, 0, nullptr, 0); }, pre + "invalid interval limit value type string"},
      {[&] { error_interval_limit(at, rs, 0, list, 0); }, pre + "invalid interval limit value type list"},
      {[&] { error_interval_limit(at, str, 0, list, 0); }, pre + "invalid interval limit value type string"},
      {[&] { error_dim_val(at, rs); }, pre + "invalid matrix dimension value 2.5"},
      {[&] { error_dim_val(at, str); }, pre + "invalid matrix dimension value type 'string'"},
      {[&] { error_dim_RC_val(at, dims); }, pre + "invalid matrix dimension values rows = 2.5, columns = -1"},
      {[&] { error_dim_RC_val(at, idims); }, pre + "invalid matrix dimension values rows = 3, columns = -4"},
      {[&] { error_dim_RC_val(at, str); }, pre + "invalid matrix dimension values type 'string'"},
      {[&] { error_dim_vec(at, list); }, pre + "invalid matrix dimension values type 'list'"},
      {[&] { error_for_loop_counter(at, zero); }, pre + "loop counter is not a positive number"},
      {[&] { error_for_loop_counter(at, str); }, pre + "loop counter is supposed to be a number, but a string given"},
      // Builtins, formatted output and files.
      {[&] { error_bf_arg_domain(at, "sqrt"); }, pre + "in 7.5 while calling 'sqrt' argument not in domain"},
      {[&] { error_bf_set(at, &bf, len); }, pre + "resetting built-in function 'spline' parameter 'length' failed"},
      {[&] { error_bf_args_len_nomatch(at, "plot", 2, 5); }, pre + "calling 'plot,' arguments lengths are 2 and 5, not matching"},
      {[&] { error_bf_spawn(at, &bf); }, pre + "spawning built-in function 'spline' failed"},
      {[&] { error_bf_arg_domain_range(at, "rand", 1, 9); }, pre + "calling 'rand', argument value should be in between 1 and 9"},
      {[&] { error_bf_argk_domain(at, "rand", 2); }, pre + "calling 'rand', invalid value for argument No. 2 "},
      {[&] { error_bf_nargs_range(at, "rand", 5, 0, 2); }, pre + "calling 'rand' with 5 arguments, should be between 0 and 2"},
      {[&] { error_bf_nargs(at, "sin", 2, 1); }, pre + "calling 'sin' with 2 argument(s), expected 1"},
      {[&] { error_bf_nargs_npercent(at, "printf", 3, 2); }, pre + "in printf -- found 2 slots and 3 output items"},
      {[&] { error_bf_fileoptions(at); }, pre + "opening file option not a string"},
      {[&] { error_bf_filename(at); }, pre + "opening file -- name not a string"},
      {[&] { error_cd_path_no_string(at); }, pre + "path name not a string"},
      {[&] { error_printf(at, -1); }, pre + " error in printf"},
      {[&] { error_print_format_mat(at); }, pre + "in printf -- invalid format type"},
      {[&] { error_print_format(at, "printf", "%q"); }, pre + " in printf -- invalid format '%q'"},
      {[&] { error_print_data(at); }, pre + "error in fprintf"},
      {[&] { error_scanf_format(at, "%q"); }, pre + "invalid format '%q'"},
      {[&] { error_scanf_format_mat(at); }, pre + "invalid format type"},
      {[&] { error_fprintf(at, list); }, pre + "'list' not a string"},
      {[&] { error_file_open(at, list, nullptr); }, pre + "file name 'list' not a string"},
      {[&] { error_file_open(at, str, nullptr); }, pre + "opening file 'ab' failed"},
      {[&] { error_file_open(at, str, str); }, pre + "opening file 'ab' with mode 'ab' failed"},
      {[&] { error_file_open(at, str, rs); }, pre + "opening file 'ab', mode 'real scalar' is not a string"},
      {[&] { error_file_read(at, &closed); }, pre + "file 'ab' not open"},
      {[&] { error_file_read(at, &writeOnly); }, pre + "file 'ab' not in read mode"},
      {[&] { error_file_read(at, &readOnly); }, pre + "file 'ab' reading failed"},
      {[&] { error_file_write(at, &closed); }, pre + "file 'ab' not open"},
      {[&] { error_file_write(at, &readOnly); }, pre + "file 'ab' not in writing mode"},
      {[&] { error_file_write(at, &writeOnly); }, pre + "file 'ab' writing failed"},
      {[&] { error_file_seek(at, &readOnly, str, rs); }, pre + "file seeking 'ab', position is not a number"},
      {[&] { error_file_seek(at, &readOnly, str, zero); }, pre + "file seeking 'ab', invalid seeking base option"},
      {[&] { error_file_writeline(at, fileValue, list); }, pre + "'list' not a string"},
      {[&] { error_file_writeline(at, list, str); }, pre + "'list' not a file"},
      // Numerical methods.
      {[&] { error_integrate_no_rm(at, str); }, pre + " integrand didn't return numerical value"},
      {[&] { error_ode_dydx_eval(at, rs, rs, 1); }, pre + "ode Jacobian function didn't return a matrix of matching dimension"},
      {[&] { error_ode_dydx_eval(at, rs, rs, 0); }, pre + "ode function didn't return a vector of same dimension"},
  };
  // A failed comparison does not stop the loop, so one run lists all the wrong messages. The
  // number printed is the position in the table counted from 0, and it shifts when a row is
  // inserted above.
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(messageOf(cases[i].raise), cases[i].want) << "case " << i;
}

TEST_F(ExecErrorsTest, AProtectingTryTakesTheErrorSilently) {
  // Entry 0 is the one that the scripts' catch anything relies on: the control flow tests check
  // this same depth after their try blocks.
  Xex* anything = getXex(0);
  // Raising the depth by hand has the effect of standing inside a try, without parsing or running
  // one.
  ++anything->trydepth;
  // The count is taken before the error, so that even one line printed by the raiser would show as
  // a difference.
  size_t before = bufferLines().size();
  // With a try in force the raiser throws XexJump and not the jump to the command loop, which is
  // how control reaches the catch body.
  EXPECT_THROW(error_divide_by_zero(at), XexJump);
  // The entry is shared by the whole program, so the depth has to be put back, or later tests
  // would have their errors taken silently as well. EXPECT_THROW does not leave the test when it
  // fails, so this line is still reached.
  --anything->trydepth;
  EXPECT_EQ(bufferLines().size(), before);
}
