// sin(pi x) and cos(pi x) of any x: Boost's routines, given x reduced by whole turns where they
// cannot take it.
#pragma once
#include <cmath>
#include <limits>
#include <boost/math/policies/policy.hpp>
#include <boost/math/special_functions/cos_pi.hpp>
#include <boost/math/special_functions/sin_pi.hpp>

// Boost finds the parity of x's whole part by converting it to an int, which a magnitude of 2^31
// or more overflows (undefined, and in practice every such x counted even, so an odd whole part
// gave the wrong sign), as NaN and the infinities do. Past 2^31 x goes in as fmod(x, 2): exact,
// of the same sign, and of the same sine and cosine of pi times it. Below, x goes in as it is, so
// those answers are Boost's to the bit. NaN and the infinities have no such value.
template <class T>
bool piTurnsReduce(T* x) {
  if (std::fabs(*x) < T(0x1p31)) return true;
  if (!(std::fabs(*x) <= std::numeric_limits<T>::max())) return false;
  *x = std::fmod(*x, T(2));
  return true;
}

template <class T, class Policy>
T sinPiTurns(T x, const Policy& pol) {
  return piTurnsReduce(&x) ? T(boost::math::sin_pi(x, pol)) : std::numeric_limits<T>::quiet_NaN();
}
template <class T, class Policy>
T cosPiTurns(T x, const Policy& pol) {
  return piTurnsReduce(&x) ? T(boost::math::cos_pi(x, pol)) : std::numeric_limits<T>::quiet_NaN();
}
template <class T>
T sinPiTurns(T x) {
  return sinPiTurns(x, boost::math::policies::policy<>());
}
template <class T>
T cosPiTurns(T x) {
  return cosPiTurns(x, boost::math::policies::policy<>());
}
