#include "corekit/xCpuLevel.h"

#include <atomic>

namespace {

ECpuLevel Detect()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return ECpuLevel::kAvx2;
#endif
    return ECpuLevel::kBaseline;
}

// Only tests move the cap; an atomic keeps threads of a test honest.
std::atomic<int> s_cap { static_cast<int>(ECpuLevel::kAvx2) };

} // namespace

ECpuLevel xCpuLevel()
{
    static const ECpuLevel s_found = Detect();
    const int cap = s_cap.load(std::memory_order_relaxed);
    return static_cast<int>(s_found) < cap ? s_found : static_cast<ECpuLevel>(cap);
}

ECpuLevel xCapCpuLevel(ECpuLevel cap)
{
    return static_cast<ECpuLevel>(s_cap.exchange(static_cast<int>(cap), std::memory_order_relaxed));
}
