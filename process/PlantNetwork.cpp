/*
 * Turns a plant's description into a system of unknowns and equations with a first guess for each
 * unknown. The constructor runs the whole path in a fixed order: streams are indexed, components
 * tied to them, scales and species chosen, then unknowns and equations added, and last the guesses
 * swept through the plant. Component models add their own equations through the helpers here for
 * kept flows, pressures, power and heat. Equations are closures that find their values by the
 * unknowns' indices, so these indices must stay as they were handed out. A description that makes
 * no sense ends in a PlantError naming the stream or component.
 */
#include "process/PlantNetwork.h"

#include "process/MessageText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <set>

namespace process::plant {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::string streamOwner(const std::string& name) { return "stream " + name; }

// The ports of one side, as a message lists them: "inlets (2 or more), outlet".
std::string portsText(const TComponentTypeInfo& info, TPortSide side) {
    std::string text;
    for (const TPortInfo& port : info.ports) {
        if (port.side != side)
            continue;
        text += (text.empty() ? "" : ", ") + std::string(port.key) +
                (port.list       ? " (2 or more)"
                 : port.optional ? " (optional)"
                                 : "");
    }
    return text;
}

// Whether a side's count of streams fits its ports: one per port, two or more for a list port,
// the optional ports all or none.
bool fits(const TComponentTypeInfo& info, TPortSide side, std::size_t count) {
    // A list port counts as two required streams. One plain port and a list port need 3 or more;
    // one plain port and two optional ones take 1 or 3 streams, but not 2.
    std::size_t required = 0, optional = 0;
    bool list = false;
    for (const TPortInfo& port : info.ports) {
        if (port.side != side)
            continue;
        list = list || port.list;
        (port.optional ? optional : required) += port.list ? 2 : 1;
    }
    // A list port has no upper limit, so only the minimum is tested.
    if (list)
        return count >= required;
    return count == required || count == required + optional;
}

// The port of a side's i-th stream.
const TPortInfo& portOf(const TComponentTypeInfo& info, TPortSide side, std::size_t i) {
    // A list port takes every index from its own position on, so no port after it on that side is
    // reached. Optional ports are counted like the others and must come after the required ones,
    // or a side given without them would be matched to the wrong ports.
    const TPortInfo* last = nullptr;
    std::size_t k = 0;
    for (const TPortInfo& port : info.ports) {
        if (port.side != side)
            continue;
        if (k == i || port.list)
            return port;
        last = &port;
        ++k;
    }
    // Reached only for an index past the side's ports, which fits has ruled out for a component's
    // streams. The side must have at least one port.
    return *last;
}

// Calls f(first, s) for each stream s of a component that shares its path with an earlier one,
// `first` the path's first stream: the streams that carry the same matter.
template <class F> void forEachOnOnePath(const TComponentTypeInfo& info, const TComponentView& c, F f) {
    std::map<int, int> first; // path -> its first stream
    // One map serves both sides, inlets first, so an inlet stands as the first stream of a path
    // that has one. A compressor's two ports share a path, which gives the single call f(inlet,
    // outlet).
    for (const TPortSide side : {TPortSide::inlet, TPortSide::outlet}) {
        const auto& streams = side == TPortSide::inlet ? c.inlets : c.outlets;
        for (std::size_t i = 0; i < streams.size(); ++i)
            if (const auto [at, fresh] = first.emplace(portOf(info, side, i).path, streams[i]); !fresh)
                f(at->second, streams[i]);
    }
}

// A union of the streams that carry the same matter.
class TParts {
public:
    explicit TParts(std::size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), 0); }
    // A root is its own parent. Each step hangs s on its grandparent before moving there, so later
    // searches along the same chain are shorter.
    int find(int s) {
        while (parent_[static_cast<std::size_t>(s)] != s)
            s = parent_[static_cast<std::size_t>(s)] =
                parent_[static_cast<std::size_t>(parent_[static_cast<std::size_t>(s)])];
        return s;
    }
    // Links root to root, so that both whole sets merge and not just the two streams. Joining
    // streams already in one set changes nothing.
    void join(int a, int b) { parent_[static_cast<std::size_t>(find(a))] = find(b); }

private:
    std::vector<int> parent_;
};

// The quantities a stream gives, each in its range; the key named as a plant file names it.
void requireGivenInRange(const TStreamDescription& d) {
    const auto require = [&](const std::optional<double>& value, const std::string& key, bool ok,
                             const std::string& must) {
        // An empty optional compares as less than any number, so `ok` is false for a quantity not
        // given; the test of `value` lets that pass. A not-a-number fails its comparison and is
        // reported.
        if (value && !ok)
            streamFault(d, key, key + " is " + numberText(*value) + "; " + must);
    };
    require(d.massFlow, "m", d.massFlow > 0.0, "the flow must be positive");
    require(d.molarFlow, "n", d.molarFlow > 0.0, "the flow must be positive");
    require(d.T, "T", d.T > 0.0, "a temperature is above 0 K");
    require(d.p, "p", d.p > 0.0, "a pressure is above 0 kPa");
    require(d.quality, "x", d.quality >= 0.0 && d.quality <= 1.0, "a quality lies from 0 to 1");
    // This catches only a pressure given along with x. One that comes out of the equations is
    // checked by diagnoseStreams.
    if (d.quality && d.p)
        require(d.p, "p", *d.p < water::kCriticalPressure,
                "no saturated state exists at or above the critical pressure " +
                    numberText(water::kCriticalPressure) + " kPa, so x cannot be given");
}

} // namespace

