// Random inputs, plausible and absurd, to every component: each gives a finite result whose
// balance holds its guarantees, or ends with one of the three errors. Never a NaN, an infinity or
// another exception.
#include "ComponentFixtures.h"

#include "process/Errors.h"
#include "runtime/FloatFaults.h"

#include <array>
#include <random>

namespace {

using namespace process;

class RandomInputs {
public:
    // Mostly plausible values, one in ten from a list of edges and absurdities.
    double temperature() { return wild() ? edge() : uniform(200, 3000); }
    double pressure() { return wild() ? edge() : std::exp(uniform(0, std::log(1e4))); }
    double flow() { return wild() ? edge() : uniform(0, 50); }
    double fraction() { return wild() ? edge() : uniform(0, 1); }
    double uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(rng_);
    }
    std::size_t below(std::size_t n) { return rng_() % n; }

    TComposition composition() {
        switch (below(5)) {
        case 0:
            return air();
        case 1:
            return flueGas();
        case 2:
            return naturalGas();
        case 3:
            return ::composition({{species::H2, 0.5}, {species::CO, 0.5}});
        default: {
            TComposition c{};
            c[below(kSpeciesCount)] = wild() ? edge() : 1;
            return c;
        }
        }
    }
    TStream stream() { return {composition(), flow(), temperature(), pressure()}; }

private:
    bool wild() { return below(10) == 0; }
    double edge() {
        static constexpr std::array<double, 13> kEdges = {
            0.0, -1.0, 1e-300, 5e-324, 1e-5, 1.0000001, 199.0, 3001.0, 1e5, 1e300, INFINITY, -INFINITY, NAN};
        return kEdges[below(kEdges.size())];
    }
    std::mt19937_64 rng_{20261216};
};

bool finite(const TStream& s) {
    for (const double x : s.composition)
        if (!std::isfinite(x))
            return false;
    return std::isfinite(s.molarFlow) && std::isfinite(s.T) && std::isfinite(s.p);
}

// E_F > 0, E_P >= 0 and E_D >= 0 to rounding, 0 <= ε <= 1; or nothing at all: a machine without
// flow (its ε is per kmol) or the reversible mixer.
bool sound(const TExergyBalance& b) {
    const bool efficiency = std::isfinite(b.epsilon) && b.epsilon >= -1e-12 && b.epsilon <= 1 + 1e-12;
    if (b.exF == 0 && b.exP == 0 && b.exD == 0)
        return efficiency;
    return efficiency && std::isfinite(b.exF) && std::isfinite(b.exP) && std::isfinite(b.exD) && b.exF > 0 &&
           b.exP >= -1e-9 * b.exF && b.exD >= -1e-9 * b.exF;
}

TEST(RandomInputs, FiniteAndSoundOrOneOfTheErrors) {
    RandomInputs r;
    int computed = 0;
    for (int i = 0; i < 5000; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        try {
            switch (i % 5) {
            case 0:
            case 1: {
                const TStream in = r.stream();
                const TMachine m = i % 5 == 0 ? compress(in, r.pressure(), r.fraction())
                                              : expand(in, r.pressure(), r.fraction());
                EXPECT_TRUE(finite(m.outlet) && std::isfinite(m.power) && std::isfinite(m.TIsentropic));
                EXPECT_TRUE(sound(m.exergy));
                break;
            }
            case 2: {
                const TMixer m = mix({r.stream(), r.stream()},
                                     r.below(2) ? std::optional<double>(r.pressure()) : std::nullopt);
                EXPECT_TRUE(finite(m.outlet));
                EXPECT_TRUE(sound(m.exergy));
                break;
            }
            case 3: {
                const auto kind = static_cast<THeatExchangerSetting::Kind>(r.below(3));
                const double value =
                    kind == THeatExchangerSetting::Kind::Duty ? r.uniform(0, 1e5) : r.temperature();
                const THeatExchanger x = exchangeHeat({.hot = r.stream(),
                                                       .cold = r.stream(),
                                                       .setting = {kind, value},
                                                       .hotPressureRatio = r.fraction(),
                                                       .coldPressureRatio = r.fraction()});
                EXPECT_TRUE(finite(x.hotOutlet) && finite(x.coldOutlet) && std::isfinite(x.duty));
                EXPECT_TRUE(sound(x.exergy));
                break;
            }
            default: {
                const TStream oxidant = r.stream();
                const auto kind = static_cast<TChamberSetting::Kind>(r.below(2));
                const TChamber c = burnInChamber(
                    {.oxidant = oxidant,
                     .fuel = r.composition(),
                     .fuelT = r.temperature(),
                     .fuelP = r.below(2) ? std::optional<double>(oxidant.p * r.uniform(1, 2)) : std::nullopt,
                     .setting = {kind,
                                 kind == TChamberSetting::Kind::FuelFlow ? r.uniform(0, 2) : r.temperature()},
                     .pressureRatio = r.fraction(),
                     .heatLoss = r.below(2) ? 0 : r.uniform(0, 0.2)});
                EXPECT_TRUE(finite(c.outlet) && finite(c.fuel) && std::isfinite(c.heatLost));
                EXPECT_TRUE(sound(c.exergy));
                break;
            }
            }
            ++computed;
        } catch (const ArgumentError&) {
        } catch (const NoSolutionError&) {
        } catch (const runtime::FloatError&) {
        }
    }
    // The plausible inputs mostly compute: the paths past the checks are exercised.
    EXPECT_GT(computed, 1000);
}

} // namespace
