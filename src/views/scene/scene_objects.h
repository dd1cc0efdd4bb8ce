// The elements that a view's scene is drawn from. The view owns one of each; make_list picks those that a style shows.
#pragma once

#include <QImage>

#include "foundation/geometry/vector.h"
#include "views/scene/objects/scene_object.h"
#include "views/scene/objects/surface_scene_object.h"

namespace mesaform {

struct bkgnd_scene_object : scene_object {
    using scene_object::scene_object;
    void draw(view_aspects& style, quorin::progress_reporter* progress) override;
};

struct fog_scene_object : scene_object {
    using scene_object::scene_object;
    void draw(view_aspects& style, quorin::progress_reporter* progress) override;
};

struct light_scene_object : scene_object {
    using scene_object::scene_object;
    void draw(view_aspects& style, quorin::progress_reporter* progress) override;
};

// The map's glyphs and captions, standing above the terrain and the same size at any distance.
class markers_scene_object : public scene_object {
public:
    using scene_object::scene_object;
    void draw(view_aspects& style, quorin::progress_reporter* progress) override;

private:
    QImage glyph_;  // RGBA, read when first needed
};

struct reference_shapes_scene_object : scene_object {
    using scene_object::scene_object;
    void draw(view_aspects& style, quorin::progress_reporter* progress) override;
};

struct bounding_box_scene_object : scene_object {
    using scene_object::scene_object;
    void draw(view_aspects& style, quorin::progress_reporter* progress) override;
};

// Shows the reach of a brush: a clear column through the terrain, and a ring at the pointer.
struct reticle_scene_object : scene_object {
    quorin::FVector position;
    float radius = 0;

    using scene_object::scene_object;
    void draw(view_aspects& style, quorin::progress_reporter* progress) override;
};

struct scene_objects {
    explicit scene_objects(view& shown) : owner(shown) {}

    view& owner;
    bkgnd_scene_object background{owner};
    fog_scene_object fog{owner};
    hf_scene_object heightfield{owner};
    water_scene_object water{owner};
    light_scene_object light{owner};
    markers_scene_object markers{owner};
    reference_shapes_scene_object reference_shapes{owner};
    bounding_box_scene_object bounding_box{owner};
    reticle_scene_object reticle{owner};
};

}  // namespace mesaform
