// The Coordinate System submenu, Ground Extents and Datum/Projection: each changes the document's georeference as one
// undoable edit and touches no elevation.
#include <array>
#include <string_view>
#include <vector>

#include "document/doc.h"
#include "edits/georef/datum_projection_dialog.h"
#include "edits/georef/ground_extents_dialog.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "georef/coordsys/dem_coordsys.h"
#include "georef/coordsys/simple_coordsys.h"
#include "ui/commands/command_table.h"

namespace mesaform {
namespace {

namespace m = quorin::measurement;
using quorin::coordsys_kind;
using quorin::ground_axis;
using quorin::heightfield_coordsys;

constexpr edit_flags georeference_flags = {.replaces_heightfield = true};

// Replaces the document's system by a new one of the given kind. Only the kind is stored;
// everything else is derived from the state's present system when the edit is performed.
class coordinate_system_edit : public doc_edit {
public:
    explicit coordinate_system_edit(coordsys_kind kind)
        : doc_edit({"Set Coordinate System"}, georeference_flags), kind_(kind) {}

    void perform(doc_state& state) override {
        const heightfield_coordsys& present = *state.coordsys();
        const auto made = heightfield_coordsys::create(kind_);
        description = quorin::format_text("Set Coordinate System to %s", made->kind_name());
        // The copy must come first, because the branches below overwrite parts of it. For the dem
        // kind there is no branch, and the copied values stand as they are.
        made->copy_from(present);
        // A raster system measures in pixels: with origin 0 and spacing 1 the ground position
        // equals the pixel index, so pixel 5 lies at 0 + 5 * 1 = 5. Scale 1 and base 0 do the same
        // for elevations, leaving raw values unchanged.
        if (kind_ == coordsys_kind::raster) {
            made->elevation()->set_units(m::pixel());
            made->elevation()->set_scale(1);
            made->elevation()->set_base(0);
            for (const ground_axis along : {ground_axis::x, ground_axis::z}) {
                made->set_origin(along, 0);
                made->set_spacing(along, 1);
            }
        } else if (kind_ == coordsys_kind::local) {
            // as_dem gives null for a system of another kind. Its values are then not degrees, and
            // what copy_from brought over needs no conversion.
            if (const quorin::dem_coordsys* dem = as_dem(present)) to_local_ground(*dem, *made);
        }
        // `present` refers to the system that the state holds, so it has to be read completely
        // before this line replaces that system. An exception further up leaves the state with its
        // old one.
        state.set_coordsys(*made);
    }

private:
    // Keeps the ground's place and size in metres. Degrees become metres by the length of a degree along each axis at
    // the raster's centre; a projection's own length unit stays.
    static void to_local_ground(const quorin::dem_coordsys& present, heightfield_coordsys& made) {
        // A projected system already counts in lengths, so only the unit is carried over and the
        // copied axes stay.
        if (!quorin::is_geographic(present)) {
            made.set_linear_unit(present.linear_unit());
            return;
        }
        made.set_linear_unit(m::meter());
        // Each axis has its own factor, since a degree of longitude shrinks towards the poles. If
        // a degree along x measured 80 000 m, an origin of 10 degrees and an extent of 0.5 would
        // become 800 000 m and 40 000 m.
        for (const ground_axis along : {ground_axis::x, ground_axis::z}) {
            const double metres = present.metres_per_degree(along);
            made.set_origin(along, present.origin(along) * metres);
            made.set_extent(along, present.extent(along) * metres);
        }
    }

    coordsys_kind kind_;
};

class ground_extents_edit : public doc_edit {
public:
    ground_extents_edit(const m::unit& unit, const quorin::digital_axis& axis_x, const quorin::digital_axis& axis_z)
        : doc_edit({"Set Ground Extents"}, georeference_flags), ground_unit_(&unit), axis_x_(axis_x), axis_z_(axis_z) {}

