// Number from text and Number to text on arbitrary bytes. The first byte picks the separator.
// Every text either reads as a number or is refused with the conversion message (or overflows);
// a finite value, written with each of the window's formats and read back, writes the same text.
#include "runtime/FloatFaults.h"
#include "runtime/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// "0" picks the point, "1" the comma, "2" the Arabic decimal separator (two bytes in UTF-8).
const std::string_view kSeparators[] = {".", ",", "\xd9\xab"};

struct Format {
    int width, decimals;
};
constexpr Format kFormats[] = {{9, 3}, {12, 1}, {12, 2}, {12, 3}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view separator = kSeparators[data[0] % 3];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    double value = 0;
    try {
        value = runtime::parseNumber(text, separator);
    } catch (const runtime::ConvertError& e) {
        const std::string message = e.what();
        require(message.starts_with("'") && message.ends_with("' is not a valid floating point value"));
        if (text.find('\0') == std::string::npos)
            require(message == "'" + text + "' is not a valid floating point value");
        return 0;
    } catch (const runtime::FloatError& e) {
        require(e.fault() == runtime::FloatFault::Overflow);
        return 0;
    }
    require(std::isfinite(value));

    for (const Format& f : kFormats) {
        const std::string written = runtime::formatFixed(value, f.width, f.decimals, separator);
        require(written.size() >= static_cast<std::size_t>(f.width));
        const double reread = runtime::parseNumber(written, separator);
        require(runtime::formatFixed(reread, f.width, f.decimals, separator) == written);
    }
    return 0;
}
