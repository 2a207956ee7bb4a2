#include "runtime/FloatFaults.h"

#include <cfenv>

namespace runtime {

namespace {

constexpr int kFaultFlags = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;

// The fault flags now raised, in the x87 status word or the SSE status register: double
// arithmetic and libm (log, exp, pow) raise them in the SSE register, long double arithmetic and
// feraiseexcept of an overflow in the x87 one.
int raisedFaults() noexcept { return std::fetestexcept(kFaultFlags); }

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
    // As feclearexcept(FE_ALL_EXCEPT) in a fifth of its time (20 ns against 90 on this machine;
    // every mixture operation starts here): fnclex lowers the x87 flags without storing and
    // reloading the whole x87 environment.
    unsigned int sseStatus;
    asm volatile("fnclex\n\tstmxcsr %0" : "=m"(sseStatus));
    sseStatus &= ~static_cast<unsigned int>(FE_ALL_EXCEPT);
    asm volatile("ldmxcsr %0" : : "m"(sseStatus));
#else
    std::feclearexcept(FE_ALL_EXCEPT);
#endif
}

bool floatFaultRaised() noexcept { return raisedFaults() != 0; }

void checkFloatFaults() {
    const int raised = raisedFaults();
    if (raised != 0) [[unlikely]]
        throwFault(raised);
}

} // namespace runtime
