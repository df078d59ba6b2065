#pragma once

namespace kelvor {

namespace detail {
// Whether the processor has AVX (false until static initialisation sets it,
// which only makes an early clear do nothing).
extern const bool HasAvx;
} // namespace detail

// Some library code reached through the event loop returns with the upper
// halves of the processor's 256-bit vector registers still marked in use.
// Until something clears that state, every plain SSE instruction of ours
// (all of the engine's floating point, and the maths library it calls) pays
// a transition penalty: a simulation run after such a call went 2.5 times
// slower. The simulation screen calls this whenever control comes back from
// window code to the engine; it is cheap enough to call at every step. It
// does nothing where the processor has no AVX.
inline void ClearUpperVectorState()
{
#if defined(__x86_64__) || defined(__i386__)
    // Plain assembly: the compiler need not know AVX for it.
    if (detail::HasAvx)
        asm volatile("vzeroupper");
#endif
}

// Whether the upper vector state is marked in use, where the processor can
// tell; false where it cannot. For tests.
bool UpperVectorStateInUse();

} // namespace kelvor
