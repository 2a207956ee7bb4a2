// The plant's exergy costs: the cost balances of PlantCosts.h, as one sparse linear system whose
// unknowns are the cost rates [per h] of the streams and of the components' power. What differs per
// component type comes from its model (TCostRule, its cost variables); nothing here names a type.

#include "process/PlantCosts.h"

#include "process/Combustion.h"
#include "process/PlantNetwork.h"

#include <Eigen/Dense>
#include <Eigen/Sparse>
#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace process {

double TEconomics::capitalRecovery() const {
    if (crf)
        return *crf;
    const double i = interest.value_or(0), n = life.value_or(1);
    // Without interest the formula is 0/0; its limit is equal yearly parts, 0.05 for 20 years.
    if (i == 0)
        return 1 / n;
    const double growth = std::pow(1 + i, n);
    return i * growth / (growth - 1);
}

namespace plant {

// The rule for a model that sets none of its own: all inlets are fuel, all outlets product, and
// the outlets share the balance at one cost per exergy.
TCostRule TComponentModel::costRule(const TComponentView& c) const {
    TCostRule rule;
    for (const int s : c.inlets)
        rule.fuel.push_back({s, 1});
    for (const int s : c.outlets)
        rule.product.push_back({s, 1});
    rule.balance = c.outlets;
    return rule;
}

namespace {

// Cost rates per hour from exergy rates [kW] and costs per GJ: 1 kW for an hour is 0.0036 GJ.
constexpr double kGJPerKWh = 0.0036;
// A pivot below this, relative to the largest, is 0: the equations' coefficients are of order 1
// (balances ±1, ratios of exergies, shares of power).
constexpr double kSingular = 1e-10;

std::string currencyOf(const TEconomics& economics) {
    return economics.currency.empty() ? "units" : economics.currency;
}

[[noreturn]] void economicsFail(const TEconomics& e, const std::string& key, const std::string& what) {
    throw PlantError({TPlantSite::Kind::economics, "", key, e.line, ""}, what,
                     "[economics]" + lineText(e.line) + ": " + what);
}

// A fault of a component's purchase cost, at the line of its key.
[[noreturn]] void costFail(const TComponentView& c, const std::string& key, int line,
                           const std::string& what) {
    const int at = line > 0 ? line : c.line();
    throw PlantError({TPlantSite::Kind::component, c.description.name, key, at, ""}, what,
                     c.owner + lineText(at) + ": " + what);
}

// Settles first which form is used, crf alone or interest together with life, then checks the
// values. The comparisons are written so that NaN fails them too. Passing means that
// capitalRecovery() has its input and that the hours can divide.
void checkEconomics(const TEconomics& e) {
    if (e.crf && (e.interest || e.life))
        economicsFail(e, "crf", "crf given with interest and life: give the one or the others");
    if (!e.crf && !(e.interest && e.life))
        economicsFail(e, "crf", "give crf, or interest and life, for the capital recovery factor");
    if (e.crf && !(*e.crf > 0 && std::isfinite(*e.crf)))
        economicsFail(e, "crf", "crf is " + numberText(*e.crf) + "; it must be above 0");
    if (e.interest && !(*e.interest >= 0 && std::isfinite(*e.interest)))
        economicsFail(e, "interest", "interest is " + numberText(*e.interest) + "; it must be 0 or above");
    if (e.life && !(*e.life > 0 && std::isfinite(*e.life)))
        economicsFail(e, "life", "life is " + numberText(*e.life) + " years; it must be above 0");
    if (!(e.maintenance > 0 && std::isfinite(e.maintenance)))
        economicsFail(e, "maintenance",
                      "maintenance is " + numberText(e.maintenance) + "; it must be above 0");
    // 8784 is 366 days of 24 hours, a leap year.
    if (!(e.hours > 0 && e.hours <= 8784))
        economicsFail(e, "hours",
                      "hours is " + numberText(e.hours) +
                          "; the hours of a year lie above 0 and at most 8784");
}

// The variables of a component's formula: every port's m_, T_ and p_, its power and heat, and its
// model's own.
TCostVariables costVariables(const TSolvedPlant& solved, const TComponentView& c, const TComponentResult& r) {
    // Walks the ports of each side in their declared order and deals the streams out to them. A
    // single port "fuel" gives m_fuel, T_fuel and p_fuel; a list port "inlet" with two streams
    // gives m_inlet_1, m_inlet_2 and so on.
    TCostVariables v;
    for (const TPortSide side : {TPortSide::inlet, TPortSide::outlet}) {
        const std::vector<int>& streams = side == TPortSide::inlet ? c.inlets : c.outlets;
        std::size_t next = 0;
        for (const TPortInfo& port : componentInfo(c.description.type).ports) {
            // A port beyond the last connected stream gets no variables, so a formula that names
            // them is refused as using an unknown name.
            if (port.side != side || next >= streams.size())
                continue;
            // A list port takes all streams that remain on its side, so a port declared after it
            // on the same side would find none.
            const std::size_t count = port.list ? streams.size() - next : 1;
            for (std::size_t k = 0; k < count; ++k, ++next) {
                const std::string key =
                    std::string(port.key) + (port.list ? "_" + std::to_string(k + 1) : std::string());
                const TStreamResult& s = solved.result(streams[next]);
                v["m_" + key] = s.massFlow;
                v["T_" + key] = s.T;
                v["p_" + key] = s.p;
            }
        }
    }
    if (r.power)
        v["power"] = *r.power;
    if (r.heat)
        v["heat"] = *r.heat;
    // The model comes last and can therefore replace a variable set above.
    modelOf(c.description.type).costVariables(solved, c, v);
    return v;
}

std::string namesOf(const TCostVariables& v) {
    std::string list;
    for (const auto& [name, value] : v)
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

// A component's purchase cost: its number, or its formula's value.
double purchaseCost(const TSolvedPlant& solved, const TComponentView& c, const TComponentResult& r) {
    // With neither a number nor a formula the component costs 0. `what` and `line` follow the
    // source chosen, so that a fault points at the key that caused it.
    const TComponentDescription& d = c.description;
    if (d.purchaseCost && d.costFunction)
        costFail(c, "Z", d.line, "Z given with cost_function: give the one or the other");
    double Z = 0;
    std::string what = "Z";
    int line = d.line;
    if (d.purchaseCost) {
        Z = *d.purchaseCost;
    } else if (d.costFunction) {
        what = "cost_function";
        line = d.costFunctionLine;
        TCostVariables v = costVariables(solved, c, r);
        try {
            mu::Parser parser;
            parser.SetExpr(*d.costFunction);
            // muParser lists the names a formula uses before they are defined. Checking them here
            // gives a message with the names that exist; the PlantError thrown is not caught
            // below, where only the parser's own errors are turned into a costFail().
            for (const auto& [name, value] : parser.GetUsedVar())
                if (!v.count(name))
                    costFail(c, what, line,
                             "cost_function names '" + name +
                                 "', not a variable of it (its variables: " + namesOf(v) + ")");
            // The parser keeps the addresses of the values, so `v` must stay alive and unchanged
            // in shape until Eval() is done.
            for (auto& [name, value] : v)
                parser.DefineVar(name, &value);
            Z = parser.Eval();
        } catch (const mu::Parser::exception_type& e) {
            costFail(c, what, line, "cost_function '" + *d.costFunction + "': " + e.GetMsg());
        }
    }
    // NaN is not below 0, and a formula can reach infinity without an exception, so finiteness is
    // tested separately.
    if (!std::isfinite(Z) || Z < 0)
        costFail(c, what, line,
                 (d.costFunction ? "cost_function gives " : "Z is ") + numberText(Z) +
                     "; a purchase cost is finite and 0 or above");
    return Z;
}

// The linear system, a row per equation.
struct TCostSystem {
    // Entries at the same row and unknown are added up when the matrix is built, so a coefficient
    // may be put in more than one piece.
    std::vector<Eigen::Triplet<double>> entries;
    std::vector<double> rhs;

    // A new row whose right-hand side is `value`.
    int row(double value) {
        rhs.push_back(value);
        return static_cast<int>(rhs.size()) - 1;
    }
    void at(int r, int unknown, double coefficient) {
        if (coefficient != 0)
            entries.emplace_back(r, unknown, coefficient);
    }
};

// Sets up and solves the cost equations of one solved plant. The unknowns are numbered with the
// streams first, then one power per component that takes or gives any: with 8 streams the first
// power is unknown 8. An object serves a single solve(), since its lists and rows are only
// appended to.
class TCosting {
public:
    // The plant must have its [economics], as it is dereferenced here. Members are initialised in
    // the order of their declaration, so network_ has to stay declared before economics_.
    TCosting(const TSolvedPlant& solved, const std::vector<TComponentResult>& results)
        : solved_(solved), network_(solved.network), results_(results),
          economics_(*network_.plant().economics) {}

    TPlantCosts solve() {
        checkEconomics(economics_);
        const std::size_t nStreams = network_.streamCount();
        powerUnknown_.assign(network_.components().size(), -1);
        unknowns_ = static_cast<int>(nStreams);
        producer_.assign(nStreams, -1);
        for (const TComponentView& c : network_.components()) {
            if (modelOf(c.description.type).power != TPowerRole::none)
                powerUnknown_[c.index] = unknowns_++;
            for (const int s : c.outlets)
                producer_[static_cast<std::size_t>(s)] = static_cast<int>(c.index);
        }
        for (const TStreamGain& gain : network_.plant().exergy.productGains)
            products_.insert(gain.to);

        // Turns a purchase cost into a rate per hour. A recovery of 0.16, a maintenance factor of
        // 1.06 and 8000 hours give 2.12e-5, so a component bought for 1,000,000 costs 21.2 per h.
        const double recovery = economics_.capitalRecovery() * economics_.maintenance / economics_.hours;
        // Filled in the order of the components and read by their index, so the two must agree.
        // The component balances need these rates, hence they come before the rules.
        for (const TComponentView& c : network_.components())
            Zdot_.push_back(purchaseCost(solved_, c, results_[c.index]) * recovery);

        addStreamRules();
        for (const TComponentView& c : network_.components())
            addComponentRules(c);
        addPowerRules();
        solveSystem();
        return results();
    }

private:
    const TSolvedPlant& solved_;
    const TNetwork& network_;
    const std::vector<TComponentResult>& results_;
    const TEconomics& economics_;
    TCostSystem system_;
    std::vector<int> powerUnknown_; // per component, -1 without power
    std::vector<int> producer_;     // per stream, the component it leaves, or -1
    std::vector<double> Zdot_;      // per component, per h
    std::set<std::string, std::less<>> products_;
    int unknowns_ = 0;
    Eigen::VectorXd C_;

    double exergy(int s) const { return solved_.result(s).exTotal; }
    double power(const TComponentView& c) const { return results_[c.index].power.value_or(0); }
    bool isProduct(int s) const { return products_.count(network_.given(s).name) > 0; }
    // A stream that leaves the plant as no product costs 0: the products bear its cost.
    bool wasted(int s) const { return network_.leavesPlant(s) && !isProduct(s); }

    // Rule 2 and rule 3, and 0 for a stream outside the plant.
    void addStreamRules() {
        // A stream that enters gets its price, or 0 without one; a wasted stream or one outside
        // the plant gets 0. The others have no row here, because the component they leave must
        // supply it. The else-if keeps each stream to one row at most.
        for (int s = 0; s < static_cast<int>(network_.streamCount()); ++s) {
            const TStreamDescription& d = network_.given(s);
            if (d.cost && d.costLhv)
                streamFault(d, "cost", "cost given with cost_lhv: give the one or the other");
            for (const auto& [price, key] : {std::pair{d.cost, "cost"}, std::pair{d.costLhv, "cost_lhv"}})
                if (price && !(*price >= 0 && std::isfinite(*price)))
                    streamFault(d, key,
                                std::string(key) + " is " + numberText(*price) + "; it must be 0 or above");
            if ((d.cost || d.costLhv) && !network_.entersPlant(s))
                streamFault(d, d.cost ? "cost" : "cost_lhv",
                            "a cost is for a stream that enters the plant, the outlet of no component");
            if (network_.entersPlant(s)) {
                // A cost per GJ times a rate in kW; the factor below makes it hourly. 1000 kW of
                // exergy at 5 per GJ give 1000·5·0.0036 = 18 per h.
                const double value = d.cost ? *d.cost * exergy(s) : d.costLhv ? *d.costLhv * lhvRate(s) : 0;
                system_.at(system_.row(value * kGJPerKWh), s, 1);
            } else if (wasted(s) || !network_.inPlant(s)) {
                system_.at(system_.row(0), s, 1);
            }
        }
    }

    double lhvRate(int s) const {
        const TStreamResult& r = solved_.result(s);
        if (r.fluid != TFluid::gas)
            return 0;
        TComposition amounts = r.composition;
        for (double& amount : amounts)
            amount *= r.molarFlow;
        return lowerHeatingValue(amounts);
    }

    // c_a = c_b: Ċ_a − (E_a/E_b)·Ċ_b = 0. A stream without exergy has no cost per exergy to pass on.
    void sameCost(const TComponentView& c, int a, int b) {
        // The negated test also stops NaN, and it comes before the division by the same exergy
        // below.
        if (!(exergy(b) > 0))
            c.fail("the stream '" + network_.given(b).name + "' carries " + numberText(exergy(b)) +
                   " kW of exergy, so no cost per exergy for '" + network_.given(a).name + "' to follow");
        const int r = system_.row(0);
        system_.at(r, a, 1);
        // If `a` carries 200 kW and `b` 500 kW, `a` costs 0.4 times what `b` does. Without exergy
        // in `a` the coefficient drops out and its cost is 0.
        system_.at(r, b, -exergy(a) / exergy(b));
    }

    // The equations a component adds must match the unknowns it has to fix. One balance and, for
    // three outlets that share it, two ties between them make three rows for three costs.
    void addComponentRules(const TComponentView& c) {
        const TComponentModel& model = modelOf(c.description.type);
        // Its balance: Σ Ċ in − Σ Ċ out ± Ċ_W = −Ż.
        const int balance = system_.row(-Zdot_[c.index]);
        for (const int s : c.inlets)
            system_.at(balance, s, 1);
        for (const int s : c.outlets)
            system_.at(balance, s, -1);
        // Power taken counts as a cost coming in, power given as one going out. A giver's cost is
        // fixed among the component rules, a taker's in addPowerRules().
        if (model.power != TPowerRole::none)
            system_.at(balance, powerUnknown_[c.index], model.power == TPowerRole::takes ? 1 : -1);

        const TCostRule rule = model.costRule(c);
        // A wasted outlet already has its cost set to 0 in addStreamRules(); a second rule for it
        // would leave more equations than unknowns.
        for (const auto& [outlet, inlet] : rule.keeps)
            if (!wasted(outlet))
                sameCost(c, outlet, inlet);
        std::vector<int> sharing;
        for (const int s : rule.balance)
            if (!wasted(s))
                sharing.push_back(s);
        // With each balancing outlet wasted, the component's balance would have no cost left to
        // determine. An empty list is allowed, for a rule that names no outlet to take the
        // balance.
        if (!rule.balance.empty() && sharing.empty())
            c.fail("its outlet '" + network_.given(rule.balance.front()).name +
                   "' leaves the plant and is no product, so nothing bears its cost: name it a product in "
                   "[plant] product_gains, or let a component take it in");
        for (std::size_t i = 1; i < sharing.size(); ++i)
            sameCost(c, sharing[i], sharing[0]);
    }

    // The power the turbines give is pooled at their average cost per exergy; each consumer pays it:
    // Ċ_W,t − (W_t/Σ W_g)·Σ Ċ_W,g = 0.
    void addPowerRules() {
        // The total must be complete before any taker's share is formed, hence two passes.
        // Turbines giving 30 and 10 kW at 6 and 4 per h charge a compressor that takes 20 kW with
        // 20/40 of 10, which is 5 per h.
        double given = 0;
        std::vector<const TComponentView*> givers;
        for (const TComponentView& c : network_.components())
            if (modelOf(c.description.type).power == TPowerRole::gives) {
                givers.push_back(&c);
                given += power(c);
            }
        for (const TComponentView& c : network_.components()) {
            if (modelOf(c.description.type).power != TPowerRole::takes)
                continue;
            if (!(given > 0))
                c.fail("it takes power that no turbine of the plant gives, so what its power costs is not "
                       "known");
            const int r = system_.row(0);
            system_.at(r, powerUnknown_[c.index], 1);
            for (const TComponentView* g : givers)
                system_.at(r, powerUnknown_[g->index], -power(c) / given);
        }
    }

    void solveSystem() {
        const int n = unknowns_;
        // The rules have to yield a square system; this stops a model whose cost rule adds too
        // many or too few rows before the matrix is built.
        if (static_cast<int>(system_.rhs.size()) != n)
            throw PlantError("The plant's costs: " + std::to_string(system_.rhs.size()) + " equations for " +
                             std::to_string(n) + " unknowns");
        Eigen::SparseMatrix<double> A(n, n);
        A.setFromTriplets(system_.entries.begin(), system_.entries.end());
        A.makeCompressed();
        const Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(system_.rhs.data(), n);
        // SparseLU calls a system singular only where a pivot is exactly 0; a rule that leaves a
        // cost free (a closed loop of F rules, each outlet at its inlet's c) rounds to a pivot of
        // 1e-17 and an arbitrary answer. The rank of the dense system, small as plants go, says.
        Eigen::FullPivLU<Eigen::MatrixXd> rank{Eigen::MatrixXd(A)};
        // The threshold must be set before isInvertible(), which counts the pivots against it.
        rank.setThreshold(kSingular);
        if (!rank.isInvertible())
            singular(rank);
        Eigen::SparseLU<Eigen::SparseMatrix<double>> lu;
        lu.compute(A);
        if (lu.info() == Eigen::Success)
            C_ = lu.solve(b);
        // The scale is at least 1, so the tolerances do not shrink to 0 where all given costs are
        // 0. The solution is put back into the equations, because a factorisation that succeeds
        // may still give a poor answer.
        const double scale = std::max(1.0, b.cwiseAbs().maxCoeff());
        if (lu.info() != Eigen::Success || !C_.allFinite() ||
            (A * C_ - b).cwiseAbs().maxCoeff() > 1e-9 * scale)
            singular(rank);
        // Splits rounding from real faults: with a scale of 1000 the limit is -1e-6 per h, so
        // -5e-7 becomes 0 while -0.01 is reported.
        for (int u = 0; u < n; ++u)
            if (C_[u] < -1e-9 * scale)
                negative(u);
            else if (C_[u] < 0)
                C_[u] = 0;
    }

    // The component whose cost an unknown is: the one its stream leaves, or the one whose power it
    // is; -1 for a stream entering the plant.
    int componentOf(int unknown) const {
        if (unknown < static_cast<int>(network_.streamCount()))
            return producer_[static_cast<std::size_t>(unknown)];
        // Powers are found by their number, and the position in the list is the component's index.
        // Each unknown beyond the streams was given out in solve(), so the search finds it.
        const auto at = std::find(powerUnknown_.begin(), powerUnknown_.end(), unknown);
        return static_cast<int>(at - powerUnknown_.begin());
    }

    std::string unknownText(int unknown) const {
        return unknown < static_cast<int>(network_.streamCount())
                   ? "stream " + network_.given(unknown).name
                   : "the power of " +
                         network_.component(static_cast<std::size_t>(componentOf(unknown))).owner;
    }

    // The costs no equation fixes: those the null space of the system moves.
    [[noreturn]] void singular(const Eigen::FullPivLU<Eigen::MatrixXd>& lu) const {
        // A cost with a nonzero entry in the kernel can change without breaking an equation. If
        // the matrix has full rank and only the solution failed, Eigen returns a single column of
        // zeros, and the message then names no costs or components.
        const Eigen::MatrixXd kernel = lu.kernel();
        std::set<int> components;
        std::string costs;
        for (int u = 0; u < static_cast<int>(kernel.rows()); ++u)
            if (kernel.row(u).cwiseAbs().maxCoeff() > kSingular) {
                costs += (costs.empty() ? "" : ", ") + unknownText(u);
                // The set names a component once even if several of its costs are free.
                if (const int k = componentOf(u); k >= 0)
                    components.insert(k);
            }
        std::string names;
        for (const int k : components)
            names += (names.empty() ? "" : ", ") + network_.component(static_cast<std::size_t>(k)).owner;
        throw PlantError(
            "The plant's costs are not fixed by its cost balances" +
            (names.empty() ? std::string() : " at " + names) +
            (costs.empty() ? std::string() : " (the costs of " + costs + ")") +
            ": their rules tie these costs only to one another, in a closed loop whose every outlet "
            "leaves at its inlet's cost per exergy; a pump in the loop, whose outlet takes its "
            "balance, fixes them");
    }

    [[noreturn]] void negative(int unknown) const {
        const std::string what = "the cost of " + unknownText(unknown) + " comes out at " +
                                 numberText(C_[unknown]) + " " + currencyOf(economics_) + "/h, below 0";
        if (const int k = componentOf(unknown); k >= 0)
            network_.component(static_cast<std::size_t>(k)).fail(what);
        throw PlantError("The plant's costs: " + what);
    }

    // Adds up one side of a cost rule, as cost rates or, with `costs` false, as exergy rates in
    // kW. A negative stream number means the component's own power; a sign of -1 subtracts, as for
    // the oxidant in a chamber's product.
    double sum(const std::vector<TCostTerm>& terms, const TComponentView& c, bool costs) const {
        double total = 0;
        for (const TCostTerm& t : terms) {
            const int u = t.stream >= 0 ? t.stream : powerUnknown_[c.index];
            total += t.sign * (costs ? C_[u] : t.stream >= 0 ? exergy(t.stream) : power(c));
        }
        return total;
    }

    // Without exergy there is no cost per exergy. The NaN carries on into the figures derived from
    // it, where it marks them as undefined.
    static double perGJ(double C, double E) { return E > 0 ? C / (E * kGJPerKWh) : NAN; }

    TPlantCosts results() const {
        TPlantCosts costs;
        costs.currency = currencyOf(economics_);
        for (int s = 0; s < static_cast<int>(network_.streamCount()); ++s) {
            if (!network_.inPlant(s))
                continue;
            costs.streams.push_back({network_.given(s).name, perGJ(C_[s], exergy(s)), C_[s]});
            if (network_.entersPlant(s))
                costs.CFuel += C_[s];
            // Wasted streams are counted here too, but their cost was fixed at 0, so only the
            // products add to the sum.
            if (network_.leavesPlant(s)) {
                costs.CProducts += C_[s];
                if (isProduct(s))
                    costs.products.push_back({network_.given(s).name, costs.streams.back().c, C_[s]});
            }
        }
        double given = 0, givenCost = 0, net = 0;
        for (const TComponentView& c : network_.components()) {
            const TComponentModel& model = modelOf(c.description.type);
            if (model.power == TPowerRole::gives) {
                given += power(c);
                givenCost += C_[powerUnknown_[c.index]];
            }
            net += netPowerSign(model.power) * power(c);
            const TCostRule rule = model.costRule(c);
            // The rule that shaped the equations is asked for again, so the figures of a component
            // rest on the same fuel and product as its costs.
            const double CF = sum(rule.fuel, c, true), EF = sum(rule.fuel, c, false);
            const double CP = sum(rule.product, c, true), EP = sum(rule.product, c, false);
            const double cF = perGJ(CF, EF), cP = perGJ(CP, EP);
            // Destroyed exergy is priced at what the component pays for its fuel: at 5 per GJ, 100
            // kW destroyed cost 1.8 per h.
            const double CD = cF * results_[c.index].exergy.exD * kGJPerKWh;
            const double Z = Zdot_[c.index];
            // `r` is the relative rise from fuel to product cost, 0.6 for 5 and 8 per GJ. `f` is
            // the share of the component's own cost: Z of 10 and CD of 30 give 0.25. A NaN in CD
            // fails the comparison and makes `f` NaN as well.
            costs.components.push_back({.name = c.description.name,
                                        .Z = Z,
                                        .cF = cF,
                                        .cP = cP,
                                        .CF = CF,
                                        .CP = CP,
                                        .CD = CD,
                                        .r = (cP - cF) / cF,
                                        .f = Z + CD > 0 ? Z / (Z + CD) : NAN});
            costs.Z += Z;
        }
        if (given > 0) {
            // The price is the average over all power given, but only the net power is a product,
            // since the takers inside the plant pay for theirs. For 40 kW given at 10 per h and 20
            // kW taken, the net power costs 5 per h.
            const double c = givenCost / (given * kGJPerKWh);
            costs.products.push_back({"net power", c, c * net * kGJPerKWh});
            costs.CProducts += c * net * kGJPerKWh;
        }
        const double in = costs.CFuel + costs.Z;
        // A check on the whole plant: costs passed between components cancel, so what enters with
        // the streams and components should equal what the products carry. The difference is
        // relative, or absolute where nothing is paid in.
        costs.residual = in > 0 ? (in - costs.CProducts) / in : in - costs.CProducts;
        return costs;
    }
};

} // namespace

// `results` must hold one entry per component, at the component's index. Both arguments are held
// by reference only until the costs are returned.
TPlantCosts costPlant(const TSolvedPlant& solved, const std::vector<TComponentResult>& results) {
    return TCosting(solved, results).solve();
}

} // namespace plant

} // namespace process
