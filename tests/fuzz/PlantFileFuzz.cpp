// Plant files from arbitrary bytes. Whatever the bytes, the reader returns a description or throws
// PlantError with the file's name and a line in front (no line only for a file without streams),
// its site saying the same; a description it returns names only described streams, each entering
// and leaving at most one component, and holds finite numbers.
#include "io/PlantFile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool finite(const std::optional<double>& value) { return !value || std::isfinite(*value); }

void checkDescription(const process::TPlantDescription& plant) {
    require(std::isfinite(plant.ambientT) && std::isfinite(plant.ambientP) && finite(plant.netPower));
    std::set<std::string> described;
    for (const auto& stream : plant.streams) {
        require(described.insert(stream.name).second);
        require(finite(stream.T) && finite(stream.p) && finite(stream.massFlow) && finite(stream.molarFlow) &&
                finite(stream.quality));
        require(!(stream.massFlow && stream.molarFlow));
        require(finite(stream.cost) && finite(stream.costLhv));
        require(stream.fluid == process::TFluid::water ? !stream.composition : !stream.quality);
        require(stream.line > 0);
    }
    std::set<std::string> entering, leaving;
    for (const auto& component : plant.components) {
        require(component.line > 0);
        for (const auto& inlet : component.inlets)
            require(described.count(inlet) && entering.insert(inlet).second);
        for (const auto& outlet : component.outlets)
            require(described.count(outlet) && leaving.insert(outlet).second);
        for (const auto& [name, value] : component.parameters)
            require(std::isfinite(value));
        require(finite(component.purchaseCost) &&
                (!component.costFunction || component.costFunctionLine > 0));
    }
    if (const auto& e = plant.economics)
        require(finite(e->crf) && finite(e->interest) && finite(e->life) && std::isfinite(e->maintenance) &&
                std::isfinite(e->hours) && e->line > 0);
    for (const auto& fuel : plant.exergy.fuelStreams)
        require(described.count(fuel) == 1);
    for (const auto& gain : plant.exergy.productGains)
        require(described.count(gain.to) && described.count(gain.from));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::string_view kSource = "fuzz.toml";
    try {
        checkDescription(
            io::parsePlantText(std::string_view(reinterpret_cast<const char*>(data), size), kSource));
    } catch (const process::PlantError& error) {
        // "fuzz.toml:LINE: ...", or "fuzz.toml: the file holds no streams"; the site says the same.
        const std::string_view message = error.what();
        require(error.site().source == kSource);
        require(message.ends_with(error.detail()));
        if (error.site().line == 0) {
            require(message == "fuzz.toml: the file holds no streams");
            return 0;
        }
        require(message.substr(0, kSource.size() + 1) == "fuzz.toml:");
        const auto digits = message.find_first_not_of("0123456789", kSource.size() + 1);
        require(digits != std::string_view::npos && digits > kSource.size() + 1);
        require(message[kSource.size() + 1] != '0'); // lines count from 1
        require(message.substr(kSource.size() + 1, digits - kSource.size() - 1) ==
                std::to_string(error.site().line));
        require(message.substr(digits, 2) == ": ");
    }
    return 0;
}
