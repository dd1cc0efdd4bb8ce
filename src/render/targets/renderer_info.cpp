/*
 * Fills one shared record from a view before a render and answers name lookups on it while the
 * plug-in runs. One of the two describe functions of renderer_info sets the clipping planes,
 * camera and sky, and hands the view on to the lights, water and heightfield, which fill
 * themselves. A lookup goes down by find_child, which returns a pointer into the record or to a
 * borrowed object, and ends in get_property, which gives a value. The record outlives a render, so
 * lists are cleared before they are refilled, and forget_borrowed must run before the borrowed
 * camera, colour map or pictures go away.
 */
#include "render/targets/renderer_info.h"

#include <cctype>
#include <charconv>

#include "document/doc.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/number_text.h"
#include "images/bitmaps/sample_bitmaps.h"
#include "images/textures/texdrape.h"
#include "scene/camera/camera.h"
#include "settings/prefs.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {

using quorin::invalid_argument;
using quorin::property_value;

namespace {

// Both branches are ints, so a switch enters the property value as 1 or 0 and not as a bool.
property_value as_int(bool value) {
    return value ? 1 : 0;
}

// A child named by its index. The name is read as a whole number from its start; one that is no number, or too
// large for an int, is refused like an index outside the list.
std::size_t index_of(std::string_view name, std::size_t count) {
    if (!quorin::is_number_text(name)) throw invalid_argument();
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.remove_prefix(1);
    int index = 0;
    // from_chars skips no leading spaces, hence the trimming above. It stops at the first
    // character that does not belong to the integer and the rest is not looked at, so " 2.7", once
    // past the number test, gives 2.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    // With a count of 0 even index 0 is refused, so the caller never takes the address of an entry
    // in an empty list.
    if (error != std::errc() || index < 0 || static_cast<std::size_t>(index) >= count) throw invalid_argument();
    return static_cast<std::size_t>(index);
}

}  // namespace

// ---- The camera ----

property_value CRICamera::get_property(std::string_view name) const {
    if (name == "FOV") return double{fov};
    if (name == "projection") return as_int(projection);
    throw invalid_argument();
}

quorin::generic_object* CRICamera::find_child(std::string_view name) {
    // The pointer is tested before the name is passed on, so between renders even an unknown name
    // fails with this error.
    if (!camera) throw quorin::null_pointer_argument();
    return camera->find_child(name);
}

// ---- Textures ----

void CRITexturePixels::describe(const quorin::bitmap& picture) {
    width = picture.width();
    height = picture.height();
    bits_per_pixel = picture.bits_per_pixel();
    pixels = picture.pixels().data();
    // Reset first, so that describing a picture without a palette does not leave the previous
    // picture's pointer behind.
    palette = nullptr;
    // No padding is counted: 100 pixels of 3 bytes give 300.
    row_bytes = width * picture.bytes_per_pixel();
    if (const auto* indexed = dynamic_cast<const quorin::bitmap8*>(&picture)) palette = indexed->palette.data();
}

property_value CRITexturePixels::get_property(std::string_view name) const {
    if (name == "width") return width;
    if (name == "height") return height;
    if (name == "bpp") return bits_per_pixel;
    if (name == "rowbytes") return row_bytes;
    const bool is_pixels = name == "pixels";
    if (is_pixels || name == "palette") {
        const void* data = is_pixels ? pixels : palette;
        // The name is valid but there may be no data: the palette of a picture that is not a
        // bitmap8, or either buffer of a texture's undescribed alpha. The error differs from that
        // for an unknown name.
        if (!data) throw quorin::null_pointer_argument();
        return data;
    }
    throw invalid_argument();
}

quorin::generic_object* CRITexturePixels::find_child(std::string_view) {
    throw quorin::unfindable_object();
}

property_value CRITextureTransform::get_property(std::string_view name) const {
    if (name == "rotation") return double{rotation};
    throw invalid_argument();
}

quorin::generic_object* CRITextureTransform::find_child(std::string_view name) {
    if (name == "origin") return &origin;
    if (name == "scale") return &scale;
    throw invalid_argument();
}

