// A render style: how a pane draws the scene, and which of its elements.
//
// It lies among the settings, below the views that draw with it, because the preferences and every document store
// styles of their own. It is a tree of small records whose members are named after their items in files, so that
// `archive` reads as the list of those items; the appearance dialogs do not go by these names, but reach the members
// through a table of keys of their own (views/appearance/appearance_keys.h). Two records are equal when they would
// give the same picture: a value that a switch has turned off is not compared.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/archive/archivable.h"
#include "foundation/color/crgb_color.h"
#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/matrix.h"

namespace quorin {
class stream;
}  // namespace quorin

namespace mesaform {

namespace legacy {
struct renderstyle;
}

enum class solidity_kind : std::int32_t { solid, wireframe, solid_and_wireframe };
enum class lighting_level : std::int32_t { none, quick, good, better, best };
enum class wire_style : std::int32_t { full, x_lines, z_lines, points };
enum class fog_attenuation : std::int32_t { linear, exponential, squared_exponential };

struct solid_aspects : quorin::archivable {
    lighting_level lighting = lighting_level::quick;
    bool shadows = false;
    float shadowbr = 0.5f;  // the brightness of what lies in shadow
    bool smoothpolys = true;

    void archive(const quorin::archiver& ar) override;
    bool operator==(const solid_aspects& other) const;
};

struct wireframe_aspects : quorin::archivable {
    float linewidth = 1;   // in screen pixels
    bool tritess = false;  // also draw each quad's diagonal
    bool offsg = true;     // lift the lines a little off a solid surface

    void archive(const quorin::archiver& ar) override;
    bool operator==(const wireframe_aspects&) const = default;
};

struct general_view_aspects : quorin::archivable {
    solidity_kind solidity = solidity_kind::solid;
    solid_aspects solid;
    wireframe_aspects wireframe;
    float nearp = 0.5f;  // the clipping planes
    float farp = 3000;
    bool acpc = true;    // choose them from the scene's extent instead
    bool cullbf = true;  // cull polygons that face away

    // Set while drawing, and not stored.
    bool show_progress = false;
    bool surface_ready = true;  // the surface's vertex buffers are sized, so the picture is worth showing
    int viewport_width = 1;
    int viewport_height = 1;

    bool draws_solid() const { return solidity != solidity_kind::wireframe; }
    bool draws_wireframe() const { return solidity != solidity_kind::solid; }

    void archive(const quorin::archiver& ar) override;
    bool operator==(const general_view_aspects& other) const;
};

struct background_view_aspects : quorin::archivable {
    quorin::CRGBColor sky{0.294f, 0.78f, 0.961f};

    void archive(const quorin::archiver& ar) override;
    bool operator==(const background_view_aspects&) const = default;
};

// What the heightfield and the water have in common. A focus runs from 0 at the camera to 1 at its target.
struct surface_view_aspects : quorin::archivable {
    std::int32_t stepx = 1;  // draw every so many columns
    std::int32_t stepz = 1;  // and rows
    bool alod = false;       // and fewer with distance
    float adsctr = 0.5f;     // from this focus
    bool vol = false;        // draw side walls down to the floor
    bool tx = false;         // use the texture

    bool interruptible = true;  // waiting input may cut the drawing short; not stored

    void archive(const quorin::archiver& ar) override;
    bool operator==(const surface_view_aspects& other) const;
};

struct hf_view_aspects : surface_view_aspects {
    wire_style wirestyle = wire_style::full;
    bool constwclr = true;  // lines are drawn in `wire`, not in the colours of their heixels
    quorin::CRGBColor wire{0, 0, 0};

    bool subsect = false;             // draw only a square
    float subsectctr = 0.5f;          // around this focus
    std::uint32_t subsectdiam = 128;  // of so many heixels

    bool usetxo = false;  // let the surface show through the texture
    float txo = 0.5f;     // which has this opacity

    bool showmarq = true;   // show the selection as a marquee
    bool showmask = false;  // and as a brightness
    float maskbri = 1;      // inside it
    float maskbro = 0.5f;   // and outside

    bool wcull = false;     // skip slabs that the water hides
    bool fliptris = false;  // split quads along the other diagonal

    quorin::int_rect render_rect{0, 0, 0, 0};  // all zero or empty for the whole heightfield; not stored

    void archive(const quorin::archiver& ar) override;
    bool operator==(const hf_view_aspects& other) const;
};

struct water_view_aspects : surface_view_aspects {
    quorin::CRGBColor c{0, 0, 1};
    float Os = 0.5f;  // the opacity
    bool useOs = false;

