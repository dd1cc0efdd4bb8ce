/*
 * Passes the document's parts through an archiver, one sequence serving both to store and to load.
 * Each part has its own key prefix, and those whose form has changed go through a helper that
 * branches on the direction and the version. The heightfield must come before the coordinate
 * system, which needs its raster size, and the old world spacing comes last because it replaces
 * the coordinate system and the gridlines already read.
 */
#include "document/file/doc_items.h"

#include "document/doc_settings.h"
#include "document/doc_state.h"
#include "document/document_hooks.h"
#include "document/gridlines.h"
#include "foundation/archive/chunkfile.h"
#include "georef/coordsys/simple_coordsys.h"
#include "heightfield/plugin_records.h"

namespace mesaform {
namespace {

constexpr int first_version_with_world_spacing = 4;
constexpr int first_version_with_view_aspects = 7;  // which also dropped the world spacing

bool is_older_file(const quorin::archiver& ar) {
    // False whenever we store, since only the present version is written; the branches for older
    // files therefore run on loading alone.
    return ar.loading() && ar.version() < first_version_with_view_aspects;
}

void exchange_appearance(const quorin::archiver& ar, doc_settings& settings) {
    if (is_older_file(ar)) {
        settings.nav_appearance.load_legacy(ar.file(), "flightRS_", 0);
        settings.edit_appearance.load_legacy(ar.file(), "editRS_", 0);
    } else {
        ar.exchange_object("rsn_", settings.nav_appearance);
        ar.exchange_object("rse_", settings.edit_appearance);
    }
}

void exchange_viewpoints(const quorin::archiver& ar, mesaform::viewpoints& points) {
    ar.exchange_object("vps_", points);
    // Older files hold the orientations transposed, so they are turned once, straight after
    // loading. Storing must not do it, or the live viewpoints would change.
    if (is_older_file(ar)) points.transpose_orientations();
}

void exchange_export_reference(const quorin::archiver& ar, doc_settings& settings) {
    remembered_hf_ref& reference = settings.export_ref;
    ar.exchange_path("export_fid", reference.path);
    ar.exchange("export_fmt", reference.format);

    // The format may have come from a plug-in that is not installed here.
    const auto& is_known = document_hooks().is_known_hf_format;
    // Without a hook there is nothing to ask, and the format is kept as read. When storing, an
    // unknown format is written unchanged.
    if (ar.loading() && is_known && !is_known(reference.format)) settings.take_default_export_ref();
}

void exchange_coordsys(const quorin::archiver& ar, doc_state& state) {
    quorin::coordsys_kind kind = state.coordsys()->kind();
    // The kind is read ahead of the object because it decides which class to create. A file
    // without it leaves the document's coordinate system in place.
    const bool found = ar.exchange("csclass", kind);
    if (ar.storing()) return ar.exchange_object("coordsys_", *state.coordsys());
    if (!found) return;

    const auto loaded = quorin::heightfield_coordsys::create(kind);
    // The size comes from the heightfield, which has been loaded by now, and is set before the
    // system reads its own items.
    loaded->set_raster_size(raster_size_callback(state.hf));
    ar.exchange_object("coordsys_", *loaded);
    state.set_coordsys(*loaded);
}

// All the georeference that versions 4 to 6 had.
struct legacy_worldscale {
    double spacing = 1;
    // These defaults stand when a file lacks the items, and was_never_set() then answers true, so
    // the document gets a plain raster system.
    std::string label = "m (meters)";

    void archive(const quorin::archiver& ar) {
        ar.exchange("worldspacing", spacing);
        ar.exchange_text("worldspacinglabel", label, 50);
    }

    bool was_never_set() const { return spacing == 1 && label.starts_with('m'); }

    // Centred on the origin.
    quorin::local_hf_coordsys to_coordsys(const quorin::heightfield& hf) const {
        // The unit is the label up to its first space: "m (meters)" gives "m". A label with no
        // space is taken whole, as find then returns npos.
        const quorin::measurement::unit& unit = quorin::measurement::find_unit(label.substr(0, label.find(' ')));
        quorin::local_hf_coordsys cs;
        cs.set_raster_size(raster_size_callback(hf));
        cs.set_linear_unit(unit);
        // The extent runs between the outer posts, hence one less than the width: 101 posts 10
        // apart span 1000, so the origin is -500 and the last post stands at 500.
        cs.set_origin_x((hf.width() - 1) * spacing * -0.5);
        cs.set_origin_z((hf.breadth() - 1) * spacing * -0.5);
        cs.set_spacing_x(spacing);
        cs.set_spacing_z(spacing);
        cs.enable_elevation_mapping(true);
        cs.elevation()->set_units(unit);
        cs.elevation()->set_scale(spacing);
        return cs;
    }
};

void load_world_spacing(const quorin::archiver& ar, doc_state& state, quorin::gridline_settings& gridlines) {
    legacy_worldscale scale;
    // The world spacing was stored under the same prefix as the heightfield, so this is a second
    // pass over "hf_" with other keys.
    ar.exchange_object("hf_", scale);
    if (scale.was_never_set()) {
        state.set_coordsys(quorin::raster_hf_coordsys());
    } else {
        state.set_coordsys(scale.to_coordsys(state.hf));
    }
    // Only after set_coordsys, since the spacings are written in its linear unit and the origin in
    // its coordinates.
    reset_gridline_spacings(state, gridlines);
    update_gridline_origin(state, gridlines);
}

}  // namespace

void exchange_document_items(const quorin::archiver& ar, doc_state& state, doc_settings& settings) {
    ar.exchange_object("navprefs_", settings.nav_props);
    ar.exchange_object("postnav_", settings.post_nav);
    exchange_appearance(ar, settings);
    exchange_viewpoints(ar, settings.viewpoints);
    ar.exchange_object("rts_", settings.raytracer);
    ar.exchange_object("drs_", settings.disk_render);
    ar.exchange_object("grid_", settings.gridlines);
    ar.exchange_object("markers_", state.markers);
    ar.exchange_object("selfo_", state.float_options);
    ar.exchange_object("hfsel_", state.selection);
    exchange_export_reference(ar, settings);
    ar.exchange_object("sago_", settings.stay_above);
    ar.exchange_object("info_", settings.info);
    ar.exchange_object("el_", state.elev_limits);
    ar.exchange_object("wtr_", state.water);
    ar.exchange_object("hf_", state.hf);
    exchange_coordsys(ar, state);
    // Versions 4 to 6 only. Version 3 has no world spacing, and calling this for it would replace
    // the coordinate system with a raster one.
    if (is_older_file(ar) && ar.version() >= first_version_with_world_spacing) {
        load_world_spacing(ar, state, settings.gridlines);
    }
}

}  // namespace mesaform
