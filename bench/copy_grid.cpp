// The yardstick of the passes over a grid: copying it whole on one core.
#include <cstring>
#include <vector>

#include "bench.h"

namespace {

// The yardstick: the least that a pass over the whole grid can cost one core.
void copy_grid(benchmark::State& state) {
    const std::vector<float> source(std::size_t{bench::grid_side} * bench::grid_side, 1.0f);
    std::vector<float> destination(source.size(), 2.0f);
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), source.size() * sizeof(float));
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
}
MESAFORM_BENCHMARK(copy_grid);

}  // namespace
