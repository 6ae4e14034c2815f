#include "models/core/vectorstate.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

namespace sunwarden {
namespace {

// Only this function is built for AVX: the instruction is not run on a
// processor without it.
__attribute__((target("avx"))) void zeroUpper()
{
    _mm256_zeroupper();
}

}  // namespace

void clearUpperVectorState()
{
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        zeroUpper();
}

}  // namespace sunwarden

#else

namespace sunwarden {

void clearUpperVectorState() {}

}  // namespace sunwarden

#endif
