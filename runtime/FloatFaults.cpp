#include "runtime/FloatFaults.h"

#include <cfenv>

namespace runtime {

namespace {

constexpr int kFaultFlags = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;

// The fault flags now raised. Reading a status register costs about 5 ns (it waits for the
// floating-point work in flight), and the calculation checks some 500 times: on x86-64 only the
// SSE status register is read, where double arithmetic and libm (log, exp, pow) raise their
// flags; the x87 status word, which only long double arithmetic and feraiseexcept of overflow,
// underflow or inexact touch, would double the cost. MXCSR keeps the flags in the bits of the
// FE_ constants.
int raisedFaults() noexcept {
#if defined(__x86_64__)
    unsigned int sseStatus;
    asm volatile("stmxcsr %0" : "=m"(sseStatus));
    return static_cast<int>(sseStatus) & kFaultFlags;
#else
    return std::fetestexcept(kFaultFlags);
#endif
}

[[noreturn]] void throwFault(int raised) {
    clearFloatFaults();
    if (raised & FE_DIVBYZERO)
        throw FloatError(FloatFault::DivisionByZero);
    if (raised & FE_OVERFLOW)
        throw FloatError(FloatFault::Overflow);
    throw FloatError(FloatFault::InvalidOperation);
}

} // namespace

const char* faultMessage(FloatFault fault) noexcept {
    switch (fault) {
    case FloatFault::InvalidOperation:
        return "Invalid floating point operation";
    case FloatFault::DivisionByZero:
        return "Floating point division by zero";
    case FloatFault::Overflow:
        return "Floating point overflow";
    }
    return "Invalid floating point operation";
}

FloatError::FloatError(FloatFault fault) : std::runtime_error(faultMessage(fault)), fault_(fault) {}

void clearFloatFaults() noexcept {
#if defined(__x86_64__)
    // As feclearexcept(FE_ALL_EXCEPT), in a fifth of its time: fnclex lowers the x87 flags
    // without storing and reloading the whole x87 environment.
    unsigned int sseStatus;
    asm volatile("fnclex\n\tstmxcsr %0" : "=m"(sseStatus));
    sseStatus &= ~static_cast<unsigned int>(FE_ALL_EXCEPT);
    asm volatile("ldmxcsr %0" : : "m"(sseStatus));
#else
    std::feclearexcept(FE_ALL_EXCEPT);
#endif
}

void checkFloatFaults() {
    const int raised = raisedFaults();
    if (raised != 0) [[unlikely]]
        throwFault(raised);
}

} // namespace runtime
