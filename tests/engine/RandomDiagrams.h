#pragma once
// Random diagrams for property tests and the pinned sample of figures: small
// series-parallel diagrams drawn from a seed, with every kind of spares, cold
// standbys, repair crews, events, phases and both stop rules.

#include "EngineFixtures.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor::test {

// The diagrams' own random numbers (not the simulation's): splitmix64.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A whole number from lo to hi.
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    // True with probability `percent` / 100.
    bool Chance(int percent) { return Int(1, 100) <= percent; }
    // A value from lo to hi in steps of 0.5.
    double Half(double lo, double hi) { return lo + 0.5 * Int(0, static_cast<int>((hi - lo) * 2)); }

private:
    std::uint64_t state_;
};

// What one random diagram is run with.
struct Setting {
    bool byTime = true;
    double stop = 0.0;
    int runs = 3;
};

// A statistics start for a diagram's setting: about a quarter of its stop
// time (on a multiple of 5 for round times, so that it meets other events),
// or one system failure before its stop count; 0, none, for a stop after
// the first failure.
inline double StatisticsStart(const Setting& s, bool roundTimes)
{
    if (!s.byTime)
        return s.stop >= 2.0 ? s.stop - 1.0 : 0.0;
    return roundTimes ? 5.0 * std::floor(s.stop / 20.0) : 0.5 * std::floor(s.stop / 2.0);
}

// How the times of a diagram are drawn: varied (halves, and distributions
// of every kind), or round (fixed times on multiples of 5 and 10, mostly), so
// that things coincide.
enum class Timing { Varied, Round };

class RandomDiagram {
public:
    RandomDiagram(Document& doc, std::uint64_t seed, Timing timing = Timing::Varied)
        : doc_(doc), seed_(seed), dice_(seed), d_(doc), round_(timing == Timing::Round)
    {
    }

    Setting Build()
    {
        phases_ = dice_.Chance(35) ? dice_.Int(2, 3) : 0;
        RBDNodeObj& start = d_.Start();
        RBDNodeObj& end = d_.End();
        if (round_) {
            // A shared shelf with emergency orders mostly, a cold pool of one.
            d_.Pool("shelf", PoolTypeSpare, dice_.Int(0, 1), dice_.Chance(20) ? 1 : 0, 50.0,
                    dice_.Chance(70) ? Round(5.0, 2) : 0.0);
            d_.Pool("cold", PoolTypeCold, 1);
        } else {
            d_.Pool("shelf", PoolTypeSpare, dice_.Int(0, 2), dice_.Chance(30) ? 1 : 0, 60.0,
                    dice_.Chance(30) ? 8.0 : 0.0);
            d_.Pool("cold", PoolTypeCold, dice_.Int(1, 2));
        }
        crewUnits_ = dice_.Int(1, 2);
        d_.Pool("crew", PoolTypeResource, crewUnits_);

        RBDBasicObj* prev = &start;
        const int groups = dice_.Int(1, 3);
        for (int g = 0; g < groups; ++g) {
            if (dice_.Chance(45)) {
                RBDBlockObj& b = Element();
                d_.Link(*prev, b);
                prev = &b;
                continue;
            }
            // Parallel paths from a connect node to a k-of-n node.
            RBDNodeObj& split = d_.Join(1);
            d_.Link(*prev, split);
            const int branches = dice_.Int(2, 3);
            RBDNodeObj& join = d_.Join(dice_.Int(1, branches));
            for (int i = 0; i < branches; ++i) {
                std::vector<RBDBlockObj*> chain;
                for (int n = dice_.Int(1, 2); n > 0; --n)
                    chain.push_back(&Element());
                d_.Chain(split, chain, join);
            }
            if (phases_ && dice_.Chance(60)) {
                std::vector<int> ks;
                for (int p = 0; p < phases_; ++p)
                    ks.push_back(dice_.Int(1, branches));
                SetPhaseValues(join, ks);
            }
            prev = &join;
        }
        d_.Link(*prev, end);
        d_.Finish();
        if (phases_) {
            // Round phase ends fall on failure times.
            std::vector<double> ends;
            double t = 0.0;
            for (int p = 0; p < phases_; ++p)
                ends.push_back(t += round_ ? Round(10.0, 8) : dice_.Half(10.0, 80.0));
            SetPhaseEnds(doc_, ends);
        }

        Setting s;
        s.byTime = dice_.Chance(50);
        if (s.byTime)
            s.stop = round_ ? Round(50.0, 12) : dice_.Half(50.0, 600.0);
        else
            s.stop = dice_.Int(1, 3);
        return s;
    }
    bool Phased() const { return phases_ > 0; }

