#include <vector>

#include "bench.h"
#include "foundation/raster/resampler.h"

namespace {

void halve_float_raster(benchmark::State& state) {
    const quorin::int_size large{bench::grid_side, bench::grid_side};
    const quorin::int_size small{large.width / 2, large.height / 2};
    std::vector<float> source(large.cell_count());
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<float>(i % 1021);
    std::vector<float> destination(small.cell_count());
    for (auto _ : state) quorin::resample::rescale({destination.data(), small}, {source.data(), large});
}
MESAFORM_BENCHMARK(halve_float_raster);

}  // namespace
