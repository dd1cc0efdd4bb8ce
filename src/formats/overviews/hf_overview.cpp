/*
 * Reduces a heightfield dataset to a small heightfield that fits the picture, and draws that with
 * colours and relief shading. Building first lays out the area and the sampling table, then takes
 * the result from the cache or makes it: it reads or samples the values, fills voids, fits the
 * coordinate system and scales the elevations, in that order, before storing it. Drawing relies on
 * the area, the reduced heightfield and the coordinate system that building left behind.
 */
#include "formats/overviews/hf_overview.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/archive/chunkfile.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/file_time.h"
#include "foundation/files/folders.h"
#include "foundation/files/safe_save.h"
#include "foundation/numbers/to_int.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "georef/post_spacing.h"
#include "heightfield/operations/values.h"
#include "heightfield/plugin_records.h"
#include "images/bitmaps/pixel_levels.h"
#include "images/color_maps/colormap.h"

namespace quorin {
namespace {

constexpr std::string_view cache_signature = "trrn";
constexpr float full_turn = 6.283185f;
constexpr float half_turn = 3.1415925f;

// The dataset's row or column for each row or column of the reduced heightfield.
std::vector<int> sampled_indices(std::span<const std::int32_t> table, int count, int dataset_size) {
    std::vector<int> indices(count);
    for (int i = 0; i < count; ++i) indices[i] = std::min(table[i], dataset_size - 1);
    return indices;
}

// The range of those indices that lie from `first` to `last`.
std::pair<int, int> indices_between(const std::vector<int>& indices, int first, int last) {
    const auto begin = std::ranges::lower_bound(indices, first);
    const auto end = std::ranges::upper_bound(indices, last);
    return {static_cast<int>(begin - indices.begin()), static_cast<int>(end - indices.begin())};
}

float_range ascending(double a, double b) {
    return {static_cast<float>(std::min(a, b)), static_cast<float>(std::max(a, b))};
}

}  // namespace

void hf_overview::layout(int dataset_width, int dataset_breadth) {
    if (dataset_width < 1 || dataset_breadth < 1 || !is_created()) throw invalid_argument();
    // The larger ratio wins, so that both sides fit at one scale. A dataset of 1000 by 500 in a
    // picture of 100 by 100 has a step of 10 and covers 100 by 50, centred from row 25 to row 74.
    step_ = std::max(static_cast<float>(dataset_width) / static_cast<float>(width()),
                     static_cast<float>(dataset_breadth) / static_cast<float>(height()));
    scale_ = 1 / step_;

    // In double, as 100 x 2.77f must give 276: in float it rounds up to 277.
    const int used_width = std::clamp(to_int(dataset_width * double{scale_}), 1, width());
    const int used_height = std::clamp(to_int(dataset_breadth * double{scale_}), 1, height());
    const int left = (width() - used_width) / 2;
    const int top = (height() - used_height) / 2;
    area_ = {left, top, left + used_width - 1, top + used_height - 1};

    // Rows and columns share the step and so this one table, which is as long as the longer side.
    sampled_ = tracked_array<std::int32_t>(std::max(used_width, used_height), "overview samples");
    for (std::size_t i = 0; i < sampled_.size(); ++i) sampled_[i] = round_to_int(static_cast<float>(i) * step_);
}

bool hf_overview::build(hf_dataset& source, progress_reporter* progress) {
    // Has to come first: the cache check compares sizes with area_, and sampling uses the table.
    layout(source.width, source.breadth);
    reduced_.allocate(area_.width(), area_.height());
    reduced_.remove_limits();
    const bool uses_cache = !source.format->no_overview_cache;
    if (uses_cache && load_from_cache(source)) return true;

    // Starts inverted, so that the first value sets both ends and a range that met no value can be
    // recognised by low lying above high.
    float_range seen{1e30f, -1e30f};
    if (!source.read_overview(reduced_, seen, progress)) {
        sample(source, progress);
    } else {
        span_ = {seen.min, seen.max};
    }
    if (span_.low > span_.high) span_ = {};  // there was nothing but voids
    if (source.format->has_void_value) {
        // Voids take the lowest real value, so that the void value doesn't stretch the range that
        // the colours are spread over. This needs the corrected span from above and must precede
        // the range update.
        replace_value(reduced_, whole_grid, static_cast<float>(source.void_value), static_cast<float>(span_.low));
    }
    reduced_.update_range_quietly();

    coordsys_.reset();
    if (source.coordsys) {
        coordsys_ = source.coordsys->clone();
        coordsys_->fit_to_raster(reduced_.width(), reduced_.breadth());
        bind_coordsys();
    }
    scale_vertically(source);

    // Stored after scaling, so an entry that is loaded must not be scaled again.
    if (uses_cache) save_to_cache(source);
    return true;
}

// Each row and column of the reduced heightfield takes the dataset's row and column of the sampling table, so that
// several of them may take the same sample when the dataset is smaller than the picture.
void hf_overview::sample(hf_dataset& source, progress_reporter* progress) {
    const uncached_scope uncached(source);
    // The source's own window may be just a part, while the table refers to the whole dataset. The
    // total below counts the cells of this widened window.
    const window_scope everything(source, int_rect::of_size(source.size()));
    const std::vector<int> columns = sampled_indices(sampled_.span(), reduced_.width(), source.width);
    const std::vector<int> rows = sampled_indices(sampled_.span(), reduced_.breadth(), source.breadth);
    const void_test is_void = source.is_void();

    float_range seen{1e30f, -1e30f};
    std::vector<float> values;
    hf_tile tile;
    const std::size_t total = source.window.cell_count();
    for (std::size_t covered = 0; covered < total;) {
        source.read_next_tile(tile);
        const int_rect& area = tile.rect;
        // An empty tile would add nothing to `covered`, and the loop would not end.
        if (!area.has_cells()) throw cant_read_file();
        covered += area.cell_count();

        const auto [first_column, end_column] = indices_between(columns, area.left, area.right);
        const auto [first_row, end_row] = indices_between(rows, area.top, area.bottom);
        values.resize(area.width());
        for (int row = first_row; row < end_row; ++row) {
            load_samples(source.sample_type, tile.row(rows[row]).data(), values);
            for (int column = first_column; column < end_column; ++column) {
                const float value = values[columns[column] - area.left];
                reduced_.set_elevation_raw(column, row, value);
                // Voids are written like other values but kept out of the range; build() replaces
                // them afterwards.
                if (!is_void(value)) seen.include(value);
            }
        }
        report_progress(progress, static_cast<float>(covered) / static_cast<float>(total));
    }
    span_ = {seen.min, seen.max};
}

// The callbacks read reduced_ when they are called, so they follow later rescaling. They hold
// `this`, so the overview must not move while they are in use.
void hf_overview::bind_coordsys() {
    coordsys_->raster_size_source = [this] { return raster_size_callback(reduced_); };
    if (!coordsys_->elevation()) coordsys_->enable_elevation_mapping(true);
    coordsys_->elevation()->raw_range_source = [this] {
        return raw_range{reduced_.current_min(), reduced_.current_max()};
    };
}

// Levels of a picture rise as far as the user's span would at this size; real elevations are brought to the scale of
// the ground, so that the shading shows true slopes.
void hf_overview::scale_vertically(const hf_dataset& source) {
    if (!source.format->has_elev_coordsys) {
        // A dataset 1000 wide reduced to 100, with a user range spanning 255, has its levels
        // remapped to run from 0 to 25.5.
        const double top = static_cast<double>(reduced_.width()) / source.width * source.user_range.span();
        remap_range(reduced_, ascending(span_.low, span_.high), ascending(0, top));
        reduced_.update_range_quietly();
        return;
    }
    if (!coordsys_ || !coordsys_->has_ground_coordinates()) return;
    if (coordsys_->linear_unit() == measurement::pixel() || coordsys_->elevation()->units() == measurement::pixel())
        return;
    rescale_raw_to_post_spacing(reduced_, *coordsys_);
}

// The cache

pathspec hf_overview::cache_path(const hf_dataset& source) {
    pathspec name = pathspec(source.path).file_name();
    name.fold_extension();
    // The write time is part of the name, so a dataset file that is written again gets a new entry
    // and its old one is no longer matched.
    const std::string stamp = file_time(source.path).write_time_text();
    return user_file("cache/hf_overviews/" + name.str() + "_" + stamp + ".ter");
}

// False means that there is no entry and build() goes on to make one; an entry that doesn't fit
// throws. Everything is read into locals first, so a failure while reading leaves the members as
// they were.
bool hf_overview::load_from_cache(const hf_dataset& source) {
    const pathspec path = cache_path(source);
    if (!path.exists()) return false;

    chunkfile file(path, "rb");
    if (file.read_header(cache_signature) > cache_version)
        throw text_error("Unsupported heightfield overview cache entry version");
    value_range stored;
    file.get_item("dspanlo", sizeof stored.low, &stored.low);
    file.get_item("dspanhi", sizeof stored.high, &stored.high);

    heightfield loaded;
    loaded.load(file, "hf_");
    if (loaded.size() != area_.size()) throw text_error("Unsupported heightfield overview cache entry dimensions");

    std::unique_ptr<heightfield_coordsys> system;
    // The item is absent when the overview was stored without a coordinate system. The number is
    // checked before the cast, as it comes from a file.
    if (const auto kind = file.get_int32("csclass")) {
        if (*kind < 0 || *kind > static_cast<std::int32_t>(coordsys_kind::dem)) throw bad_fileitem();
        system = heightfield_coordsys::create(static_cast<coordsys_kind>(*kind));
        // Uses `loaded`, which still holds the data here; it is handed to reduced_ below, and
        // bind_coordsys then redirects the size to that.
        system->set_raster_size(raster_size_callback(loaded));
        system->enable_elevation_mapping(true);
        system->load(file, "coordsys_");
    }

    reduced_.take_quietly(loaded);
    reduced_.remove_limits();
    reduced_.update_range_quietly();
    span_ = stored.ascending();
    coordsys_ = std::move(system);
    if (coordsys_) bind_coordsys();
    return true;
}

// The signature, item names and prefixes must match those in load_from_cache, and a change of
// layout concerns both.
void hf_overview::save_to_cache(const hf_dataset& source) const {
    chunkfile file;
    safe_save save(file, cache_path(source));
    file.write_header(cache_signature, cache_version);
    file.put_item("dspanlo", sizeof span_.low, &span_.low);
    file.put_item("dspanhi", sizeof span_.high, &span_.high);
    reduced_.store(file, "hf_");
    if (coordsys_) {
        file.put_int32("csclass", static_cast<std::int32_t>(coordsys_->kind()));
        coordsys_->store(file, "coordsys_");
    }
    // Comes last, when every item has been put.
    save.commit();
}

// The picture

void hf_overview::draw(colormap& map, int color_count) {
    if (bits_per_pixel() != 24 || !int_rect::of_size(size()).contains(area_) || reduced_.size() != area_.size())
        throw invalid_argument();
    const float lowest = reduced_.current_min();
    const float highest = reduced_.current_max();
    const elevation_coordsys* mapping = coordsys_ ? coordsys_->elevation() : nullptr;
    std::span<const _RGBcolor> colors;
    if (map.has_real_units() && mapping) {
        const double to_metres = mapping->units().factor;
        map.make_usable(mapping->to_real(lowest) * to_metres, mapping->to_real(highest) * to_metres, color_count);
        colors = map.float_table();
    } else {
        colors = map.get_color_table(color_count);
    }
    if (colors.empty()) return;

    // A flat heightfield takes the first colour.
    const float k = highest > lowest ? 1 / (highest - lowest) : 0;
    // The index is limited by the table's real length, which need not equal color_count.
    const int last = static_cast<int>(colors.size()) - 1;
    const int columns = reduced_.width();
    const int rows = reduced_.breadth();
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            // Each post is compared with its upper left neighbour, in the top row with the lower
            // left one, and in the first column with the one to the right. Where that lies
            // outside, as in a heightfield one post wide, the post is compared with itself and
            // counts as flat.
            int nx = x + 1, ny = y;
            if (x > 0) {
                nx = x - 1;
                ny = y > 0 ? y - 1 : y + 1;
            }
            if (nx >= columns || ny >= rows) nx = x, ny = y;
            const float value = reduced_.elevation(x, y);
            const float slope = value - reduced_.elevation(nx, ny);
            // The shade runs from 0.25 to 1. Level ground gives 0.75, a rise of 1 over the
            // neighbour gives full brightness, a very steep rise falls back towards 0.75, and a
            // very steep drop nears 0.25.
            float angle = std::atan2(slope, 1.0f) - full_turn / 8;
            if (angle < 0) angle += full_turn;
            const float shade = std::fabs(angle / half_turn - 1);
            // Rounds to the nearest colour: with 256 colours and elevations from 0 to 100, a value
            // of 20 takes colour 51.
            const int index = std::clamp(to_int((color_count - 1) * (value - lowest) * k + 0.5f), 0, last);
            set_pixel24(x + area_.left, y + area_.top, clamped_color(colors[index] * shade));
        }
    }
}

}  // namespace quorin
