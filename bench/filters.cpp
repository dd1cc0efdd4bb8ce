// The smoothing filters and the Gaussian blur over a whole grid.
#include "heightfield/filters/gaussian_blur.h"
#include "heightfield/filters/motion_blur.h"
#include "heightfield/filters/smooth.h"
#include "heightfield/operations/options.h"
#include "terrain.h"

namespace {

// Filtering the same grid again and again costs the same each time: no filter looks at the values.
void measure(benchmark::State& state, void (*filter)(quorin::heightfield&)) {
    quorin::heightfield grid;
    bench::make_rough_terrain(grid);
    for (auto _ : state) filter(grid);
}

void smooth(benchmark::State& state) {
    measure(state, [](auto& grid) { quorin::smooth(grid, quorin::whole_grid, quorin::smooth_kind::smooth); });
}
MESAFORM_BENCHMARK(smooth);

void smooth_more(benchmark::State& state) {
    measure(state, [](auto& grid) { quorin::smooth(grid, quorin::whole_grid, quorin::smooth_kind::smooth_more); });
}
MESAFORM_BENCHMARK(smooth_more);

void gaussian_blur_16(benchmark::State& state) {
    measure(state, [](auto& grid) { gaussian_blur(grid, 16); });
}
MESAFORM_BENCHMARK(gaussian_blur_16);

void motion_blur_16(benchmark::State& state) {
    measure(state, [](auto& grid) { motion_blur(grid, 60, 16); });
}
MESAFORM_BENCHMARK(motion_blur_16);

// Lines that run along the rows take another path through memory.
void motion_blur_16_along_rows(benchmark::State& state) {
    measure(state, [](auto& grid) { motion_blur(grid, 30, 16); });
}
MESAFORM_BENCHMARK(motion_blur_16_along_rows);

// Lines of 135 degrees come out as level as they are steep, and run along the rows to the left.
void motion_blur_16_at_135(benchmark::State& state) {
    measure(state, [](auto& grid) { motion_blur(grid, 135, 16); });
}
MESAFORM_BENCHMARK(motion_blur_16_at_135);

}  // namespace
