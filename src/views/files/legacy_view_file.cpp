// The flat keys of view files of versions 0 and 1.

#include <initializer_list>
#include <string_view>
#include <utility>

#include "foundation/archive/chunkfile.h"
#include "scene/camera/fixed_frame.h"
#include "views/files/view_settings.h"

namespace mesaform {
namespace {

using quorin::archiver;

// These files could blend only half and half.
constexpr float blended_opacity = 0.5f;

// The file holds each flag as a 32-bit integer, which exchange_as converts for the bool. The pairs
// hold references, so the caller's fields are written directly.
void read_flags(const archiver& ar, std::initializer_list<std::pair<std::string_view, bool&>> flags) {
    for (const auto& [key, flag] : flags) ar.exchange_as<std::int32_t>(key, flag);
}

void read_camera(const archiver& ar, quorin::camera& camera) {
    // Only a frame that was read is applied; otherwise the camera keeps the position and
    // orientation it came in with.
    if (quorin::fixed_frame frame; ar.exchange("cam", frame)) {
        frame.apply_to(camera);
        // Must follow apply_to, which supplies the orientation being turned round. For a rotation
        // the transpose is the inverse.
        camera.orientation.transpose();
    }
    ar.exchange("rs_fov", camera.fov);
}

quorin::pathspec read_shapes_file(const archiver& ar) {
    std::int16_t length = 0;
    ar.exchange("shapelistfilelen", length);
    // The length comes from the file, so zero, negative and overlong values give an empty path
    // before any bytes are fetched. cmp_greater compares by value even if the two types differ in
    // sign.
    if (length <= 0 || std::cmp_greater(length, quorin::pathspec::max_length)) return {};
    const std::string bytes = ar.file().get_bytes("shapelistfile", length).value_or("");
    return bytes.c_str();  // up to a terminator, if it has one
}

void read_scene_style(const archiver& ar, view_aspects& style) {
    object_view_aspects& objects = style.objects;
    read_flags(ar, {
                       {"scene_showwater", objects.shown.water},
                       {"water_cullterrain", objects.hf.wcull},
                       {"scene_blendwater", objects.water.useOs},
                       {"waterimap_use", objects.water.tx},
                       {"scene_showtexture", objects.hf.tx},
                       {"hf_imap_blend", objects.hf.usetxo},
                   });
    objects.water.Os = objects.hf.txo = blended_opacity;
    style.load_legacy(ar.file(), "rs_", 0);
    read_flags(ar, {
                       {"showsel", objects.hf.showmask},
                       {"scene_showmarkers", objects.shown.markers},
                       {"scene_showlight", objects.shown.light},
                   });
}

void read_map_style(const archiver& ar, view_aspects& style) {
    object_view_aspects& objects = style.objects;
    solid_aspects& solid = style.general.solid;
    ar.exchange("shadowtint", solid.shadowbr);
    read_flags(ar, {
                       {"shadows", solid.shadows},
                       {"showtexture", objects.hf.tx},
                       {"blendtexture", objects.hf.usetxo},
                       {"showwater", objects.shown.water},
                       {"blendwater", objects.water.useOs},
                       {"showcam", objects.shown.camera},
                       {"showgrid", objects.shown.grid},
                       {"showmarkers", objects.shown.markers},
                       {"showlight", objects.shown.light},
                       {"trackcam", objects.camera.track},
                   });
    // Without the key the lighting stays as it was. With it, zero means none and any other value
    // means quick.
    if (std::int32_t shaded = 0; ar.exchange("quickshade", shaded)) {
        solid.lighting = shaded ? lighting_level::quick : lighting_level::none;
    }
}

}  // namespace

// The caller has first filled these settings from the view, so what is not read here, such as
// light_color and lights_linked, keeps the view's value. shapes_file is replaced in any case, by
// an empty path when the file names none. The scene's keys are read from the top level, the map's
// through an archiver nested under map_.
void view_settings::read_legacy_view_file(quorin::chunkfile& file) {
    const archiver ar(false, file);
    read_flags(ar, {{"horzlayout", horzlayout}});
    read_camera(ar, camera);
    ar.exchange_object("waterimap_", water_vis.texture);
    ar.exchange_object("hf_", hf_vis.texture);
    ar.exchange_object("cm_", hf_vis.colormap);
    shapes_file = read_shapes_file(ar);

    read_scene_style(ar, scene.style);
    scene.archive_base_shape(ar);
    map.archive_zoom_and_pan(ar.nested("map_"));
    read_map_style(ar.nested("map_"), map.style);
}

}  // namespace mesaform
