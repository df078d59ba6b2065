#include "platform/qt/VectorState.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace kelvor {

#if defined(__x86_64__) || defined(__i386__)

namespace {

bool DetectAvx()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

// XGETBV with ECX = 1 reports which state components are in use; bit 2 is
// the upper halves of the 256-bit registers.
bool CanReadStateInUse()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid_max(0, nullptr) < 0xD)
        return false;
    __cpuid_count(0xD, 1, a, b, c, d);
    return (a & (1u << 2)) != 0 && detail::HasAvx;
}

} // namespace

const bool detail::HasAvx = DetectAvx();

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

const bool detail::HasAvx = false;

bool UpperVectorStateInUse()
{
    return false;
}

#endif

} // namespace kelvor
