/*
 * Turns a pointer position into text for two status bars: a sentence in the main bar and up to
 * seven readings in the auxiliary one. report_pointer starts with an array of empty strings, lets
 * describe_ground and describe_elevation fill in the readings that apply, then writes the whole
 * array to the bar. A reading that does not apply is therefore blanked instead of lingering from
 * the last position. The document is only read.
 */
#include "tools/pointer_status.h"

#include <array>
#include <string>

#include "document/doc_state.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "georef/coordsys/dem_coordsys.h"
#include "georef/measures/geomeasure.h"
#include "settings/prefs.h"
#include "ui/status/auxilliary_status_bar.h"
#include "ui/status/status_text.h"

namespace mesaform {
namespace {

using namespace quorin;

enum status_pane { heixel, ground, longitude, latitude, raw_elevation, real_elevation, interpolated_elevation };
using pane_texts = std::array<std::string, auxilliary_status_bar::pane_count>;

// Indexed by status_pane, so the two lists must stay in step: latitude is 3 and sits at 370.
constexpr std::array pane_positions{0, 90, 255, 370, 475, 560, 635};

std::string main_text(std::string_view tool_name, const hf_selection& selection, const pointer_position& position) {
    std::string text(tool_name);
    if (!position.inside) return text + " tool is not over the heightfield";
    text += " tool is over the heightfield";
    // A floating piece gets no percentage, and the bounds are tested before the cell is read. A
    // value of 0.25 shows as 25.0%.
    if (selection.has_selection() && !selection.is_floating() &&
        selection.extents().contains(position.column, position.row)) {
        text += format_text(", %.1f%% selected", selection.get(position.column, position.row) * 100.0);
    }
    return text;
}

void describe_ground(pane_texts& texts, const heightfield_coordsys& system, const pointer_position& position) {
    if (!system.has_ground_coordinates()) return;
    const DPoint place = system.pixel_to_ground(DPoint{position.grid_x, position.grid_z});
    // A geographic system leaves this pane empty unless the preference asks for it; longitude and
    // latitude below are filled either way.
    if (!is_geographic(system) || preferences().measures.show_projected_degrees) {
        texts[ground] = format_number(place.x, 3, ',') + ", " + format_number(place.y, 3, ',') + " " +
                        std::string(system.linear_unit().abbreviation);
    }
    const dem_coordsys* on_earth = as_dem(system);
    if (!on_earth) return;
    try {
        // The conversion finishes before either pane is written, so a text_error from it leaves
        // both empty.
        const lon_lat angles = on_earth->to_geographic(place);
        texts[longitude] = format_geomeasure(measurement::longitude(angles.lon));
        texts[latitude] = format_geomeasure(measurement::latitude(angles.lat));
    } catch (const text_error&) {
        // The place is outside the projection. The rest is still worth showing.
    }
}

void describe_elevation(pane_texts& texts, const elevation_coordsys& mapping, const pointer_position& position,
                        bool map_is_magnified) {
    const auto& shown = preferences().measures;
    const std::string unit(mapping.units().abbreviation);
    if (shown.show_pixel_elevations) texts[raw_elevation] = format_text("%.3f px", position.heixel_elevation);
    // With pixel elevations on, a mapping whose unit is px or blank gets no second reading. With
    // them off, this pane is filled whatever the unit, so an elevation is still shown.
    if (!shown.show_pixel_elevations || (unit != "px" && !unit.empty())) {
        texts[real_elevation] = format_text("%.3f %s", mapping.to_real(position.heixel_elevation), unit.c_str());
    }
    if (shown.show_interpolated_elevations && (map_is_magnified || !position.from_map)) {
        texts[interpolated_elevation] = format_text("%.4f %s", mapping.to_real(position.elevation), unit.c_str());
    }
}

}  // namespace

void report_pointer(std::string_view tool_name, const doc_state& state, const pointer_position& position,
                    bool map_is_magnified) {
    set_status_text(main_text(tool_name, state.selection, position));
    auxilliary_status_bar* bar = auxilliary_status_bar::instance();
    if (!bar) return;

    pane_texts texts;
    if (position.inside) {
        texts[heixel] = format_text("%d, %d px", position.column, position.row);
        describe_ground(texts, *state.coordsys(), position);
        describe_elevation(texts, *state.elevation_mapping(), position, map_is_magnified);
    }
    for (int pane = 0; pane < auxilliary_status_bar::pane_count; ++pane) {
        // Pane 0 is never moved. The others are placed on each report because
        // floating_selection_tool::show_area_status pushes them out of sight during a drag.
        if (pane > 0) bar->set_pane_position(pane, pane_positions[pane]);
        bar->set_pane_text(pane, texts[pane]);
    }
    bar->redraw();
}

}  // namespace mesaform
