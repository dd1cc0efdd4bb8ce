/*
 * Serves samples taken from an inner dataset, either a rectangle of it copied unchanged or all of
 * it averaged down to a smaller size. read_info() has to come first, since it derives the size,
 * the band layout and the origin or scales. After that, set_next_tile_extent() picks a band of the
 * window, and fetch_tile() fills it by mapping the band's rectangle into the inner dataset's
 * coordinates and reading there. Rectangles include their right and bottom edges.
 */
#include "formats/virtual/virtual_datasets.h"

#include <algorithm>
#include <cmath>

#include "foundation/errors/exceptions.h"
#include "foundation/memory/tracked_array.h"
#include "foundation/numbers/to_int.h"

namespace quorin {
namespace {

// The part of the unit cell from `cell` to `cell` + 1 that lies between a and b.
double overlap(int cell, double a, double b) {
    // Cell 2 against 2.5 to 4 gives 3 - 2.5 = 0.5; a cell outside the interval would come out
    // negative without the outer max.
    return std::max(0.0, std::min(cell + 1.0, b) - std::max(double(cell), a));
}

// The cells that the interval [a, b) touches.
std::pair<int, int> covered_cells(double a, double b) {
    // The end is exclusive, so a whole-numbered end leaves out the cell that starts there: [2.5,
    // 5) gives 2 to 4, [2.5, 5.2) gives 2 to 5.
    const double last = std::floor(b);
    return {static_cast<int>(std::floor(a)), static_cast<int>(last == b ? last - 1 : last)};
}

// Of a tile's samples, which a band does not pass.
constexpr std::size_t largest_band_samples = std::size_t{1} << 23;

// Rounds to nearest, so 5 at 0.5 becomes 3. At least one sample remains, because read_info()
// divides by the resulting scales.
int scaled_size(int size, float factor) {
    return std::max(1, to_int(size * double{factor} + 0.5));
}

}  // namespace

// Chained datasets

void chained_hf_dataset::set_inner(std::unique_ptr<hf_dataset> inner) {
    if (!inner) throw null_pointer_argument();
    // The inner dataset's properties are read before set_child() takes it, as `inner` is null
    // after the move.
    record_ = *inner->format;
    format = &record_;
    void_value = inner->void_value;
    const bool inner_is_open = inner->is_open();
    const bool inner_is_writing = inner->is_writing();
    set_child(std::move(inner));
    if (inner_is_open) open(inner_is_writing);
}

hf_dataset& chained_hf_dataset::checked_inner() const {
    if (!inner()) throw null_pointer_argument();
    return *inner();
}

std::string chained_hf_dataset::name() const {
    return checked_inner().name();
}

void chained_hf_dataset::open_for_reading() {
    // set_inner() may chain a dataset that is open already and then opens this one to match, so
    // the inner one must not be opened twice.
    if (hf_dataset& source = checked_inner(); !source.is_open()) source.open(false);
}

void chained_hf_dataset::close_after_reading() {
    checked_inner().close();
}

void chained_hf_dataset::open_for_writing() {
    if (hf_dataset& source = checked_inner(); !source.is_open()) source.open(true);
}

void chained_hf_dataset::close_after_writing() {
    checked_inner().close();
}

void chained_hf_dataset::read_info() {
    hf_dataset& source = checked_inner();
    set_tile_caching(false);
    set_size(source.size());
    sample_type = source.sample_type;
    void_value = source.void_value;

    // The shape of the source's first tile decides the direction: 1000 wide by 1 high gives bands
    // of one row, 256 by 256 gives bands of 256 columns.
    hf_tile first;
    source.set_next_tile_extent(first);
    rows_ = first.rect.height() < first.rect.width();  // a square block counts as a column
    band_ = std::max(rows_ ? first.rect.height() : first.rect.width(), 1);

    if (source.coordsys) adopt_coordsys(source.coordsys->clone());
}

void chained_hf_dataset::set_next_tile_extent(hf_tile& tile) {
    const auto length = static_cast<std::size_t>(std::max(rows_ ? window.width() : window.height(), 1));
    // Thins the band to stay within largest_band_samples: rows 2^20 samples long allow 2^23 / 2^20
    // = 8 at most. A single row or column is delivered however long it is.
    const int band = static_cast<int>(std::clamp<std::size_t>(largest_band_samples / length, 1, band_));
    if (rows_) {
        // A tile without a buffer starts at the window's edge. One with a buffer continues after
        // its last band, so the caller passes the same tile again.
        const int top = tile.has_buffer() ? tile.rect.bottom + 1 : window.top;
        tile.rect = int_rect{window.left, top, window.right, top + band - 1}.intersected(window);
    } else {
        const int left = tile.has_buffer() ? tile.rect.right + 1 : window.left;
        tile.rect = int_rect{left, window.top, left + band - 1, window.bottom}.intersected(window);
    }
    tile.bytes_per_sample = static_cast<int>(size_of_type(sample_type));
}

template <class Take>
void chained_hf_dataset::walk_inner(const int_rect& area, Take take) const {
    hf_dataset& source = checked_inner();
    const window_scope part(source, area);
    hf_tile tile;
    for (std::size_t covered = 0; covered < area.cell_count();) {
        source.read_next_tile(tile);
        // An empty tile adds nothing to the count, so without this the loop would never end on a
        // source that has run out.
        if (!tile.rect.has_cells()) throw cant_read_file();
        covered += tile.rect.cell_count();
        if (const int_rect shared = tile.rect.intersected(area); shared.has_cells()) take(tile, shared);
    }
}

// Sub-areas

void subarea_hf_dataset::read_info() {
    hf_dataset& source = checked_inner();
    // Kept in the inner dataset's coordinates: columns 100 to 299 make a width of 200, and column
    // 0 here is column 100 there.
    origin_ = source.window;
    if (!origin_.has_cells() || !int_rect::of_size(source.size()).contains(origin_)) throw invalid_argument();
    chained_hf_dataset::read_info();

    set_size(origin_.size());
    if (source.coordsys) {
        auto system = source.coordsys->clone();
        crop_heightfield_coordsys(*source.coordsys, *system, origin_);
        adopt_coordsys(std::move(system));
        coordsys->prepare();
    }
}

// Each inner tile lands where it lies in the request, whatever the request's own place in the sub-area.
void subarea_hf_dataset::fetch_tile(hf_tile& tile) {
    const auto sample_size = static_cast<std::size_t>(tile.bytes_per_sample);
    const int_rect wanted = tile.rect.translated(origin_.left, origin_.top);
    walk_inner(wanted, [&](const hf_tile& from, const int_rect& shared) {
        // The offsets below are in bytes of this tile's sample size, and would cut an inner tile
        // of another size in the wrong places.
        if (from.bytes_per_sample != tile.bytes_per_sample) throw bad_fileitem();
        const std::size_t count = shared.width() * sample_size;
        for (int y = shared.top; y <= shared.bottom; ++y) {
            const auto source_row = from.row(y).subspan((shared.left - from.rect.left) * sample_size, count);
            const auto target_row = tile.row(y - origin_.top).subspan((shared.left - wanted.left) * sample_size, count);
            std::ranges::copy(source_row, target_row.begin());
        }
    });
}

// Downsampling

void downsampled_hf_dataset::read_info() {
    // The negated form refuses NaN as well, which fails both comparisons.
    if (!(factor > 0 && factor <= 1)) throw invalid_argument();
    hf_dataset& source = checked_inner();
    source.window = int_rect::of_size(source.size());
    chained_hf_dataset::read_info();

    const int_size size{scaled_size(source.width, factor), scaled_size(source.breadth, factor)};
    sample_type = value_type::float32;
    // Taken from the rounded size rather than the factor: a width of 5 at 0.5 becomes 3, so
    // scale_x_ is 0.6 and three pixels span exactly five columns.
    scale_x_ = static_cast<double>(size.width) / source.width;
    scale_y_ = static_cast<double>(size.height) / source.breadth;
    kernel_width_ = to_int(2 / scale_x_ + 0.5);
    kernel_height_ = to_int(2 / scale_y_ + 0.5);
    // One output band then draws on about one inner band: 256 inner rows at 0.25 make 64.
    band_ = std::max(round_to_int(band_ * double{factor}), 1);  // of the inner's bands

    if (source.coordsys) {
        auto system = source.coordsys->clone();
        system->fit_to_raster(size.width, size.height);
        set_size(size);
        adopt_coordsys(std::move(system));
        coordsys->prepare();
    } else {
        set_size(size);
    }
}

void downsampled_hf_dataset::fetch_tile(hf_tile& tile) {
    hf_dataset& source = checked_inner();
    const float inverse = 1 / factor;
    const auto to_inner = [inverse](int position) { return to_int(position * double{inverse} + 0.5); };
    const int_rect& wanted = tile.rect;
    // The corners map to where their pixels begin, and the margin allows for the rest of each
    // pixel. At a scale of 0.25, output column 19 begins at 76 but averages 76 to 79.
    const int_rect needed =
        int_rect{to_inner(wanted.left), to_inner(wanted.top), to_inner(wanted.right), to_inner(wanted.bottom)}
            .inflated(kernel_width_ / 2 + 3, kernel_height_ / 2 + 3)
            .intersected(int_rect::of_size(source.size()));

    tracked_array<float> work(needed.cell_count(), "bigtile");
    if (needed.has_cells()) source.read_area(needed, work.span());

    const void_test is_void = source.is_void();
    const auto void_sample = static_cast<float>(source.void_value);
    const auto output = tile.samples<float>();
    std::size_t at = 0;
    for (int y = wanted.top; y <= wanted.bottom; ++y) {
        const double y0 = y / scale_y_;
        const double y1 = y0 + 1 / scale_y_;
        // Plain variables, since a lambda below uses them and Clang 14 cannot capture structured bindings.
        const std::pair<int, int> rows = covered_cells(y0, y1);
        const int top = std::max(rows.first, needed.top);
        const int bottom = std::min(rows.second, needed.bottom);
        for (int x = wanted.left; x <= wanted.right; ++x) {
            const double x0 = x / scale_x_;
            const double x1 = x0 + 1 / scale_x_;
            const std::pair<int, int> columns = covered_cells(x0, x1);
            const int left = std::max(columns.first, needed.left);
            const int right = std::min(columns.second, needed.right);

            // Hands over the samples under the pixel that are not void, weighted by covered area.
            // At a scale of 0.6, pixel 1 spans 1.67 to 3.33, so columns 1 to 3 weigh 1/3, 1 and
            // 1/3.
            const auto each_sample = [&](auto take) {
                for (int j = top; j <= bottom; ++j) {
                    const float* row = &work[static_cast<std::size_t>(j - needed.top) * needed.width()];
                    for (int i = left; i <= right; ++i) {
                        const float value = row[i - needed.left];
                        if (!is_void(value)) take(value, overlap(i, x0, x1) * overlap(j, y0, y1));
                    }
                }
            };
            double total = 0;
            // The weights are summed first because skipped voids leave a gap; dividing by this
            // total keeps a pixel beside a void from being drawn towards zero.
            each_sample([&](float, double weight) { total += weight; });
            float mean = 0;
            if (total != 0) each_sample([&](float value, double weight) { mean += value * weight / total; });
            output[at++] = total != 0 ? mean : void_sample;
        }
    }
}

// The makers

const subarea_hf_format& subarea_hf_format::instance() {
    // Built during the first call, and only once even when threads race to it.
    static const subarea_hf_format format;
    return format;
}

const downsampled_hf_format& downsampled_hf_format::instance() {
    static const downsampled_hf_format format;
    return format;
}

}  // namespace quorin
