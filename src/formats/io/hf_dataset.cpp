/*
 * Turns the samples in a dataset's tiles, whatever type they are stored in, into float or double.
 * Both forms of read_area narrow the window, let walk_window_rows drive read_next_tile until the
 * window is covered, and convert each part of a row into its place in the caller's buffer. The
 * dataset also decides here how large a tile's samples are and how many tiles its cache may keep.
 */
#include "formats/io/hf_dataset.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "foundation/progress_reporter.h"

namespace quorin {
namespace {

// Stands in until hf_format::open sets the real format, so that `format` can be followed without a
// null test. It has no voids, so is_void() then rejects every sample.
const hf_format_info& no_format() {
    static const hf_format_info none;
    return none;
}

template <class Stored, class Sample>
void convert_all(const void* from, std::span<Sample> to) {
    const auto* bytes = static_cast<const std::uint8_t*>(from);
    for (Sample& sample : to) {
        Stored value;
        // Copied byte by byte because `bytes` need not be aligned for Stored, as reading through a
        // cast pointer would require.
        std::memcpy(&value, bytes, sizeof value);
        bytes += sizeof value;
        sample = static_cast<Sample>(value);
    }
}

template <class Sample>
void load_any(value_type type, const void* from, std::span<Sample> to) {
    // Each type named here gets a loop with the type fixed at compile time. The others fall
    // through to load_typed, which is told the type again for each sample.
    switch (type) {
        using enum value_type;
        case int8: return convert_all<std::int8_t>(from, to);
        case uint8: return convert_all<std::uint8_t>(from, to);
        case int16: return convert_all<std::int16_t>(from, to);
        case uint16: return convert_all<std::uint16_t>(from, to);
        case int32: return convert_all<std::int32_t>(from, to);
        case uint32: return convert_all<std::uint32_t>(from, to);
        case float32: return convert_all<float>(from, to);
        case float64: return convert_all<double>(from, to);
        default: break;
    }
    const std::size_t size = size_of_type(type);
    const auto* bytes = static_cast<const std::uint8_t*>(from);
    for (Sample& sample : to) {
        sample = static_cast<Sample>(load_typed(type, bytes));
        bytes += size;
    }
}

template <class Sample>
void read_any_area(hf_dataset& source, const int_rect& area, std::span<Sample> samples, progress_reporter* progress) {
    // A larger buffer is accepted, and what lies beyond the area's cells is left untouched.
    if (samples.size() < area.cell_count()) throw invalid_argument();
    const std::size_t total = area.cell_count();
    if (total == 0) return;
    // Puts the old window back even when the walk throws.
    const window_scope within(source, area);
    const std::size_t area_width = area.width();
    walk_window_rows(source, progress, [&](int y, const int_rect& part, const void* row) {
        // For an area 100 wide with its corner at left 10, top 5, a part that starts at column 40
        // of row 7 goes to (7 - 5) * 100 + (40 - 10) = 230.
        const std::size_t at = (y - area.top) * area_width + (part.left - area.left);
        load_samples(source.sample_type, row, samples.subspan(at, part.width()));
    });
}

}  // namespace

hf_dataset::hf_dataset() : format(&no_format()) {}

void hf_dataset::reset() {
    tiled_dataset::reset();
    coordsys.reset();
    sample_type = value_type::none;
}

bool hf_dataset::has_pixel_elevations() const {
    const elevation_coordsys* mapping = coordsys ? coordsys->elevation() : nullptr;
    return !mapping || !mapping->units().is_length();
}

void hf_dataset::adopt_coordsys(std::unique_ptr<heightfield_coordsys> system) {
    coordsys = std::move(system);
    if (!coordsys) return;
    // Both callbacks keep this dataset's address, so the system must not call them once the
    // dataset is gone. The raw range is read at each call, so later changes to user_range count.
    coordsys->raster_size_source = dataset_extent_callback(*this);
    if (elevation_coordsys* mapping = coordsys->elevation())
        mapping->raw_range_source = [this] { return raw_range{user_range.low, user_range.high}; };
}

void hf_dataset::set_next_tile_extent(hf_tile& tile) {
    // A tile that already has its buffer keeps its sample size. Tiles to be written hold doubles
    // whatever sample_type says.
    if (!tile.has_buffer()) tile.bytes_per_sample = is_writing() ? sizeof(double) : size_of_type(sample_type);
    tiled_dataset::set_next_tile_extent(tile);
}

void hf_dataset::read_area(const int_rect& area, std::span<float> samples, progress_reporter* progress) {
    read_any_area(*this, area, samples, progress);
}

void hf_dataset::read_area(const int_rect& area, std::span<double> samples, progress_reporter* progress) {
    read_any_area(*this, area, samples, progress);
}

void hf_dataset::set_size(int_size size) {
    width = size.width;
    breadth = size.height;
    window = int_rect::of_size(size);
}

std::size_t hf_dataset::cache_capacity(const hf_tile& tile) {
    constexpr std::size_t rows_kept = 20;
    constexpr std::size_t most_tiles = 200;
    // Zero means not yet worked out. The result is at least 1, so later tiles and windows do not
    // change it.
    if (cache_capacity_ == 0) {
        // An empty tile counts as one cell, which keeps the division below from dividing by zero.
        const std::size_t area = std::max<std::size_t>(tile.rect.cell_count(), 1);
        // With a window 1000 wide, tiles of one full row give 20000 / 1000 + 1 = 21, tiles of 256
        // by 256 give 0 + 1 = 1, and tiles of 10 by 10 give 201, cut to 200.
        cache_capacity_ =
            std::min(static_cast<std::size_t>(std::max(window.width(), 0)) * rows_kept / area + 1, most_tiles);
    }
    return cache_capacity_;
}

void walk_window_rows(hf_dataset& source, progress_reporter* progress,
                      const std::function<void(int y, const int_rect& part, const void* samples)>& take) {
    const int_rect area = source.window;
    const std::size_t total = area.cell_count();
    hf_tile tile;
    for (std::size_t covered = 0; covered < total;) {
        source.read_next_tile(tile);
        // A tile may reach beyond the window; only the overlap is handed on and counted.
        const int_rect part = tile.rect.intersected(area);
        if (!part.has_cells()) throw cant_read_file();
        // Both ends of the rows are inclusive. The offset skips the tile's columns left of the
        // window: 40 columns of 4-byte samples make 160 bytes.
        for (int y = part.top; y <= part.bottom; ++y)
            take(y, part,
                 tile.row(y)
                     .subspan(static_cast<std::size_t>(part.left - tile.rect.left) * tile.bytes_per_sample)
                     .data());
        // The walk ends by this count alone, so the tiles must not overlap within the window, or
        // it would stop before every cell was seen.
        covered += part.cell_count();
        report_progress(progress, static_cast<float>(covered) / static_cast<float>(total));
    }
}

void load_samples(value_type type, const void* from, std::span<float> to) {
    load_any(type, from, to);
}

void load_samples(value_type type, const void* from, std::span<double> to) {
    load_any(type, from, to);
}

}  // namespace quorin
