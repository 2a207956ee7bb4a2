// The calculation command behind PROP, run on the real window under a point separator: what it
// writes, where an error ends it, and the box that shows the error.
#include "WindowFixture.h"
#include "window/ErrorDisplay.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSet>

#include <cmath>
#include <ostream>
#include <utility>
#include <vector>

namespace {

// The gas constant of the derived properties [kJ/(kmol·K)].
constexpr double kR = 8.3142;

const QStringList kFractionFields = {"EditN2atm", "EditO2",   "EditCO2",  "EditH2O",   "EditCO",   "EditCH4",
                                     "EditC2H4",  "EditC2H6", "EditC3H8", "EditC4H10", "EditC2H2", "EditH2",
                                     "EditH2S",   "EditNO2",  "EditNO",   "EditN2",    "EditSO2"};
const QStringList kPropertyFields = {"Edit45", "Edit46", "Edit47", "Edit48", "Edit49", "Edit50",
                                     "Edit51", "Edit52", "Edit53", "Edit54", "Edit55", "Edit56"};

double shownValue(const QString& text) {
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        throw std::runtime_error("not a shown number: '" + text.toStdString() + "'");
    return value;
}

class CommandTest : public WindowTest {
protected:
    double value(const QString& name) const { return shownValue(text(name)); }

    void setFractions(const std::vector<std::pair<QString, QString>>& fractions) {
        for (const QString& name : kFractionFields)
            setText(name, " 0");
        for (const auto& [name, fraction] : fractions)
            setText(name, fraction);
    }

