// The reference shapes of a view, as a shape-list file (*.msl) describes them.
#pragma once

#include <memory>
#include <vector>

#include "foundation/files/pathspec.h"
#include "scene/shapes/scene_object.h"

namespace quorin {

class geometry_obtainer;
class rect_scene_object;

class shape_list {
public:
    bool shown = true;
    geometry_obtainer* surface = nullptr;  // what displacement meshes lie on; set it before loading

    shape_list();
    ~shape_list();

    // Replaces the shapes, unless the file is missing, empty or unreadable: that throws, and leaves no path. An error
    // in its text is shown to the user, and the shapes before it stay.
    void load(const pathspec& file);
    const pathspec& path() const { return path_; }

    void clear();
    void add(std::unique_ptr<scene_object> shape) { opaque_.push_back(std::move(shape)); }
    int count() const { return static_cast<int>(opaque_.size() + transparent_.size()); }

    // In the order of drawing: the opaque ones, then the rectangles whose image has alpha.
    std::vector<scene_object*> all() const;

    // Before each frame, in this order.
    void sort_far_to_near(const FVector& eye);
    void face_billboards(const FVector& eye);

    void draw_GL(bool outline);
    void draw_on_map(CDrawer& drawer) const;

    void adapt_to_heightfield(const heightfield& hf);
    void replace_bitmap(const bitmap* old, bitmap* replacement);

private:
    void separate_transparent_shapes();

    pathspec path_;
    std::vector<std::unique_ptr<scene_object>> opaque_;
    std::vector<std::unique_ptr<rect_scene_object>> transparent_;
};

}  // namespace quorin
