#pragma once
// A console reporter that keeps the nanoseconds per item of every benchmark,
// so that a program can print the ratios of two benchmarks measured in the
// same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace kelvor::bench {

// Keeps the nanoseconds per item of every benchmark by its name
// ("BM_Engine", or "BM_Engine/100" with an argument): the least over its
// repetitions, since a busy machine only ever adds time; the "mean"
// aggregate when only aggregates are reported.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const auto items = run.counters.find("items_per_second");
            if (items == run.counters.end() || !(items->second.value > 0.0))
                continue;
            const double ns = 1e9 / items->second.value;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            if (run.run_type == Run::RT_Iteration) {
                const auto [least, added] = least_.emplace(name, ns);
                if (!added)
                    least->second = std::min(least->second, ns);
            } else if (run.aggregate_name == "mean") {
                means_[name] = ns;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Nanoseconds per item of a benchmark; 0 when it did not run.
    double NsPerEvent(const std::string& name) const
    {
        if (const auto l = least_.find(name); l != least_.end())
            return l->second;
        const auto m = means_.find(name);
        return m == means_.end() ? 0.0 : m->second;
    }

private:
    std::map<std::string, double> least_;
    std::map<std::string, double> means_;
};

} // namespace kelvor::bench