    void perform(doc_state& state) override {
        description = "Change ground extents";
        // Working on a clone keeps the kind of system, the elevation mapping and any datum; just
        // the ground unit and the two axes are exchanged.
        const auto made = state.coordsys()->clone();
        made->set_linear_unit(*ground_unit_);
        made->axis(ground_axis::x) = axis_x_;
        made->axis(ground_axis::z) = axis_z_;
        state.set_coordsys(*made);
    }

private:
    // Held by pointer and not copied, so the unit must outlive the edit. The axes are copies and
    // do not depend on the dialog that they came from.
    const m::unit* ground_unit_;
    quorin::digital_axis axis_x_;
    quorin::digital_axis axis_z_;
};

// A UTM easting outside this band lies in another zone; the ground is then centred on the zone's meridian.
constexpr double lowest_utm_easting = 167'000;
constexpr double highest_utm_easting = 833'000;
constexpr double central_utm_easting = 500'000;

// Gives the document another spatial reference and, where degrees give way to lengths or the
// reverse, works out new axis ends for the same ground. The edit owns a copy of the chosen
// reference, so the dialog may be gone when it is performed.
class datum_projection_edit : public doc_edit {
public:
    explicit datum_projection_edit(const quorin::dem_coordsys& spatial_ref)
        : doc_edit({"Set Datum/Projection"}, georeference_flags), spatial_ref_(spatial_ref) {}

    void perform(doc_state& state) override {
        description = "Set Datum/Projection";
        const auto* present = as_dem(*state.coordsys());
        if (!present) throw quorin::text_error("unknown coordinate system type");
        // The spatial reference is the dialog's; the axes, the name and the elevation mapping stay the state's own.
        quorin::dem_coordsys made(spatial_ref_);
        made.copy_from(*present);
        const bool was_geographic = quorin::is_geographic(*present);
        const bool becomes_geographic = quorin::is_geographic(made);
        // Axis numbers change their meaning only between degrees and projected lengths. From one
        // projection to another, or from one geographic datum to another, the copied axes are kept
        // number for number.
        if (was_geographic != becomes_geographic) {
            quorin::DPoint first;
            quorin::DPoint last;
            if (becomes_geographic) {
                // The old system still knows how its pixels lie on the ground, so it converts the
                // two opposite corner pixels. The last index is one less than the size: a raster
                // 1000 wide ends at pixel 999.
                const quorin::lon_lat a = present->pixel_to_geographic({0, 0});
                const quorin::lon_lat b =
                    present->pixel_to_geographic({present->raster_width() - 1.0, present->raster_breadth() - 1.0});
                first = {a.lon, a.lat};
                last = {b.lon, b.lat};
            } else {
                // Here the old axes are in degrees, x being longitude and z latitude, so origin
                // and origin plus extent are the two corners that the new projection converts.
                first = made.from_geographic({present->origin_x(), present->origin_z()});
                last = made.from_geographic(
                    {present->origin_x() + present->extent_x(), present->origin_z() + present->extent_z()});
                if (made.is_utm() && (first.x < lowest_utm_easting || first.x > highest_utm_easting)) {
                    // The last end must be moved first, while first.x still holds the old value.
                    // Ends of 900 000 and 950 000 become 500 000 and 550 000, so the width of 50
                    // 000 is kept.
                    last.x = last.x - first.x + central_utm_easting;
                    first.x = central_utm_easting;
                }
            }
            made.axis(ground_axis::x) = ends_axis(first.x, last.x);
            // The y of the points is the ground's z axis: latitude or northing.
            made.axis(ground_axis::z) = ends_axis(first.y, last.y);
        }
        state.set_coordsys(made);
    }

    std::size_t memory_used() const override { return sizeof *this + spatial_ref_.memory_size(); }

private:
    static quorin::digital_axis ends_axis(double from, double to) {
        quorin::digital_axis axis;
        axis.style = quorin::axis_style::start_and_end;
        axis.v0 = from;
        axis.v1 = to;
        return axis;
    }

