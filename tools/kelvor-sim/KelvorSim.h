#pragma once
// kelvor-sim, the headless driver: reads a diagram and its companion file,
// applies the Simulate command's checks, runs the simulation with the stored
// settings and no pacing, writes the output files asked for and prints the
// final results table. The program's main() only hands its arguments here, so
// tests run the whole driver in-process.

#include <iosfwd>
#include <string>
#include <vector>

namespace kelvor {

// Exit statuses of the driver.
inline constexpr int kSimExitOk = 0;
inline constexpr int kSimExitRefused = 1; // the model cannot be read or is refused
inline constexpr int kSimExitUsage = 2;   // a wrong command line

// The command line's help text.
std::string KelvorSimUsage();

// Runs the driver on `args` (the arguments after the program name). The
// results table goes to `out`, one row per line with its six columns
// separated by tabs and the results box's row labels in the first column;
// messages go to `err`. Returns the exit status.
int RunKelvorSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace kelvor
