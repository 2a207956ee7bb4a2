// Every field of the window in its place: each fraction field feeds its own species, and each
// result lands in its own field, pinned to the last character.
#include "WindowFixture.h"
#include "mixture/TgmistE.h"

#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

const QStringList kFractionFields = {"EditN2atm", "EditO2",   "EditCO2",  "EditH2O",   "EditCO",   "EditCH4",
                                     "EditC2H4",  "EditC2H6", "EditC3H8", "EditC4H10", "EditC2H2", "EditH2",
                                     "EditH2S",   "EditNO2",  "EditNO",   "EditN2",    "EditSO2"};

// One fraction field at 1, the others at 0: the molar mass and the chemical exergy shown are the
// species' own catalogue values ("%9.3f" and "%12.1f"), at the initial 298.15 K and 101.325 kPa.
struct PureSpecies {
    const char* field;
    const char* molarMass;      // Emol, " M apar."
    const char* chemicalExergy; // Edit52
};

void PrintTo(const PureSpecies& row, std::ostream* out) { *out << row.field; }

// In the window's order, top to bottom.
// clang-format off
constexpr auto kPureSpecies = std::to_array<PureSpecies>({
    // field       Emol         Edit52
    {"EditN2atm", "   28.154", "       690.0"},
    {"EditO2",    "   31.999", "      3970.0"},
    {"EditCO2",   "   44.010", "     19870.0"},
    {"EditH2O",   "   18.015", "      9500.0"},
    {"EditCO",    "   28.011", "    275100.0"},
    {"EditCH4",   "   16.043", "    831650.0"},
    {"EditC2H4",  "   28.054", "   1361100.0"},
    {"EditC2H6",  "   30.070", "   1495840.0"},
    {"EditC3H8",  "   44.097", "   2154000.0"},
    {"EditC4H10", "   58.124", "   2805800.0"},
    {"EditC2H2",  "   26.038", "   1265800.0"},
    {"EditH2",    "    2.016", "    236100.0"},
    {"EditH2S",   "   34.080", "    812000.0"},
    {"EditNO2",   "   46.005", "     55600.0"},
    {"EditNO",    "   30.006", "     88900.0"},
    {"EditN2",    "   28.013", "       720.0"},
    {"EditSO2",   "   64.063", "    313400.0"},
});
// clang-format on
static_assert(kPureSpecies.size() == kSpeciesCount, "a row per fraction field");

class EveryFractionField : public WindowTest, public ::testing::WithParamInterface<PureSpecies> {};

INSTANTIATE_TEST_SUITE_P(Window, EveryFractionField, ::testing::ValuesIn(kPureSpecies),
                         [](const auto& info) { return std::string(info.param.field); });

TEST_P(EveryFractionField, FeedsItsOwnSpecies) {
    for (const QString& name : kFractionFields)
        setText(name, name == GetParam().field ? "1" : "0");
    const std::vector<ShownBox> boxes = pressPROP();
    ASSERT_TRUE(boxes.empty()) << "unexpected box: " << boxes.front().text.toStdString();
    expectTexts({
        {"Edit21", "    1.000"},
        {"Emol", GetParam().molarMass},
        {"Edit52", GetParam().chemicalExergy},
    });
}

// A state away from the dead state (h != 0, p != p0) with every fraction different, so that two
// fractions, two constants or two result fields trading places changes at least one of the 16
// texts the command writes.
using EveryResultField = WindowTest;

TEST_F(EveryResultField, HoldsItsOwnResultAwayFromTheDeadState) {
    const std::vector<std::pair<QString, QString>> fractions = {
        {"EditN2atm", "0.611"}, {"EditO2", "0.05"},     {"EditCO2", "0.09"},   {"EditH2O", "0.1"},
        {"EditCO", "0.011"},    {"EditCH4", "0.012"},   {"EditC2H4", "0.013"}, {"EditC2H6", "0.014"},
        {"EditC3H8", "0.015"},  {"EditC4H10", "0.016"}, {"EditC2H2", "0.017"}, {"EditH2", "0.018"},
        {"EditH2S", "0.019"},   {"EditNO2", "0.002"},   {"EditNO", "0.003"},   {"EditN2", "0.004"},
        {"EditSO2", "0.005"},
    };
    for (const auto& [name, fraction] : fractions)
        setText(name, fraction);
    setText("Edit43", "1000");
    setText("Edit44", "250");
    const std::vector<ShownBox> boxes = pressPROP();
    ASSERT_TRUE(boxes.empty()) << "unexpected box: " << boxes.front().text.toStdString();
    // Each text follows from its neighbours as the properties do (v = R·T/p, u = h - R·T,
    // h + hf, flow + chemical exergy, cv = cp - R, k = cp/cv), and h + hf differs from hf, the
    // total exergy from the chemical one.
    expectTexts({
        {"Edit21", "    1.000"},
        {"Emol", "   29.183"},
        {"Edit43", "     1000.00"},
        {"Edit44", "     250.000"},
        {"Edit45", "      33.257"},
        {"Edit46", "     19078.2"},
        {"Edit47", "     27392.4"},
        {"Edit48", "    -63566.2"},
        {"Edit49", "    -36173.9"},
        {"Edit50", "       38.35"},
        {"Edit51", "     15959.7"},
        {"Edit52", "    171527.0"},
        {"Edit53", "    187486.7"},
        {"Edit54", "      44.278"},
        {"Edit55", "      35.964"},
        {"Edit56", "        1.23"},
    });
}

} // namespace