// Does not return. The key is empty when the stream as a whole is at fault, as with a name
// described twice.
void streamFault(const TStreamDescription& d, const std::string& key, const std::string& what) {
    throw PlantError({TPlantSite::Kind::stream, d.name, key, d.line, ""}, what,
                     streamOwner(d.name) + lineText(d.line) + ": " + what);
}

// Divides by the largest of |a|, |b| and the floor: 90 against a wanted 100 gives -0.1. The floor
// must be positive where a and b can both be 0, or the division fails.
double relative(double difference, double a, double b, double floor) {
    return difference / std::max({std::fabs(a), std::fabs(b), floor});
}

double total(const TComposition& amounts) {
    double n = 0;
    for (const double amount : amounts)
        n += amount;
    return n;
}

TComposition fractionsOf(const TComposition& amounts) {
    const double n = total(amounts);
    // Flows are unknowns without bounds, so an iterate can bring their sum to zero or below.
    // Written as a negation, the test stops a not-a-number too.
    if (!(n > 0))
        throw PlantError("a gas stream without flow has no composition");
    TComposition c{};
    for (std::size_t i = 0; i < kSpeciesCount; ++i)
        c[i] = amounts[i] / n;
    return c;
}

double TComponentView::parameter(std::string_view key, double otherwise) const {
    if (const auto at = description.parameters.find(key); at != description.parameters.end())
        return at->second;
    // The type's fallback outranks the caller's `otherwise`, which counts only for a parameter
    // without a fallback or a key the type does not have.
    if (const TParameterInfo* info = findParameter(description.type, key); info && info->fallback)
        return *info->fallback;
    return otherwise;
}

void TComponentView::fail(const std::string& what) const {
    throw PlantError({TPlantSite::Kind::component, description.name, "", description.line, ""}, what,
                     owner + lineText(description.line) + ": " + what);
}

TComponentResult resultOf(const TComponentView& c) {
    const TComponentDescription& d = c.description;
    return {.name = d.name,
            .type = d.type,
            .inlets = d.inlets,
            .outlets = d.outlets,
            .power = {},
            .heat = {},
            .exergy = {}};
}

void TComponentModel::guessRates(TNetwork& network, const TComponentView& c) const {
    if (c.power < 0 && c.duty < 0)
        return;
    const TValues& x = network.guess();
    // Only the first inlet and first outlet are compared. The sign matches the equation in
    // addPower: a compressor whose stream goes from 300 to 500 kW has a change of -200 and a role
    // sign of -1, so its power starts at +200.
    const double change = network.sensibleRate(c.inlets[0], x) - network.sensibleRate(c.outlets[0], x);
    if (c.power >= 0)
        network.guessOf(c.power) = netPowerSign(power) * change;
    if (c.duty >= 0)
        network.guessOf(c.duty) = change;
}

// --- The network --------------------------------------------------------------------------------

TNetwork::TNetwork(const TPlantDescription& plant, const std::atomic<bool>* cancel) : plant_(plant) {
    // Each step reads what the earlier ones left: the views look streams up by name, the species
    // follow the views' paths, and the unknowns need both species and scales.
    indexStreams();
    viewComponents();
    chooseScales();
    chooseSpecies();
    throwIfCancelled(cancel);
    addStreamUnknowns();
    addStreamSpecifications();
    throwIfCancelled(cancel);
    // The streams' unknowns must exist by now, as the models' closures capture their indices. The
    // views are passed to be changed: each model notes in its view the unknowns it adds.
    for (TComponentView& c : components_)
        modelOf(c.description.type).addEquations(*this, c);
    throwIfCancelled(cancel);
    // Needs every component's power index, so it follows the loop over the models.
    addNetPower();
    // Comes after the last equation is added, since it closes the gaps it makes and thereby shifts
    // the positions noted in kept_.
    dropRedundantFlows();
    throwIfCancelled(cancel);
    guessAll(cancel);
}

int TNetwork::streamNamed(std::string_view name) const {
    const auto at = streamIndex_.find(name);
    return at == streamIndex_.end() ? -1 : at->second;
}

void TNetwork::indexStreams() {
    for (const TStreamDescription& d : plant_.streams) {
        // The index stored is the size before the push below, which is the position the stream is
        // about to take.
        if (!streamIndex_.emplace(d.name, static_cast<int>(streams_.size())).second)
            streamFault(d, "", "described twice");
        requireGivenInRange(d);
        // An index of -1 means that the stream has no such unknown; allOf and diagnoseStreams test
        // for it. The pointer leads into plant_'s streams, which must stay in place.
        streams_.push_back({&d, 0, {}, -1, -1, -1, -1});
    }
    // enters_ marks a stream that is some component's inlet, leaves_ one that is some component's
    // outlet. viewComponents sets both.
    enters_.assign(streams_.size(), false);
    leaves_.assign(streams_.size(), false);
}

