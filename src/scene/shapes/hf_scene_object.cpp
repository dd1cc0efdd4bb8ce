/*
 * Builds a grid of vertices with one for each pixel of an 8-bit image, each raised along the
 * surface's normal by the pixel's level, and draws it as triangle strips. The strip array doubles
 * as the sign that a mesh exists: drawing builds one when it is empty, and draws nothing if it
 * stays empty. The surface supplies the points, normals and colours, so it must be set before a
 * mesh can be built.
 */
#include "scene/shapes/hf_scene_object.h"

#include <array>

#include "heightfield/surface/geometry_obtainer.h"
#include "images/bitmaps/bitmap.h"
#include "scene/shapes/shape_gl.h"

namespace quorin {
namespace {

constexpr FVector clearance{0, 0.02f, 0};  // keeps level 0 from flickering with the ground

class request_run {
public:
    // The destructor pairs every begin() with an end(), even when an exception leaves the loop
    // early.
    explicit request_run(geometry_obtainer& surface) : surface_(surface) { surface_.begin(); }
    ~request_run() { surface_.end(); }

private:
    geometry_obtainer& surface_;
};

FVector point_of(const geometry_obtainer& surface, FPoint uv) {
    FVector point;
    surface.obtain(uv, &point, nullptr);
    return point;
}

}  // namespace

void hf_scene_object::build_mesh() {
    strips_.clear();
    vertices_.clear();
    const bitmap* image = displacement.image();
    // At least two rows and columns are needed: a strip joins two rows, and the spacing is divided
    // by width - 1 and height - 1.
    if (!surface || !image || image->bits_per_pixel() != 8 || image->width() < 2 || image->height() < 2) return;
    lift_vertices(*image);

    const std::size_t columns = image->width();
    const std::size_t with_row_below = vertices_.size() - columns;
    strip_length_ = 2 * columns;
    // A 3 by 3 image has 9 vertices, 6 of them with a row below. That makes 12 indices in two
    // strips of 6, the first being 0, 3, 1, 4, 2, 5.
    strips_ = tracked_array<std::uint32_t>(2 * with_row_below, "displacement strips");
    for (std::size_t i = 0; i < with_row_below; ++i) {
        strips_[2 * i] = i;
        strips_[2 * i + 1] = i + columns;
        // The last column has no neighbour to the right; i + columns + 1 would be in another row
        // or past the end.
        if (i % columns == columns - 1) continue;
        const FVector& diagonal = vertices_[i + columns + 1];
        normals_[i] = cross(vertices_[i] - diagonal, vertices_[i + 1] - diagonal).normalized_or_up();
    }
}

// Leaves the surface's own normals, which the last row and column keep.
void hf_scene_object::lift_vertices(const bitmap& image) {
    // Level 255 rises by vertical_scale times the diagonal. With a diagonal of 100 and a scale of
    // 0.1 that is 10, so level 51 rises by 2.
    const float level_height =
        (point_of(*surface, far_corner()) - point_of(*surface, origin)).length() * vertical_scale / 255;
    const std::size_t count = image.size().cell_count();
    normals_ = tracked_array<FVector>(count, "displacement normals");
    colors_ = tracked_array<_RGBcolor>(count, "displacement colors");
    vertices_ = tracked_array<FVector>(count, "displacement vertices");

    const request_run run(*surface);
    std::size_t i = 0;
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column, ++i) {
            // Dividing by one less than the size puts the first pixel on the origin and the last
            // on the far corner. With origin 0.25, extent 0.5 and 5 columns, the columns are at
            // 0.25, 0.375, 0.5, 0.625 and 0.75.
            const FPoint uv =
                origin + FPoint{extent.x * column / (image.width() - 1), extent.y * row / (image.height() - 1)};
            FVector point;
            surface->obtain(uv, &point, &normals_[i]);
            // This needs the surface's own normal, so build_mesh() may replace the normals only
            // after all vertices are lifted.
            point += normals_[i] * (image.get_raw(column, row) * level_height);
            surface->color_at(point, colors_[i]);
            vertices_[i] = point + clearance;
        }
    }
}

void hf_scene_object::draw_GL(bool outline) {
    if (strips_.empty()) build_mesh();
    if (strips_.empty()) return;

    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    for (const GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY}) glEnableClientState(array);
    glVertexPointer(3, GL_FLOAT, 0, vertices_.data());
    glNormalPointer(GL_FLOAT, 0, normals_.data());
    glColorPointer(3, GL_FLOAT, 0, colors_.data());
    // Each pair of rows is a separate call, so no triangle joins the end of one strip to the start
    // of the next.
    for (std::size_t start = 0; start < strips_.size(); start += strip_length_) {
        glDrawElements(outline ? GL_LINE_STRIP : GL_TRIANGLE_STRIP, strip_length_, GL_UNSIGNED_INT, &strips_[start]);
    }
    glPopClientAttrib();
}

void hf_scene_object::draw_on_map(CDrawer& drawer) const {
    if (!surface) return;
    const FVector near = point_of(*surface, origin);
    const FVector far = point_of(*surface, far_corner());
    // The other two corners combine the x of one known corner with the z of the other, so no mesh
    // is needed here.
    drawer.draw_chain(std::array{near, FVector{far.x, 0, near.z}, far, FVector{near.x, 0, far.z}, near});
}

void hf_scene_object::replace_bitmap(const bitmap* old, bitmap* replacement) {
    if (displacement.image() != old) return;
    displacement.replace_bitmap(old, replacement);
    // Rebuilt at once, because vertices() would otherwise still return the old image's mesh.
    build_mesh();
}

}  // namespace quorin
