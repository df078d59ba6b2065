// The options of one simulation as the Simulate command hands them over.

#include "engine/OutputFiles.h"

namespace kelvor {

void SetSimOptions(Simulation& sim, const std::array<int, 19>& values, double aoPlotInterval)
{
    SimOptions& o = sim.Options;
    int* const fields[] = {
        &o.AnimationOn,     &o.AoFileOn,        &o.MTBDEFileOn,        &o.MDTFileOn,
        &o.MTBMFileOn,      &o.MRTFileOn,       &o.FailureTimesFileOn, &o.DownTimesFileOn,
        &o.EventLogOn,      &o.SpareReportOn,   &o.EndOfRunReportOn,   &o.Reserved12,
        &o.EndSimTimeFileOn, &o.AoPlotFileOn,   &o.NodeReportOn,       &o.CostAnalysisOn,
        &o.NodeStatsOn,     &o.AoGraphOn,       &o.RunStopByTime,
    };
    static_assert(sizeof fields / sizeof fields[0] == 19);
    for (std::size_t i = 0; i < values.size(); ++i)
        *fields[i] = values[i];
    o.AoPlotInterval = aoPlotInterval;
    sim.OutputFilePrompts = 1;
}

} // namespace kelvor