// Each component's view: its parameters known and in range, its streams described and of the
// fluids its ports take.
void TNetwork::viewComponents() {
    std::set<std::string_view> names;
    for (std::size_t index = 0; index < plant_.components.size(); ++index) {
        const TComponentDescription& d = plant_.components[index];
        const TComponentTypeInfo& info = componentInfo(d.type);
        TComponentView c{d, {}, {}, std::string(info.name) + " " + d.name, index};
        // Names are unique over all types together: a pump and a compressor cannot both be called
        // A.
        if (!names.insert(d.name).second)
            c.fail("a component of that name is described twice");
        for (const auto& [key, value] : d.parameters) {
            const TParameterInfo* parameter = findParameter(d.type, key);
            if (!parameter)
                c.fail("'" + key + "' is not a parameter of a " + std::string(info.name));
            // Infinity would pass a range such as "above 0", so it has to be stopped before
            // inRange.
            if (!std::isfinite(value))
                c.fail(key + " is " + numberText(value));
            if (!inRange(parameter->range, value))
                c.fail(key + " is " + numberText(value) + "; it must be " +
                       std::string(rangeText(parameter->range)));
        }
        // The counts are settled before portOf is asked for a stream's port, because portOf relies
        // on them.
        if (!fits(info, TPortSide::inlet, d.inlets.size()) ||
            !fits(info, TPortSide::outlet, d.outlets.size()))
            c.fail("takes the inlets " + portsText(info, TPortSide::inlet) + " and the outlets " +
                   portsText(info, TPortSide::outlet) + "; it has " + std::to_string(d.inlets.size()) +
                   " and " + std::to_string(d.outlets.size()));
        for (const TPortSide side : {TPortSide::inlet, TPortSide::outlet}) {
            const auto& names = side == TPortSide::inlet ? d.inlets : d.outlets;
            for (std::size_t i = 0; i < names.size(); ++i) {
                const int s = streamNamed(names[i]);
                if (s < 0)
                    c.fail("the stream '" + names[i] + "' is not described");
                const TPortInfo& port = portOf(info, side, i);
                if (port.fluid != TPortFluid::any && isGas(s) != (port.fluid == TPortFluid::gas))
                    c.fail("its " + std::string(port.key) + " '" + names[i] + "' must be " +
                           (port.fluid == TPortFluid::gas ? "gas" : "water"));
                (side == TPortSide::inlet ? c.inlets : c.outlets).push_back(s);
                (side == TPortSide::inlet ? enters_ : leaves_)[static_cast<std::size_t>(s)] = true;
            }
        }
        // The streams of one path are of one fluid.
        forEachOnOnePath(info, c, [&](int first, int s) {
            if (isGas(first) != isGas(s))
                c.fail("the streams '" + given(first).name + "' and '" + given(s).name +
                       "' carry the same matter, so must both be gas or both water");
        });
        // The view's streams are complete and of the right fluids here, so a model may read them
        // by position. The marks in enters_ and leaves_ are not yet complete: components further
        // down the list have still to set theirs.
        modelOf(d.type).checkDescription(*this, c);
        components_.push_back(std::move(c));
    }
}

// The scales: the first molar flow given (a mass flow through an air-like 29 kg/kmol).
void TNetwork::chooseScales() {
    // The first stream with a positive flow decides, its molar flow before its mass flow; with
    // none, flowScale_ keeps its initial value. Water's mass is scaled by 20 * flowScale_, so a
    // water mass flow of 100 gives a flowScale_ of 5, which turns back into 100 where it is used.
    for (const TStreamDescription& s : plant_.streams) {
        if (s.molarFlow && *s.molarFlow > 0) {
            flowScale_ = s.fluid == TFluid::gas ? *s.molarFlow : *s.molarFlow / 20 * water::kMolarMass;
            break;
        }
        if (s.massFlow && *s.massFlow > 0) {
            flowScale_ = *s.massFlow / (s.fluid == TFluid::gas ? 29 : 20);
            break;
        }
    }
    powerScale_ = flowScale_ * 10000;
}

