#include "foundation/raster/line_sampler.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/geometry/polygon.h"
#include "foundation/numbers/to_int.h"
#include "foundation/system/strips.h"

namespace quorin {

namespace {

// A band one pixel wide through the origin, which reaches well beyond the point (run, rise).
std::array<DPoint, 4> band_towards(int run, int rise) {
    const double reach = std::max(50000.0, 2.0 * run);
    const double degrees = to_degrees(std::atan2(rise, run));
    std::array<DPoint, 4> band{{{-reach, 0.5}, {reach, 0.5}, {reach, -0.5}, {-reach, -0.5}}};
    for (DPoint& corner : band) corner = rotate_point_2d(corner, degrees);
    return band;
}

// The pixel of the column that the band covers most, looked for around `near_row`.
line_sample best_in_column(const std::array<DPoint, 4>& band, int column, int near_row, polygon_clipper& clipper) {
    std::array<float, 5> coverage;
    const int first_row = near_row - 2;
    for (int i = 0; float& area : coverage) {
        const DPoint corner{static_cast<double>(column), first_row + i++ - 0.5};
        area = static_cast<float>(polygon_area(clipper.clip_polygon_to_rect(band, corner, corner + DPoint{1, 1})));
    }
    const auto best = std::max_element(coverage.begin() + 1, coverage.end() - 1);
    return {{column, first_row + static_cast<int>(best - coverage.begin())}, best[-1], best[0], best[1]};
}

}  // namespace

CDDAFillAA CDDAFillAA::sample_line(int_point from, int_point to) {
    const int_point delta = to - from;
    CDDAFillAA line{.x_major = std::abs(delta.x) >= std::abs(delta.y)};

    // Every line is worked out as one that runs to the right and is not steep, then turned and mirrored into place.
    const int major = line.x_major ? delta.x : delta.y;
    const int rise = line.x_major ? delta.y : delta.x;
    const int run = std::abs(major);
    const double slope = run > 0 ? static_cast<double>(rise) / run : 0;
    const std::array<DPoint, 4> band = band_towards(run, rise);

    // Each step is worked out on its own, and a long line is worth the cores.
    line.steps.resize(static_cast<std::size_t>(run) + 1);
    constexpr int clips_per_step = 5;
    for_each_row_strip(
        int_rect{0, 0, 0, run},
        [&](const work_strip& strip) {
            polygon_clipper clipper;
            for (int step = strip.rect.top; step <= strip.rect.bottom; ++step) {
                line_sample sample = best_in_column(band, step, to_int(std::round(step * slope)), clipper);
                const int along = major < 0 ? -step : step;
                const int across = sample.position.y;
                sample.position = from + (line.x_major ? int_point{along, across} : int_point{across, along});
                line.steps[step] = sample;
            }
        },
        64 * clips_per_step);
    return line;
}

}  // namespace quorin
