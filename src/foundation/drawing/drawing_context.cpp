/*
 * Turns shapes into runs or rectangles of pixels and writes them to the target bitmap. Shapes and
 * fills all end in the paint() that takes a rectangle, which cuts to the clip, paints row by row
 * and adds to the touched bounds. Colours are converted to the target's pixel value before that.
 * The two blits write rows themselves, so they do their own clipping, then call touch() and
 * flush().
 */
#include "foundation/drawing/drawing_context.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace quorin {
namespace {

// Copying masks the old byte to 0, so the exclusive-or leaves just the new value; otherwise the
// mask keeps the old byte and the two combine. `left` must not exceed `right`, as the loop ends
// only when they meet.
template <int Bytes>
void paint_pixels(std::uint8_t* row, std::ptrdiff_t left, std::ptrdiff_t right, std::uint32_t value, raster_op op) {
    const std::uint8_t kept = op == raster_op::exclusive_or ? 0xff : 0;
    for (std::uint8_t* pixel = row + left * Bytes; pixel != row + right * Bytes; pixel += Bytes) {
        for (int i = 0; i < Bytes; ++i) pixel[i] = static_cast<std::uint8_t>((pixel[i] & kept) ^ (value >> 8 * i));
    }
}

void paint_bits(std::uint8_t* row, int left, int right, std::uint32_t value, raster_op op) {
    for (int x = left; x < right; ++x) {
        const auto bit = static_cast<std::uint8_t>(0x80 >> x % 8);
        // Copying clears the bit first, so that the flip below sets it. With exclusive_or, a value
        // of 0 changes nothing and 1 inverts the pixel.
        if (op == raster_op::copy) row[x / 8] &= static_cast<std::uint8_t>(~bit);
        if (value & 1) row[x / 8] ^= bit;
    }
}

void paint_row(dib& image, int y, int left, int right, std::uint32_t value, raster_op op) {
    std::uint8_t* row = image.picture_row(y);
    switch (image.bits_per_pixel()) {
        case 1: return paint_bits(row, left, right, value, op);
        case 8: return paint_pixels<1>(row, left, right, value, op);
        case 16: return paint_pixels<2>(row, left, right, value, op);
        default: return paint_pixels<3>(row, left, right, value, op);
    }
}

// Does not clip or record what it touches; the blits see to both.
void put_color(dib& image, int x, int y, packed_color color) {
    paint_row(image, y, x, x + 1, image.pixel_value(color), raster_op::copy);
}

// Whether the bytes of a pixel mean the same in both.
bool share_pixel_bytes(const dib& a, const dib& b) {
    // Bitmaps of 1 bit are left out because their pixels need not start on a byte boundary, so
    // rows could not be copied as bytes.
    return a.bits_per_pixel() == b.bits_per_pixel() && a.bits_per_pixel() >= 8 &&
           std::ranges::equal(a.palette_colors(), b.palette_colors());
}

// The source position under the centre of a destination pixel.
int scaled_position(int position, int start, int length, int source_start, int source_length) {
    // Counts in half pixels to stay with integers. Shrinking 10 pixels to 4 gives offsets 1, 3, 5
    // and 7, and so source pixels 1, 3, 6 and 8. The products are 64-bit so that large coordinates
    // don't overflow.
    const std::int64_t twice_offset = 2 * (std::int64_t{position} - start) + 1;
    return static_cast<int>(source_start + twice_offset * source_length / (2 * std::int64_t{length}));
}

}  // namespace

void drawing_context::line_to(int_point point) {
    // Takes the old position as the start while storing the new one, so successive calls join up.
    // As a line omits its last pixel, a thin one leaves the joint to the next line.
    polyline(std::array{std::exchange(position_, point), point});
}

void drawing_context::line(int_point from, int_point to) {
    move_to(from);
    line_to(to);
}

void drawing_context::stroke_path(const drawing_path& path) {
    if (style_.pen) paint(stroke_runs(path, style_.pen->width, clip()), style_.pen->color);
}

void drawing_context::fill_path(const drawing_path& path) {
    if (style_.brush) paint(interior_runs(path, clip()), *style_.brush);
}

void drawing_context::stroke_and_fill_path(const drawing_path& path) {
    // The fill comes first so that the outline lies on top where they overlap.
    fill_path(path);
    stroke_path(path);
}

void drawing_context::rectangle(const pixel_rect& box) {
    const int_rect edges = box.normalized().cells();
    if (!edges.has_cells()) return;
    if (style_.brush) {
        // `edges` names the last column and row, while paint() stops before its right and bottom.
        // A box from 0 to 10 has its outline in columns 0 and 9 and is filled from 1 to 8, so with
        // exclusive_or a thin outline is not combined with the fill.
        const int inset = style_.pen ? 1 : 0;
        paint({edges.left + inset, edges.top + inset, edges.right, edges.bottom}, target_.pixel_value(*style_.brush),
              style_.op);
    }

    drawing_path outline = drawing_path::polygon(std::array<int_point, 4>{
        edges.top_left(), {edges.right, edges.top}, edges.bottom_right(), {edges.left, edges.bottom}});
    // Four sides without length would draw nothing.
    if (edges.cell_count() == 1) outline.line_to({edges.left + 1, edges.top});
    stroke_path(outline);
}

