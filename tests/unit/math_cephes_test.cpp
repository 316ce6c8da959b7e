// The special-function library against reference values, and its values at poles.
#include <gtest/gtest.h>
#include <cmath>
#include "kernels/special/cephes.h"

namespace {

// 2F1 of one argument, as the builtin takes a scalar.
double hyp2f1(double a, double b, double c, double x) {
  double r;
  cephes::hyp2f1Map(a, b, c, &x, &r, 1);
  return r;
}

TEST(CephesTest, ReferenceValues) {
  struct Case { const char* name; double got, want; } cases[] = {
      {"beta", cephes::beta(2, 3), 1.0 / 12},
      {"beta negative", cephes::beta(-0.5, 2), -4},
      {"jv", cephes::jv(0.5, 2), 0.51301613656182775167},
      {"iv", cephes::iv(1.5, 3), 3.0994834567256358101},
      {"i0e", cephes::i0e(3), 0.24300035416182539847},
      {"i0e large", cephes::i0e(1000), 0.012617240455891256585},
      {"i1e large", cephes::i1e(1000), 0.01261093025692862947},
      {"k0", cephes::k0(2), 0.11389387274953343565},
      {"k0e large", cephes::k0e(1000), 0.039628321600754217116},
      {"k1e large", cephes::k1e(1000), 0.039648130812960210482},
      {"ellpk", cephes::ellpk(0.3), 2.0753631352924690784},
      {"ellpk m<0", cephes::ellpk(2), 1.3110287771460599052},
      {"ellpe", cephes::ellpe(0.3), 1.2416705679458227773},
      {"ellik", cephes::ellik(1.2, 0.5), 1.3407335236601329956},
      {"ellik turns", cephes::ellik(5, 0.5), 5.9636433750853417982},
      {"ellik m<0", cephes::ellik(1, -2), 0.82956088578834131944},
      {"ellie", cephes::ellie(5, 0.5), 4.2580286259741444089},
      {"igamc", cephes::igamc(2, 3), 0.19914827347145577192},
      {"incbet", cephes::incbet(2, 3, 0.4), 0.5248},
      {"hyperg", cephes::hyperg(1, 2, 0.5), 1.2974425414002562937},
      {"hyp2f1", hyp2f1(1, 1, 2, 0.5), 1.3862943611198906},
      {"hyp2f1 near 1", hyp2f1(0.5, 0.3, 2.1, 0.95), 1.1125161836210119555},
      {"hyp2f1 negative", hyp2f1(0.5, 0.3, 2.1, -3), 0.87687144184478262742},
      {"hyp2f1 at 1", hyp2f1(0.5, 0.3, 2.1, 1), 1.1285555804138065283},
      {"spence", cephes::spence(0.2), 1.0747946000082484487},
      {"spence large", cephes::spence(3), -1.4367463668836809464},
      {"spence small", cephes::spence(1e-10), 1.6449340644456411528},
      {"zeta", cephes::zeta(3.5, 0.3), 68.102656052432289846},
      {"zeta negative q", cephes::zeta(2, -0.5), 8.9348022005446793094},
      {"zetac large", cephes::zetac(60), 8.6736173801199337283e-19},
      {"zetac below 1", cephes::zetac(0.5), -2.4603545088095868129},
      {"ndtri", cephes::ndtri(0.975), 1.959963984540054},
      {"ellpj phi", [] { double s, c, d, p; cephes::ellpj(10, 0.9, &s, &c, &d, &p); return p; }(), 5.9752822590846246092},
      {"fresnel S", [] { double s, c; cephes::fresnl(3, &s, &c); return s; }(), 0.4963129989673750361},
      {"fresnel C", [] { double s, c; cephes::fresnl(3, &s, &c); return c; }(), 0.60572078929768562956},
      {"Si", [] { double s, c; cephes::sici(5, &s, &c); return s; }(), 1.5499312449446741373},
      {"Ci", [] { double s, c; cephes::sici(5, &s, &c); return c; }(), -0.19002974965664387862},
      {"Shi", [] { double s, c; cephes::shichi(50, &s, &c); return s; }(), 52928184485658454815.0},
      {"Chi", [] { double s, c; cephes::shichi(1, &s, &c); return c; }(), 0.83786694098020824089},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, std::fabs(c.want) * 1e-13) << c.name;
}

// The inverses of the incomplete gamma and beta functions to the rounding of the root (mpmath's, at
// 40 digits), on either side of y = 1/2, where the last step is taken on the function or on its
// complement; the first igami was 14 ulp off when the inverse was worked wholly in long double.
TEST(CephesTest, InversesToTheRoundingOfTheRoot) {
  struct Case { double got, want; } cases[] = {
      {cephes::igami(0.18051215131276843, 0.8747240518482778), 6.4730593331096797973e-6},
      {cephes::igami(10, 0.999999), 1.276818787868555978},
      {cephes::igami(2.5, 0.1), 4.6181784498905591504},
      {cephes::igami(100, 1e-20), 222.65692126110918137},
      {cephes::incbi(2, 3, 0.3), 0.27238394207510534103},
      {cephes::incbi(0.5, 0.5, 0.9), 0.97552825814757679684},
      {cephes::incbi(50, 50, 0.999), 0.65125217340294775431},
      {cephes::incbi(0.1, 2.7, 0.32), 3.0150776663168890689e-6},
  };
  // Within one unit of the last place: rounded to the nearest here, within one on any libm.
  for (const Case& c : cases) EXPECT_LE(std::fabs(c.got - c.want), std::nextafter(c.want, HUGE_VAL) - c.want) << c.want;
}

TEST(CephesTest, PolesAndDomainsGiveValues) {
  EXPECT_EQ(cephes::k0(0), HUGE_VAL);
  EXPECT_TRUE(std::isnan(cephes::k1(-1)));
  EXPECT_EQ(cephes::ellpk(0), HUGE_VAL);
  EXPECT_TRUE(std::isnan(cephes::ellpk(-1)));
  EXPECT_EQ(cephes::zeta(1, 2), HUGE_VAL);
  EXPECT_TRUE(std::isnan(cephes::zeta(0.5, 2)));
  EXPECT_EQ(cephes::zeta(2, -3), HUGE_VAL);
  EXPECT_EQ(cephes::rgamma(-2), 0.0);
  EXPECT_TRUE(std::isnan(cephes::igam(-1, 2)));
  EXPECT_TRUE(std::isnan(cephes::incbet(2, 3, 1.5)));
  EXPECT_TRUE(std::isnan(cephes::spence(-1)));
  EXPECT_EQ(cephes::ei(0), -HUGE_VAL);
  EXPECT_EQ(cephes::ndtri(0), -HUGE_VAL);
  EXPECT_TRUE(std::isnan(hyp2f1(1, 1, 2, 2)));
  EXPECT_EQ(hyp2f1(1, 1, -2, 0.5), HUGE_VAL);
  EXPECT_NEAR(hyp2f1(-2, 1, -3, 0.5), 1 + 2.0 / 3 * 0.5 + 1.0 / 3 * 0.25 * 0.5 * 2, 1e-15);
  EXPECT_EQ(cephes::ellik(123.4, 0), 123.4);
  double s, c;
  cephes::fresnl(HUGE_VAL, &s, &c);
  EXPECT_EQ(s, 0.5);
  cephes::sici(-HUGE_VAL, &s, &c);
  EXPECT_NEAR(s, -M_PI / 2, 1e-15);
  EXPECT_TRUE(std::isnan(cephes::psi(-2)) || std::isinf(cephes::psi(-2)));
  EXPECT_TRUE(std::isnan(cephes::hyperg(1, -2, 0.5)) || std::isinf(cephes::hyperg(1, -2, 0.5)));
}

// ψ and 1/Γ take their reflection from the distance to the nearest pole, as Γ does: close to
// a pole they keep full precision.
TEST(CephesTest, ReflectionNearPoles) {
  struct Case { double x, psi, rgamma; } cases[] = {
      {-2.9999999, -9999998.7602478197147, -5.9999992365098853269e-7},
      {-0.9999999, -9999999.5824789588889, -9.9999995719519835593e-8},
      {-50.0000001, 10000003.805128373556, -3.0414105485513501273e+57},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(cephes::psi(c.x), c.psi, 1e-14 * std::fabs(c.psi)) << c.x;
    EXPECT_NEAR(cephes::rgamma(c.x), c.rgamma, 1e-14 * std::fabs(c.rgamma)) << c.x;
  }
}

}  // namespace
