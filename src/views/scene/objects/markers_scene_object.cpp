// The markers of the scene pane: the marker picture over each, with its id and caption when the style asks for them.

#include <algorithm>
#include <string>

#include "document/doc.h"
#include "document/parts/hf_marker.h"
#include "foundation/files/folders.h"
#include "heightfield/surface/sampling.h"
#include "images/bitmaps/bitmap24.h"
#include "ui/pictures.h"
#include "views/map/overlays/map_text.h"
#include "views/scene/objects/gl_drawing.h"
#include "views/scene/scene_objects.h"
#include "views/view.h"

// After Qt's OpenGL header.
#include <GL/glu.h>

namespace mesaform {

using namespace quorin;

namespace {

constexpr int caption_gap = 5;
constexpr int caption_margin = 1;

DPoint window_point(const FVector& point, const view_aspects& style) {
    DVector window;
    gluProject(point.x, point.y, point.z, style.modelview.data(), style.projection.data(), style.viewport.data(),
               &window.x, &window.y, &window.z);
    return {window.x, window.y};
}

// High enough above the ground for all of the glyph to show.
FVector raised(const FVector& foot, int glyph_height, const view_aspects& style) {
    const DPoint pixel = window_point(foot, style);
    // Pixels covered by one unit at the foot. A step along the line of sight shrinks to almost
    // nothing on screen, so x and z are both tried and the longer counts.
    const double pixels_per_unit = std::max((window_point(foot - FVector::unit_x(), style) - pixel).length(),
                                            (window_point(foot - FVector::unit_z(), style) - pixel).length());
    // A glyph 32 pixels high goes up 8 units at 4 pixels per unit; at 64 pixels per unit the half
    // unit becomes the least lift of 1. The test on zero avoids a division by zero.
    const double height = pixels_per_unit > 0 ? std::max(glyph_height / pixels_per_unit, 1.0) : 1;
    return foot + FVector{0, static_cast<float>(height), 0};
}

// With its left edge `dx` pixels from the point, and centred in height. Leaves the picture upside down.
void draw_picture(bitmap24a& picture, const FVector& point, int dx) {
    const int half_height = picture.height() / 2;
    // OpenGL takes pixel rows from the bottom up, while glyph and text are laid out from the top
    // down.
    picture.flip_rows();
    glRasterPos3f(point.x, point.y, point.z);
    gl_draw_pixels_at(picture.width(), picture.height(), static_cast<float>(dx), static_cast<float>(-half_height),
                      GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels().data());
}

void draw_glyph(const QImage& glyph, const std::string& id, const FVector& point) {
    bitmap24a picture;
    picture.allocate(glyph.width(), glyph.height());
    // At four bytes per pixel QImage pads no rows, so the image copies as one block. Each marker
    // needs its own copy, as the id is drawn into it and `draw_picture` turns it over.
    std::copy_n(glyph.constBits(), picture.pixels().size(), picture.pixels().begin());
    if (!id.empty()) {
        marker_font().draw_rgba(picture, glyph.width() / 2 - 1, glyph.height() / 2 + baseline_drop, id,
                                {.alignment = text_alignment::centre});
    }
    draw_picture(picture, point, -glyph.width() / 2);
}

void draw_caption(const std::string& text, const FVector& point, int dx) {
    const app_font& font = marker_font();
    const int_size size = font.measure_lines(text);
    if (size.cell_count() == 0) return;

    bitmap24a picture;
    picture.allocate(size.width + 2 * caption_margin, size.height + 2 * caption_margin);
    // Alpha 0 everywhere but under the letters, so the alpha test set in `draw` leaves no box
    // around the caption.
    std::ranges::fill(picture.pixels(), 0);
    font.draw_rgba(picture, caption_margin, caption_margin + font.line_height() / 2 + baseline_drop, text, {});
    draw_picture(picture, point, dx);
}

}  // namespace

void markers_scene_object::draw(view_aspects& style, progress_reporter*) {
    const doc& document = view_.document();
    if (document.markers.empty()) return;
    if (glyph_.isNull()) glyph_ = load_picture("_marker.tga", app_folder()).convertToFormat(QImage::Format_RGBA8888);

    const gl_drawing_scope scope(GL_COLOR_BUFFER_BIT);
    gl_blend_by_alpha();
    glEnable(GL_ALPHA_TEST);  // or the clear part of one marker would hide the next
    glAlphaFunc(GL_GREATER, 0);

    const markerset_view_aspects& aspects = style.objects.markers;
    for (const hf_marker* marker : document.markers.all()) {
        DVector foot = marker->position();
        // Off the heightfield there is nothing to interpolate, so such a marker stands at
        // elevation 0.
        foot.y = document.hf.contains(foot.x, foot.z) ? interpolated_elevation(document.hf, foot.x, foot.z) : 0;
        const FVector point = raised(view_.grid_to_scene(foot.as<float>()), glyph_.height(), style);

        glRasterPos3f(point.x, point.y, point.z);
        // OpenGL marks the position invalid when the point is clipped, and then ignores pixel
        // drawing. A marker thus disappears as a whole once its raised point leaves the view.
        if (!gl_integer(GL_CURRENT_RASTER_POSITION_VALID)) continue;

        draw_glyph(glyph_, aspects.incids ? marker_id_text(marker->id()) : std::string(), point);
        if (aspects.inccaps) {
            // A glyph 32 pixels wide puts the caption's left edge 16 + 5 = 21 pixels right of the
            // point.
            draw_caption(marker_label_text(document, *marker).text, point, glyph_.width() / 2 + caption_gap);
        }
    }
}

}  // namespace mesaform
