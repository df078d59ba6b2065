#pragma once
// The simulation options as the Simulate command hands them over, and the
// output files of a simulation: asking for their names, opening and closing.

#include "engine/Simulation.h"

#include <array>
#include <string>
#include <vector>

namespace kelvor {

// The 20 option values in the order of the options record: values 1 to 19
// (switches, 1 on and 0 off; value 12 is reserved; value 19 is 1 for a stop
// by time and 0 for a stop after a number of system failures) and value 20,
// the sampling interval of the availability plot file and charts. Stores them
// in sim.Options without checks (the options box has validated them) and
// sets sim.OutputFilePrompts, so that the run driver asks for the name of
// every output file switched on. The stop value and the statistics start
// are the run driver's own arguments.
void SetSimOptions(Simulation& sim, const std::array<int, 19>& values, double aoPlotInterval);

// Values 1 to 19 of `options` in the order SetSimOptions takes them.
std::array<int, 19> SimOptionValues(const SimOptions& options);

// One output file: its switch, its stream and the title of its name prompt.
struct OutputFileEntry {
    int* Switch;
    text::OutStream* Stream;
    const char* Prompt;
};
inline constexpr std::size_t kOutputFileCount = 14;
// The 14 output files of sim in prompt order.
std::array<OutputFileEntry, kOutputFileCount> OutputFileList(Simulation& sim);

// Asks the host for the name of every output file whose switch is on, in
// prompt order, and opens it. A name already given to an earlier file of
// this simulation ("Name currently in use by another file!     ") or a file
// that cannot be opened (name + " is currently open or corrupted!     ") is
// reported and asked again; "NoFile" switches that output off for this
// simulation. Does nothing unless sim.OutputFilePrompts is set: a caller that
// sets the options itself opens the streams it wants.
void OpenOutputFiles(Simulation& sim);

// Closes every output file; false (after one error alert naming each file
// with the system's reason) when a write to one of them failed.
bool CloseOutputFiles(Simulation& sim);

// After a simulation that stopped on an error: closes every output file still
// open and, when there was one, names them all as incomplete in one error
// alert. Returns their paths.
std::vector<std::string> CloseUnfinishedOutputFiles(Simulation& sim);

} // namespace kelvor
