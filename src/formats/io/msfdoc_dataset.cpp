/*
 * Serves the posts of a document's heightfield as a dataset, converting them on each request.
 * Attaching fixes the window, the conversion to delivered elevations and the coordinate system
 * that describes them, so it must come before any read. Each read then goes through fetch_area,
 * which checks the request, to fetch_row, which converts the posts or puts the void value in their
 * place. An export attaches a temporary dataset to the state and hands it to the general exporter.
 */
#include "formats/io/msfdoc_dataset.h"

#include <algorithm>

#include "document/doc_state.h"
#include "formats/export/export_dataset.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress_reporter.h"

namespace mesaform {
namespace {

const quorin::hf_format_info& document_format() {
    static const quorin::hf_format_info format{.version_major = 7,
                                               .access = quorin::access_mode::read_only,
                                               .has_void_value = true,
                                               .elev_unit_category = quorin::unit_category::undefined,
                                               .has_elev_coordsys = true};
    return format;
}

}  // namespace

msfdoc_dataset::msfdoc_dataset() {
    format = &document_format();
    sample_type = quorin::value_type::float32;
    set_tile_caching(false);
}

void msfdoc_dataset::attach(const doc_state& state) {
    state_ = &state;
    width = state.hf.width();
    breadth = state.hf.breadth();
    coordsys = state.coordsys()->clone();
    if (!coordsys->elevation()) coordsys->enable_elevation_mapping(true);
    quorin::elevation_coordsys& mapping = *coordsys->elevation();
    const bool real_elevations = mapping.units().is_length();

    const selected_extent extent = state.selection_extent();
    window = extent.bounds.intersected(state.hf.extents());
    // With no selected cell inside the heightfield the window falls back to all of it, so the
    // window is not left empty.
    if (!window.has_cells()) window = state.hf.extents();
    subarea_ = is_subarea();

    // Must be taken before the mapping gets scale 1 and base 0 below, as the document's own scale
    // and base are then gone from it.
    to_delivered_ = real_elevations ? quorin::elevation_conversion{mapping.scale(), mapping.base()}
                                    : quorin::elevation_conversion{};
    // Sorted again after the conversion, because a negative scale swaps the low and high ends.
    user_range = quorin::value_range{to_delivered_(std::min(extent.lowest, extent.highest)),
                                     to_delivered_(std::max(extent.lowest, extent.highest))}
                     .ascending();
    // Lies outside the user's range by construction: a range of 110 to 130 gives a void value of
    // 100.
    void_value = user_range.low - 10;

    // The samples are what the mapping would make of them.
    mapping.set_scale(1);
    mapping.set_base(0);
    // Reads user_range when called, through `this`, so the dataset must stay where it is while the
    // coordinate system is in use.
    mapping.raw_range_source = [this] { return quorin::raw_range{user_range.low, user_range.high}; };
    if (subarea_) {
        auto cropped = coordsys->clone();
        quorin::crop_heightfield_coordsys(*coordsys, *cropped, window);
        cropped->elevation()->raw_range_source = mapping.raw_range_source;
        // `mapping` refers into the system that is replaced here, so it must not be used from this
        // point on.
        coordsys = std::move(cropped);
    } else {
        coordsys->raster_size_source = quorin::dataset_extent_callback(*this);
    }
}

bool msfdoc_dataset::is_subarea() const {
    return state_ && window != state_->hf.extents();
}

template <class Sample>
void msfdoc_dataset::fetch_row(int y, const quorin::int_rect& area, std::span<Sample> samples) const {
    const auto posts = state_->hf.row(y, area);
    // Uses the answer kept by attach, not is_subarea(), so a window changed later does not alter
    // which posts read as voids.
    const bool voids = void_unselected && subarea_;
    const quorin::elevation_conversion delivered = to_delivered_;
    if (!voids) {
        std::ranges::transform(posts, samples.begin(),
                               [delivered](float post) { return static_cast<Sample>(delivered(post)); });
        return;
    }
    const auto void_sample = static_cast<Sample>(void_value);
    for (std::size_t i = 0; i < posts.size(); ++i) {
        const bool selected = state_->selection.is_selected_at(area.left + static_cast<int>(i), y);
        samples[i] = selected ? static_cast<Sample>(delivered(posts[i])) : void_sample;
    }
}

template <class Sample>
void msfdoc_dataset::fetch_area(const quorin::int_rect& area, std::span<Sample> samples) const {
    // Fails before attach, for an area that leaves the heightfield and for too small a buffer.
    // Rows are packed without gaps: in an area 4 wide that starts at row 10, row 12 goes to
    // samples 8 to 11.
    if (!state_ || !state_->hf.extents().contains(area) || samples.size() < area.cell_count())
        throw quorin::invalid_argument();
    const std::size_t row_size = area.width();
    for (int y = area.top; y <= area.bottom; ++y)
        fetch_row(y, area, samples.subspan((y - area.top) * row_size, row_size));
}

void msfdoc_dataset::fetch_tile(quorin::hf_tile& tile) {
    // float must agree with the float32 sample type set in the constructor.
    fetch_area(tile.rect, tile.samples<float>());
}

void msfdoc_dataset::get_tile(quorin::hf_tile& tile) {
    tile.allocate("dataset tile");
    fetch_tile(tile);
}

void msfdoc_dataset::read_area(const quorin::int_rect& area, std::span<float> samples,
                               quorin::progress_reporter* progress) {
    fetch_area(area, samples);
    quorin::report_progress(progress, 1);
}

void msfdoc_dataset::read_area(const quorin::int_rect& area, std::span<double> samples,
                               quorin::progress_reporter* progress) {
    fetch_area(area, samples);
    quorin::report_progress(progress, 1);
}

void export_document_heightfield(const doc_state& state, const quorin::hf_output_ref& target,
                                 quorin::progress_reporter* progress) {
    msfdoc_dataset source;
    source.attach(state);
    source.void_unselected = false;
    export_dataset(source, target, progress);
}

}  // namespace mesaform