    // Presses PROP and expects the command to end without an error box.
    void pressWithoutError() {
        const std::vector<ShownBox> boxes = pressPROP();
        ASSERT_TRUE(boxes.empty()) << "unexpected box: " << boxes.front().text.toStdString();
    }
};

TEST_F(CommandTest, InitialTextsGiveTheStateOfAir) {
    ASSERT_NO_FATAL_FAILURE(pressWithoutError());

    // Texts fixed to the last character: the summary, the state written back right-justified in
    // twelve, the zero properties at the dead state without a minus sign, and k.
    expectTexts({
        {"Edit21", "    1.000"},
        {"Emol", "   28.961"},
        {"Edit43", "      298.15"},
        {"Edit44", "     101.325"},
        {"Edit45", "      24.465"},
        {"Edit47", "         0.0"},
        {"Edit50", "        0.00"},
        {"Edit51", "         0.0"},
        {"Edit56", "        1.40"},
    });

    // The published figures for air at 298.15 K and 101.325 kPa are given to about three
    // significant digits; each tolerance is half a unit of the last digit given.
    struct Approximate {
        QString field;
        double value;
        double tolerance;
    };
    const std::vector<Approximate> approximate = {
        {"Edit45", 24.5, 0.05}, // v [m3/kmol]
        {"Edit46", -2.48e3, 5}, // u [kJ/kmol]
        {"Edit48", -124, 0.5},  // hf [kJ/kmol]
        {"Edit49", -124, 0.5},  // total enthalpy [kJ/kmol]
        {"Edit52", 105, 0.5},   // chemical exergy [kJ/kmol]
        {"Edit53", 105, 0.5},   // total exergy [kJ/kmol]
        {"Edit54", 29.1, 0.05}, // cp [kJ/(kmol·K)]
        {"Edit55", 20.8, 0.05}, // cv [kJ/(kmol·K)]
    };
    for (const Approximate& row : approximate)
        EXPECT_NEAR(value(row.field), row.value, row.tolerance) << row.field.toStdString();

    // Every value field is written right-justified in twelve characters.
    for (const QString& name : kPropertyFields)
        EXPECT_EQ(text(name).size(), 12) << name.toStdString() << " '" << text(name).toStdString() << "'";
}

// u = h - R·T and cv = cp - R hold in every run; they also show that each value lands in its own
// field. A shown value is off by at most half a unit of its last decimal, so a difference of two
// shown values by at most one unit.
TEST_F(CommandTest, InternalEnergyAndCvFollowFromTheirNeighbours) {
    struct State {
        std::vector<std::pair<QString, QString>> fractions;
        QString T, p;
    };
    const std::vector<State> states = {
        {{{"EditN2atm", "0.7901"}, {"EditO2", "0.2099"}}, "1000", "200"},
        {{{"EditCH4", "1"}}, "500", "101.325"},
        {{{"EditCO2", "0.12"}, {"EditH2O", "0.1"}, {"EditN2", "0.7"}, {"EditSO2", "0.08"}},
         "1773.15",
         "5000"},
        {{{"EditC2H2", "0.5"}, {"EditC4H10", "0.25"}, {"EditH2S", "0.25"}}, "350", "10"},
    };
    for (const State& state : states) {
        SCOPED_TRACE(("T = " + state.T + ", p = " + state.p).toStdString());
        setFractions(state.fractions);
        setText("Edit43", state.T);
        setText("Edit44", state.p);
        ASSERT_NO_FATAL_FAILURE(pressWithoutError());
        const double T = value("Edit43");
        EXPECT_NEAR(value("Edit46"), value("Edit47") - kR * T, 0.1);
        EXPECT_NEAR(value("Edit55"), value("Edit54") - kR, 0.001);
        EXPECT_NEAR(value("Edit45"), kR * T / value("Edit44"), 0.001);
    }
}

TEST_F(CommandTest, AllFractionsZeroShowZeroPropertiesExceptTheStateTerms) {
    setFractions({});
    ASSERT_NO_FATAL_FAILURE(pressWithoutError());
    expectTexts({
        {"Edit21", "    0.000"},
        {"Emol", "    0.000"},
        {"Edit45", "      24.465"},
        {"Edit46", "     -2478.9"},
        {"Edit47", "         0.0"},
        {"Edit48", "         0.0"},
        {"Edit49", "         0.0"},
        {"Edit50", "        0.00"},
        {"Edit51", "         0.0"},
        {"Edit52", "         0.0"},
        {"Edit53", "         0.0"},
        {"Edit54", "       0.000"},
        {"Edit55", "      -8.314"},
        {"Edit56", "        0.00"},
    });
}

TEST_F(CommandTest, FractionsAreUsedAsTypedWithoutNormalising) {
    setText("Edit43", "800");
    setText("Edit44", "500");
    setFractions({{"EditN2atm", "0.7901"}, {"EditO2", "0.2099"}});
    ASSERT_NO_FATAL_FAILURE(pressWithoutError());
    const QMap<QString, QString> single = fieldTexts();
    setFractions({{"EditN2atm", "1.5802"}, {"EditO2", "0.4198"}});
    ASSERT_NO_FATAL_FAILURE(pressWithoutError());

    EXPECT_EQ(text("Edit21"), "    2.000");
    // Twice a value shown to d decimals is off by at most one unit of the last decimal, and the
    // doubled run's own rounding adds half a unit.
    const auto twice = [&](const QString& name, double unit) {
        EXPECT_NEAR(value(name), 2 * shownValue(single[name]), 1.5 * unit) << name.toStdString();
    };
    twice("Emol", 0.001);
    twice("Edit54", 0.001);                      // cp
    twice("Edit47", 0.1);                        // h
    twice("Edit48", 0.1);                        // hf
    twice("Edit49", 0.1);                        // total enthalpy
    twice("Edit50", 0.01);                       // s
    EXPECT_EQ(text("Edit45"), single["Edit45"]); // v depends on the state only
    // cv and u follow from the doubled cp and h; they do not double.
    EXPECT_NEAR(value("Edit55"), value("Edit54") - kR, 0.001);
    EXPECT_NEAR(value("Edit46"), value("Edit47") - kR * 800, 0.1);
    EXPECT_GT(std::abs(value("Edit55") - 2 * shownValue(single["Edit55"])), 1);
}

TEST_F(CommandTest, FractionsThatDoNotSumToOneAreShownWithoutWarning) {
    setFractions({{"EditCO2", "0.25"}, {"EditCO", "-0.5"}, {"EditH2", "0.75"}});
    ASSERT_NO_FATAL_FAILURE(pressWithoutError());
    EXPECT_EQ(text("Edit21"), "    0.500");
}

TEST_F(CommandTest, TheStateIsWrittenBackRoundedAndTheNextRunReadsTheRoundedText) {
    setText("Edit43", "3e2");
    ASSERT_NO_FATAL_FAILURE(pressWithoutError());
    EXPECT_EQ(text("Edit43"), "      300.00");
    EXPECT_EQ(text("Edit44"), "     101.325");

    // At 1 kPa the molar volume R·T/p shows the temperature to a thousandth of a kelvin.
    setText("Edit43", "400.4449");
    setText("Edit44", "1");
    ASSERT_NO_FATAL_FAILURE(pressWithoutError());
    EXPECT_EQ(text("Edit43"), "      400.44");
    EXPECT_EQ(text("Edit44"), "       1.000");
    const QString firstVolume = text("Edit45");

    ASSERT_NO_FATAL_FAILURE(pressWithoutError());
    const QMap<QString, QString> secondRun = fieldTexts();
    EXPECT_NE(secondRun["Edit45"], firstVolume);

    setText("Edit43", "400.44");
    ASSERT_NO_FATAL_FAILURE(pressWithoutError());
    EXPECT_EQ(fieldTexts(), secondRun);
}

// After an error: the one box, and exactly which fields hold new texts.
struct ErrorCase {
    const char* name;
    std::vector<std::pair<QString, QString>> inputs;
    QString message;
    QSet<QString> written;
};

void PrintTo(const ErrorCase& row, std::ostream* out) { *out << row.name; }

const QSet<QString> kNothing;
const QSet<QString> kSummary = {"Edit21", "Emol"};

class CommandErrorTest : public CommandTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(CommandErrorTest, EndsWhereTheErrorArisesAndShowsItInTheBox) {
    const ErrorCase& row = GetParam();
    // Texts the command would never write, so every field it writes shows a change.
    for (const QString& name : kPropertyFields + QStringList{"Edit21", "Emol"})
        setText(name, "previous");
    for (const auto& [name, input] : row.inputs)
        setText(name, input);
    const QMap<QString, QString> before = fieldTexts();