    void archive(const quorin::archiver& ar) override;
    bool operator==(const water_view_aspects&) const = default;
};

struct grid_view_aspects : quorin::archivable {
    bool inccaps = true;  // with captions

    void archive(const quorin::archiver& ar) override;
};

struct fog_view_aspects : quorin::archivable {
    quorin::CRGBColor c{1, 1, 1};
    fog_attenuation atten = fog_attenuation::linear;
    float start = 1;  // of linear fog
    float dist = 1000;
    float density = 0.005f;  // of the other kinds

    bool match_background = false;  // take the sky's colour instead; not stored

    void archive(const quorin::archiver& ar) override;
    bool operator==(const fog_view_aspects&) const = default;
};

struct markerset_view_aspects : quorin::archivable {
    bool incids = true;   // with their IDs
    bool inccaps = true;  // with captions

    void archive(const quorin::archiver& ar) override;
    bool operator==(const markerset_view_aspects&) const = default;
};

struct brush_reticle_view_aspects : quorin::archivable {
    quorin::CRGBColor c{1, 1, 0};
    float Os = 0.25f;  // the opacity

    void archive(const quorin::archiver& ar) override;
    bool operator==(const brush_reticle_view_aspects&) const = default;
};

struct cursor_view_aspects : quorin::archivable {
    quorin::CRGBColor c{1, 1, 0};
    std::int32_t size = 11;  // in screen pixels
    bool incelevro = false;  // with a readout of the elevation

    void archive(const quorin::archiver& ar) override;
    bool operator==(const cursor_view_aspects&) const = default;
};

struct bounding_box_view_aspects : quorin::archivable {
    quorin::CRGBColor c{0, 0, 0};
    std::uint32_t linewidth = 1;  // in screen pixels
    bool incslabs = false;        // also outline each slab

    void archive(const quorin::archiver& ar) override;
    bool operator==(const bounding_box_view_aspects&) const = default;
};

struct camera_view_aspects : quorin::archivable {
    bool track = false;  // the map follows the camera

    // Copied from the view's camera before each drawing, and not stored.
    quorin::CFVector position;
    quorin::CFMatrix orientation;
    float fov = 0;  // in degrees

    void archive(const quorin::archiver& ar) override;
    bool operator==(const camera_view_aspects&) const = default;
};

// The heightfield and the background are always drawn.
struct shown_elements {
    bool water = false;
    bool grid = false;
    bool fog = false;
    bool markers = false;
    bool reference_shapes = false;
    bool light = false;
    bool brush_reticle = false;
    bool cursor = false;
    bool bounding_box = false;
    bool camera = false;
    bool path_shape = false;  // not stored

    bool operator==(const shown_elements&) const = default;
};

struct object_view_aspects : quorin::archivable {
    shown_elements shown;
    background_view_aspects background;
    hf_view_aspects hf;
    water_view_aspects water;
    grid_view_aspects grid;
    fog_view_aspects fog;
    markerset_view_aspects markers;
    brush_reticle_view_aspects brush_reticle;
    cursor_view_aspects cursor;
    bounding_box_view_aspects bounding_box;
    camera_view_aspects camera;

    // Neither stored nor compared.
    quorin::_RGBcolor light_color{1, 1, 1};
    quorin::FVector light_position;

    void archive(const quorin::archiver& ar) override;
    bool operator==(const object_view_aspects& other) const;
};

struct view_aspects : quorin::archivable {
    general_view_aspects general;
    object_view_aspects objects;

    // What the last drawing left behind, in OpenGL's own forms. Not stored.
    std::array<double, 16> modelview{};
    std::array<double, 16> projection{};
    std::array<std::int32_t, 4> viewport{};
    bool gl_lighting = false;
    bool reticle_drawn = false;
    bool cut_short = false;  // by waiting input, before the whole surface was drawn

    void archive(const quorin::archiver& ar) override;
    bool operator==(const view_aspects& other) const { return general == other.general && objects == other.objects; }

    // Writes or reads a render-style file (*.mrs). Throws bad_filetype and bad_fileversion among the file errors.
    void exchange_file(const quorin::pathspec& path, bool storing);

    // What the older record has no word for keeps its value. Only version 0 has such a record: else enum_error.
    void load_legacy(quorin::chunkfile& file, std::string_view prefix, int version);
    void from_legacy(const legacy::renderstyle& old);

    // In columns aligned by spaces, or as the text of a report, with a tab between them.
    void describe(quorin::stream& out, std::string_view indent) const;
    std::string describe() const;
};

}  // namespace mesaform
