// Bringing the elevation range up to date after a write.
#include "terrain.h"

namespace {

void update_range(benchmark::State& state) {
    quorin::heightfield grid;
    bench::make_rough_terrain(grid);
    for (auto _ : state) {
        grid.update_range();
        benchmark::DoNotOptimize(grid.current_max());
    }
}
MESAFORM_BENCHMARK(update_range);

}  // namespace
