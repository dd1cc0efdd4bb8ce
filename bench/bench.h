// What all benchmarks share. Speed is judged as a ratio to a yardstick of the same run, never as a time.
#pragma once

#include <benchmark/benchmark.h>

// Measured by the wall clock, because most of the work is spread over the cores.
#define MESAFORM_BENCHMARK(function) BENCHMARK(function)->UseRealTime()->Unit(benchmark::kMillisecond)

namespace bench {

// Posts along each side of the grid that benchmarks work on.
inline constexpr int grid_side = 4096;

}  // namespace bench
