// Constructors of the plain kinds and the complex-value rules.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include "core/exits.h"
#include "support/recent_lines.h"
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/mpf.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

// Builds values with the constructors and inspects the raw record: kind, shape, length, status and
// buffers. A table covers the ordinary requests; later cases cover zero sizes, sizes too large for
// the record, and what multiprecision and complex values hold. Constructors refuse a request by
// throwing CommandLoopJump after writing a message, so those cases check the recent output as
// well. The complex cases follow the ownership rule: a part is taken over when it is a free
// temporary and copied otherwise.
class ConstructTest : public vt::ValuesTest {};

// Reads len doubles from rdata, so it suits values that store every element. A range or a band
// stores fewer numbers than its len and must be read directly.
std::vector<double> realsIn(const Value* m) { return std::vector<double>(m->rdata, m->rdata + m->len); }

}  // namespace

TEST_F(ConstructTest, EachConstructorSetsKindShapeAndBuffer) {
  struct Case {
    const char* name;
    std::function<Value*()> make;
    L1Type l1;
    L2Type l2;
    uint32_t nrows, ncols, len;
    uint32_t minBytes;  // byte-buffer room the value needs; 0 when not a byte-buffer record
  };
  // Shape and len follow the kind. A string of 10 has 10 columns but len 9, since the terminator
  // is not counted; lists keep their slots in ncols with len 0. A range needs 16 bytes, two
  // doubles, however long it is, and an interval row has 4 numbers, so 3 rows need 96 bytes.
  // Integer, real, triangular and complex requests for one element become scalar kinds.
  const Case cases[] = {
      {"int matrix", [] { return newIntMat(2, 3); }, L1_IM, L2_INT_MATRIX, 2, 3, 6, 24},
      {"int scalar", [] { return newIntMat(1, 1); }, L1_IS, L2_INT_SCALAR, 1, 1, 1, 4},
      {"byte", [] { return newByteMat(3, 7); }, L1_PF, L2_BYTE_MATRIX, 3, 7, 21, 21},
      {"binary", [] { return newBinaryMat(1, 40); }, L1_PF, L2_BINARY_MATRIX, 1, 40, 40, 40},
      {"string", [] { return newStrMat(10); }, L1_PF, L2_STRING, 1, 10, 9, 10},
      {"list", [] { return newListMat(5); }, L1_PF, L2_LIST, 0, 5, 0, 5 * sizeof(void*)},
      {"value list", [] { return newVListMat(3); }, L1_PF, L2_VLIST, 0, 3, 0, 3 * sizeof(void*)},
      {"range", [] { return newRngMat(1, 5, 1, 2); }, L1_PF, L2_RANGE, 1, 5, 5, 16},
      {"interval", [] { return allocItvMat(3); }, L1_PF, L2_INTERVAL, 3, 4, 12, 96},
      {"mpf", [] { return allocMpfMat(2, 2); }, L1_PF, L2_MPF, 2, 2, 4, 4 * sizeof(void*)},
      {"bigint", [] { return allocBigIntMat(3, 1); }, L1_PF, L2_BIGINT, 3, 1, 3, 3 * sizeof(void*)},
      {"zeros", [] { return newZerosMat(2, 2); }, L1_RM, L2_REAL_MATRIX, 2, 2, 4, 0},
      {"zeros 1x1", [] { return newZerosMat(1, 1); }, L1_RS, L2_REAL_SCALAR, 1, 1, 1, 0},
      {"upper", [] { return newUpperMat(3); }, L1_PF, L2_UPPER, 3, 3, 9, 0},
      {"lower", [] { return newLowerMat(2); }, L1_PF, L2_LOWER, 2, 2, 4, 0},
      {"symm", [] { return newSymmMat(4); }, L1_PF, L2_SYMM, 4, 4, 16, 0},
      {"upper 1x1", [] { return newUpperMat(1); }, L1_RS, L2_REAL_SCALAR, 1, 1, 1, 0},
      {"complex", [] { return allocCompMat(6, 2, 3); }, L1_PF, L2_COMPLEX_MATRIX, 2, 3, 6, 0},
      {"complex 1x1", [] { return allocCompMat(1, 1, 1); }, L1_PF, L2_COMPLEX_SCALAR, 1, 1, 1, 0},
      {"global ref", [] { return newGvMat(42); }, L1_PF, L2_GV, 0, 42, 0, 0},
      {"user function", [] { return newUfMat(nullptr); }, L1_PF, L2_UFUNC, 0, 1, 0, 0},
      {"builtin", [] { return newBfMat(nullptr); }, L1_PF, L2_BFUNC, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    Value* m = c.make();
    EXPECT_EQ(m->l1type, c.l1) << c.name;
    EXPECT_EQ(m->l2type, c.l2) << c.name;
    EXPECT_EQ(m->nrows, c.nrows) << c.name;
    EXPECT_EQ(m->ncols, c.ncols) << c.name;
    EXPECT_EQ(m->len, c.len) << c.name;
    EXPECT_EQ(m->status, MAT_TEMP) << c.name;
    // A lower bound, so a buffer larger than requested also passes.
    if (c.minBytes) {
      EXPECT_GE(m->cap, c.minBytes) << c.name;
    }
  }
}

TEST_F(ConstructTest, ZeroFilledAndValueHoldingConstructors) {
  EXPECT_EQ(realsIn(newUpperMat(3)), std::vector<double>(9, 0.0));
  EXPECT_EQ(realsIn(allocRealMat_ini(5, 1, 5)), std::vector<double>(5, 0.0));
  EXPECT_EQ(newRealScalarMat(2.5)->rdata[0], 2.5);
  EXPECT_EQ(intData(newIntScalarMat(-7))[0], -7);
  EXPECT_EQ(byteData(newByteScalarMat(200))[0], 200);
  // One binary element keeps the matrix kind, unlike one integer or real.
  Value* bin = newBinaryScalarMat(1);
  EXPECT_EQ(bin->l2type, L2_BINARY_MATRIX);
  EXPECT_EQ(bin->len, 1u);

  // Only the start and the step are stored, in the byte buffer that rdata points into, although
  // len is 5.
  Value* r = newRngMat(1, 5, 1.0, 2.0);
  EXPECT_EQ(r->rdata, r->xdata);
  EXPECT_EQ(r->rdata[0], 1.0);
  EXPECT_EQ(r->rdata[1], 2.0);

  Value* itv = newItvMat(-1.0, 4.0, 1.0, 0.0);
  EXPECT_EQ(itv->rdata, itv->xdata);
  EXPECT_EQ(realsIn(itv), (std::vector<double>{-1.0, 4.0, 1.0, 0.0}));

  Value* s = newStrMatCopy("hello");
  EXPECT_STREQ(strData(s), "hello");
  EXPECT_EQ(s->len, 5u);
  EXPECT_EQ(s->ncols, 6u);
  // Empty text is a real string of length 0, whereas newStrMat(0) below returns the shared empty
  // value.
  Value* blank = newStrMatCopy("");
  EXPECT_EQ(blank->l2type, L2_STRING);
  EXPECT_EQ(blank->len, 0u);
}

TEST_F(ConstructTest, NoElementsGivesTheEmptyValueOrAnError) {
  // These compare pointers: the constructors hand back the one shared empty value instead of a new
  // record.
  EXPECT_EQ(newStrMat(0), theEmptyMat());
  EXPECT_EQ(newListMat(0), theEmptyMat());
  EXPECT_EQ(newIntMat(0, 5), theEmptyMat());
  EXPECT_EQ(newIntMat(5, 0), theEmptyMat());
  EXPECT_EQ(newByteMat(0, 1), theEmptyMat());
  EXPECT_EQ(newBinaryMat(1, 0), theEmptyMat());
  EXPECT_EQ(allocMpfMat(0, 3), theEmptyMat());
  EXPECT_EQ(allocEmptyBigIntMat(2, 0), theEmptyMat());
  // A value list is the exception: a request for no slots gives a new list with room for one.
  Value* vl = newVListMat(0);
  EXPECT_EQ(vl->l2type, L2_VLIST);
  EXPECT_EQ(vl->ncols, 1u);
  EXPECT_GE(vl->cap, sizeof(void*));

  // The real-pool constructors pass the request on and so refuse it.
  const std::function<Value*()> realPool[] = {
      [] { return newZerosMat(0, 3); }, [] { return newUpperMat(0); },
      [] { return allocCompMat(0, 0, 0); }, [] { return allocRealMat_ini(0, 0, 0); }};
  for (const auto& make : realPool) {
    EXPECT_THROW(make(), CommandLoopJump);
    EXPECT_TRUE(recentLinesContain("length=0"));
  }
}

TEST_F(ConstructTest, SizesBeyondTheRecordAreTheAllocationError) {
  // 70000 * 70000 is 4900000000, past 32 bits. A wrapped product would be 605032704 elements and
  // look like a plausible request.
  EXPECT_THROW(newIntMat(70000, 70000), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("bytes memory failed"));
  EXPECT_THROW(newZerosMat(100000, 100000), CommandLoopJump);
  // 0x40000000 rows of 4 numbers are exactly 2^32 elements, which would wrap to 0 in 32 bits.
  EXPECT_THROW(allocItvMat(0x40000000), CommandLoopJump);
}

TEST_F(ConstructTest, MultiprecisionElementsAreFreshOrLeftEmpty) {
  Value* f = allocMpfMat(1, 3);
  for (uint32_t i = 0; i < 3; ++i) {
    Mpf* x = static_cast<Mpf**>(f->xdata)[i];
    // Stops the test here, because the next lines dereference the element.
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->kind, MPF_FINITE);
    EXPECT_EQ(x->exponent, 0);
    EXPECT_EQ(mpz_sgn(x->mantissa), 0);
  }
  Value* z = allocBigIntMat(2, 1);
  void** elems = static_cast<void**>(z->xdata);
  ASSERT_NE(elems[0], nullptr);
  EXPECT_NE(elems[0], elems[1]);
  // The "Empty" variant allocates the pointer array but leaves the elements null, for a caller
  // that supplies its own.
  Value* e = allocEmptyMpfMat(2, 2);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(static_cast<Mpf**>(e->xdata)[i], nullptr);
}

