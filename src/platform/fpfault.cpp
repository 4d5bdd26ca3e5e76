#include "fpfault.h"

#include <cmath>

#include "extended.h"

namespace kelvora {

const char* FaultMessage(FpFault fault) {
  switch (fault) {
    case FpFault::Invalid:
      return "Invalid floating point operation";
    case FpFault::DivideByZero:
      return "Floating point division by zero";
    case FpFault::Overflow:
      return "Floating point overflow";
  }
  return "Invalid floating point operation";
}

void RaiseFault(FpFault fault) { throw FloatingPointError(fault); }

void RaiseStoreFault(ext value) {
  if (std::isnan(value)) RaiseFault(FpFault::Invalid);
  if (std::isinf(value)) RaiseFault(FpFault::DivideByZero);
  RaiseFault(FpFault::Overflow);
}

}  // namespace kelvora