void drawing_context::ellipse(const pixel_rect& box) {
    // Width 0 stands for no pen here, so a pen of width 0 is passed on as 1.
    const ellipse_parts parts = ellipse_runs(box.normalized(), style_.pen ? std::max(style_.pen->width, 1) : 0, clip());
    if (style_.brush) paint(parts.interior, *style_.brush);
    if (style_.pen) paint(parts.outline, style_.pen->color);
}

void drawing_context::fill_rect(const pixel_rect& area, packed_color color) {
    paint(area, target_.pixel_value(color), raster_op::copy);
}

void drawing_context::set_pixel(int x, int y, packed_color color) {
    if (clip().contains(x, y)) fill_rect(pixel_rect::at(x, y, 1, 1), color);
}

std::optional<packed_color> drawing_context::get_pixel(int x, int y) const {
    // Tests the bitmap's bounds and not the clip, which limits drawing but not reading.
    if (!target_.bounds().contains(x, y)) return std::nullopt;
    return target_.color_at(x, y);
}

void drawing_context::blit(int_point corner, const dib& source, const pixel_rect& area) {
    // Copies the source first, since a blit within one bitmap could otherwise read pixels that it
    // has already overwritten.
    if (&source == &target_) return blit(corner, dib(source), area);
    // The shift from source to target: with corner (10, 10) and an area starting at (2, 3) it is
    // (8, 7). The area is cut to the source before it is shifted, so what remains keeps its place
    // instead of sliding to the corner.
    const auto [dx, dy] = corner - area.top_left();
    const pixel_rect copied = area.intersected(source.bounds()).translated(dx, dy).intersected(clip());
    const bool same_bytes = share_pixel_bytes(source, target_);
    const std::size_t pixel_size = source.bits_per_pixel() / 8;
    for (int y = copied.top; y < copied.bottom; ++y) {
        if (same_bytes) {
            std::memcpy(target_.picture_row(y) + copied.left * pixel_size,
                        source.picture_row(y - dy) + (copied.left - dx) * pixel_size, copied.width() * pixel_size);
        } else {
            for (int x = copied.left; x < copied.right; ++x) put_color(target_, x, y, source.color_at(x - dx, y - dy));
        }
    }
    touch(copied);
    flush();
}

void drawing_context::stretch_blit(const pixel_rect& destination, const dib& source, const pixel_rect& area) {
    if (area.is_empty()) return;
    const pixel_rect copied = destination.intersected(clip());
    // The source column for each target column is worked out once and used for every row. Columns
    // that fall outside the source are left out, and their target pixels stay as they were.
    std::vector<std::pair<int, int>> columns;
    for (int x = copied.left; x < copied.right; ++x) {
        const int source_x = scaled_position(x, destination.left, destination.width(), area.left, area.width());
        if (source_x >= 0 && source_x < source.width()) columns.emplace_back(x, source_x);
    }

    const bool true_color = source.bits_per_pixel() == 24 && target_.bits_per_pixel() == 24;
    for (int y = copied.top; y < copied.bottom; ++y) {
        const int source_y = scaled_position(y, destination.top, destination.height(), area.top, area.height());
        if (source_y < 0 || source_y >= source.height()) continue;
        if (true_color) {
            std::uint8_t* to = target_.picture_row(y);
            const std::uint8_t* from = source.picture_row(source_y);
            for (const auto& [x, source_x] : columns) std::memmove(to + 3 * x, from + 3 * source_x, 3);
        } else {
            for (const auto& [x, source_x] : columns) put_color(target_, x, y, source.color_at(source_x, source_y));
        }
    }
    // Reports the whole clipped destination, including pixels skipped for lack of a source.
    touch(copied);
    flush();
}

void drawing_context::paint(const pixel_runs& runs, packed_color color) {
    // Converted once for all runs, as an 8-bit target may have to search its whole palette.
    const std::uint32_t value = target_.pixel_value(color);
    for (const pixel_run& run : runs) paint({run.left, run.y, run.right, run.y + 1}, value, style_.op);
}

// `value` must already be in the target's pixel format.
void drawing_context::paint(const pixel_rect& area, std::uint32_t value, raster_op op) {
    const pixel_rect painted = area.intersected(clip());
    for (int y = painted.top; y < painted.bottom; ++y) paint_row(target_, y, painted.left, painted.right, value, op);
    touch(painted);
}

}  // namespace quorin
