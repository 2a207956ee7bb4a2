// Thousands of presses of PROP in one window, with random valid and invalid texts and the error
// boxes closed in between. After every press the window must hold exactly what a freshly created
// window shows for the same texts: nothing carries over from one calculation to the next (no
// leftover fault flag, no stale field). The sanitizer build runs the same presses for leaks.
#include "WindowFixture.h"
#include "mixture/TgmistE.h"

#include <QLineEdit>

#include <array>
#include <random>

namespace {

class StressTest : public WindowTest {
protected:
    std::mt19937_64 random{20020521};

    bool chance(double p) { return std::bernoulli_distribution(p)(random); }
    double uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    }
    template <class T> const T& pick(const std::vector<T>& options) {
        return options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(random)];
    }

    // A number as a user might type it: plain, with blanks, with a sign or an exponent.
    QString typed(double value) {
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0:
            return QString::number(value, 'f', 4);
        case 1:
            return " " + QString::number(value, 'g', 6) + "  ";
        case 2:
            return QString::number(value, 'e', 3);
        default:
            return (value >= 0 ? "+" : "") + QString::number(value, 'g', 12);
        }
    }

    QString badText() {
        return pick<QString>({"", "abc", "1,5", "\t1", "0 .5", "1e5000", "--1", "1e309", "."});
    }

    QString fraction() {
        if (chance(0.03))
            return badText();
        if (chance(0.5))
            return "0";
        return typed(chance(0.05) ? uniform(-1, 3) : uniform(0, 1));
    }

    QString temperature() {
        if (chance(0.05))
            return badText();
        if (chance(0.05))
            return pick<QString>({"0", "-50", "1e100", "1e-320", "3e2"});
        return typed(uniform(200, 2000));
    }

    QString pressure() {
        if (chance(0.05))
            return badText();
        if (chance(0.05))
            return pick<QString>({"0", "-1", "1e-300", "1e300"});
        return typed(uniform(1, 10000));
    }
};

constexpr auto kFractionFields = std::to_array<const char*>(
    {"EditN2atm", "EditO2", "EditCO2", "EditH2O", "EditCO", "EditCH4", "EditC2H4", "EditC2H6", "EditC3H8",
     "EditC4H10", "EditC2H2", "EditH2", "EditH2S", "EditNO2", "EditNO", "EditN2", "EditSO2"});
static_assert(kFractionFields.size() == kSpeciesCount, "a field per species");

TEST_F(StressTest, EveryPressMatchesAFreshWindow) {
    constexpr int kPresses = 2000;
    int failures = 0;
    for (int press = 0; press < kPresses && !HasFailure(); ++press) {
        SCOPED_TRACE(testing::Message() << "press " << press);
        for (const char* name : kFractionFields)
            setText(name, fraction());
        setText("Edit43", temperature());
        setText("Edit44", pressure());

        // The fresh window starts from every text the long-lived one holds now, outputs included.
        TFZANDRIL fresh;
        for (QLineEdit* field : window.findChildren<QLineEdit*>())
            fresh.findChild<QLineEdit*>(field->objectName())->setText(field->text());
        const std::vector<ShownBox> expectedBoxes = runClosingBoxes(
            [&] { QTest::mouseClick(fresh.findChild<QPushButton*>("PROP"), Qt::LeftButton); });

        const std::vector<ShownBox> boxes = pressPROP();
        ASSERT_EQ(boxes.size(), expectedBoxes.size());
        if (!boxes.empty()) {
            ++failures;
            EXPECT_EQ(boxes.front().text, expectedBoxes.front().text);
        }
        for (QLineEdit* field : fresh.findChildren<QLineEdit*>())
            EXPECT_EQ(text(field->objectName()), field->text()) << field->objectName().toStdString();
    }
    // Both kinds of outcome were met many times.
    EXPECT_GT(failures, kPresses / 10);
    EXPECT_LT(failures, kPresses * 9 / 10);
}

} // namespace
