// Measures one evaluation of the outdoor WBGT from wind and sun: sun position,
// sunlight, wind at 2 m and the three balances, for a spread of readings
// (high and low sun, calm and windy, night, the clear-sky cap); then the
// same with the vector registers' upper halves left in use before each
// evaluation, as Qt's string hash leaves them on processors with VAES: the
// model clears them, so the two figures should agree.
//
// usage: sunwarden_fieldwbgtbench [--repeats N]

#include "models/field/fieldwbgt.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace sunwarden;

namespace {

std::vector<FieldWbgtInput> readings()
{
    std::vector<FieldWbgtInput> all;
    const double hours[] = {18.0, 11.0, 21.5, 2.0};     // Atlanta: 2 pm, 7 am, 5:30 pm, 10 pm daylight time
    const double winds[] = {0.0, 0.5, 2.0, 8.0};
    for (double h : hours) {
        for (double w : winds) {
            FieldWbgtInput in;
            in.utcHours = h;
            in.latitude = 33.75;
            in.longitude = -84.39;
            in.airC = 32.2;
            in.relHumidityPct = 50;
            in.windMs = w;
            in.solarWm2 = 850;
            all.push_back(in);
            in.solarWm2.reset();
            in.cloudEighths = 4;
            all.push_back(in);
        }
    }
    return all;
}

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
// Sets every bit of a 256-bit register and returns without clearing it, as
// a library built for AVX might. Not built for AVX itself: the compiler would
// clear the registers on the way out.
__attribute__((noinline)) void leaveRegistersWide()
{
    asm volatile("vpcmpeqd %%ymm1, %%ymm1, %%ymm1" ::: "xmm1");
}
bool canLeaveRegistersWide()
{
    return __builtin_cpu_supports("avx2");
}
#else
void leaveRegistersWide() {}
bool canLeaveRegistersWide()
{
    return false;
}
#endif

struct Spread {
    double median, fastest, slowest;
};

Spread measure(const std::vector<FieldWbgtInput> &inputs, int repeats, bool wide, double &sink)
{
    std::vector<double> perEvaluationUs;
    perEvaluationUs.reserve(size_t(repeats));
    for (int r = 0; r < repeats; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (const FieldWbgtInput &in : inputs) {
            if (wide)
                leaveRegistersWide();
            const FieldWbgtResult result = computeFieldWbgt(in);
            if (!result.ok) {
                std::fprintf(stderr, "evaluation failed: %s\n", result.error.c_str());
                std::exit(1);
            }
            sink += result.wbgtC;
        }
        const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
        perEvaluationUs.push_back(elapsed.count() / double(inputs.size()));
    }
    std::sort(perEvaluationUs.begin(), perEvaluationUs.end());
    return {perEvaluationUs[perEvaluationUs.size() / 2], perEvaluationUs.front(), perEvaluationUs.back()};
}

}  // namespace

int main(int argc, char **argv)
{
    int repeats = 200;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--repeats") == 0)
            repeats = std::max(1, std::atoi(argv[i + 1]));

    const std::vector<FieldWbgtInput> inputs = readings();
    double sink = 0;
    const Spread plain = measure(inputs, repeats, false, sink);
    std::printf("Field WBGT, one evaluation: median %.1f us, fastest %.1f us, slowest %.1f us "
                "(%d rounds of %zu readings)\n",
                plain.median, plain.fastest, plain.slowest, repeats, inputs.size());
    if (canLeaveRegistersWide()) {
        const Spread wide = measure(inputs, repeats, true, sink);
        std::printf("  the vector registers left wide before each: median %.1f us, fastest %.1f us, "
                    "slowest %.1f us\n",
                    wide.median, wide.fastest, wide.slowest);
    }
    return sink == 12345.678 ? 2 : 0;  // keeps the results alive
}
