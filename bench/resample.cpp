// Resampling a grid to another size.
#include "terrain.h"

namespace {

// All that the Resample command asks of the grid: new storage, the filter, and restoring the range.
void resample_half(benchmark::State& state) {
    quorin::heightfield terrain;
    bench::make_rough_terrain(terrain);
    quorin::heightfield grid;
    for (auto _ : state) {
        state.PauseTiming();
        grid.assign(terrain);
        state.ResumeTiming();
        grid.resample(bench::grid_side / 2, bench::grid_side / 2, quorin::scaling_mode::filtered, false);
    }
}
MESAFORM_BENCHMARK(resample_half);

}  // namespace
