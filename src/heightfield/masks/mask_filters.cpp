// Softening the edge of a selection.
#include <algorithm>
#include <cmath>
#include <optional>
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

// Row `dy` of a disc runs from -half to +half, or holds no cell. As a row is one unbroken run, its end is searched
// for: a ring of a wide feather then costs its rows rather than its square, and Escape is heard after each ring.
std::optional<int> disc_half_width(int radius, int dy) {
    if (std::abs(dy) > radius || !in_disc(radius, 0, dy)) return std::nullopt;
    int inside = 0;
    int outside = radius + 1;
    while (outside - inside > 1) {
        const int middle = inside + (outside - inside) / 2;
        (in_disc(radius, middle, dy) ? inside : outside) = middle;
    }
    return inside;
}

// The cells of the disc that the next smaller one leaves out, in a square of 2 radius + 1. The smallest rings are
// solid.
shape_rows ring_of(int radius) {
    shape_rows rows(2 * radius + 1);
    for (int dy = -radius; dy <= radius; ++dy) {
        const std::optional<int> outer = disc_half_width(radius, dy);
        if (!outer) continue;
        const std::optional<int> inner = radius > 2 ? disc_half_width(radius - 1, dy) : std::nullopt;
        std::vector<cell_run>& row = rows[dy + radius];
        if (!inner) {
            row.push_back({radius - *outer, radius + *outer});
        } else if (*inner < *outer) {
            row.push_back({radius - *outer, radius - *inner - 1});
            row.push_back({radius + *inner + 1, radius + *outer});
        }
    }
    return rows;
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
    if (radius < 1 || radius > largest_feather_radius) throw range_error();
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
