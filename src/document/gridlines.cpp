/*
 * Keeps the gridline settings in step with the heightfield and its coordinate system. The free
 * functions work on whatever settings they are given, and the methods of doc apply them to the
 * document's own. Origins and spacings are held as text in the system's units, so they must be
 * converted to be tested and rewritten when the system changes. A change is announced after the
 * spacings have been sorted.
 */
#include "document/gridlines.h"

#include "document/doc.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "georef/measures/ground_measure.h"

namespace mesaform {
namespace {

void announce(quorin::gridline_settings& settings) {
    settings.sort_spacings();
    settings.notify(quorin::gridline_event::changed, &settings);
}

}  // namespace

void update_gridline_origin(const doc_state& state, quorin::gridline_settings& settings) {
    ground_point_measure origin;
    origin.bind(state.coordsys());
    origin.set_from_pixel_point({0, 0});
    settings.origin_x = origin.x.text;
    settings.origin_z = origin.z.text;
    announce(settings);
}

bool gridline_origin_is_over(const doc_state& state, const std::string& text, quorin::ground_axis axis) {
    // The position is rounded to the nearest post before the test, so an origin slightly outside
    // the edge still counts as over it. With a width of 101, posts 0 to 100 pass.
    const int post = ground_measure(text, state.coordsys()).to_pixel_position_rounded(axis);
    const int posts = axis == quorin::ground_axis::x ? state.hf.width() : state.hf.breadth();
    return post >= 0 && post < posts;
}

bool apply_gridline_settings(const doc_state& state, quorin::gridline_settings& settings) {
    // Both axes are tested before anything changes, so a text that does not convert throws with
    // the settings intact. One axis off the grid moves both, and when neither is off, no listener
    // hears anything.
    const bool z_over = gridline_origin_is_over(state, settings.origin_z, quorin::ground_axis::z);
    const bool x_over = gridline_origin_is_over(state, settings.origin_x, quorin::ground_axis::x);
    if (x_over && z_over) return false;
    update_gridline_origin(state, settings);
    return true;
}

void reset_gridline_spacings(const doc_state& state, quorin::gridline_settings& settings) {
    settings.spacings.clear();
    for (const int spacing : {1, 5, 10, 25, 50, 100}) {
        // In a system whose unit is abbreviated "m", 25 becomes "25 m".
        settings.spacings.push_back(
            quorin::format_text("%d %s", spacing, state.coordsys()->linear_unit().abbreviation));
    }
    announce(settings);
}

void doc::reset_gridlines() {
    reset_gridline_spacings(*this, gridlines);
}

void doc::set_gridline_settings(const quorin::gridline_settings& settings) {
    // Equal settings stop here, so the listeners are not told of a change that did not happen.
    if (settings == gridlines) return;
    gridlines = settings;
    announce(gridlines);
}

// This follows edits and Undo, which must not fail over an origin that means nothing in the new system.
void doc::fit_gridlines_to_coordsys() {
    const auto start_afresh = [this] {
        reset_gridlines();
        update_gridline_origin(*this, gridlines);
    };
    try {
        // If this answers true, the origin goes to the corner wherever it was; otherwise it moves
        // only when it lies off the heightfield.
        if (gridlines.fit_spacings_to(*coordsys())) return update_gridline_origin(*this, gridlines);
        apply_gridline_settings(*this, gridlines);
    } catch (const quorin::text_error&) {
        start_afresh();
    } catch (const quorin::general_error&) {
        start_afresh();
    }
}

}  // namespace mesaform