// The species of each part of the plant: those its compositions give, and those its components
// form (a chamber's products). A part that no composition reaches takes every species the plant's
// compositions give, for the equations to say what fixes them.
void TNetwork::chooseSpecies() {
    TParts parts(streams_.size());
    for (const TComponentView& c : components_)
        forEachOnOnePath(componentInfo(c.description.type), c,
                         [&](int first, int s) { parts.join(first, s); });
    // Numbers the parts from 0 in the order their first streams appear. With streams 0 and 1
    // joined and 2 alone, the parts are 0, 0 and 1.
    std::map<int, int> partOfRoot;
    for (std::size_t s = 0; s < streams_.size(); ++s) {
        const auto [at, fresh] =
            partOfRoot.emplace(parts.find(static_cast<int>(s)), static_cast<int>(partOfRoot.size()));
        streams_[s].part = at->second;
    }
    std::vector<TComposition> present(partOfRoot.size(), TComposition{});
    std::vector<bool> given(partOfRoot.size(), false);
    TComposition anywhere{};
    for (std::size_t index = 0; index < streams_.size(); ++index)
        if (const TStreamUnknowns& s = streams_[index];
            inPlant(static_cast<int>(index)) && s.description->composition)
            for (std::size_t i = 0; i < kSpeciesCount; ++i) {
                // Which species, not how much: a 1 for each, so that what the chamber forms of
                // them cannot overflow whatever the fractions.
                if ((*s.description->composition)[i] != 0)
                    present[static_cast<std::size_t>(s.part)][i] = anywhere[i] = 1;
                given[static_cast<std::size_t>(s.part)] = true;
            }
    for (std::size_t part = 0; part < present.size(); ++part)
        if (!given[part])
            present[part] = anywhere;
    // Runs after the parts without a composition were filled, so that a model sees the species its
    // gas may carry. What it forms goes to the part of its first inlet alone.
    for (const TComponentView& c : components_)
        modelOf(c.description.type).formSpecies(present[static_cast<std::size_t>(stream(c.inlets[0]).part)]);
    for (const TComposition& each : present) {
        // Species are listed in catalogue order. A stream's species unknowns follow the same
        // order, so position k means the same species in both lists.
        std::vector<std::size_t> species;
        for (std::size_t i = 0; i < kSpeciesCount; ++i)
            if (each[i] > 0)
                species.push_back(i);
        partSpecies_.push_back(std::move(species));
    }
}

void TNetwork::addStreamUnknowns() {
    for (std::size_t index = 0; index < streams_.size(); ++index) {
        TStreamUnknowns& u = streams_[index];
        const TStreamDescription& d = *u.description;
        const std::string owner = streamOwner(d.name);
        // A stream no component uses gets no unknowns and keeps its indices of -1, hence the same
        // test in the later loops over the streams.
        if (!inPlant(static_cast<int>(index)))
            continue;
        if (d.fluid == TFluid::gas) {
            for (const std::size_t i : partSpecies_[static_cast<std::size_t>(u.part)])
                u.species.push_back(addUnknown({owner, "flow of " + std::string(kCatalogue[i].name),
                                                flowScale_, -kInfinity, kInfinity, d.line, true, "m or n"}));
            u.T = addUnknown({owner, "T", 1000, kTLow, kTHigh, d.line});
        } else {
            // Water is described by p and h, not p and T: on the saturation line p and T do not
            // tell liquid from steam, while h does.
            u.m = addUnknown(
                {owner, "mass flow", flowScale_ * 20, -kInfinity, kInfinity, d.line, true, "m or n"});
            // Its h, which a user fixes by T or, on the saturation line, by x.
            u.h = addUnknown({owner, "T or x", 1000, -10, 8000, d.line});
        }
        u.p = addUnknown({owner, "p", 1000, kPLow, kPHigh, d.line});
    }
}

// --- Values of the streams -----------------------------------------------------------------------

TComposition TNetwork::flows(int s, const TValues& x) const {
    // For gas streams only, as water has no species unknowns. Species that the stream's part does
    // not carry stay 0.
    TComposition amounts{};
    const TStreamUnknowns& unknowns = stream(s);
    const std::vector<std::size_t>& species = speciesOf(s);
    for (std::size_t k = 0; k < species.size(); ++k)
        amounts[species[k]] = at(unknowns.species[k], x);
    return amounts;
}

water::TWaterState TNetwork::waterState(int s, const TValues& x) const {
    return water::waterFromPh(at(stream(s).p, x), at(stream(s).h, x));
}

double TNetwork::T(int s, const TValues& x) const {
    return isGas(s) ? at(stream(s).T, x) : waterState(s, x).T;
}

double TNetwork::sensibleRate(int s, const TValues& x) const {
    // MixEnthalpy is given flows here, not fractions, so it returns a rate, the counterpart of m
    // times h for water.
    if (isGas(s))
        return MixEnthalpy(flows(s, x), at(stream(s).T, x));
    return at(stream(s).m, x) * at(stream(s).h, x);
}

double TNetwork::sensibleRateAt(int s, const TValues& x, double T, double p) const {
    // Keeps the stream's flow and changes only its state. A gas's enthalpy here depends on T
    // alone, so p matters only for water.
    if (isGas(s))
        return MixEnthalpy(flows(s, x), T);
    return at(stream(s).m, x) * water::waterFromTp(T, p).h;
}

std::vector<int> TNetwork::allOf(int s) const {
    // Equations that use a stream's whole state list these as the unknowns they read. Testing for
    // -1 lets one list serve both fluids.
    const TStreamUnknowns& u = stream(s);
    std::vector<int> all = u.species;
    for (const int each : {u.T, u.p, u.m, u.h})
        if (each >= 0)
            all.push_back(each);
    return all;
}

