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

bool apply_gridline_settings(const doc_state& state, quorin::gridline_settings& settings) {
    const ground_point_measure origin{ground_measure(settings.origin_x, state.coordsys()),
                                      ground_measure(settings.origin_z, state.coordsys())};
    const quorin::int_point post = origin.to_pixel_position_point();
    if (state.hf.extents().contains(post.x, post.y)) return false;
    update_gridline_origin(state, settings);
    return true;
}

void reset_gridline_spacings(const doc_state& state, quorin::gridline_settings& settings) {
    settings.spacings.clear();
    for (const int spacing : {1, 5, 10, 25, 50, 100}) {
        settings.spacings.push_back(
            quorin::format_text("%d %s", spacing, state.coordsys()->linear_unit().abbreviation));
    }
    announce(settings);
}

void doc::reset_gridlines() {
    reset_gridline_spacings(*this, gridlines);
}

void doc::set_gridline_settings(const quorin::gridline_settings& settings) {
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
        if (gridlines.fit_spacings_to(*coordsys())) return update_gridline_origin(*this, gridlines);
        apply_gridline_settings(*this, gridlines);
    } catch (const quorin::text_error&) {
        start_afresh();
    } catch (const quorin::general_error&) {
        start_afresh();
    }
}

}  // namespace mesaform
