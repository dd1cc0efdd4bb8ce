/*
 * Draws the lines or points of a patch that a `patch_mesh` already holds, reading its positions
 * and colours back by column and row. The mesh must therefore still be filled with that patch.
 * `size` counts all the vertices and `own` those whose lines belong to this patch, so a smaller
 * `own` leaves the far edge to the neighbour.
 */
#include "views/scene/objects/wireframe.h"

#include "settings/styles/view_aspects.h"
#include "views/scene/objects/gl_drawing.h"
#include "views/scene/objects/patch_mesh.h"

namespace mesaform {
namespace {

using quorin::int_point;
using quorin::int_size;

constexpr float lift_off_surface = 0.2f;

struct wire_painter {
    const patch_mesh& mesh;
    int_size size;
    int_size own;
    bool colored;

    void take_color(int_point at) const {
        if (colored) gl_paint(mesh.color(at.x, at.y));
    }

    void vertex(int_point at) const { gl_vertex(mesh.position(at.x, at.y)); }

    // One segment for each cell, in the colour of the cell's first heixel.
    void segments(int rows, int_point from, int_point to) const {
        glBegin(GL_LINES);
        for (int_point cell; cell.y < rows; ++cell.y) {
            for (cell.x = 0; cell.x + 1 < size.width; ++cell.x) {
                // One colour for both ends, so the segment does not shade from one to the other.
                take_color(cell);
                vertex(cell + from);
                vertex(cell + to);
            }
        }
        glEnd();
    }

    void columns(GLenum primitive, int rows) const {
        for (int_point at; at.x < own.width; ++at.x) {
            glBegin(primitive);
            for (at.y = 0; at.y < rows; ++at.y) {
                take_color(at);
                vertex(at);
            }
            glEnd();
        }
    }

    // With 5 by 5 vertices of which 4 by 4 are its own, this makes four lines of four segments:
    // the last row is left out, but each line reaches the last column.
    void lines_along_x() const { segments(own.height, {0, 0}, {1, 0}); }
    void lines_along_z() const { columns(GL_LINE_STRIP, size.height); }
    void points() const { columns(GL_POINTS, own.height); }

    // Each diagonal spans two rows, hence one row less. The choice matches how `draw_triangles`
    // splits a cell, so the lines lie on the triangles' edges when both get the same flip.
    void diagonals(bool flipped) const {
        if (flipped) {
            segments(size.height - 1, {0, 0}, {1, 1});
        } else {
            segments(size.height - 1, {0, 1}, {1, 0});
        }
    }
};

}  // namespace

void draw_wireframe(const patch_mesh& mesh, int_size size, int_size own, const view_aspects& style) {
    const wireframe_aspects& lines = style.general.wireframe;
    const hf_view_aspects& hf = style.objects.hf;

    const gl_line_scope scope(hf.wire, lines.linewidth);
    if (lines.offsg) glTranslatef(0, lift_off_surface, 0);

    const wire_painter painter{mesh, size, own, !hf.constwclr};
    switch (hf.wirestyle) {
        case wire_style::full:
            painter.lines_along_x();
            painter.lines_along_z();
            if (lines.tritess) painter.diagonals(hf.constwclr && hf.fliptris);
            break;
        case wire_style::x_lines: painter.lines_along_x(); break;
        case wire_style::z_lines: painter.lines_along_z(); break;
        case wire_style::points: painter.points(); break;
    }
}

}  // namespace mesaform