    // Costs for every block, event and pool of the built diagram, from dice
    // of their own: the diagram and its figures stay those of Build. A block
    // on a spare or cold-standby pool takes the pool's cost as its spare
    // cost, as the pool dialog passes it on.
    void AddCosts()
    {
        Dice dice(seed_ ^ 0xC057C057C057C057ULL);
        for (auto& pool : doc_.PoolGroup)
            pool->PoolCost = 5.0 * dice.Int(1, 8);
        for (auto& b : doc_.Blocks) {
            double spare = 10.0 * dice.Int(0, 10);
            for (const auto& pool : doc_.PoolGroup)
                if (pool->PoolType == b->SparingType && pool->PoolName == b->SparePoolName)
                    spare = pool->PoolCost;
            const double initial = 50.0 * dice.Int(0, 20);
            const double operating = 0.25 * dice.Int(0, 8);
            const double repair = dice.Half(0.0, 20.0);
            b->SetCosts({initial, operating, repair, spare});
        }
    }

private:
    // A multiple of `step` from 1 to `most` steps.
    double Round(double step, int most) { return step * dice_.Int(1, most); }

    Dist FailureTime()
    {
        if (round_)
            return dice_.Chance(85) ? Fixed(Round(10.0, 12)) : Exponential(Round(10.0, 10));
        switch (dice_.Int(1, 4)) {
        case 1: return Fixed(dice_.Half(5.0, 120.0));
        case 2: {
            const double low = dice_.Half(5.0, 80.0);
            return UniformReal(low, low + dice_.Half(0.0, 60.0));
        }
        default: return Exponential(dice_.Half(10.0, 150.0));
        }
    }
    Dist RepairTime()
    {
        if (round_) {
            const int kind = dice_.Int(1, 20);
            return kind <= 3 ? NoRepair()
                   : kind <= 17 ? Fixed(Round(5.0, 4))
                                : Exponential(Round(5.0, 4));
        }
        switch (dice_.Int(1, 10)) {
        case 1: return NoRepair();
        case 2:
        case 3: return Fixed(dice_.Half(0.5, 25.0));
        default: return Exponential(dice_.Half(1.0, 25.0));
        }
    }

    RBDBlockObj& Element()
    {
        const std::string name = "E" + std::to_string(++elements_);
        if (dice_.Chance(12)) {
            const double p[] = {0.0, 0.5, 0.9, 1.0};
            RBDBlockObj& e = d_.Event(name, p[dice_.Int(0, 3)], dice_.Int(1, 10));
            if (phases_ && dice_.Chance(60))
                SetPhaseValues(e, Values({-1, 0, 1, 2, 2}));
            return e;
        }
        RBDBlockObj& b = d_.Block(name, FailureTime(), RepairTime(), dice_.Int(1, 10), dice_.Int(1, 10));
        switch (dice_.Int(1, 10)) {
        case 1:
        case 2:
            b.SparingType = SparingOwnStock;
            b.InitialStock = dice_.Int(0, 2);
            b.NewSpares = dice_.Chance(40) ? 1 : 0;
            b.ArrivalInterval = 50.0;
            b.EmergencyTime = dice_.Chance(30) ? (round_ ? 5.0 : 6.0) : 0.0;
            break;
        case 3:
        case 4:
            b.SparingType = SparingSparePool;
            b.SparePoolName = "shelf";
            break;
        case 5:
        case 6:
            if (round_)
                UseColdStandbys(b, "cold", dice_.Chance(80) ? (dice_.Chance(75) ? 1.0 : 0.5) : -1.0,
                                      5.0 * dice_.Int(0, 2), dice_.Chance(40) ? Round(5.0, 2) : -1.0);
            else
                UseColdStandbys(b, "cold", dice_.Chance(70) ? 0.5 * dice_.Int(0, 2) : -1.0,
                                      dice_.Half(0.0, 6.0), dice_.Chance(50) ? dice_.Half(0.5, 8.0) : -1.0);
            break;
        case 7:
            b.SparingType = SparingNone;
            break;
        default: // infinite spares
            break;
        }
        if (dice_.Chance(20)) {
            b.UsesResources = 1;
            b.ResourcePoolName = "crew";
            b.ResourcesNeeded = dice_.Int(1, crewUnits_);
        }
        if (round_)
            b.LogisticsDelay = dice_.Chance(50) ? Round(5.0, 4) : 0.0;
        else
            b.LogisticsDelay = dice_.Chance(40) ? dice_.Half(0.5, 6.0) : 0.0;
        b.DependsOnSystem = dice_.Chance(25) ? 1 : 0;
        if (dice_.Chance(10)) {
            b.DegradationOn = 1;
            b.DegradationFactor = 0.9;
        }
        if (phases_ && dice_.Chance(50))
            SetPhaseValues(b, Values({-1, 0, 50, 100, 100, 200}));
        return b;
    }

    std::vector<int> Values(std::initializer_list<int> choices)
    {
        const std::vector<int> from(choices);
        std::vector<int> values;
        for (int p = 0; p < phases_; ++p)
            values.push_back(from[static_cast<std::size_t>(dice_.Int(0, static_cast<int>(from.size()) - 1))]);
        return values;
    }

    Document& doc_;
    std::uint64_t seed_;
    Dice dice_;
    DiagramBuilder d_;
    bool round_ = false;
    int phases_ = 0;
    int crewUnits_ = 1;
    int elements_ = 0;
};

} // namespace kelvor::test
