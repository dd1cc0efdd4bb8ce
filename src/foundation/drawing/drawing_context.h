// Draws on a bitmap with a pen and a brush, pixel by pixel and without smoothing.
//
// A line leaves out its last pixel, and a rectangle or ellipse its right and bottom edges. Coordinates count from the
// picture's top left corner, and everything is cut to the bitmap.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "foundation/color/color.h"
#include "foundation/drawing/dib.h"
#include "foundation/drawing/drawing_path.h"
#include "foundation/drawing/pixel_rect.h"
#include "foundation/drawing/shape_runs.h"

namespace quorin {

struct pen {
    packed_color color;
    int width = 1;  // 0 draws like 1
};

// How the pen and the brush meet the pixels that are there.
enum class raster_op {
    copy,
    exclusive_or,  // drawing the same again restores the picture
};

struct drawing_style {
    std::optional<quorin::pen> pen = quorin::pen{};             // without one, shapes have no outline
    std::optional<packed_color> brush = packed_color::white();  // without one, they are hollow
    raster_op op = raster_op::copy;
};

inline constexpr std::nullopt_t null_pen = std::nullopt;
inline constexpr std::nullopt_t hollow_brush = std::nullopt;

class drawing_context {
public:
    // Begins with a thin black pen and a white brush. The bitmap must outlive the context.
    explicit drawing_context(dib& target) : target_(target) {}
    virtual ~drawing_context() = default;
    drawing_context(const drawing_context&) = delete;
    drawing_context& operator=(const drawing_context&) = delete;

    dib& target() { return target_; }
    const dib& target() const { return target_; }

    const drawing_style& style() const { return style_; }
    void set_style(const drawing_style& style) { style_ = style; }
    void set_pen(std::optional<pen> outline) { style_.pen = outline; }
    void set_brush(std::optional<packed_color> fill) { style_.brush = fill; }

    void set_clip(std::optional<pixel_rect> area) { clip_ = area; }
    pixel_rect clip() const { return target_.bounds().intersected(clip_.value_or(target_.bounds())); }

    // With the pen.
    void move_to(int_point point) { position_ = point; }
    void line_to(int_point point);
    void line(int_point from, int_point to);
    void polyline(std::span<const int_point> points) { stroke_path(drawing_path::polyline(points)); }
    void stroke_path(const drawing_path& path);

    // With the brush, by the even-odd rule.
    void fill_path(const drawing_path& path);

    // With both. Without a pen, a rectangle is one pixel narrower and lower still.
    void rectangle(const pixel_rect& box);
    void ellipse(const pixel_rect& box);
    void polygon(std::span<const int_point> points) { stroke_and_fill_path(drawing_path::polygon(points)); }
    void stroke_and_fill_path(const drawing_path& path);

    // These take no notice of the style.
    void fill_rect(const pixel_rect& area, packed_color color);
    void set_pixel(int x, int y, packed_color color);
    std::optional<packed_color> get_pixel(int x, int y) const;

    // Copies a bitmap of any depth, or an area of it, which may be the target itself.
    void blit(int_point corner, const dib& source) { blit(corner, source, source.bounds()); }
    void blit(int_point corner, const dib& source, const pixel_rect& area);

    // Scales an area of another bitmap by dropping or repeating pixels.
    void stretch_blit(const pixel_rect& destination, const dib& source, const pixel_rect& area);

    // The bounds of what was drawn. Code that writes the target's rows itself reports them with touch().
    const pixel_rect& touched() const { return touched_; }
    void touch(const pixel_rect& area) { touched_ = touched_.united(area.intersected(target_.bounds())); }

    // Shows what was drawn so far, if the target is a window's. Every blit ends with this.
    virtual void flush() {}

protected:
    void forget_touched() { touched_ = {}; }

private:
    void paint(const pixel_runs& runs, packed_color color);
    void paint(const pixel_rect& area, std::uint32_t value, raster_op op);

    dib& target_;
    drawing_style style_;
    std::optional<pixel_rect> clip_;
    int_point position_;
    pixel_rect touched_;
};

// Gives a context its pen, brush and raster operation back at the end of a scope.
class dc_object_saver {
public:
    explicit dc_object_saver(drawing_context& dc) : dc_(dc), style_(dc.style()) {}
    ~dc_object_saver() { restore(); }
    dc_object_saver(const dc_object_saver&) = delete;
    dc_object_saver& operator=(const dc_object_saver&) = delete;

    void restore() { dc_.set_style(style_); }

private:
    drawing_context& dc_;
    drawing_style style_;
};

}  // namespace quorin