// --- Given quantities of the streams -------------------------------------------------------------

void TNetwork::addStreamSpecifications() {
    for (std::size_t index = 0; index < streams_.size(); ++index) {
        const int s = static_cast<int>(index);
        const TStreamUnknowns& u = stream(s);
        const TStreamDescription& d = *u.description;
        const std::string owner = streamOwner(d.name);
        if (!inPlant(s))
            continue;
        // The same quantity ranks differently by place: as an inlet's state on a stream entering
        // the plant, as a setting further in. Compositions have a rank of their own wherever they
        // are given.
        const TEquation::TRank stateRank =
            entersPlant(s) ? TEquation::TRank::inletState : TEquation::TRank::setting;
        const auto givenAs = [&](TEquation::TRank rank, std::string what, std::vector<int> unknowns,
                                 std::function<double(const TValues&)> f) {
            add({owner, std::move(what), std::move(unknowns), std::move(f), true, d.line, rank});
        };
        const auto given = [&](std::string what, std::vector<int> unknowns,
                               std::function<double(const TValues&)> f) {
            givenAs(stateRank, std::move(what), std::move(unknowns), std::move(f));
        };
        if (d.p) {
            // A pressure below 1 kPa is measured against 1 kPa: a given 0.01 that comes to 0.03
            // leaves 0.02, not 2.
            const double p = *d.p;
            given("p given", {u.p}, [p, i = u.p](const TValues& x) { return relative(x[i] - p, p, p, 1); });
        }
        if (d.fluid == TFluid::gas) {
            if (d.T) {
                // Dividing by the value needs no floor, since requireGivenInRange has let only
                // temperatures above 0 K through.
                const double value = *d.T;
                given("T given", {u.T},
                      [value, i = u.T](const TValues& x) { return (x[i] - value) / value; });
            }
            const std::vector<std::size_t>& species = speciesOf(s);
            if (d.composition) {
                // The fractions fix all but one species' share: the flow fixes the rest.
                const TComposition c = *d.composition;
                // The species with the largest fraction gets no equation, because the others imply
                // its share. For 0.79 nitrogen and 0.21 oxygen only oxygen's is added, and
                // nitrogen is left with 0.79 of the flow. An equation for it too would repeat the
                // others.
                std::size_t reference = 0;
                for (std::size_t k = 0; k < species.size(); ++k)
                    if (c[species[k]] > c[species[reference]])
                        reference = k;
                for (std::size_t k = 0; k < species.size(); ++k) {
                    if (k == reference)
                        continue;
                    // This is 0 for a species the part carries but this composition lacks, such as
                    // one formed further on; its equation then holds the flow at 0.
                    const double share = c[species[k]];
                    const int own = u.species[k];
                    givenAs(TEquation::TRank::composition,
                            "composition given (" + std::string(kCatalogue[species[k]].name) + ")", u.species,
                            [this, share, own, s](const TValues& x) {
                                // Divided by a fixed scale and not by the total, so the equation
                                // stays linear in the flows.
                                return (x[static_cast<std::size_t>(own)] - share * total(flows(s, x))) /
                                       flowScale_;
                            });
                }
            }
            if (d.molarFlow) {
                const double n = *d.molarFlow;
                given("molar flow given", u.species, [this, n, s](const TValues& x) {
                    return relative(total(flows(s, x)) - n, n, n, flowScale_ * 1e-6);
                });
            }
            if (d.massFlow) {
                const double m = *d.massFlow;
                given("mass flow given", u.species, [this, m, s](const TValues& x) {
                    // Summed over flows instead of fractions, the molar mass becomes the mass
                    // flow.
                    return relative(MixMolarMass(flows(s, x)) - m, m, m, flowScale_ * 1e-6);
                });
            }
        } else {
            if (d.T) {
                const double value = *d.T;
                given("T given", {u.p, u.h}, [value, u](const TValues& x) {
                    // The target enthalpy is taken at the current pressure, so the equation
                    // follows p when that is itself unknown. The enthalpy of cold water comes near
                    // 0, hence the floor of 100 in the difference.
                    const double h = water::waterFromTp(value, x[static_cast<std::size_t>(u.p)]).h;
                    return relative(x[static_cast<std::size_t>(u.h)] - h, h, h, 100);
                });
            }
            if (d.quality) {
                const double quality = *d.quality;
                given("quality given", {u.p, u.h}, [quality, u](const TValues& x) {
                    const double h = water::waterFromPx(x[static_cast<std::size_t>(u.p)], quality).h;
                    return relative(x[static_cast<std::size_t>(u.h)] - h, h, h, 100);
                });
            }
            if (d.massFlow || d.molarFlow) {
                // Water has one flow unknown, so a single equation is added, and the mass flow is
                // used when both flows are given.
                const double m = d.massFlow ? *d.massFlow : *d.molarFlow * water::kMolarMass;
                given(d.massFlow ? "mass flow given" : "molar flow given", {u.m},
                      [m, i = u.m](const TValues& x) { return relative(x[i] - m, m, m, 1e-6); });
            }
        }
    }
}

