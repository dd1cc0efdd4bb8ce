/*
 * Works out where the gridlines of both axes lie and what their captions say. For each axis the
 * spacing texts of the settings become distances, the first multiple with enough room is chosen,
 * and the origin fixes where the lines fall. Positions are kept in heixels, so the lists outlast a
 * pan, but a change of zoom, settings or coordinate system needs a new object.
 */
#include "views/map/overlays/map_gridlines.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/errors/exceptions.h"
#include "foundation/numbers/to_int.h"
#include "foundation/text/number_text.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "georef/gridline_settings.h"
#include "georef/measures/geomeasure.h"
#include "georef/measures/ground_measure.h"
#include "views/map/map_geometry.h"

namespace mesaform {
namespace {

namespace measurement = quorin::measurement;
using quorin::ground_axis;

constexpr int largest_multiple = 999;

// One distance in two measures: heixels place the lines, and the step counts their captions.
// candidates() lets through only spacings where both are above 0, so dividing by either is
// possible.
struct line_spacing {
    double heixels = 0;
    measurement::quantity step;
};

// The lines along one axis.
struct axis_layout {
    const quorin::gridline_settings& settings;
    const quorin::heightfield_coordsys& cs;
    const map_geometry& map;
    ground_axis axis;

    std::vector<gridline> lines() const;

private:
    std::vector<line_spacing> candidates() const;
    int pixels_across(double heixels) const;
    std::optional<line_spacing> choose_spacing() const;
    double value_at_origin(const ground_measure& origin, const line_spacing& spacing) const;
    std::string caption(measurement::quantity value, double position) const;
};

// A text that no longer converts, since the coordinate system has changed, must not keep the map from being drawn.
template <class Work>
void unless_unconvertible(Work work) {
    // What a failure costs depends on what is wrapped: in candidates() one spacing is passed over,
    // while in the constructor the whole axis keeps its empty list.
    try {
        work();
    } catch (const quorin::exception&) {
    } catch (const quorin::text_error&) {
    }
}

bool is_on_the_ground(const measurement::unit& unit) {
    return unit.is_length() || unit.is_angle();
}

std::vector<line_spacing> axis_layout::candidates() const {
    std::vector<line_spacing> usable;
    for (const std::string& text : settings.spacings) {
        unless_unconvertible([&] {
            const ground_measure measure(text, &cs);
            line_spacing spacing{measure.to_pixel_span(axis), measure.value_in_first_unit()};
            if (spacing.step.is_in_pixels()) spacing.step.unit = &measurement::pixel();
            if (spacing.heixels > 0 && spacing.step.value > 0) usable.push_back(spacing);
        });
    }
    return usable;
}

int axis_layout::pixels_across(double heixels) const {
    const auto length = static_cast<float>(heixels);
    // Taking the difference of two pane points cancels the pan.
    const quorin::int_point apart = map.grid_point_to_pane({length, length}) - map.grid_point_to_pane({0, 0});
    return axis == ground_axis::x ? apart.x : apart.y;
}

// The smallest multiple that leaves enough room. Lines that would fill the map solidly are not drawn at all.
std::optional<line_spacing> axis_layout::choose_spacing() const {
    const std::vector<line_spacing> offered = candidates();
    line_spacing tried;
    // Every offered spacing is tried at one multiple before the next multiple. With 10 and 50
    // heixels at half a pixel each and 40 pixels wanted, 10, 50 and 20 heixels give 5, 25 and 10
    // pixels, and then 2 * 50 gives 50 and is taken.
    for (int multiple = 1; multiple <= largest_multiple; ++multiple) {
        for (const auto& [heixels, step] : offered) {
            tried = {multiple * heixels, {multiple * step.value, step.unit}};
            // At least 1, or a setting of 0 would let lines fall on the same pixel.
            if (pixels_across(tried.heixels) >= std::max(settings.min_device_spacing, 1)) return tried;
        }
    }
    // Reached when even the largest multiple is too narrow, and also when nothing was offered:
    // then `tried` is still 0 heixels and there are no lines.
    return tried.heixels * map.zoom().scale() >= 1 ? std::optional(tried) : std::nullopt;
}

double axis_layout::value_at_origin(const ground_measure& origin, const line_spacing& spacing) const {
    const measurement::unit& unit = *spacing.step.unit;
    const double position = origin.to_pixel_position(axis);
    if (is_on_the_ground(unit)) {
        const measurement::quantity typed = origin.value_in_first_unit();
        // An origin typed in the same kind of unit as the step is converted from the typed number
        // itself, without a detour through its position.
        if (typed.unit->category == unit.category) return convert(typed.value, *typed.unit, unit);
        if (cs.linear_unit().category == unit.category) {
            return convert(cs.pixel_to_ground(position, axis), cs.linear_unit(), unit);
        }
    }
    // Otherwise the value follows from the step alone: 10 units in 5 heixels and an origin at
    // heixel 20 make 40.
    return position * (spacing.step.value / spacing.heixels);
}

std::string axis_layout::caption(measurement::quantity value, double position) const {
    if (is_geographic(cs)) {
        if (!value.unit->is_angle()) value = {cs.pixel_to_ground(position, axis), &cs.linear_unit()};
        const double degrees = convert(value.value, *value.unit, measurement::degree());
        return axis == ground_axis::x ? format_geomeasure(measurement::longitude(degrees))
                                      : format_geomeasure(measurement::latitude(degrees));
    }
    const std::string number = settings.thousands_separator ? quorin::format_number(value.value, 0, ',')
                                                            : std::to_string(quorin::to_int<long>(value.value));
    // caption_writer enlarges digits up to the first space and leaves commas out of its count, so
    // the number must stay in front, with no space inside it.
    return number + " " + value.unit->abbreviation;
}

std::vector<gridline> axis_layout::lines() const {
    const std::optional<line_spacing> spacing = choose_spacing();
    if (!spacing) return {};

    const ground_measure origin(axis == ground_axis::x ? settings.origin_x : settings.origin_z, &cs);
    const double origin_position = origin.to_pixel_position(axis);
    const double origin_value = value_at_origin(origin, *spacing);
    const auto [step, unit] = spacing->step;
    // Where ground coordinates fall as heixels rise, the captions have to count down.
    const double signed_step = is_on_the_ground(*unit) && cs.spacing(axis) < 0 ? -step : step;

    const int last_heixel = (axis == ground_axis::x ? map.grid_size().width : map.grid_size().height) - 1;
    // The first line at or after heixel 0, counted in steps from the origin. With an origin at
    // 250, 100 heixels a step and a grid 1025 wide it is -2, at heixel 50. The count is then 11,
    // but the last of these would lie at 1050, so the loop stops after 950.
    const double first = std::ceil(-origin_position / spacing->heixels);
    const int count = quorin::to_int(last_heixel / spacing->heixels) + 1;

    std::vector<gridline> found;
    for (int index = 0; index < count; ++index) {
        // Worked out afresh from the index, so that rounding errors do not add up from line to
        // line.
        const double position = origin_position + (first + index) * spacing->heixels;
        if (!(position < last_heixel)) break;
        const measurement::quantity value{origin_value + (first + index) * signed_step, unit};
        found.push_back({static_cast<float>(position), caption(value, position)});
    }
    return found;
}

}  // namespace

map_gridlines::map_gridlines(const quorin::gridline_settings& settings, const quorin::heightfield_coordsys& cs,
                             const map_geometry& map) {
    // Each axis is guarded by itself, so an origin that fails on one leaves the lines of the
    // other.
    unless_unconvertible([&] { columns = axis_layout{settings, cs, map, ground_axis::x}.lines(); });
    unless_unconvertible([&] { rows = axis_layout{settings, cs, map, ground_axis::z}.lines(); });
}

}  // namespace mesaform
