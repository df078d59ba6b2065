#include "platform/qt/VectorState.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace kelvor {

#if defined(__x86_64__) || defined(__i386__)

namespace {

__attribute__((target("avx"))) void ZeroUpper()
{
    _mm256_zeroupper();
}

// XGETBV with ECX = 1 reports which state components are in use; bit 2 is
// the upper halves of the 256-bit registers.
bool CanReadStateInUse()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid_max(0, nullptr) < 0xD)
        return false;
    __cpuid_count(0xD, 1, a, b, c, d);
    return (a & (1u << 2)) != 0 && __builtin_cpu_supports("avx");
}

} // namespace

void ClearUpperVectorState()
{
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        ZeroUpper();
}

bool UpperVectorStateInUse()
{
    static const bool readable = CanReadStateInUse();
    if (!readable)
        return false;
    unsigned lo = 0, hi = 0;
    asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
    return (lo & (1u << 2)) != 0;
}

#else

void ClearUpperVectorState() {}
bool UpperVectorStateInUse() { return false; }

#endif

} // namespace kelvor
