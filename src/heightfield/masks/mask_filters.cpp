// Softening the edge of a selection.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/numbers/to_int.h"
#include "foundation/progress_reporter.h"
#include "foundation/system/strips.h"
#include "heightfield/filters/neighbourhood.h"
#include "heightfield/masks/mask_map16.h"
#include "heightfield/masks/round_footprint.h"

namespace quorin {
namespace {

// More than the diagonal of the largest grid.
constexpr int max_feather_radius = 65535;

struct cell_run {
    int left;
    int right;
};

// For each row, the runs of cells that belong to some shape.
using shape_rows = std::vector<std::vector<cell_run>>;

shape_rows runs_where(int_size size, auto belongs) {
    shape_rows rows(size.height);
    for_each_row(int_rect::of_size(size), nullptr, [&](int y) {
        for (int x = 0; x < size.width; ++x) {
            if (!belongs(x, y)) continue;
            const int left = x;
            while (x + 1 < size.width && belongs(x + 1, y)) ++x;
            rows[y].push_back({left, x});
        }
    });
    return rows;
}

bool in_disc(int radius, int dx, int dy) {
    return std::abs(dx) <= radius && std::abs(dy) <= radius &&
           in_round_footprint(2 * radius + 1, dx + radius, dy + radius);
}

// The smallest rings are solid.
shape_rows ring_of(int radius) {
    return runs_where({2 * radius + 1, 2 * radius + 1}, [radius](int x, int y) {
        const auto within = [=](int disc) { return in_disc(disc, x - radius, y - radius); };
        return !(radius > 2 && within(radius - 1)) && within(radius);
    });
}

void paint_run(std::span<std::uint16_t> cells, cell_run run, std::uint16_t value) {
    const int last = std::min(run.right, static_cast<int>(cells.size()) - 1);
    for (int x = std::max(run.left, 0); x <= last; ++x) cells[x] = value;
}

// A run of the ring, stamped along a run of the outline, is again one run.
void stamp_ring(mask_map16& mask, const shape_rows& outline, int radius, std::uint16_t value) {
    const shape_rows ring = ring_of(radius);
    for_each_row(mask.extents(), nullptr, [&](int y) {
        const std::span<std::uint16_t> cells = mask.row(y);
        for (int from = std::max(0, y - radius); from <= std::min(y + radius, mask.height() - 1); ++from) {
            for (const cell_run edge : outline[from]) {
                for (const cell_run arc : ring[y - from + radius]) {
                    paint_run(cells, {edge.left + arc.left - radius, edge.right + arc.right - radius}, value);
                }
            }
        }
    });
}

}  // namespace

void mask_map16::blur() {
    if (!is_valid()) return;
    const auto read = [this](const int_rect& run, std::span<float> values) {
        std::ranges::copy(row(run.top, run), values.begin());
    };
    // An average of words cannot leave their range by as much as a half.
    const auto write = [this](int y, std::span<const float>, std::span<float> averages) {
        std::ranges::transform(averages, row(y).begin(),
                               [](float average) { return static_cast<std::uint16_t>(average + 0.5); });
    };
    average_in_place({extents(), read, write}, extents(), three_by_three, nullptr);
}

std::unique_ptr<intensity_map1> mask_map16::outline_of_value(std::uint16_t key) const {
    intensity_map8 keyed;
    keyed.allocate(width(), height());
    std::ranges::transform(values(), keyed.values().begin(), [key](std::uint16_t value) { return value == key; });
    auto marked = std::make_unique<intensity_map1>();
    keyed.outline(*marked);
    return marked;
}

void mask_map16::feather(int radius, std::uint16_t key, float power, progress_reporter* progress) {
    if (radius < 1 || radius > max_feather_radius) throw range_error();
    if (!is_valid()) return;
    const shape_rows keyed = runs_where(size(), [&](int x, int y) { return get_value(x, y) == key; });
    const std::unique_ptr<intensity_map1> marked = outline_of_value(key);
    const shape_rows outline = runs_where(size(), [&](int x, int y) { return marked->get_bit(x, y); });

    // From the outside in, so that a cell ends up with the value of the nearest edge.
    for (int ring = radius; ring >= 1; --ring) {
        const double fade = std::pow(ring / (radius + 1.0), power);
        stamp_ring(*this, outline, ring, to_int<std::uint16_t>(key * (1 - fade) + 0.5));
        report_progress(progress, ring == 1 ? 1 : static_cast<float>(radius - ring) / static_cast<float>(radius - 1));
    }
    for (int y = 0; y < height(); ++y) {
        for (const cell_run run : keyed[y]) paint_run(row(y), run, key);
    }

    const int blur_passes = std::min(radius / 10, 10) + 1;
    for (int pass = 0; pass < blur_passes; ++pass) blur();
}

}  // namespace quorin
