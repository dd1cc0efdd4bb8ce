// Where a renderer plug-in draws: the scene pane, the map pane, or the full-screen Rendition window with the scene or
// the whole heightfield seen from above. A target makes its OpenGL context current with the projection and the camera
// set, fills the scene description, runs the plug-in and keeps the picture; while the plug-in runs, present_render
// shows what it has drawn so far. Every picture is read upright from the context's framebuffer, which has 24 bits of
// depth; a renderer never binds framebuffer 0.
#pragma once

#include <array>
#include <memory>

#include "foundation/geometry/int_rect.h"
#include "pluginhost/services/host_binding.h"

namespace quorin {
class progress_reporter;
}

namespace mesaform {

class renderer_plugin;
class view;

enum class render_target_kind { scene_pane = 0, full_scene = 1, map_pane = 2, full_map = 3 };

// In the order of the kinds.
inline constexpr std::array<const char*, 4> render_target_names{"Scene pane", "Scene, fullscreen", "Map pane",
                                                                "Entire heightfield map"};

class render_target : public presenting_target {
public:
    virtual ~render_target() = default;

    // The target finishes, and keeps what was drawn, also when the plug-in fails; its failure is thrown afterwards.
    virtual void render(renderer_plugin& renderer, view& shown, quorin::progress_reporter* progress) = 0;
    void present() override {}
};

std::unique_ptr<render_target> make_render_target(render_target_kind kind);

// Half the width and half the height of the orthographic box that shows the whole grid centred in a window of this
// size, with a margin of 16 pixels on every side, at one scale in both directions.
struct overhead_box {
    double half_width;
    double half_height;
};
overhead_box fit_whole_grid(int width, int breadth, quorin::int_size window);

}  // namespace mesaform
