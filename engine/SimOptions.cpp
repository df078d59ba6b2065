// The options of one simulation as the Simulate command hands them over.

#include "engine/OutputFiles.h"

namespace kelvor {

namespace {

// Values 1 to 19 of the options record, in order.
constexpr int SimOptions::*kOptionFields[] = {
    &SimOptions::AnimationOn,      &SimOptions::AoFileOn,         &SimOptions::MTBDEFileOn,
    &SimOptions::MDTFileOn,        &SimOptions::MTBMFileOn,       &SimOptions::MRTFileOn,
    &SimOptions::FailureTimesFileOn, &SimOptions::DownTimesFileOn, &SimOptions::EventLogOn,
    &SimOptions::SpareReportOn,    &SimOptions::EndOfRunReportOn, &SimOptions::Reserved12,
    &SimOptions::EndSimTimeFileOn, &SimOptions::AoPlotFileOn,     &SimOptions::NodeReportOn,
    &SimOptions::CostAnalysisOn,   &SimOptions::NodeStatsOn,      &SimOptions::AoGraphOn,
    &SimOptions::RunStopByTime,
};
// The table must hold exactly 19 fields, so the loops below, bounded by std::array<int, 19>, pass
// through every field once and never run past the table.
static_assert(sizeof kOptionFields / sizeof kOptionFields[0] == 19);

} // namespace

// Copies values[i] into the field at table position i: values[0] sets AnimationOn, values[18] sets
// RunStopByTime. It also sets OutputFilePrompts, so the run driver asks the host for the name of
// every output file switched on.
void SetSimOptions(Simulation& sim, const std::array<int, 19>& values, double aoPlotInterval)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        sim.Options.*kOptionFields[i] = values[i];
    sim.Options.AoPlotInterval = aoPlotInterval;
    sim.OutputFilePrompts = 1;
}

// The inverse of SetSimOptions: it reads the same fields in the same order, so feeding its result
// back restores all 19 values.
std::array<int, 19> SimOptionValues(const SimOptions& options)
{
    std::array<int, 19> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = options.*kOptionFields[i];
    return values;
}

} // namespace kelvor