TEST_F(ConstructTest, ComplexFromAScalarAndAMatrixRepeatsTheScalar) {
  Value* im = newZerosMat(2, 3);
  for (uint32_t i = 0; i < 6; ++i) im->rdata[i] = i;
  // The scalar is expanded into a new 2 x 3 matrix of 4.0, while the matrix part is taken over as
  // the same object.
  Value* c = newCompMat(newRealScalarMat(4.0), im);
  EXPECT_EQ(c->l2type, L2_COMPLEX_MATRIX);
  EXPECT_EQ(c->nrows, 2u);
  EXPECT_EQ(c->ncols, 3u);
  EXPECT_EQ(c->len, 6u);
  EXPECT_EQ(realsIn(compParts(c)->re), std::vector<double>(6, 4.0));
  EXPECT_EQ(compParts(c)->im, im);

  Value* re = newZerosMat(1, 4);
  Value* c2 = newCompMat(re, newRealScalarMat(-1.0));
  EXPECT_EQ(compParts(c2)->re, re);
  EXPECT_EQ(realsIn(compParts(c2)->im), std::vector<double>(4, -1.0));
  for (Value* part : {compParts(c2)->re, compParts(c2)->im}) EXPECT_EQ(part->status, 3u);
}

TEST_F(ConstructTest, ComplexPartsOfDifferentShapesAreRefused) {
  size_t bare = barePoolStat().onStack;
  // Both parts have 6 elements, so comparing lengths alone would let this pair through; rows and
  // columns must match.
  EXPECT_THROW(newCompMat(newZerosMat(2, 3), newZerosMat(3, 2)), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain(
      "Error constructing complex matrix: real and imaginary parts don't match."));
  EXPECT_EQ(barePoolStat().onStack, bare);  // nothing half-built was taken
}

