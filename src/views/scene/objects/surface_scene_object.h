// The two surfaces of the scene. Both are drawn slab by slab (slab_drawing.h), though flat water takes a short cut.
#pragma once

#include <optional>

#include "foundation/geometry/vector.h"
#include "views/scene/objects/scene_object.h"

namespace mesaform {

class surface_scene_object : public scene_object {
public:
    using scene_object::scene_object;

    std::optional<quorin::FVector> target;  // what the camera looks at, if the style needs to know
};

class hf_scene_object : public surface_scene_object {
public:
    using surface_scene_object::surface_scene_object;
    void draw(view_aspects& style, quorin::progress_reporter* progress) override;
};

class water_scene_object : public surface_scene_object {
public:
    using surface_scene_object::surface_scene_object;
    void draw(view_aspects& style, quorin::progress_reporter* progress) override;
};

}  // namespace mesaform
