#pragma once

#include <stdexcept>

namespace runtime {

// The floating-point faults that end a calculation. Underflow, denormal operands and inexact
// results are not faults: they pass silently.
enum class FloatFault { InvalidOperation, DivisionByZero, Overflow };

// "Invalid floating point operation", "Floating point division by zero", "Floating point overflow".
const char* faultMessage(FloatFault fault) noexcept;

// A calculation ended by a floating-point fault; what() is the fault's message.
class FloatError : public std::runtime_error {
public:
    explicit FloatError(FloatFault fault);
    FloatFault fault() const noexcept { return fault_; }

private:
    FloatFault fault_;
};

// Clears every IEEE status flag.
void clearFloatFaults() noexcept;

// Whether a fault flag (division by zero, overflow, invalid operation) is raised: the test of
// checkFloatFaults, without throwing or clearing.
bool floatFaultRaised() noexcept;

// Throws FloatError for a raised fault flag, after clearing all flags, so no fault leaks into the
// next calculation. Within one checked step an overflow or a division by zero came before an
// invalid operation (an infinity may turn into NaN later, a NaN never into an infinity), so they
// are named first.
void checkFloatFaults();

// Checks the flags once `value` is computed and returns it. The empty asm pins the value:
// the arithmetic that produced it cannot be moved past the flag test.
inline double checked(double value) {
#if defined(__x86_64__)
    asm volatile("" : "+x"(value)); // in its SSE register
#else
    asm volatile("" : "+m"(value));
#endif
    checkFloatFaults();
    return value;
}

} // namespace runtime
