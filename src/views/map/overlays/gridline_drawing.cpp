// The drawing of map_gridlines: the lines over the map bitmap and their captions along its edges.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/drawing/dib.h"
#include "foundation/numbers/to_int.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "georef/gridline_settings.h"
#include "views/map/map_geometry.h"
#include "views/map/overlays/map_gridlines.h"
#include "views/map/overlays/map_text.h"

namespace mesaform {
namespace {

using quorin::int_point;
using quorin::pixel_rect;

constexpr auto caption_color = quorin::packed_color::grey(224);
constexpr int caption_gap = 2;

// The part of the pane that shows the heightfield.
pixel_rect land_of(const map_geometry& map) {
    const quorin::int_size grid = map.grid_size();
    return pixel_rect::covering(map.heixel_rect_to_pane({0, 0, grid.width, grid.height}))
        .intersected(map.pane_bounds());
}

// Calls `visit(pixel, line)` for the lines whose pixel lies from `first` up to `end`.
template <class Visitor>
void for_lines_between(const std::vector<gridline>& lines, map_zoom zoom, int pan, int first, int end, Visitor visit) {
    const int half_heixel = quorin::to_int(zoom.scale() / 2);
    for (const gridline& line : lines) {
        const int pixel = quorin::to_int(zoom.scale() * line.position - static_cast<float>(pan - half_heixel));
        if (pixel >= end) break;
        if (pixel >= first) visit(pixel, line);
    }
}

class caption_writer {
public:
    // The places of the digits that are enlarged, counted from the right.
    struct digit_range {
        std::uint32_t low;
        std::uint32_t high;
    };

    caption_writer(quorin::dib& target, std::optional<digit_range> enlarged) : target_(target), enlarged_(enlarged) {}

    static int ascent() { return 3 * label_font().line_height() / 4; }

    // Returns the box that the caption takes.
    pixel_rect write(int_point start, std::string_view caption) const {
        int x = start.x;
        if (enlarged_) {
            const std::string_view number = caption.substr(0, caption.find(' '));
            x = write_digits(start, number);
            caption.remove_prefix(number.size());
        }
        x = write_part(label_font(), {x, start.y}, caption);
        return {start.x, start.y - ascent(), x, start.y + (enlarged_ ? 4 : 2)};
    }

private:
    int write_digits(int_point pen, std::string_view number) const {
        auto place = static_cast<std::uint32_t>(number.size() - std::ranges::count(number, ','));
        for (const char& digit : number) {
            const bool large = digit != ',' && --place >= enlarged_->low && place <= enlarged_->high;
            pen.x = write_part(large ? marker_font() : label_font(), {pen.x, pen.y + (large ? 1 : 0)}, {&digit, 1});
        }
        return pen.x;
    }

    int write_part(const quorin::app_font& font, int_point pen, std::string_view text) const {
        font.draw(target_, pen.x, pen.y, text, map_text_style(caption_color));
        return pen.x + font.measure_text(text).width;
    }

    quorin::dib& target_;
    std::optional<digit_range> enlarged_;
};

}  // namespace

// A dark line with a light one beside it shows on any ground.
void map_gridlines::draw_lines(quorin::dib& target, const pixel_rect& area, const map_geometry& map) const {
    const pixel_rect part = land_of(map).intersected(area);
    if (part.is_empty()) return;

    const auto draw_all = [&](int shift, void (quorin::dib::*dotted_line)(int, int, int, int)) {
        for_lines_between(columns, map.zoom(), map.pan().x - shift, part.left, part.right,
                          [&](int x, const gridline&) { (target.*dotted_line)(x, part.top, x, part.bottom - 1); });
        for_lines_between(rows, map.zoom(), map.pan().y - shift, part.top, part.bottom,
                          [&](int y, const gridline&) { (target.*dotted_line)(part.left, y, part.right - 1, y); });
    };
    draw_all(0, &quorin::dib::darken_dotted_line);
    draw_all(1, &quorin::dib::lighten_dotted_line);
}

void map_gridlines::draw_captions(quorin::dib& target, const map_geometry& map,
                                  const quorin::gridline_settings& settings,
                                  const quorin::heightfield_coordsys& cs) const {
    const pixel_rect land = land_of(map);
    if (land.is_empty()) return;

    std::optional<caption_writer::digit_range> enlarged;
    if (settings.has_significant && !is_geographic(cs)) enlarged = {settings.sig_low, settings.sig_high};
    const caption_writer writer(target, enlarged);
    const int ascent = caption_writer::ascent();

    // A caption starts a pixel right of its line, and a line left of the pane has none.
    std::optional<pixel_rect> first_box;
    for_lines_between(columns, map.zoom(), map.pan().x - 1, 1, target.width(), [&](int x, const gridline& line) {
        const pixel_rect box = writer.write({x + caption_gap, land.top + caption_gap + ascent}, line.caption);
        if (!first_box) first_box = box;
    });

    // The first captions of the two axes may meet in the corner. Then those of the rows all give way.
    std::optional<int> drop;
    for_lines_between(rows, map.zoom(), map.pan().y - 1, 0, target.height(), [&](int y, const gridline& line) {
        const int_point corner{land.left + caption_gap, y + caption_gap};
        if (!drop) {
            const auto box = pixel_rect::at(corner.x, corner.y, label_font().measure_text(line.caption).width, ascent);
            drop = box.intersected(first_box.value_or(pixel_rect{})).is_empty() ? 0 : label_font().line_height();
        }
        writer.write({corner.x, corner.y + ascent + *drop}, line.caption);
    });
}

}  // namespace mesaform