// --- The equations the models share --------------------------------------------------------------

void TNetwork::conserve(const std::string& owner, int in, int out) {
    if (isGas(in)) {
        // Both streams must be of one part. Only then do they list the same species in the same
        // order, so that k picks the same species in each.
        const std::vector<std::size_t>& species = speciesOf(in);
        for (std::size_t k = 0; k < species.size(); ++k) {
            const int a = stream(in).species[k];
            const int b = stream(out).species[k];
            // Notes the position the next equation will take, so it must stay directly before the
            // add. dropRedundantFlows finds the equation by it.
            kept_.push_back({system_.equations.size(), in, static_cast<int>(k)});
            add({owner,
                 "flow of " + std::string(kCatalogue[species[k]].name) + " kept",
                 {a, b},
                 [this, a, b](const TValues& x) { return (x[b] - x[a]) / flowScale_; }});
        }
    } else {
        const int a = stream(in).m;
        const int b = stream(out).m;
        // -1 stands in the species' place for water's mass.
        kept_.push_back({system_.equations.size(), in, -1});
        add({owner, "mass flow kept", {a, b}, [this, a, b](const TValues& x) {
                 return (x[b] - x[a]) / (20 * flowScale_);
             }});
    }
}

void TNetwork::pressureRatio(const TComponentView& c, std::string_view key, int in, int out, bool machine) {
    const int a = stream(in).p;
    const int b = stream(out).p;
    // The outlet pressure and the ratio are separate equations, and both are added when both are
    // given. They then fix the inlet too: an outlet of 1000 kPa at a ratio of 10 needs an inlet at
    // 100 kPa.
    if (c.has("outlet_pressure")) {
        const double p = c.parameter("outlet_pressure");
        add({c.owner,
             "outlet pressure given",
             {b},
             [p, b](const TValues& x) { return relative(x[b] - p, p, p, 1); },
             true,
             c.line()});
    }
    // Other components pass the pressure on at a ratio of 1 when nothing is given. A machine gets
    // no such equation, as its outlet pressure may follow from another quantity, such as its
    // power.
    if (c.has(key) || (!machine && !c.has("outlet_pressure"))) {
        const double ratio = c.parameter(key, 1);
        add({c.owner,
             c.has(key) ? std::string(key) + " given" : std::string(key) + " (1 when not given)",
             {a, b},
             [ratio, a, b](const TValues& x) { return relative(x[b] - ratio * x[a], x[b], x[a], 1); },
             c.has(key),
             c.line()});
    }
}

void TNetwork::rateGiven(const TComponentView& c, std::string_view key, int unknown) {
    // Without the key the unknown stays free for the other equations to fix.
    if (!c.has(key))
        return;
    const double value = c.parameter(key);
    add({c.owner,
         std::string(key) + " given",
         {unknown},
         [this, value, unknown](const TValues& x) {
             // The floor of a thousandth of the power scale keeps the residual finite for a value
             // at or near 0.
             return relative(x[unknown] - value, value, value, powerScale_ * 1e-3);
         },
         true,
         c.line()});
}

int TNetwork::addPower(TComponentView& c, int in, int out, bool takes) {
    const int power = addUnknown({c.owner, "power", powerScale_, -kInfinity, kInfinity, c.line()});
    // The index goes into the view, where addNetPower, guessRates and the results look for it.
    c.power = power;
    std::vector<int> reads = allOf(in);
    for (const int each : allOf(out))
        reads.push_back(each);
    reads.push_back(power);
    add({c.owner, "power", reads, [this, in, out, power, takes](const TValues& x) {
             // Power is positive in the machine's own direction. A stream going from 300 to 500 kW
             // gives a compressor +200; for a turbine the same change would be -200.
             const double change = sensibleRate(out, x) - sensibleRate(in, x);
             const double w = takes ? change : -change;
             return relative(x[power] - w, x[power], w, powerScale_ * 1e-3);
         }});
    rateGiven(c, "power", power);
    return power;
}

int TNetwork::addDuty(TComponentView& c) {
    // Only makes the unknown and, if the duty is given, fixes it. Its tie to the streams comes
    // from heatPassed.
    const int duty = addUnknown({c.owner, "duty", powerScale_, -kInfinity, kInfinity, c.line()});
    c.duty = duty;
    rateGiven(c, "duty", duty);
    return duty;
}

void TNetwork::heatPassed(const std::string& owner, std::string what, int in, int out, int duty, bool gives) {
    std::vector<int> reads = allOf(in);
    for (const int each : allOf(out))
        reads.push_back(each);
    reads.push_back(duty);
    add({owner, std::move(what), reads, [this, in, out, duty, gives](const TValues& x) {
             // One duty can serve both sides of an exchanger: a hot stream falling from 500 to 300
             // kW gives 200, and a cold one rising from 100 to 300 kW, with `gives` false, takes
             // the same 200.
             const double change = sensibleRate(in, x) - sensibleRate(out, x);
             const double heat = gives ? change : -change;
             return relative(x[duty] - heat, x[duty], heat, powerScale_ * 1e-3);
         }});
}

