// What a document asks of the windows that show it. Each adds itself with doc::add_view.
#pragma once

namespace mesaform {

class doc_view {
public:
    virtual ~doc_view() = default;

    virtual void redraw_map_pane() = 0;
    virtual void redraw_panes() = 0;
    virtual void update_frame_title() = 0;

    // Re-fits the reference shapes to the heightfield, which has changed.
    virtual void shape_list_adapt() = 0;

    // After a file has been read, one of these two places the camera.
    virtual void reset_camera() = 0;
    virtual void post_go_to_viewpoint(int index) = 0;  // later, from the main loop
};

}  // namespace mesaform
