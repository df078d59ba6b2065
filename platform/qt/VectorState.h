#pragma once

namespace kelvor {

// Some library code reached through the event loop returns with the upper
// halves of the processor's 256-bit vector registers still marked in use.
// Until something clears that state, every plain SSE instruction of ours
// (all of the engine's floating point, and the maths library it calls) pays
// a transition penalty: a simulation run after such a call went 2.5 times
// slower. The simulation screen calls this whenever control comes back from
// window code to the engine. It does nothing where the processor has no AVX.
void ClearUpperVectorState();

// Whether the upper vector state is marked in use, where the processor can
// tell; false where it cannot. For tests.
bool UpperVectorStateInUse();

} // namespace kelvor