// The texture must hold a picture, since image() is dereferenced untested; CRITextureArray::add
// checks that first. Opacity starts at 1 here, so a pane's own opacity has to be set after this
// call.
void CRITexture::describe(const quorin::texdrape& texture) {
    const quorin::bitmap& picture = *texture.image();
    opacity = 1;
    tiled = texture.tiled;
    mapping.rotation = texture.angle;
    mapping.origin = quorin::CFPoint(texture.offset_x, texture.offset_z);
    mapping.scale = quorin::CFPoint(texture.scale_x, texture.scale_z);
    has_alpha = picture.has_alpha();
    main.describe(picture);
}

property_value CRITexture::get_property(std::string_view name) const {
    if (name == "tiled") return as_int(tiled);
    if (name == "hasAlpha") return as_int(has_alpha);
    if (name == "transparency") return double{1 - opacity};
    if (name == "opacity") return double{opacity};
    throw invalid_argument();
}

quorin::generic_object* CRITexture::find_child(std::string_view name) {
    if (name == "main") return &main;
    if (name == "alpha") return &alpha;
    if (name == "mapping") return &mapping;
    throw invalid_argument();
}

template <class Entry>
property_value CRIArray<Entry>::get_property(std::string_view name) const {
    if (name == "count") return static_cast<int>(entries.size());
    throw invalid_argument();
}

// The result points into the vector, so it holds only until entries are added or cleared.
template <class Entry>
quorin::generic_object* CRIArray<Entry>::find_child(std::string_view name) {
    return &entries[index_of(name, entries.size())];
}

// The template's members are defined in this file only, so an array of another entry type needs
// its own instantiation here.
template class CRIArray<CRITexture>;
template class CRIArray<CRILight>;

void CRITextureArray::add(const quorin::texdrape& texture) {
    // A texture without a picture takes up no index, so the list stays empty and its count reads
    // 0.
    if (!texture.image()) return;
    entries.emplace_back().describe(texture);
}

// ---- Lights, sky and fog ----

quorin::generic_object* CRILight::find_child(std::string_view name) {
    if (name == "pos") return &position;
    if (name == "color") return &color;
    throw invalid_argument();
}

// Position and colour are values held by the entry, which is why the light can stay after
// forget_borrowed. The list has one entry, so "0" is its only valid index.
void CRILightArray::describe(const view& shown) {
    entries.clear();
    CRILight& light = entries.emplace_back();
    light.position = shown.scene().light_position();
    light.color = quorin::CRGBColor(1, 1, 1);
}

property_value CRIFog::get_property(std::string_view name) const {
    if (name == "enabled") return as_int(enabled);
    if (name == "distance") return double{distance};
    throw invalid_argument();
}

quorin::generic_object* CRIFog::find_child(std::string_view name) {
    if (name == "color") return &color;
    throw invalid_argument();
}

quorin::generic_object* CRISky::find_child(std::string_view name) {
    if (name == "color") return &color;
    if (name == "fog") return &fog;
    throw invalid_argument();
}

// ---- Heightfield and water ----

void CRIHeightfield::describe(view& shown, bool textured) {
    colormap = &shown.hf_vis.colormap;
    // Emptied even when no texture is wanted, or the last render's would still be listed.
    textures.entries.clear();
    if (textured) textures.add(shown.hf_vis.texture);
}

property_value CRIHeightfield::get_property(std::string_view name) const {
    if (name == "volumetric") return as_int(volumetric);
    throw invalid_argument();
}

quorin::generic_object* CRIHeightfield::find_child(std::string_view name) {
    if (name == "textures") return &textures;
    if (name == "colormap") {
        if (!colormap) throw quorin::null_pointer_argument();
        return colormap;
    }
    throw invalid_argument();
}

// Opacity, terrain culling and colour come from the scene pane, also when the map is being
// described; only the enabled switch is the caller's.
void CRIWater::describe(const view& shown, bool shown_in_pane) {
    const scene_pane& pane = shown.scene();
    enabled = shown_in_pane;
    opacity = pane.effective_water_opacity();
    cull_terrain = pane.aspects.objects.hf.wcull;
    elevation = shown.document().water_level();
    color = pane.aspects.objects.water.c;
    textures.entries.clear();
    // Both switches count. For an overhead view with water on in the map but off in the scene
    // pane, enabled reads 1 and the texture list is empty. A listed water texture keeps opacity 1.
    if (enabled && pane.water_do()) textures.add(shown.water_vis.texture);
}

