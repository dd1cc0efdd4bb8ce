/*
 * Samples a patch of a surface into vertex arrays, row by row on several threads, and draws the
 * arrays as one triangle strip. `fill` sets the size by which the arrays are packed, so it must
 * come before `draw_triangles`, which builds indices for that size. The vertex buffers are
 * allocated once for the largest patch and overwritten by the next one.
 */
#include "views/scene/objects/patch_mesh.h"

#include "foundation/system/strips.h"
#include "platform/opengl/gl_helpers.h"

namespace mesaform {

using namespace quorin;

namespace {

constexpr std::size_t max_vertices = std::size_t{patch_mesh::max_side} * patch_mesh::max_side;
constexpr int vertex_cost = 100;

}  // namespace

patch_mesh::patch_mesh()
    : positions_(max_vertices), normals_(max_vertices), colors_(max_vertices), clear_colors_(max_vertices) {}

void patch_mesh::fill(const sample_run& columns, const sample_run& rows,
                      const std::function<void(const row&)>& fill_row) {
    size_ = {columns.count, rows.count};
    const auto fill_one = [&](int index) {
        const auto part = [&](auto& buffer) {
            // Rows are packed by the current column count, as `position` and `color` expect, and
            // no two overlap, so the threads need no lock.
            return std::span(buffer).subspan(static_cast<std::size_t>(index) * columns.count, columns.count);
        };
        const int_rect posts{columns.first, rows.at(index), columns.last(), rows.at(index)};
        fill_row({posts, columns.step, part(positions_), part(normals_), part(colors_), part(clear_colors_)});
    };
    for_each_row(int_rect::of_size(size_), nullptr, fill_one, vertex_cost);
}

// All rows make one strip, joined by triangles without area.
void patch_mesh::index_strips(bool flipped) {
    if (indexed_size_ == size_ && indexed_flipped_ == flipped) return;
    indexed_size_ = size_;
    indexed_flipped_ = flipped;

    indices_.clear();
    // Sixteen bits are enough as long as `max_side` is at most 256.
    const auto add = [this](int index) { indices_.push_back(static_cast<std::uint16_t>(index)); };
    for (int strip = 0; strip + 1 < size_.height; ++strip) {
        const int first_row = (flipped ? strip + 1 : strip) * size_.width;
        const int second_row = (flipped ? strip : strip + 1) * size_.width;
        // With 3 by 3 vertices the strip runs 0 3 1 4 2 5, then 5 3 as the join, then 3 6 4 7 5 8.
        // Two extra indices keep the count even, so the next row of cells winds the same way.
        if (strip > 0) {
            add(indices_.back());
            add(first_row);
        }
        for (int column = 0; column < size_.width; ++column) {
            add(first_row + column);
            add(second_row + column);
        }
    }
}

void patch_mesh::draw_triangles(content arrays, bool flipped) {
    index_strips(flipped);

    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions_.data());
    if (arrays.normals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, normals_.data());
    }
    if (arrays.colors || arrays.clear_colors) glEnableClientState(GL_COLOR_ARRAY);
    if (arrays.colors) glColorPointer(3, GL_FLOAT, 0, colors_.data());
    if (arrays.clear_colors) glColorPointer(4, GL_FLOAT, 0, clear_colors_.data());

    glDrawElements(GL_TRIANGLE_STRIP, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, indices_.data());
    glPopClientAttrib();
}

}  // namespace mesaform
