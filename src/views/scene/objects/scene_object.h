// One element of a view's 3D scene.
#pragma once

namespace quorin {
class progress_reporter;
}

namespace mesaform {

class view;
struct view_aspects;

class scene_object {
public:
    explicit scene_object(view& owner) : view_(owner) {}
    virtual ~scene_object() = default;
    scene_object(const scene_object&) = delete;
    scene_object& operator=(const scene_object&) = delete;

    // With the OpenGL state that setup_OpenGL made from the style.
    virtual void draw(view_aspects& style, quorin::progress_reporter* progress) = 0;

protected:
    view& view_;
};

}  // namespace mesaform