void TNetwork::addNetPower() {
    // Tests whether a value was given, not its size: a net power of 0 still makes an equation.
    if (!plant_.netPower)
        return;
    std::vector<int> powers;
    std::vector<double> signs;
    for (const TComponentView& c : components_) {
        const TPowerRole role = modelOf(c.description.type).power;
        if (c.power < 0 || role == TPowerRole::none)
            continue;
        powers.push_back(c.power);
        signs.push_back(netPowerSign(role));
    }
    const double value = *plant_.netPower;
    add({"the plant", "net power given", powers,
         [this, powers, signs, value](const TValues& x) {
             // A turbine giving 300 kW and a compressor taking 200 kW make a net 100 kW.
             double net = 0;
             for (std::size_t i = 0; i < powers.size(); ++i)
                 net += signs[i] * x[static_cast<std::size_t>(powers[i])];
             return relative(net - value, value, value, powerScale_ * 1e-3);
         },
         true, plant_.netPowerLine});
}

// In a closed circuit (no stream of it enters or leaves the plant) the flow kept by each
// component follows from the flows kept by all the others: one such equation per species (or of
// the mass, for water) says nothing new, and is left out so that a flow given anywhere in the
// circuit fixes it.
void TNetwork::dropRedundantFlows() {
    // A part with a stream entering or leaving the plant keeps all its equations, since no balance
    // there follows from the rest.
    std::vector<bool> open(partSpecies_.size(), false);
    for (std::size_t s = 0; s < streams_.size(); ++s)
        if (entersPlant(static_cast<int>(s)) || leavesPlant(static_cast<int>(s)))
            open[static_cast<std::size_t>(streams_[s].part)] = true;
    std::set<std::pair<int, int>> dropped; // (part, species)
    std::vector<bool> drop(system_.equations.size(), false);
    bool any = false;
    for (const TKept& kept : kept_) {
        const int part = stream(kept.stream).part;
        // The insertion succeeds only for the first equation of each part and species, so just one
        // is dropped. In a loop of four streams and four components that each keep the flow, three
        // of the four equations remain, which leaves one flow to be fixed.
        if (!open[static_cast<std::size_t>(part)] && dropped.insert({part, kept.species}).second)
            drop[kept.equation] = any = true;
    }
    if (!any)
        return;
    // Closes the gaps in place and keeps the order. `next` never runs ahead of `e`, so no equation
    // is overwritten before it has been moved.
    std::size_t next = 0;
    for (std::size_t e = 0; e < system_.equations.size(); ++e)
        if (!drop[e]) {
            // Until the first gap both positions agree, and an equation must not be moved onto
            // itself.
            if (next != e)
                system_.equations[next] = std::move(system_.equations[e]);
            ++next;
        }
    system_.equations.resize(next);
}

// --- First guesses -------------------------------------------------------------------------------

void TNetwork::setGasFlows(int s, const TComposition& amounts) {
    // Amounts of species that the stream's part does not carry are left out, as there is no
    // unknown to hold them.
    const std::vector<std::size_t>& species = speciesOf(s);
    for (std::size_t k = 0; k < species.size(); ++k)
        guessOf(stream(s).species[k]) = amounts[species[k]];
}

void TNetwork::setGasState(int s, double T, double p) {
    // A value that is not finite leaves the earlier guess standing. The temperature is held one
    // kelvin inside its bounds, so that the guess never starts on one.
    if (std::isfinite(T))
        guessOf(stream(s).T) = std::clamp(T, kTLow + 1, kTHigh - 1);
    if (std::isfinite(p))
        guessOf(stream(s).p) = p;
}

void TNetwork::keepFlow(int from, int to) {
    // Both streams must be of the same fluid, since the first one decides which unknowns are
    // written.
    if (isGas(from))
        setGasFlows(to, flows(from, guess_));
    else
        guessOf(stream(to).m) = at(stream(from).m, guess_);
}