property_value CRIWater::get_property(std::string_view name) const {
    if (name == "enabled") return as_int(enabled);
    if (name == "volumetric") return as_int(volumetric);
    if (name == "cull_terrain") return as_int(cull_terrain);
    if (name == "elevation") return double{elevation};
    if (name == "transparency") return double{1 - opacity};
    if (name == "opacity") return double{opacity};
    throw invalid_argument();
}

quorin::generic_object* CRIWater::find_child(std::string_view name) {
    if (name == "textures") return &textures;
    if (name == "color") return &color;
    throw invalid_argument();
}

// ---- The whole ----

namespace {

// The first texture takes the pane's opacity, when there is a first texture.
void set_texture_opacity(CRITextureArray& textures, float opacity) {
    // A pane may want a texture while the view holds no picture; front() on the empty list would
    // be undefined.
    if (!textures.entries.empty()) textures.entries.front().opacity = opacity;
}

}  // namespace

void renderer_info::describe_scene_pane(view& shown) {
    const scene_pane& pane = shown.scene();
    const general_view_aspects& general = pane.aspects.general;
    const object_view_aspects& objects = pane.aspects.objects;
    near_plane_distance = general.nearp;
    back_plane_distance = general.farp;
    cull_back_faces = general.cullbf;

    camera.projection = false;
    camera.fov = shown.camera.fov;
    camera.camera = &shown.camera;

    lights.describe(shown);
    sky.fog.enabled = objects.shown.fog;
    sky.fog.distance = objects.fog.dist;
    sky.fog.color = objects.fog.c;
    sky.color = objects.background.sky;

    water.describe(shown, pane.water_do());
    heightfield.describe(shown, pane.hf_do_tx());
    // Must follow heightfield.describe, which rebuilds the list with opacity 1.
    if (pane.hf_do_tx()) set_texture_opacity(heightfield.textures, pane.effective_tx_opacity());
}

void renderer_info::describe_overhead(view& shown, quorin::camera& overhead, int width) {
    const scene_pane& scene = shown.scene();
    const map_pane& map = shown.map();
    const quorin::float_range range = shown.document().hf.range();
    cull_back_faces = false;
    near_plane_distance = scene.aspects.general.nearp;
    // The camera stands 5 above the highest post, so the back plane lies 1 below the lowest. For
    // heights from 2 to 10 the camera is at 15 and the distance is 14, which reaches down to 1.
    back_plane_distance = range.max - range.min + 6.0f;

    camera.projection = true;
    camera.fov = static_cast<float>(width);
    camera.camera = &overhead;
    overhead.position.y = range.max + 5.0f;
    // Straight down, with the scene's z (against the rows) up the picture, whatever the height of the ground.
    overhead.orientation = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};

    // Only the switch is cleared; distance and colour keep their earlier values and mean nothing
    // while it is off.
    sky.fog.enabled = false;
    sky.color = scene.aspects.objects.background.sky;
    lights.describe(shown);
    water.describe(shown, map.water_do());
    heightfield.describe(shown, map.hf_do_tx());
    if (map.hf_do_tx()) set_texture_opacity(heightfield.textures, map.effective_tx_opacity());
}

// Clearing the texture lists also drops their pixel and palette pointers. Plain values such as the
// planes, the light and the sky stay until the next description.
void renderer_info::forget_borrowed() {
    camera.camera = nullptr;
    heightfield.colormap = nullptr;
    heightfield.textures.entries.clear();
    water.textures.entries.clear();
}

property_value renderer_info::get_property(std::string_view name) const {
    if (name == "cullbackfacingpolys") return as_int(cull_back_faces);
    if (name == "nearplanedist") return double{near_plane_distance};
    if (name == "backplanedist") return double{back_plane_distance};
    // Read from the preferences at the moment of asking, not stored by the describe functions.
    if (name == "blendingcolormodel") return as_int(preferences().colors.blend_using_hsv);
    throw invalid_argument();
}

quorin::generic_object* renderer_info::find_child(std::string_view name) {
    if (name == "camera") return &camera;
    if (name == "lights") return &lights;
    if (name == "sky") return &sky;
    if (name == "heightfield") return &heightfield;
    if (name == "water") return &water;
    throw invalid_argument();
}

// Built on the first call and kept until the program ends. All callers share it, so describing
// another view overwrites what the current render is reading.
renderer_info& scene_description() {
    static renderer_info description;
    return description;
}

}  // namespace mesaform
