#pragma once
// Floating-point faults, the way the platform reports them: as errors that
// abandon the running command. Underflow and inexact results are never faults.
#include "errors.h"

namespace kelvora {

enum class FpFault { Invalid, DivideByZero, Overflow };

// "Invalid floating point operation", "Floating point division by zero",
// "Floating point overflow".
const char* FaultMessage(FpFault fault);

class FloatingPointError : public Error {
 public:
  explicit FloatingPointError(FpFault fault) : Error(FaultMessage(fault)), fault_(fault) {}
  FpFault fault() const { return fault_; }

 private:
  FpFault fault_;
};

[[noreturn]] void RaiseFault(FpFault fault);

}  // namespace kelvora
