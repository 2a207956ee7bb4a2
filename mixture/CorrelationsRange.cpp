#include "mixture/CorrelationsRange.h"

#include "runtime/NumberText.h"

std::string outsideCorrelationsWarning(std::string_view subject) {
    return std::string(subject) + " lies outside " + runtime::numberText(kCorrelationsLow) + " K to " +
           runtime::numberText(kCorrelationsHigh) + " K, the range the correlations were made for";
}
