// What a renderer plug-in is told of the scene that it draws: camera, lights, sky with fog, heightfield and water, each
// with its textures and colours. It is a tree of named objects, so that a plug-in reaches every value by a path such as
// "/rendererinfo/camera/FOV" through the host's property services, without knowing these classes.
//
// Every node answers the names of its own table and throws for any other. Integers and switches are read as ints,
// lengths and fractions as doubles, and the two pictures' buffers as data. The record is filled from a view just
// before a renderer runs; what it borrows (the camera, the colour map and the texture pictures) is forgotten again
// when the render ends, so that between renders a plug-in finds empty texture lists and no camera.
#pragma once

#include <string_view>
#include <vector>

#include "foundation/color/crgb_color.h"
#include "foundation/geometry/named_vector.h"
#include "foundation/objects/generic_object.h"

namespace quorin {
class bitmap;
class camera;
class colormap;
class texdrape;
}  // namespace quorin

namespace mesaform {

class view;

class CRICamera : public quorin::generic_object {
public:
    quorin::camera* camera = nullptr;  // borrowed for the render
    float fov = 0;                     // in degrees; the target's width in pixels for an overhead view
    bool projection = false;           // orthographic and looking straight down

    // "FOV", "projection"; every child name is the camera's own ("pos", "orientation").
    quorin::property_value get_property(std::string_view name) const override;
    generic_object* find_child(std::string_view name) override;
};

// A texture's picture as the bitmap keeps it. The buffers are borrowed, not copied.
class CRITexturePixels : public quorin::generic_object {
public:
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
    int row_bytes = 0;
    const void* pixels = nullptr;
    const void* palette = nullptr;  // of an 8-bit picture

    void describe(const quorin::bitmap& picture);

    // "width", "height", "bpp", "rowbytes" and the data "pixels", "palette".
    quorin::property_value get_property(std::string_view name) const override;
    generic_object* find_child(std::string_view name) override;
};

// Where a texture lies: offset and scale as fractions of the heightfield, and its angle counterclockwise.
class CRITextureTransform : public quorin::generic_object {
public:
    quorin::CFPoint origin;
    quorin::CFPoint scale;
    float rotation = 0;

    quorin::property_value get_property(std::string_view name) const override;
    generic_object* find_child(std::string_view name) override;
};

class CRITexture : public quorin::generic_object {
public:
    CRITexturePixels main;
    bool tiled = false;
    bool has_alpha = false;
    CRITexturePixels alpha;  // never filled
    float opacity = 1;
    CRITextureTransform mapping;

    // A texture that holds a picture.
    void describe(const quorin::texdrape& texture);

    // "tiled", "hasAlpha", "transparency" (1 - opacity), "opacity"; children "main", "alpha", "mapping".
    quorin::property_value get_property(std::string_view name) const override;
    generic_object* find_child(std::string_view name) override;
};

// Children by index, "0" to count - 1.
template <class Entry>
class CRIArray : public quorin::generic_object {
public:
    std::vector<Entry> entries;

    quorin::property_value get_property(std::string_view name) const override;
    generic_object* find_child(std::string_view name) override;
};

class CRITextureArray : public CRIArray<CRITexture> {
public:
    // Adds the texture when it holds a picture.
    void add(const quorin::texdrape& texture);
};

class CRILight : public quorin::generic_object {
public:
    quorin::CFVector position;
    quorin::CRGBColor color;

    generic_object* find_child(std::string_view name) override;  // "pos", "color"
};

class CRILightArray : public CRIArray<CRILight> {
public:
    // The scene pane's light, in white.
    void describe(const view& shown);
};

class CRIFog : public quorin::generic_object {
public:
    quorin::CRGBColor color{0, 0, 0};
    bool enabled = false;
    float distance = 0;

    quorin::property_value get_property(std::string_view name) const override;
    generic_object* find_child(std::string_view name) override;
};

class CRISky : public quorin::generic_object {
public:
    quorin::CRGBColor color{0, 0, 0};  // the background
    CRIFog fog;

    generic_object* find_child(std::string_view name) override;  // "color", "fog"
};

class CRIHeightfield : public quorin::generic_object {
public:
    quorin::colormap* colormap = nullptr;  // the view's, borrowed for the render
    CRITextureArray textures;
    bool volumetric = false;

    void describe(view& shown, bool textured);

    quorin::property_value get_property(std::string_view name) const override;
    generic_object* find_child(std::string_view name) override;
};

class CRIWater : public quorin::generic_object {
public:
    CRITextureArray textures;
    float elevation = 0;
    bool enabled = false;
    bool volumetric = false;
    bool cull_terrain = false;
    float opacity = 0;
    quorin::CRGBColor color{0, 0, 0};

    void describe(const view& shown, bool shown_in_pane);

    quorin::property_value get_property(std::string_view name) const override;
    generic_object* find_child(std::string_view name) override;
};

class renderer_info : public quorin::generic_object {
public:
    CRICamera camera;
    CRIHeightfield heightfield;
    CRIWater water;
    CRISky sky;
    CRILightArray lights;
    bool cull_back_faces = false;
    float back_plane_distance = 0;
    float near_plane_distance = 0;

    // The view's scene pane as it is drawn, with the view's camera.
    void describe_scene_pane(view& shown);
    // The whole document seen straight down from above its highest post by `overhead`, whose x and z are the
    // caller's. `width` is the target's in pixels, told to the plug-in as the field of view.
    void describe_overhead(view& shown, quorin::camera& overhead, int width);

    // At the end of every render: nothing borrowed is kept.
    void forget_borrowed();

    // "cullbackfacingpolys", "nearplanedist", "backplanedist", and "blendingcolormodel" from the preferences.
    quorin::property_value get_property(std::string_view name) const override;
    generic_object* find_child(std::string_view name) override;
};

// The one record, which the program's named object lists as "rendererinfo".
renderer_info& scene_description();

}  // namespace mesaform