    const std::vector<ShownBox> boxes = pressPROP();

    ASSERT_EQ(boxes.size(), 1u);
    const ShownBox& box = boxes.front();
    EXPECT_EQ(box.className, "QMessageBox");
    EXPECT_EQ(box.text, row.message);
    EXPECT_EQ(box.title, applicationTitle(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});

    QSet<QString> changed;
    const QMap<QString, QString> after = fieldTexts();
    for (auto field = after.cbegin(); field != after.cend(); ++field)
        if (before.value(field.key()) != field.value())
            changed.insert(field.key());
    EXPECT_EQ(changed, row.written);
}

const ErrorCase kErrorCases[] = {
    {"BadFraction", {{"EditCO2", " 0,5 "}}, "' 0,5 ' is not a valid floating point value.", kNothing},
    {"EmptyFraction", {{"EditH2O", ""}}, "'' is not a valid floating point value.", kNothing},
    {"TabInFraction", {{"EditCO", "\t0"}}, "'\t0' is not a valid floating point value.", kNothing},
    // C2H2 is read before H2 although H2 comes first in the composition.
    {"FirstBadFractionInReadOrder",
     {{"EditH2", "h2"}, {"EditC2H2", "c2h2"}},
     "'c2h2' is not a valid floating point value.",
     kNothing},
    {"OverflowingFraction", {{"EditNO", "1e309"}}, "Floating point overflow.", kNothing},
    {"OverflowingSum",
     {{"EditN2atm", "1.5e308"}, {"EditO2", "1.5e308"}},
     "Floating point overflow.",
     kNothing},
    {"BadTemperature",
     {{"Edit43", " 298.15 K"}},
     "' 298.15 K' is not a valid floating point value.",
     kSummary},
    {"BadPressure", {{"Edit44", "1 atm"}}, "'1 atm' is not a valid floating point value.", kSummary},
    {"BadTemperatureAndPressure",
     {{"Edit43", "T?"}, {"Edit44", "p?"}},
     "'T?' is not a valid floating point value.",
     kSummary},
    {"ZeroTemperature", {{"Edit43", "0"}}, "Invalid floating point operation.", kSummary},
    {"NegativeTemperature",
     {{"Edit43", "-10"}, {"Edit44", "0"}},
     "Invalid floating point operation.",
     kSummary},
    {"ZeroPressure", {{"Edit44", "0"}}, "Floating point division by zero.", kSummary},
    {"NegativePressure", {{"Edit44", "-101.325"}}, "Invalid floating point operation.", kSummary},
    {"TemperatureBeyondTheDoubleRange", {{"Edit43", "1e100"}}, "Floating point overflow.", kSummary},
};

INSTANTIATE_TEST_SUITE_P(Window, CommandErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandTest, TheWindowTakesTheNextCommandAfterAnError) {
    setText("Edit44", "0");
    ASSERT_EQ(pressPROP().size(), 1u);
    EXPECT_EQ(text("Edit45"), "");
    setText("Edit44", "101.325");
    ASSERT_NO_FATAL_FAILURE(pressWithoutError());
    EXPECT_EQ(text("Edit45"), "      24.465");
}

} // namespace