TEST_F(ConstructTest, AComplexValueNeverSharesItsParts) {
  Value* held = newZerosMat(2, 2);
  linkMat(held);  // a variable holds it
  // A linked matrix may not become a part, since changing the complex value would then change the
  // variable. The part is a copy, and held gains no extra link.
  Value* c = newCompMat(held, newZerosMat(2, 2));
  EXPECT_NE(compParts(c)->re, held);
  EXPECT_EQ(held->status, 3u);
  EXPECT_EQ(compParts(c)->re->l2type, L2_REAL_MATRIX);

  Value* same = newZerosMat(2, 2);
  // The first use takes the matrix over; by the second it is already owned, so the imaginary part
  // must be a copy.
  Value* twice = newCompMat(same, same);
  EXPECT_EQ(compParts(twice)->re, same);
  EXPECT_NE(compParts(twice)->im, same);
  EXPECT_EQ(same->status, 3u);

  uint32_t trueStatus = theTrueMat()->status;  // start-up holds links on it too
  // The shared true and false values are copied too, and their link counts must come out
  // unchanged. Two 1 x 1 parts give the complex scalar kind.
  Value* fromSingletons = newCompMat(theTrueMat(), theFalseMat());
  EXPECT_EQ(fromSingletons->l2type, L2_COMPLEX_SCALAR);
  EXPECT_NE(compParts(fromSingletons)->re, theTrueMat());
  EXPECT_EQ(compParts(fromSingletons)->re->rdata[0], 1.0);
  EXPECT_EQ(theTrueMat()->status, trueStatus);

  Value* scalar = newCompScalarMat(1.5, -2.5);
  EXPECT_EQ(scalar->l2type, L2_COMPLEX_SCALAR);
  EXPECT_EQ(compParts(scalar)->im->rdata[0], -2.5);
  // Gives back the link taken by linkMat above.
  ucReleaseMat(held);
}

