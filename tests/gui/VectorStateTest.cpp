// The simulation screen clears the upper vector state that library code can
// leave behind; here the state is dirtied on purpose and cleared.

#include <gtest/gtest.h>

#include "platform/qt/VectorState.h"

namespace kelvor {
namespace {

#if defined(__x86_64__)
// An all-ones 256-bit register, left without a vzeroupper (the compiler
// adds one after code it knows uses these registers; it does not look into
// the assembly).
void DirtyUpperState()
{
    asm volatile("vpcmpeqd %%ymm1, %%ymm1, %%ymm1" ::: "xmm1");
}
#endif

TEST(VectorStateTest, ClearingLeavesTheUpperStateUnused)
{
#if defined(__x86_64__)
    if (!__builtin_cpu_supports("avx2"))
        GTEST_SKIP() << "no AVX2 on this processor";
    DirtyUpperState();
    if (!UpperVectorStateInUse())
        GTEST_SKIP() << "this processor does not report the state in use";
    ClearUpperVectorState();
    EXPECT_FALSE(UpperVectorStateInUse());
#else
    ClearUpperVectorState(); // does nothing elsewhere; must not fault
    EXPECT_FALSE(UpperVectorStateInUse());
#endif
}

} // namespace
} // namespace kelvor
