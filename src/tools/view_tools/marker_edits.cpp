/*
 * Carries out the marker tool's changes on a document state: selecting, creating, editing and
 * moving markers. Each edit stores its input when it is made and does its work in perform, on the
 * state passed in. Several also write their title or description there, since the wording depends
 * on that state or on the stored values.
 */
#include "tools/view_tools/marker_edits.h"

#include "document/doc_state.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "heightfield/surface/sampling.h"

namespace mesaform {
namespace {

constexpr edit_flags marker_edit_flags{.repaint_now = true};

// Turns a stored index into a marker, or throws if the index is negative or the entry is null. The
// sign is tested before the cast, which would turn -1 into a huge index.
hf_marker& marker_at(const doc_state& state, int index) {
    auto* found = index >= 0 ? static_cast<hf_marker*>(state.markers.at(static_cast<std::size_t>(index))) : nullptr;
    if (!found) throw quorin::unfindable_object();
    return *found;
}

}  // namespace

// ---- click_marker_edit ----

click_marker_edit::click_marker_edit(int marker_index, bool was_selected, bool toggle)
    : marker_edit({"Click Marker", "Click Marker"}, marker_edit_flags),
      marker_index_(marker_index),
      was_selected_(was_selected),
      toggle_(toggle) {}

void click_marker_edit::perform(doc_state& state) {
    hf_marker& clicked = marker_at(state, marker_index_);
    // A plain click on a marker that is already selected keeps the whole selection, so that the
    // group can be dragged.
    if (!was_selected_ && !toggle_) state.markers.select_all(false);
    // Only a toggling click on a selected marker deselects it; the other three cases select it.
    clicked.set_selected(!(toggle_ && was_selected_));
}

// ---- create_marker_edit ----

create_marker_edit::create_marker_edit(const quorin::DVector& position)
    : marker_edit({"Create Marker", "Create Marker"}, marker_edit_flags), position_(position) {}

void create_marker_edit::perform(doc_state& state) {
    // The row is printed before the elevation: a position of (12.5, 80, 40) reads "12.500, 40.000,
    // elevation 80.000".
    description =
        quorin::format_text("Create marker at %.3f, %.3f, elevation %.3f", position_.x, position_.z, position_.y);
    auto marker = std::make_unique<hf_marker>();
    marker->set_position_from(position_);
    state.markers.select_all(false);
    marker->set_selected(true);
    state.markers.append(std::move(marker));
}

// ---- hf_marker_edit_edit ----

hf_marker_edit_edit::hf_marker_edit_edit(marker_properties properties, int marker_index)
    : marker_edit({"Edit Marker Properties", "Edit Marker Properties"}, marker_edit_flags),
      properties_(std::move(properties)),
      marker_index_(marker_index) {}

void hf_marker_edit_edit::perform(doc_state& state) {
    hf_marker& marker = marker_at(state, marker_index_);
    marker.set_id(marker_id_of(properties_.id));
    // Copies all the captions first, then replaces the label and the note with their trimmed text.
    marker.captions = properties_.captions;
    marker.captions.label = trim_marker_text(properties_.captions.label);
    marker.captions.note = trim_marker_text(properties_.captions.note);
}

// ---- rect_select_markers_edit ----

rect_select_markers_edit::rect_select_markers_edit(bool toggle, float x_min, float x_max, float z_min, float z_max)
    : marker_edit({}, marker_edit_flags), toggle_(toggle), x_min_(x_min), x_max_(x_max), z_min_(z_min), z_max_(z_max) {
    title = description = toggle ? "Toggle Marker Selection" : "select Markers";
}

void rect_select_markers_edit::perform(doc_state& state) {
    if (!toggle_) state.markers.select_all(false);
    for (const auto& each : state.markers) {
        const quorin::DVector& at = each->position();
        const bool inside = at.x >= x_min_ && at.x <= x_max_ && at.z >= z_min_ && at.z <= z_max_;
        // Without `toggle` this selects the marker; with it, the marker's present state is
        // reversed.
        if (inside) each->set_selected(!toggle_ || !each->is_selected());
    }
    // Covers an empty rectangle as well as a toggle that turned off the last selected marker.
    if (state.markers.count_selected() == 0) title = description = "Deselect All Markers";
}

// ---- move_markers_edit ----

move_markers_edit::move_markers_edit(const quorin::DVector& offset)
    : marker_edit({"Move Marker", "Move Marker"}, marker_edit_flags), offset_(offset) {}

void move_markers_edit::perform(doc_state& state) {
    title = quorin::format_text("Move Marker%s", state.markers.count_selected() > 1 ? "s" : "");
    description = quorin::format_text("Move markers by %.3f, %.3f pixels", offset_.x, offset_.z);
    const quorin::heightfield& hf = state.hf;
    for (const auto& each : state.markers) {
        if (!each->is_selected()) continue;
        const double x = each->position().x + offset_.x;
        const double z = each->position().z + offset_.z;
        // The last column is width - 1: at a width of 100, x = 99 is still on the ground, while
        // 99.5 is off it and gets elevation 0.
        const bool on_ground = hf.has_elevations() && x >= 0 && x <= hf.width() - 1 && z >= 0 && z <= hf.breadth() - 1;
        each->set_position(x, on_ground ? quorin::interpolated_elevation(hf, x, z) : 0, z);
    }
}

}  // namespace mesaform
