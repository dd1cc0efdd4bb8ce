// The yardsticks of the passes over a grid: copying it whole, on one core and on all of them.
#include <cstring>
#include <vector>

#include "bench.h"
#include "foundation/system/strips.h"

namespace {

constexpr std::size_t grid_posts = std::size_t{bench::grid_side} * bench::grid_side;

// The least that a pass over the whole grid can cost one core.
void copy_grid(benchmark::State& state) {
    const std::vector<float> source(grid_posts, 1.0f);
    std::vector<float> destination(source.size(), 2.0f);
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), source.size() * sizeof(float));
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
}
MESAFORM_BENCHMARK(copy_grid);

// The least that a pass over the whole grid can cost the machine: the same copy, cut into bands of rows that the strip
// runner hands to its threads, as the filters' passes are.
void copy_grid_all_cores(benchmark::State& state) {
    const std::vector<float> source(grid_posts, 1.0f);
    std::vector<float> destination(source.size(), 2.0f);
    const quorin::int_rect grid{0, 0, bench::grid_side - 1, bench::grid_side - 1};
    for (auto _ : state) {
        quorin::for_each_row_strip(grid, [&](const quorin::work_strip& strip) {
            const std::size_t first = std::size_t{static_cast<unsigned>(strip.rect.top)} * bench::grid_side;
            const std::size_t rows = static_cast<unsigned>(strip.rect.height());
            std::memcpy(&destination[first], &source[first], rows * bench::grid_side * sizeof(float));
        });
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
}
MESAFORM_BENCHMARK(copy_grid_all_cores);

}  // namespace
