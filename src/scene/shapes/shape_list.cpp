/*
 * Holds the shapes in two lists, opaque ones and transparent rectangles, so that drawing can put
 * the see-through images last and sort them by distance. add() fills the opaque list, and load()
 * then moves the transparent rectangles out of it. Drawing, grounding and image replacement walk
 * both lists through all().
 */
#include "scene/shapes/shape_list.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "foundation/text/encoding.h"
#include "scene/shapes/msl_file.h"
#include "scene/shapes/rect_scene_object.h"

namespace quorin {
namespace {

std::string text_of(const pathspec& path) {
    if (!path.exists()) throw file_not_found(path);
    diskfile file(path, "rb");
    if (file.length() == 0) throw file_empty();
    return decode_text(file.read_bytes(file.length()));
}

}  // namespace

shape_list::shape_list() = default;
shape_list::~shape_list() = default;

void shape_list::load(const pathspec& file) {
    const pathspec source = file;  // which may be our own path
    path_ = {};
    // Reading comes before clear(), so a throw here leaves the old shapes in place.
    const std::string text = text_of(source);
    clear();
    MSL_file(*this, source.parent()).run(text);
    separate_transparent_shapes();
    path_ = source;
}

void shape_list::separate_transparent_shapes() {
    for (auto& shape : opaque_) {
        const auto* rect = dynamic_cast<rect_scene_object*>(shape.get());
        // release() leaves a null in opaque_, which must be erased before all() hands out its
        // pointers.
        if (rect && rect->is_transparent()) transparent_.emplace_back(static_cast<rect_scene_object*>(shape.release()));
    }
    std::erase(opaque_, nullptr);
}

void shape_list::clear() {
    transparent_.clear();
    opaque_.clear();
}

// The pointers are borrowed and dangle after clear() or load().
std::vector<scene_object*> shape_list::all() const {
    std::vector<scene_object*> shapes;
    for (const auto& shape : opaque_) shapes.push_back(shape.get());
    for (const auto& shape : transparent_) shapes.push_back(shape.get());
    return shapes;
}

// Distances 5, 9 and 5 become 9, 5, 5. The stable sort keeps equal ones in their order.
void shape_list::sort_far_to_near(const FVector& eye) {
    std::ranges::stable_sort(transparent_, std::greater(),
                             [&](const auto& shape) { return (shape->position - eye).length(); });
}

void shape_list::face_billboards(const FVector& eye) {
    for (const auto& shape : transparent_) {
        if (shape->billboard) shape->face_point(eye);
    }
}

void shape_list::draw_GL(bool outline) {
    if (!shown) return;
    for (scene_object* shape : all()) shape->draw_GL(outline);
}

void shape_list::draw_on_map(CDrawer& drawer) const {
    if (!shown) return;
    for (const scene_object* shape : all()) shape->draw_on_map(drawer);
}

void shape_list::adapt_to_heightfield(const heightfield& hf) {
    // Hidden shapes are adapted as well, since shown is not asked.
    for (scene_object* shape : all()) {
        if (shape->grounded) shape->adapt_to_heightfield(hf);
    }
}

void shape_list::replace_bitmap(const bitmap* old, bitmap* replacement) {
    for (scene_object* shape : all()) shape->replace_bitmap(old, replacement);
}

}  // namespace quorin