// Every quantity the streams give, where it can be put directly.
void TNetwork::guessStreamSpecifications() {
    TValues& x = guess_;
    for (std::size_t index = 0; index < streams_.size(); ++index) {
        const int s = static_cast<int>(index);
        const TStreamDescription& d = given(s);
        if (!inPlant(s))
            continue;
        if (d.p)
            guessOf(stream(s).p) = *d.p;
        // Read after a given pressure has been put in, because water's enthalpy from T or x below
        // depends on it.
        const double p = at(stream(s).p, x);
        if (d.fluid == TFluid::gas) {
            TComposition amounts = flows(s, x);
            double n = total(amounts);
            if (d.composition) {
                const TComposition& c = *d.composition;
                // The composition replaces the guessed mixture but keeps its total flow, or takes
                // the typical flow where the guess has none.
                for (std::size_t i = 0; i < kSpeciesCount; ++i)
                    amounts[i] = c[i] * (n > 0 ? n : flowScale_);
            }
            n = total(amounts);
            // A mass flow becomes a molar one through the mixture's mean molar mass: 58 at 29
            // kg/kmol gives 2. With no flow given the guessed total stands.
            const double wanted = d.molarFlow  ? *d.molarFlow
                                  : d.massFlow ? *d.massFlow / std::max(MixMolarMass(amounts) / n, 1.0)
                                               : n;
            // One factor for all species changes the flow and leaves the composition as it is. A
            // total that is not positive cannot be scaled, and the flows become 0.
            for (double& amount : amounts)
                amount *= n > 0 ? wanted / n : 0;
            setGasFlows(s, amounts);
            if (d.T)
                setGasState(s, *d.T, p);
        } else {
            if (d.massFlow)
                guessOf(stream(s).m) = *d.massFlow;
            if (d.molarFlow)
                guessOf(stream(s).m) = *d.molarFlow * water::kMolarMass;
            guessing([&] {
                if (d.T)
                    guessOf(stream(s).h) = water::waterFromTp(*d.T, p).h;
                if (d.quality)
                    guessOf(stream(s).h) = water::waterFromPx(p, *d.quality).h;
            });
        }
    }
}

void TNetwork::guessAll(const std::atomic<bool>* cancel) {
    TValues& x = guess_;
    // Sized by the unknowns, so no unknown may be added after this point.
    x.assign(system_.unknowns.size(), 0);
    // Every stream at the ambient state; a gas of the first composition given, at the typical flow.
    TComposition typical{};
    // If no stream gives a composition, the typical flows are 0.
    for (const TStreamDescription& s : plant_.streams)
        if (s.composition) {
            typical = *s.composition;
            break;
        }
    for (double& fraction : typical)
        fraction *= flowScale_;
    for (std::size_t index = 0; index < streams_.size(); ++index) {
        const int s = static_cast<int>(index);
        if (!inPlant(s))
            continue;
        guessOf(stream(s).p) = plant_.ambientP;
        if (isGas(s)) {
            setGasFlows(s, typical);
            setGasState(s, plant_.ambientT, plant_.ambientP);
        } else {
            guessOf(stream(s).m) = 20 * flowScale_;
            guessOf(stream(s).h) = water::waterFromTp(water::kT0, plant_.ambientP).h;
        }
    }
    for (const TComponentView& c : components_)
        for (const int unknown : {c.power, c.duty})
            if (unknown >= 0)
                guessOf(unknown) = powerScale_;
    // The components' outlets from their inlets, in a few sweeps so that loops settle.
    throwIfCancelled(cancel);
    // Puts the given values in before the first sweep, so that the components start from them and
    // not from the ambient state.
    guessStreamSpecifications();
    // Components are taken in the order described, so one listed before its supplier sees the new
    // inlet only in the next sweep. Four in a row listed backwards pass the feed on by one
    // component a sweep and need all four.
    for (int sweep = 0; sweep < 4; ++sweep) {
        throwIfCancelled(cancel);
        for (const TComponentView& c : components_)
            modelOf(c.description.type).guess(*this, c);
        // A component's guess may overwrite a given value, as keepFlow does with an outlet's flow,
        // so the given ones are put back after each sweep.
        guessStreamSpecifications();
    }
    // Follows the sweeps, as powers and duties are differences of the streams' final guesses.
    for (const TComponentView& c : components_)
        modelOf(c.description.type).guessRates(*this, c);
}

void TNetwork::diagnoseStreams(const TValues& x) const {
    for (const TStreamUnknowns& u : streams_) {
        const TStreamDescription& d = *u.description;
        // Skips streams outside the plant, which have no pressure unknown. A pressure that is not
        // a number fails the comparison and is passed over, so the message names only a real value
        // above the limit or at it.
        if (!d.quality || u.p < 0 || !(at(u.p, x) >= water::kCriticalPressure))
            continue;
        streamFault(d, "x",
                    "x is given, but its pressure comes to " + numberText(at(u.p, x)) +
                        " kPa, at or above the critical pressure " + numberText(water::kCriticalPressure) +
                        " kPa, where no saturated state exists");
    }
}

std::shared_ptr<const TNetwork> buildNetwork(const TPlantDescription& plant,
                                             const std::atomic<bool>* cancel) {
    // Built in its final place: the equations capture the network's address, so it must not be
    // copied or moved once they are made.
    return std::make_shared<const TNetwork>(plant, cancel);
}

// --- The solved streams --------------------------------------------------------------------------

TStream TSolvedPlant::gas(int s) const {
    // The results' flows and states are passed on as they stand. Only a gas stream's result may be
    // asked for here; fluid chooses the right form by the stream's fluid.
    const TStreamResult& r = result(s);
    return {r.composition, r.molarFlow, r.T, r.p};
}

TWaterStream TSolvedPlant::waterStream(int s) const {
    const TStreamResult& r = result(s);
    return {r.massFlow, r.p, r.h};
}

TFluidStream TSolvedPlant::fluid(int s) const {
    return result(s).fluid == TFluid::gas ? TFluidStream{gas(s)} : TFluidStream{waterStream(s)};
}

} // namespace process::plant
