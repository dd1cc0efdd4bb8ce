/*
 * Maps a view's settings to archive keys, with the same functions serving loading and storing. The
 * whole record passes its panes on under scn_ and map_, and the steps for the base shape and for
 * zoom and pan stand apart because the legacy reader calls them too. The keys are part of the file
 * format, so renaming one would cut off existing files.
 */
#include "views/files/view_settings.h"

namespace mesaform {
namespace {

bool is_zoom_term(std::int32_t term) {
    constexpr std::int32_t largest = 1 << 16;  // far beyond any zoom, and safe to multiply a position by
    return term > 0 && term <= largest;
}

}  // namespace

void scene_pane_settings::archive(const quorin::archiver& ar) {
    ar.exchange_object("rs_", style);
    ar.exchange("light_pos", light_position);
    archive_base_shape(ar);
}

// When loading, the shape's class must be made before its settings can be read into it. An id that
// yields no shape gives a flat one, and the stored settings, meant for another class, are left
// unread.
void scene_pane_settings::archive_base_shape(const quorin::archiver& ar) {
    if (ar.loading()) {
        std::int32_t class_id = 0;
        ar.exchange("uvmap_class", class_id);
        base_shape = quorin::make_hf_uv_map_by_class(class_id);
        if (!base_shape) {
            base_shape = quorin::make_hf_uv_map(quorin::uv_map_kind::flat);
            return;
        }
    }
    ar.exchange_object("uvmap_", *base_shape);
}

void map_pane_settings::archive(const quorin::archiver& ar) {
    ar.exchange_object("rs_", style);
    archive_zoom_and_pan(ar);
    ar.exchange("light_pos", light_position);
}

void map_pane_settings::archive_zoom_and_pan(const quorin::archiver& ar) {
    // The two keys have always been the wrong way round.
    map_zoom stored = zoom;
    // A zoom of 3 to 1 is stored as zoomN 1 and zoomD 3.
    ar.exchange("zoomN", stored.denominator);
    ar.exchange("zoomD", stored.numerator);
    // Both terms must pass or the earlier zoom stays whole, which also keeps out a zero
    // denominator.
    if (is_zoom_term(stored.numerator) && is_zoom_term(stored.denominator)) zoom = stored;
    ar.exchange("panX", pan.x);
    ar.exchange("panZ", pan.y);
}

void view_settings::archive(const quorin::archiver& ar) {
    ar.exchange_object("cam_", camera);
    ar.exchange_bool("lights_linked", lights_linked);
    ar.exchange("light_color", light_color);
    ar.exchange("light_tint", light_tint);
    ar.exchange_path("shapelist_fid", shapes_file);
    ar.exchange_object("scn_", scene);
    ar.exchange_object("map_", map);
    ar.exchange_bool("horzlayout", horzlayout);
    ar.exchange_object("hf_", hf_vis);
    ar.exchange_object("wtr_", water_vis);
}

}  // namespace mesaform
