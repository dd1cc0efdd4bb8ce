#include "formats/io/dataset_transfer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "document/doc_state.h"
#include "foundation/errors/exceptions.h"
#include "foundation/memory/tracked_array.h"
#include "foundation/numbers/finite_samples.h"
#include "foundation/progress_reporter.h"

namespace quorin {
namespace {

constexpr float no_lowest = 1e30F;
constexpr float no_highest = -1e30F;
constexpr std::uint16_t fully_selected = 65535;

// A file source is read once for each output tile that crosses its blocks, as when the output's blocks are columns
// and the source's rows. So its tiles are made large: 128 MiB of doubles, which reads a 16384 x 16384 source 16 times.
constexpr std::size_t file_source_tile_samples = std::size_t{1} << 24;

// Walks the window once with a fresh tile, handing over each row of each tile as floats.
template <class Take>
void for_each_tile_row(hf_dataset& source, progress_reporter* progress, Take take_row) {
    std::vector<float> samples;
    walk_window_rows(source, progress, [&](int y, const int_rect& part, const void* row) {
        samples.resize(part.width());
        load_samples(source.sample_type, row, samples);
        take_row(y, part.left, std::span<const float>(samples));
    });
}

// Whole rows of a file source, read a band at a time for an output that asks for a row or a few at a time: a source
// whose blocks are columns would otherwise be read once for each of them. Bands lie at fixed places, so that rows
// asked for from the bottom up are served as well.
class row_bands {
public:
    row_bands(hf_dataset& source, std::size_t samples)
        : source_(source), rows_(static_cast<int>(samples / std::max<std::size_t>(source.window.width(), 1))) {}

