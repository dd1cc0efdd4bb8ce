// A flat grid seen straight from above, from the camera at (0, 50, 0), lit from (0, 100, 0) and coloured white by the
// lowest band of its colour map: colours that follow from the light by hand.
#pragma once

#include <array>

#include "foundation/drawing/dib.h"
#include "heightfield/heightfield.h"
#include "render/raytracer/raytracer.h"
#include "support/view_fixture.h"
#include "views/scene/scene_pane.h"

namespace mesaform {

// Sets up a view of level terrain and raytraces it into a 24-bit picture whose pixels a test can
// read back. The constructor fixes terrain, light and projection; a test may then adjust them
// through pane() and settings() before raytrace(). That call builds a job on the shared picture
// and hitmap, and at() and grey_at() read the result.
inline constexpr int side = 400;

class flat_scene : public test::view_fixture {
protected:
    flat_scene() {
        quorin::heightfield flat(513, 513);
        flat.update_range();
        set_terrain(flat);
        // The lines below reach through view, so they follow this call.
        open_view();
        view->hf_vis.colormap.set_two_color_ramp({1, 1, 1}, {0, 0, 0});
        pane().set_light_position({0, 100, 0});
        pane().aspects.general.solid.lighting = lighting_level::quick;
        pane().aspects.objects.shown.water = false;
        pane().aspects.objects.shown.fog = false;
        look_down_from(50);
        settings().projection = ray_projection::orthographic;
        // Equal to side, so a default picture spans one unit of width per pixel.
        settings().orthographic_width = 400;
    }

    scene_pane& pane() const { return view->scene(); }
    raytracer_settings& settings() { return document.raytracer; }

    void look_down_from(float height) const {
        view->camera.position = quorin::FVector{0, height, 0};
        view->camera.orientation = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    }

    // The job points into this fixture, and each call creates the shared picture anew, so finish
    // with one job before making the next.
    raytrace_job job(int width = side, int height = side) {
        raytrace_job made;
        made.shown = view.get();
        made.settings = &settings();
        made.width = width;
        made.height = height;
        picture.create(width, height, 24, quorin::row_order::top_down);
        made.picture = &picture;
        made.hitmap = &hitmap;
        return made;
    }

    quorin::dib& raytrace(bool colorize_only = false) {
        raytrace_job ordered = job();
        ordered.colorize_only = colorize_only;
        raytracer(ordered).raytrace();
        return picture;
    }

    // Red, green and blue.
    std::array<int, 3> at(int x, int y) const {
        // Three bytes a pixel, blue first: x = 2 starts at byte 6, with its red at byte 8.
        const std::uint8_t* pixel = picture.picture_row(y) + 3 * x;
        return {pixel[2], pixel[1], pixel[0]};
    }
    // Unequal channels fail the test without stopping it; red is returned regardless.
    int grey_at(int x, int y) const {
        const auto color = at(x, y);
        EXPECT_TRUE(color[0] == color[1] && color[1] == color[2]) << x << ", " << y;
        return color[0];
    }

    quorin::dib picture;
    raytracer_hitmap hitmap;
};

}  // namespace mesaform
