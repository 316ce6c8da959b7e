// Value equality between kinds, as containers and switch statements see it.
#include <gtest/gtest.h>
#include <cmath>
#include "values/equality.h"
#include "support/value_makers.h"
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/hash.h"
#include "values/pools.h"

namespace {

// Checks value equality over pairs of built values, mostly by two routes: are_equal, and the
// handler that the equfun table holds for the two operands. Both routes must agree on pairs of
// distinct values, and they part only when one object is compared with itself. Big integers go
// through are_equal alone, with one extra check that equal numbers share a hash code.
class EqualityTest : public vt::ValuesTest {};

// Members go in one by one in the order given. The finite sets row lists its members in opposite
// orders, with 1 once as a real and once as an integer, so neither order nor numeric kind may
// affect the result.
Value* setOf(std::initializer_list<Value*> items) {
  Value* s = newSetMat(newXSet());
  for (Value* m : items) addSetMember(xsetOf(s), m);
  return s;
}

}  // namespace

TEST_F(EqualityTest, PairsOfKinds) {
  struct Case { const char* name; Value* a; Value* b; int equal; };
  // NaN equals NaN between two scalars but not inside two separate matrices. Likewise 'A' equals
  // the real 65 but not the integer 65.
  const Case cases[] = {
      {"integer and real scalar", newIntScalarMat(5), newRealScalarMat(5), 1},
      {"NaN scalars", newRealScalarMat(NAN), newRealScalarMat(NAN), 1},
      {"zero and minus zero", newRealScalarMat(0.0), newRealScalarMat(-0.0), 1},
      {"NaN in matrices", realRow({1, NAN}), realRow({1, NAN}), 0},
      {"matrix against its repeated scalar", realRow({2, 2}), newIntScalarMat(2), 1},
      {"matrices of other shapes", realRow({1, 2}), realRow({1, 2, 3}), 0},
      {"integer and real rows", intRow({1, 2}), realRow({1, 2}), 1},
      {"range and real row", newRngMat(1, 3, 1, 1), realRow({1, 2, 3}), 1},
      {"ranges", newRngMat(1, 3, 1, 1), newRngMat(1, 3, 1, 1), 1},
      {"byte and real", byteRow({200}), newRealScalarMat(200), 1},
      {"byte rows", byteRow({1, 2}), byteRow({1, 2}), 1},
      {"byte row before a range", byteRow({1, 2}), newRngMat(1, 2, 1, 1), 1},
      {"range before a byte row", newRngMat(1, 2, 1, 1), byteRow({1, 2}), 1},
      {"strings", str("ab"), str("ab"), 1},
      {"other strings", str("ab"), str("abc"), 0},
      {"character and its code", str("A"), newRealScalarMat(65), 1},
      {"character and an integer", str("A"), newIntScalarMat(65), 0},
      {"complex with zero imaginary part", newCompScalarMat(2, 0), newRealScalarMat(2), 1},
      {"complex with a part", newCompScalarMat(2, 1), newRealScalarMat(2), 0},
      {"complex scalars", newCompScalarMat(2, 1), newCompScalarMat(2, 1), 1},
      {"lists", listOf({newIntScalarMat(1), str("x")}), listOf({newRealScalarMat(1), str("x")}), 1},
      {"lists of other lengths", listOf({str("x")}), listOf({str("x"), str("x")}), 0},
      {"intervals", newItvMat(0, 1, 1, 0), newItvMat(0, 1, 1, 0), 1},
      {"intervals with other ends", newItvMat(0, 1, 1, 0), newItvMat(0, 1, 1, 1), 0},
      {"finite sets", setOf({str("a"), newRealScalarMat(1)}), setOf({newIntScalarMat(1), str("a")}), 1},
      {"null values", theEmptyMat(), theNullMat(), 1},
      {"string and list", str("a"), listOf({str("a")}), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(are_equal(c.a, c.b), c.equal) << c.name;
    // The left operand picks the row of five and the right one the column: l1types 1 and 2 give
    // cell 7, while 2 and 1 give cell 11. Swapped operands can therefore reach another handler,
    // which is why some pairs are listed in both orders.
    EXPECT_EQ(equfun[c.a->l1type * 5 + c.b->l1type](c.a, c.b), c.equal) << c.name;
  }
}

TEST_F(EqualityTest, BigIntegers) {
  auto big = [](std::initializer_list<long> xs) {
    Value* m = allocBigIntMat(1, static_cast<uint32_t>(xs.size()));
    uint32_t k = 0;
    // mpz_set_si needs a number that is already initialised, so this relies on allocBigIntMat
    // having prepared each element.
    for (long x : xs) mpz_set_si(static_cast<BigInt**>(m->xdata)[k++], x);
    return m;
  };
  struct Case { const char* name; Value* a; Value* b; int equal; };
  const Case cases[] = {
      {"equal big integers", big({5}), big({5}), 1},
      {"other big integers", big({5}), big({6}), 0},
      {"one against many", big({2}), big({2, 2}), 1},
      {"many against many", big({1, 2}), big({1, 3}), 0},
      {"big integer and real", big({5}), newRealScalarMat(5), 1},
      {"real and big integer", newRealScalarMat(5), big({5}), 1},
      {"big integer and integer", big({-7}), newIntScalarMat(-7), 1},
      {"big row and integer row", big({1, 2}), intRow({1, 2}), 1},
      {"big row and real row", big({1, 2}), realRow({1, 2.5}), 0},
      // Equality is symmetric: a range or a byte row on the left compares the values too.
      {"range and big row", newRngMat(1, 2, 1, 1), big({1, 2}), 1},
      {"byte row and big row", byteRow({1, 2}), big({1, 2}), 1},
      {"complex and big integer", newCompScalarMat(5, 0), big({5}), 1},
      {"big integer and complex", big({5}), newCompScalarMat(5, 0), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(are_equal(c.a, c.b), c.equal) << c.name;
  // Equal values need equal hash codes, or a hashed lookup with the integer 5 would miss an entry
  // stored under the big integer 5.
  EXPECT_EQ(getMatHashCode(big({5})), getMatHashCode(newIntScalarMat(5)));
}

TEST_F(EqualityTest, AValueAlwaysEqualsItself) {
  Value* nanRow = realRow({NAN, 1});
  EXPECT_EQ(equfun[oprCell(nanRow, nanRow)](nanRow, nanRow), 0);  // the table's cell, as == uses it
  // Two separate rows holding NaN compare unequal in PairsOfKinds, so the 1 here comes from both
  // arguments being the same object.
  EXPECT_EQ(are_equal(nanRow, nanRow), 1);
  Value* stack = newSetMat(newXSet());
  EXPECT_EQ(are_equal(stack, stack), 1);
}