    quorin::dem_coordsys spatial_ref_;
};

coordsys_kind kind_of(const doc& document) {
    return document.coordsys()->kind();
}

// Choosing the kind that is already set makes no edit, so it adds no undo step that changes
// nothing.
void on_coordinate_system(doc& document, coordsys_kind kind) {
    if (kind_of(document) == kind) return;
    document.perform_edit(std::make_unique<coordinate_system_edit>(kind));
}

// The units that the ground of this kind of system may be measured in.
std::vector<std::string_view> ground_units_for(const heightfield_coordsys& cs) {
    // Built once, on the first call. The labels are views of the units' own abbreviations, so that
    // text has to live as long as this static list.
    static const std::vector<std::string_view> all_lengths = [] {
        std::vector<std::string_view> labels;
        for (const m::unit& unit : m::length_units()) labels.emplace_back(unit.abbreviation);
        return labels;
    }();
    const quorin::dem_coordsys* dem = as_dem(cs);
    // The order matters: UTM is tested only once geographic systems are out, and what remains are
    // other projections, which may use metres or either kind of foot. A system that is not a dem
    // one takes any length unit.
    if (!dem) return all_lengths;
    if (quorin::is_geographic(*dem)) return {"deg"};
    if (dem->is_utm()) return {"m"};
    return {"m", "ft", "sft"};
}

void on_ground_extents(doc& document) {
    const heightfield_coordsys& cs = *document.coordsys();
    const std::vector<std::string_view> units = ground_units_for(cs);
    // The axes go in with z before x, whereas the edit takes x before z. The dialog's named
    // indices put them right below; plain positions would easily swap the ground's directions.
    ground_extents_dialog dialog(units, cs.linear_unit(), {cs.axis(ground_axis::z), cs.axis(ground_axis::x)},
                                 cs.raster_width(), cs.raster_breadth());
    dialog.run();
    document.perform_edit(std::make_unique<ground_extents_edit>(
        *dialog.unit, dialog.axes[ground_extents_dialog::west_east], dialog.axes[ground_extents_dialog::north_south]));
}

void on_datum_projection(doc& document) {
    const quorin::dem_coordsys* present = as_dem(*document.coordsys());
    // The menu entry is enabled only for dem systems; this check covers a call that arrives by
    // another way, where the pointer would be null.
    if (!present) return;
    datum_projection_dialog dialog(*present);
    dialog.run();
    document.perform_edit(std::make_unique<datum_projection_edit>(dialog.working));
}

// `kind` is captured by value because both lambdas outlive this call, inside the command table.
// The entries form a radio group, and the one whose kind matches the document's is checked.
quorin::command kind_command(const char* id, const char* text, const char* prompt, coordsys_kind kind) {
    return {id,
            text,
            "",
            prompt,
            [kind](doc& document) { on_coordinate_system(document, kind); },
            {.checked = [kind](const doc& document) { return kind_of(document) == kind; }, .radio = true}};
}

}  // namespace

void add_coordsys_commands(quorin::command_table& table) {
    // "Geographic" selects the dem kind, which also covers projected systems, so Datum/Projection
    // is enabled for that kind alone. Ground Extents is disabled for raster, whose origin and
    // spacing are fixed at 0 and 1 when it is set.
    table.add({
        kind_command("navigate.coordinate_system.raster", "&Raster", "Use raster (simplest) coordinate system",
                     coordsys_kind::raster),
        kind_command("navigate.coordinate_system.local", "&Local", "Use local coordinate system", coordsys_kind::local),
        kind_command("navigate.coordinate_system.geographic", "&Geographic", "Use a geographic coordinate system",
                     coordsys_kind::dem),
        {"navigate.ground_extents",
         "Ground E&xtents...",
         "",
         "View or change the groundplane's position and size",
         on_ground_extents,
         {.enabled = [](const doc& document) { return kind_of(document) != coordsys_kind::raster; }}},
        {"navigate.datum_projection",
         "&Datum/Projection...",
         "",
         "View or change the geographic datum and/or projection",
         on_datum_projection,
         {.enabled = [](const doc& document) { return kind_of(document) == coordsys_kind::dem; }}},
    });
}

}  // namespace mesaform