    void read(const int_rect& area, std::span<double> samples) {
        const int_rect& window = source_.window;
        const bool whole_rows = area.left == window.left && area.right == window.right;
        if (!whole_rows || area.height() * 2 > rows_) return source_.read_area(area, samples);
        const int first = (area.top - window.top) / rows_;
        if (first != (area.bottom - window.top) / rows_) return source_.read_area(area, samples);
        if (first != band_) {
            band_rect_ =
                int_rect{window.left, window.top + first * rows_, window.right, window.top + (first + 1) * rows_ - 1}
                    .intersected(window);
            band_samples_.reallocate_discarding(band_rect_.cell_count(), "row band");
            source_.read_area(band_rect_, band_samples_.span());
            band_ = first;
        }
        const std::size_t at = static_cast<std::size_t>(area.top - band_rect_.top) * window.width();
        std::ranges::copy(band_samples_.span().subspan(at, area.cell_count()), samples.begin());
    }

private:
    hf_dataset& source_;
    int rows_;
    int band_ = -1;
    int_rect band_rect_ = int_rect::none();
    tracked_array<double> band_samples_;
};

// Once the last tile is read the bar stands full, but a pass over a large grid still takes seconds. Such a pass reports
// that full bar again after each band of this many rows, about a million posts, so that Escape is heard within it.
int rows_between_escape_checks(int width) {
    constexpr int posts_between_checks = 1 << 20;
    return std::max(1, posts_between_checks / std::max(width, 1));
}

// Those that are no number or infinite, but for the source's own void value, which may well be one of them.
std::size_t count_undeclared_non_finite(std::span<const float> samples, const void_test& is_void) {
    const bool declares_nan = is_void.has_voids && std::isnan(is_void.value);
    std::size_t count = 0;
    for (const float sample : samples) {
        const bool declared = is_void.has_voids && (sample == is_void.value || (declares_nan && std::isnan(sample)));
        count += std::isfinite(sample) || declared ? 0 : 1;
    }
    return count;
}

}  // namespace

void include_samples(float_range& seen, std::span<const float> samples, const void_test& is_void) {
    // Each lane keeps its own extremes, so that no comparison waits for the one before it. They are the same values
    // as the one-by-one loop finds, and only a zero can differ, in its sign.
    using lanes [[gnu::vector_size(4 * sizeof(float))]] = float;
    using lane_flags [[gnu::vector_size(4 * sizeof(float))]] = int;
    constexpr std::size_t lane_count = sizeof(lanes) / sizeof(float);
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const lanes void_value = lanes{} + is_void.value;
    const lanes infinite = lanes{} + infinity;
    const lane_flags voids_count = lane_flags{} + (is_void.has_voids ? -1 : 0);
    lanes lowest = lanes{} + infinity;
    lanes highest = lanes{} - infinity;
    std::size_t done = 0;
    for (; done + lane_count <= samples.size(); done += lane_count) {
        lanes values;
        std::memcpy(&values, &samples[done], sizeof values);
        const lane_flags void_lane = (voids_count & ((values == void_value) | (values != values))) |
                                     (values == infinite) | (values == -infinite);
        lowest = (values < lowest) & ~void_lane ? values : lowest;
        highest = (values > highest) & ~void_lane ? values : highest;
    }
    float_range found{infinity, -infinity};
    for (std::size_t lane = 0; lane < lane_count; ++lane) found.include(float_range{lowest[lane], highest[lane]});
    for (const float sample : samples.subspan(done)) {
        if (!is_void(sample) && !std::isinf(sample)) found.include(sample);
    }

    const auto first_zero = [&] {
        for (const float sample : samples) {
            if (sample == 0 && !is_void(sample)) return sample;
        }
        return 0.0f;
    };
    if (found.min < seen.min) seen.min = found.min == 0 ? first_zero() : found.min;
    if (found.max > seen.max) seen.max = found.max == 0 ? first_zero() : found.max;
}

dataset_read read_hf_dataset(hf_dataset& source, mesaform::doc_state& state, progress_reporter* progress) {
    const int_rect area = source.window;
    if (!area.has_cells() || !int_rect::of_size(source.size()).contains(area)) throw invalid_argument();
    heightfield& hf = state.hf;
    hf.allocate(area.width(), area.height());

    std::unique_ptr<heightfield_coordsys> system = source.coordsys->clone();
    if (area.cell_count() < source.size().cell_count()) crop_heightfield_coordsys(*source.coordsys, *system, area);
    state.set_coordsys(*system);
    state.selection.reset_to_heightfield();

    const void_test is_void = source.is_void();
    float_range seen{no_lowest, no_highest};
    std::size_t non_finite = 0;
    const uncached_scope once(source);
    for_each_tile_row(source, progress, [&](int y, int left, std::span<const float> samples) {
        const auto posts = hf.row(y - area.top).subspan(left - area.left, samples.size());
        std::ranges::copy(samples, posts.begin());
        include_samples(seen, samples, is_void);
        if (holds_non_finite(std::as_bytes(samples), sizeof(float))) {
            non_finite += count_undeclared_non_finite(samples, is_void);
        }
    });
    source.close();
    float lowest = seen.min;
    float highest = seen.max;

    if (lowest > highest) lowest = highest = 0;
    if (is_void.has_voids || non_finite > 0) {
        // The mask is the map of the voids, which take the lowest value, unweighted. Whatever the format, a sample that
        // is no number or infinite is a void: no heightfield can hold it.
        const int band = rows_between_escape_checks(hf.width());
        for (int y = 0; y < hf.breadth(); ++y) {
            if (y % band == band - 1) report_progress(progress, 1);
            const auto posts = hf.row(y);
            const auto weights = state.selection.row(y);
            for (std::size_t x = 0; x < posts.size(); ++x) {
                const bool void_post = is_void(posts[x]) || !std::isfinite(posts[x]);
                weights[x] = void_post ? 0 : fully_selected;
                if (void_post) posts[x] = lowest;
            }
        }
        state.selection.update_selection_quietly();
    }
    hf.update_range_quietly();
    return {{lowest, highest}, non_finite};
}

value_range scan_value_range(hf_dataset& source, progress_reporter* progress) {
    const uncached_scope uncached(source);
    const void_test is_void = source.is_void();
    float low = no_lowest;
    float high = no_highest;
    for_each_tile_row(source, progress, [&](int, int, std::span<const float> samples) {
        for (const float sample : samples) {
            if (is_void(sample)) continue;
            if (!(sample >= low)) low = sample;
            if (sample > high) high = sample;
        }
    });
    if (low > high) return {};
    return {low, high};
}

sample_mapping::sample_mapping(const hf_dataset& source, const hf_dataset& output)
    : is_void_(source.is_void()), output_void_(output.void_value), from_(source.user_range), to_(output.user_range) {}

void sample_mapping::apply(std::span<double> samples) const {
    const bool same = from_ == to_;
    const double width = from_.span();
    for (double& sample : samples) {
        if (is_void_(sample))
            sample = output_void_;
        else if (same)
            continue;
        else if (width == 0)
            sample = to_.low;
        else
            sample = to_.span() * ((sample - from_.low) / width) + to_.low;
    }
}

void write_hf_dataset(hf_dataset& source, hf_dataset& output, progress_reporter* progress) {
    const bool from_file = !source.is_in_memory();
    if (from_file) output.tile_sample_limit = std::max(output.tile_sample_limit, file_source_tile_samples);
    if (output.written_whole) return output.commit(source, progress);

    const sample_mapping mapping(source, output);
    const int dx = source.window.left - output.window.left;
    const int dy = source.window.top - output.window.top;
    const std::size_t total = output.window.cell_count();
    std::size_t written = 0;
    row_bands rows(source, from_file ? file_source_tile_samples : 0);
    output.write_info();
    hf_tile tile;
    while (next_output_tile(tile, output, progress, written, total)) {
        if (!tile.rect.has_cells() || !output.window.contains(tile.rect)) throw cant_write_file();
        tile.bytes_per_sample = sizeof(double);
        tile.allocate("outtile");
        const auto samples = tile.samples<double>();
        rows.read(tile.rect.translated(dx, dy), samples);
        mapping.apply(samples);
    }
}

bool next_output_tile(hf_tile& tile, hf_dataset& output, progress_reporter* progress, std::size_t& written,
                      std::size_t total) {
    const std::size_t count = tile.has_buffer() ? tile.rect.cell_count() : 0;
    output.write_next_tile(tile);
    if (count > 0) {
        written += count;
        report_progress(progress, static_cast<float>(written) / static_cast<float>(std::max<std::size_t>(total, 1)));
    }
    return written < total;
}

}  // namespace quorin
