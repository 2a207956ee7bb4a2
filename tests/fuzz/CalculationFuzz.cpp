// A whole calculation of the real window from 19 arbitrary texts (the 17 fractions in read order,
// the temperature and the pressure, separated by newlines). Whatever the texts, the command either
// fills every result field with a number or ends with exactly one of the four messages; it never
// writes an infinity or a NaN, and it leaves no floating-point fault flag raised.
#include "runtime/FloatFaults.h"
#include "runtime/NumberText.h"
#include "window/Unitzandril32.h"

#include <QApplication>
#include <QLineEdit>
#include <QString>

#include <array>
#include <cfenv>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

const std::array<const char*, 19> kInputs = {
    "EditN2atm", "EditO2",   "EditCO2",   "EditH2O",  "EditCO", "EditCH4", "EditC2H4",
    "EditC2H6",  "EditC3H8", "EditC4H10", "EditC2H2", "EditH2", "EditH2S", "EditNO2",
    "EditNO",    "EditN2",   "EditSO2",   "Edit43",   "Edit44",
};

// Written by the command: the sum, the molar mass, then the state and the twelve properties.
const std::array<const char*, 16> kOutputs = {
    "Edit21", "Emol",   "Edit43", "Edit44", "Edit45", "Edit46", "Edit47", "Edit48",
    "Edit49", "Edit50", "Edit51", "Edit52", "Edit53", "Edit54", "Edit55", "Edit56",
};

// Made once and kept to the end of the process (the fuzzer exits without unwinding).
QApplication* application = nullptr;
TFZANDRIL* window = nullptr;

QLineEdit* field(const char* name) {
    QLineEdit* edit = window->findChild<QLineEdit*>(name);
    require(edit != nullptr);
    return edit;
}

bool isOneOfTheMessages(const std::string& message) {
    return message == "Invalid floating point operation" || message == "Floating point division by zero" ||
           message == "Floating point overflow" ||
           (message.starts_with("'") && message.ends_with("' is not a valid floating point value"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QApplication(*argc, *argv);
    window = new TFZANDRIL;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (const char* name : kInputs) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        field(name)->setText(QString::fromUtf8(input.substr(start, end - start)));
        start = std::min(end + 1, input.size());
    }
    std::array<QString, kOutputs.size()> before;
    for (std::size_t i = 0; i < kOutputs.size(); ++i)
        before[i] = field(kOutputs[i])->text();

    bool failed = false;
    try {
        window->PROPClick(nullptr);
    } catch (const runtime::FloatError& e) {
        require(isOneOfTheMessages(e.what()));
        failed = true;
    } catch (const runtime::ConvertError& e) {
        require(isOneOfTheMessages(e.what()));
        failed = true;
    }
    require(std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID) == 0);

    for (std::size_t i = 0; i < kOutputs.size(); ++i) {
        const QString text = field(kOutputs[i])->text();
        if (failed && text == before[i])
            continue;
        // A written field holds a number of the window's own format: it reads back as a finite value.
        require(!text.contains(u"INF") && !text.contains(u"NAN"));
        const double value = runtime::parseNumber(text.toStdString(), ".");
        require(value == value);
    }
    return 0;
}
