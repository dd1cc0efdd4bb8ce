// What an operation pays before it does any work of its own.
#include <cstring>

#include "bench.h"
#include "foundation/memory/tracked_array.h"
#include "foundation/system/strips.h"

namespace {

void first_touch_of_a_grid(benchmark::State& state) {
    for (auto _ : state) {
        // The storage is left unwritten, so the memset below is the first to touch it and pays for
        // the system's mapping of its pages.
        quorin::tracked_array<float> grid(std::size_t{bench::grid_side} * bench::grid_side, "", quorin::uninitialised);
        std::memset(grid.data(), 1, grid.size_bytes());
        // Keeps the compiler from dropping writes that nobody reads.
        benchmark::ClobberMemory();
    }
}
MESAFORM_BENCHMARK(first_touch_of_a_grid);

void start_and_join_strips(benchmark::State& state) {
    const auto area = quorin::int_rect::of_size(bench::grid_side, bench::grid_side);
    // The work is empty, so what remains is the cost of handing out the strips and waiting for
    // them.
    for (auto _ : state) quorin::for_each_row_strip(area, [](const quorin::work_strip&) {});
}
MESAFORM_BENCHMARK(start_and_join_strips);

}  // namespace
