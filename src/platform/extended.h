#pragma once
// The arithmetic rule of the whole program, kept in this one place:
//
//  * every formula is evaluated in `ext`, the x87 80-bit extended format
//    (64-bit significand, round to nearest even), from double operands;
//  * its result is rounded to double once, when it is stored, by toDouble();
//  * a store that is not a finite double is a floating-point fault, raised as
//    an exception with the platform's message (see fpfault.h).
//
// The build uses -ffp-contract=off and never fast-math, so the compiler keeps
// every extended rounding where the source puts it. Plain double expressions
// are evaluated in SSE double precision on x86-64 and must not be used for
// formulas.
#include <cfloat>
#include <cmath>

#include "fpfault.h"

namespace kelvora {

using ext = long double;
static_assert(LDBL_MANT_DIG == 64, "the numbers need the x87 80-bit extended format");

// Classifies a store that did not give a finite double. Operands are always
// finite doubles, and one extended operation on them cannot overflow the
// extended range, so: NaN comes from an invalid operation (0/0, the square
// root of a negative number), an infinity from a division by zero, and a
// finite extended value that rounds to infinity is an overflow of the store.
[[noreturn]] void RaiseStoreFault(ext value);

// Rounds an extended result to double, as the assignment does. Underflow and
// inexact results pass silently. The check is one compare on the hot path.
inline double toDouble(ext value) {
  const double rounded = static_cast<double>(value);
  if (__builtin_expect(!(std::fabs(rounded) <= DBL_MAX), 0)) RaiseStoreFault(value);
  return rounded;
}

// The period constant 2*pi held at extended precision: mantissa
// C90FDAA22168C236, one unit in the last place above the extended value
// nearest to 2*pi. The periods depend on this exact bit pattern.
inline constexpr ext kTwoPi = 0xC90FDAA22168C236p-61L;

}  // namespace kelvora
