/*
 * Clears the upper vector register halves through one AVX instruction on x86 builds, and is an
 * empty function elsewhere.
 */
#include "platform/util/CpuState.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define VESTRA_X86_AVX_CHECK 1
#endif

namespace vestra {

#ifdef VESTRA_X86_AVX_CHECK
namespace {
__attribute__((target("avx"))) void zeroUpper()
{
    _mm256_zeroupper();
}
bool haAvx()
{
    // Asked once and remembered; the instruction is illegal on processors without AVX.
    static const bool avx = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return avx;
}
} // namespace

void clearUpperVectorState()
{
    if (haAvx())
        zeroUpper();
}
#else
void clearUpperVectorState() {}
#endif

} // namespace vestra
