#pragma once
// What is settled before the first run of a simulation: the pool table and the
// binding of every block to its pools by name, and the checks that refuse a
// diagram the engine cannot run (streams outside 1..10, a pool that does not
// exist, an unknown distribution, a node that needs more good paths than it
// has) or that holds a number no dialog would have stored: every number a run
// reads is held, wherever the run reads it, to the limits of the dialog that
// edits such a number, and refused with that dialog's message after the name
// of its block, node, pool or phase. A file opens whatever such numbers it
// holds, so that the user can mend them in their dialogs.
// The Simulate command and the headless driver show the same error list;
// RunSimulation makes the checks again and refuses to start.

#include "engine/Simulation.h"

#include <string>
#include <vector>

namespace kelvor {

// The pool table of a simulation: the pools of the document's PoolGroup in
// group order (pool index i at [i - 1]).
std::vector<const SparePoolObj*> BuildPoolTable(const Document& doc);

// Gives every block the index of its spare or cold-standby pool and of its
// resource pool in `poolTable`, by type and name (the last pool that matches
// wins); a block with no matching pool gets index 0.
void BindPools(Document& doc, const std::vector<const SparePoolObj*>& poolTable);

// Both of the above; returns the pool table.
std::vector<const SparePoolObj*> BuildAndBindPools(Document& doc);

// The diagram's faults that stop a simulation before its first run, one
// message per fault (empty: the diagram can be simulated).
std::vector<std::string> CheckRunInputs(const Document& doc,
                                        const std::vector<const SparePoolObj*>& poolTable);

// The run options' faults that stop a simulation (the options box refuses the
// same values; a headless caller may not have run it).
std::vector<std::string> CheckRunOptions(const SimOptions& options);

} // namespace kelvor