TEST_F(ConstructTest, CloneRMGivesAPlainCopy) {
  Value* u = newUpperMat(2);
  u->rdata[1] = 5.0;
  // The copy drops the triangular kind and keeps the full array, with the 5.0 still at element
  // (0,1).
  Value* c = cloneRM(u);
  EXPECT_NE(c, u);
  EXPECT_EQ(c->l1type, L1_RM);
  EXPECT_EQ(c->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(realsIn(c), (std::vector<double>{0.0, 5.0, 0.0, 0.0}));
  // Copying a shared constant gives a fresh temporary, not another link to the constant.
  Value* one = cloneRM(theNegOneMat());
  EXPECT_EQ(one->l2type, L2_REAL_SCALAR);
  EXPECT_EQ(one->rdata[0], -1.0);
  EXPECT_EQ(one->status, MAT_TEMP);
}

TEST_F(ConstructTest, IdentityIsABandWithOnesOnItsOnlyRow) {
  Value* id = newIdentityMat(3);
  EXPECT_EQ(id->l2type, L2_BAND);
  EXPECT_EQ(id->len, 9u);
  BandDescriptor* d = static_cast<BandDescriptor*>(id->xdata);
  EXPECT_EQ(d->lower, 0);
  EXPECT_EQ(d->upper, 0);
  // The len is 9 but one storage row of 3 numbers exists, so exactly 3 are read.
  EXPECT_EQ(std::vector<double>(id->rdata, id->rdata + 3), std::vector<double>(3, 1.0));
}
