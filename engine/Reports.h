#pragma once
// What a simulation tells after each counted run and after the last one: the
// status-bar results of a run, the per-run data files, the end-of-run and
// spare reports, the per-element observations over runs, the final results,
// the node report and the cost report. The texts they use (ReportText.h) and
// the results table (ResultsTable.h) come with this header.

#include "engine/ReportText.h"
#include "engine/ResultsTable.h"
#include "engine/Simulation.h"

namespace kelvor {

// ---- after each counted run -------------------------------------------------------------------

// The end of a counted run, called by the run driver after the run's system
// figures were fed to the statistics over runs and before the seven system
// statistics are reset: status panes 5 to 9, one line in each per-run data
// file, the run's section of the end-of-run and spare reports, one
// observation per own stock, pool, node and cost, the run's cost data, and
// the stocks and pools cleared for the next run. The arguments are the run's
// figures; MDT and MRT are read only when the run recorded a red interval,
// respectively completed a component repair.
void RecordEndOfRun(Simulation& sim, double ao, double mtbde, double mdt, double mtbm,
                    double mrt, double greenPct, double yellowPct, double redPct);

// ---- after the last run --------------------------------------------------------------------------

// The end of a simulation that wants final results (every end but an abort):
// the status panes, the simulation menu's finished state, the end sound,
// sim.FinalResultsTable from the statistics over runs, the node report and
// the nodes' availabilities, and the cost report, as the options ask.
void ShowFinalResults(Simulation& sim);

// Gives every node but the start node its mean availability over the runs
// and, when the node report is on, writes the report. Called by ShowFinalResults.
void WriteNodeReport(Simulation& sim);
// The cost report from the means over the runs. Called by ShowFinalResults.
void WriteCostReport(Simulation& sim);

} // namespace kelvor
