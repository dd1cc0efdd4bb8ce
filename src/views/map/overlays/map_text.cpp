/*
 * Turns elevations and markers into the strings drawn on the map. Marker captions and the
 * pointer's readout both go through elevation_text, so they agree in units and precision. It reads
 * the heixel without a bounds check, so its callers test that first.
 */
#include "views/map/overlays/map_text.h"

#include "document/doc_state.h"
#include "foundation/text/number_text.h"
#include "heightfield/surface/sampling.h"
#include "settings/prefs.h"

namespace mesaform {
namespace {

constexpr int decimals = 4;

}  // namespace

quorin::text_style map_text_style(quorin::packed_color color, quorin::text_alignment alignment) {
    return {.color = color, .alignment = alignment, .shadow = true, .outline = preferences().ui.shade_captions_fully};
}

std::string elevation_text(const doc_state& state, quorin::int_point heixel) {
    const double raw = state.hf.elevation(heixel.x, heixel.y);
    // Without a mapping, or with the preference off, the stored elevation is shown as it is, in
    // px.
    const quorin::elevation_coordsys* mapping = state.elevation_mapping();
    if (!mapping || !preferences().reticle_in_projected_units) return quorin::format_number(raw, decimals, ',') + " px";
    return quorin::format_number(mapping->to_real(raw), decimals, ',') + " " + mapping->units().abbreviation;
}

marker_label marker_label_text(const doc_state& state, const hf_marker& marker) {
    marker_label label;
    // The count goes up after the test, so only later lines get a break before them: a label and a
    // slope give two lines with one break.
    const auto add = [&label](const std::string& line) { label.text += label.line_count++ > 0 ? "\n" + line : line; };

    if (marker.captions.show_label) add(marker.captions.label);
    const quorin::DVector& at = marker.position();
    // Off the grid there is no elevation or slope to read, so only the label can show.
    if (!state.hf.contains(at.x, at.z)) return label;

    if (marker.captions.show_elevation) add(elevation_text(state, {static_cast<int>(at.x), static_cast<int>(at.z)}));
    if (marker.captions.show_slope) add(quorin::format_number(slope_at(state.hf, at.x, at.z), decimals) + "°");
    return label;
}

}  // namespace mesaform
