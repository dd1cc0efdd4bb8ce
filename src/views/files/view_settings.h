// What a view file holds. A file is read into one of these first, so that a damaged one leaves the view alone.
#pragma once

#include <memory>

#include "foundation/archive/archivable.h"
#include "foundation/files/pathspec.h"
#include "foundation/geometry/int_rect.h"
#include "scene/base_shapes/hf_uv_map.h"
#include "scene/camera/camera.h"
#include "settings/styles/view_aspects.h"
#include "views/map/map_zoom.h"
#include "views/shading/visualization.h"

namespace mesaform {

class view;

struct scene_pane_settings {
    view_aspects style;
    quorin::FVector light_position;
    std::unique_ptr<quorin::hf_uv_map> base_shape = std::make_unique<quorin::hf_uv_map>();

    void archive(const quorin::archiver& ar);
    void archive_base_shape(const quorin::archiver& ar);
};

struct map_pane_settings {
    view_aspects style;
    quorin::FVector light_position;
    map_zoom zoom;
    quorin::int_point pan;

    void archive(const quorin::archiver& ar);
    void archive_zoom_and_pan(const quorin::archiver& ar);
};

struct view_settings : quorin::archivable {
    quorin::camera camera;
    bool lights_linked = true;
    quorin::_RGBcolor light_color{1, 1, 1};
    float light_tint = 1;
    quorin::pathspec shapes_file;
    scene_pane_settings scene;
    map_pane_settings map;
    bool horzlayout = true;
    hf_visualization hf_vis;
    water_visualization water_vis;

    void take_from(view& source);
    void apply_to(view& target) const;  // loads the shapes and redraws, but does not mark the view modified

    void archive(const quorin::archiver& ar) override;

    // Versions 0 and 1.
    void read_legacy_view_file(quorin::chunkfile& file);
};

}  // namespace mesaform
