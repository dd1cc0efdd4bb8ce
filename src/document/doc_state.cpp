/*
 * Copies, compares and checks the editable state of a document, and keeps its measures tied to its
 * own heightfield. A full copy takes the selection first, then the markers, grid and options.
 * Paths that replace or adjust the coordinate system pass through bind_coordsys, because measures
 * convert through its elevation mapping; only then can limits be converted for the heightfield.
 * The brush-limit mask is shared by the whole program and is derived here from the flag, the
 * selection and the grid.
 */
#include "document/doc_state.h"

#include <utility>

#include "document/parts/brush_limit_mask.h"
#include "georef/post_spacing.h"
#include "heightfield/grid/report.h"
#include "heightfield/plugin_records.h"

namespace mesaform {

// The markers point at this object's own grid. The copy constructor delegates here, so a copy's
// markers start out pointing at the copy's grid.
doc_state::doc_state() {
    markers.hf = &hf;
}

void doc_state::assign(const doc_state& other, quorin::progress_reporter* progress) {
    if (&other == this) return;
    selection.assign(other.selection, progress);
    assign_all_but_selection(other, progress);
}

void doc_state::assign_all_but_selection(const doc_state& other, quorin::progress_reporter* progress) {
    if (&other == this) return;
    owner = other.owner;
    affect_unbrushed_only = other.affect_unbrushed_only;
    markers.assign(other.markers);
    assign_heightfield(other.hf, progress);
    copy_options(other);
    // Comes last because it reads the flag, the selection and the grid's extents.
    update_brush_limit_mask();
}

void doc_state::copy_options(const doc_state& other) {
    // Cloned before anything is changed, so a clone that throws leaves this state as it was.
    auto copy = other.coordsys_ ? other.coordsys_->clone() : nullptr;
    float_options = other.float_options;
    elev_limits = other.elev_limits;
    water = other.water;
    coordsys_ = std::move(copy);
    bind_coordsys();

    // Not converted again: a limit that is a percentage keeps the value that it was given when it was set.
    hf.copy_limits(other.hf);
}

void doc_state::assign_heightfield(const quorin::heightfield& other, quorin::progress_reporter* progress) {
    // With false the scope sets no link; it only remembers the present one and puts it back after
    // the assignment, even if that throws.
    const selection_link_scope keep_link(*this, false);
    hf.assign(other, progress);
}

bool doc_state::equals(const doc_state& other, std::string& differing) const {
    // Two states without a coordinate system match; one with and one without differ.
    const bool same_coordsys =
        coordsys_ && other.coordsys_ ? coordsys_->equals(*other.coordsys_) : !coordsys_ && !other.coordsys_;
    // The whole table is evaluated before the loop, so one difference does not hide the others.
    const std::pair<bool, const char*> parts[] = {
        {hf.equals(other.hf), "Heightfield\n"},
        {selection.equals(other.selection), "Selection mask\n"},
        {markers.equals(other.markers), "Markers\n"},
        {float_options.equals(other.float_options), "Selection floating options\n"},
        {affect_unbrushed_only == other.affect_unbrushed_only, "Brush limit mask flag\n"},
        {same_coordsys, "Coordinate system\n"},
    };
    // The caller's string may already hold text, so equality means that its length has not grown,
    // not that it is empty.
    const std::size_t length_before = differing.size();
    for (const auto& [same, line] : parts) {
        if (!same) differing += line;
    }
    return differing.size() == length_before;
}

bool doc_state::is_valid() const {
    try {
        return hf.has_elevations() && selection.is_valid() && float_options.is_valid() && markers.is_consistent() &&
               elev_limits.is_valid() && coordsys_ && coordsys_->is_valid() && water.is_valid();
    } catch (...) {
        // A check that throws counts as a failed one.
        return false;
    }
}

std::size_t doc_state::memory_used() const {
    // These five report their own size, so their share is taken out of sizeof(doc_state) to avoid
    // counting it twice. A part added to the sum below must be added here too if its figure
    // includes its own size.
    constexpr std::size_t counted_by_parts =
        sizeof hf + sizeof selection + sizeof markers + sizeof water + sizeof elev_limits;
    return memory_usage(hf) + selection.memory_used() + markers.memory_used() + water.memory_size() +
           elev_limits.memory_size() + sizeof(doc_state) - counted_by_parts;
}

void doc_state::set_coordsys(const quorin::heightfield_coordsys& cs) {
    // The argument may be the system that coordsys_ owns, which the move below destroys, so the
    // copy comes first.
    auto copy = cs.clone();
    // bind_coordsys dereferences the elevation mapping, so it must exist before the system is
    // taken over.
    if (!copy->elevation()) copy->enable_elevation_mapping(true);
    coordsys_ = std::move(copy);
    cache_elev_limits();
}

void doc_state::bind_coordsys() {
    if (coordsys_) {
        // These callbacks capture this state and read the grid when called, so they follow later
        // changes. A cloned system has to be bound again, or it could ask another state's grid.
        coordsys_->raster_size_source = [this] { return raster_size_callback(hf); };
        coordsys_->elevation()->raw_range_source = [this] {
            return quorin::raw_range{hf.current_min(), hf.current_max()};
        };
    }
    float_options.bind_coordsys(elevation_mapping());
    water.bind_coordsys(elevation_mapping());
    elev_limits.bind_coordsys(elevation_mapping());
}

void doc_state::sync_coordsys() {
    bind_coordsys();
    if (coordsys_->has_ground_coordinates() && elevation_mapping()->units().is_length()) {
        // The range is brought up to date before the re-fit, since the mapping's range source
        // reads it from the grid.
        hf.update_range_quietly();
        quorin::rescale_raw_to_post_spacing(hf, *coordsys_);
    }
    cache_elev_limits();
}

void doc_state::cache_elev_limits() {
    bind_coordsys();
    elev_limits.apply_to(hf);
}

quorin::int_rect doc_state::work_area() const {
    return hf.clip_to_extents(selection_bounds()).value_or(selection_bounds());
}

// The mask has one instance, so the last state to call this decides what it holds. A floating
// selection clears the limit even when the flag is set.
void doc_state::update_brush_limit_mask() const {
    brush_limit_mask& mask = brush_limit_mask::instance();
    if (affect_unbrushed_only && !selection.is_floating()) {
        mask.set_brush_limit_rect(work_area());
    } else {
        mask.clear_brush_limit();
    }
}

}  // namespace mesaform
