/*
 * Draws text from fonts that are grey images: the glyphs stand side by side, and marker pixels
 * along the top row and the left column tell where they begin and end. Loading turns the markers
 * into a glyph table and reads optional kerning pairs. One layout routine walks a line and reports
 * each glyph with its pen position, and both measuring and drawing use it, so they agree on
 * widths. The application's fonts are loaded at first use and shared until released.
 */
#include "images/overlays/app_font.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/drawing/dib.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/folders.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_utilities.h"
#include "images/bitmaps/bitmap24.h"
#include "images/masks/intensity_map_files.h"

namespace quorin {
namespace {

constexpr std::uint8_t marker = 255;
constexpr std::uint8_t overhang_marker = 127;
constexpr std::uint8_t full_cover = 255;
constexpr int rows_beside_the_line = 3;

// The shadow, and then the rest of the outline.
constexpr std::array<int_point, 8> black_offsets{
    {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}};

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t length = std::min(text.find_first_of("\r\n"), text.size());
        if (length > 0) lines.push_back(text.substr(0, length));
        // Drops the line and one separator. Empty pieces are not kept, so "\r\n" counts as one
        // break and blank lines vanish: "a\r\n\r\nb" gives two lines.
        text.remove_prefix(std::min(length + 1, text.size()));
    }
    return lines;
}

void blend_channel(std::uint8_t& channel, std::uint8_t wanted, std::uint8_t coverage) {
    // Dividing by 256 falls short at full cover: from 0 to 255 it would give 255 * 255 >> 8 = 254,
    // hence the separate case. Half cover of 128 gives 127.
    channel =
        coverage == full_cover ? wanted : static_cast<std::uint8_t>(channel + (coverage * (wanted - channel) >> 8));
}

// The bytes of a dib pixel run blue, green, red.
void blend_pixel(dib& target, int x, int y, packed_color color, std::uint8_t coverage) {
    std::uint8_t* pixel = target.picture_row(y) + std::ptrdiff_t{3} * x;
    blend_channel(pixel[0], color.blue, coverage);
    blend_channel(pixel[1], color.green, coverage);
    blend_channel(pixel[2], color.red, coverage);
}

void blend_pixel(bitmap24a& target, int x, int y, packed_color color, std::uint8_t coverage) {
    std::uint8_t* pixel = target.pixel_at(x, y);
    blend_channel(pixel[0], color.red, coverage);
    blend_channel(pixel[1], color.green, coverage);
    blend_channel(pixel[2], color.blue, coverage);
    // Alpha keeps the larger cover, so that faint edges drawn over an opaque pixel don't make it
    // transparent.
    pixel[3] = std::max(pixel[3], coverage);
}

struct shipped_font {
    const char* file;
    bool kerned;
};

constexpr std::array<shipped_font, 3> shipped_fonts{
    {{"tahoma_9_aa.tga", false}, {"tahoma_10_aa.tga", true}, {"tahoma_14_aa.tga", true}}};

// Never destroyed: at exit the memory manager may have gone first.
auto& loaded_fonts() {
    static auto* const fonts = new std::array<std::unique_ptr<app_font>, shipped_fonts.size()>;
    return *fonts;
}

}  // namespace

void app_font::load(const io_ref& image) {
    // Everything is read into a fresh font and moved over at the end, so a failure leaves this one
    // as it was. The kerning switch is the caller's setting and is carried across.
    app_font loaded;
    quorin::load(loaded.glyph_image_, image, selection_mode::replace, false);
    loaded.read_markers();
    if (const pathspec pairs = image.path().with_extension("txt"); pairs.exists()) loaded.read_kerning_file(pairs);
    loaded.kerning_enabled = kerning_enabled;
    *this = std::move(loaded);
}

void app_font::read_markers() {
    // The corner pixel belongs to neither row nor column of markers; its value is the spacing in
    // pixels.
    spacing_ = glyph_image_.get_value(0, 0);
    line_height_ = glyph_image_.height() - rows_beside_the_line;

    auto next = glyphs_.begin();
    int first_column = 1;
    int overhang_column = 0;
    // A marker stands in the last column of its glyph. With markers at 5 and 9 and an overhang
    // marker at 8, the first glyph starts at 1 and is 5 wide, and the second starts at 6, is 4
    // wide and overhangs by 1. An overhang column before the glyph's start is left from an earlier
    // one and counts as none.
    for (int x = 1; x < glyph_image_.width() && next != glyphs_.end(); ++x) {
        const std::uint8_t value = glyph_image_.get_value(x, 0);
        if (value == overhang_marker) overhang_column = x;
        if (value != marker) continue;
        *next++ = {first_column, x + 1 - first_column, overhang_column >= first_column ? x - overhang_column : 0};
        first_column = x + 1;
    }

    // Down the left column the markers are met in this order: top, baseline, bottom. Further ones
    // are ignored.
    const std::array rows{&top_row_, &baseline_row_, &bottom_row_};
    auto row = rows.begin();
    for (int y = 1; y < glyph_image_.height() && row != rows.end(); ++y)
        if (glyph_image_.get_value(0, y) == marker) **row++ = y;
}

void app_font::read_kerning_file(const pathspec& path) {
    diskfile file(path, "rb");
    while (const auto raw = file.read_line()) {
        const std::string line = trim(*raw);
        if (line.empty() || line.front() == '#') continue;
        std::string first, second, pixels;
        if (!(std::istringstream(line) >> first >> second >> pixels)) throw kernfile_cantread();
        // Pairs that move nothing are not stored, as a missing pair already means 0. Of a repeated
        // pair the first one stays, because emplace does not overwrite.
        if (const int adjustment = parse_int(pixels))
            kerning_pairs_.emplace(std::pair(first[0], second[0]), adjustment);
    }
}

int_size app_font::glyph_metrics(int code, bool with_spacing) const {
    if (!has_glyph(code)) throw general_error("invalid codepoint");
    const glyph& shape = glyphs_[code - first_code];
    return {shape.width + (with_spacing ? spacing_ - shape.overhang : 0), bottom_row_ - top_row_};
}

int app_font::kerning(int first, int second) const {
    const auto found = kerning_pairs_.find({first, second});
    return found == kerning_pairs_.end() ? 0 : found->second;
}

// Visits each character with its glyph, or null when the font has none, and the pen position
// before it; returns the final pen. Continuation bytes are skipped, so a character of several
// bytes is visited once.
template <class Visitor>
int app_font::lay_out(std::string_view line, Visitor visit) const {
    int pen = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (is_continuation_byte(line[i])) continue;
        const int letter = line.substr(i).starts_with("°") ? degree_code : line[i];
        const bool known = has_glyph(letter);
        const int code = known ? letter : ' ';
        const glyph& shape = glyphs_[code - first_code];
        visit(known ? &shape : nullptr, pen);
        // A glyph 5 wide with an overhang of 2 and a spacing of 1 moves the pen by 4. Without a
        // glyph the square's width counts: with the top row at 4 and the baseline at 12, its
        // outline covers 9 columns. Spacing and overhang are then those of the space.
        pen += (known ? shape.width : baseline_row_ - top_row_ + 1) + spacing_ - shape.overhang;
        if (kerning_enabled && i + 1 < line.size()) pen += kerning(code, line[i + 1]);
    }
    return pen;
}

int_size app_font::measure_text(std::string_view line) const {
    const int width = lay_out(line, [](const glyph*, int) {});
    // One pixel less than the final pen, so a pen of 10 gives 9; an empty line stays 0.
    return {width > 0 ? width - 1 : width, bottom_row_ - top_row_};
}

int_size app_font::measure_lines(std::string_view text) const {
    int_size size;
    for (const std::string_view line : lines_of(text)) {
        size.width = std::max(size.width, measure_text(line).width);
        size.height += line_height_;
    }
    return size;
}

template <class Target>
void app_font::draw_line(Target& target, int_point start, std::string_view line, packed_color color) const {
    const int_rect target_area = int_rect::of_size(target.size());
    lay_out(line, [&](const glyph* shape, int pen) {
        if (!shape) {
            // A character without a glyph shows as the outline of a square from the top row to the baseline.
            const int side = baseline_row_ - top_row_;
            const int_rect box{start.x + pen, start.y - side, start.x + pen + side, start.y};
            // Only the visible part is walked, but the outline test uses the full box, so a cut
            // square gets no false edge at the target's border.
            const int_rect shown = box.intersected(target_area);
            for (int y = shown.top; y <= shown.bottom; ++y)
                for (int x = shown.left; x <= shown.right; ++x)
                    if (x == box.left || x == box.right || y == box.top || y == box.bottom)
                        blend_pixel(target, x, y, color, full_cover);
            return;
        }
        // Leads from the font image to the target. With a glyph at column 40, a pen of 10 and a
        // start at 100 the shift is 70, so column 40 lands on 110. The baseline row lands on
        // start.y.
        const int_point shift{start.x + pen - shape->x, start.y - baseline_row_};
        // The target's area is moved back into the font image and cut there, so the loops need no
        // bounds check. Rectangles include their right and bottom edges, hence the two
        // subtractions of 1.
        const int_rect shown = int_rect{shape->x, top_row_, shape->x + shape->width - 1, bottom_row_ - 1}.intersected(
            target_area.translated(-shift.x, -shift.y));
        for (int y = shown.top; y <= shown.bottom; ++y)
            for (int x = shown.left; x <= shown.right; ++x)
                blend_pixel(target, x + shift.x, y + shift.y, color, glyph_image_.get_value(x, y));
    });
}

template <class Target>
void app_font::draw_lines(Target& target, int_point start, std::string_view text, const text_style& style) const {
    // The outline counts only together with the shadow: no copies without a shadow, one for a
    // shadow alone, eight for both.
    const std::size_t black_copies = !style.shadow ? 0 : style.outline ? black_offsets.size() : 1;
    for (const std::string_view line : lines_of(text)) {
        int_point left = start;
        if (style.alignment == text_alignment::centre) left.x -= measure_text(line).width >> 1;
        if (style.alignment == text_alignment::right) left.x -= measure_text(line).width;
        // The black copies go first, so that the coloured text lies on top of them.
        for (std::size_t i = 0; i < black_copies; ++i)
            draw_line(target, left + black_offsets[i], line, packed_color::black());
        draw_line(target, left, line, style.color);
        start.y += line_height_;
    }
}

void app_font::draw(dib& target, int x, int y, std::string_view text, const text_style& style) const {
    // At other depths nothing is drawn, as the blending steps through three bytes a pixel.
    if (target.bits_per_pixel() == 24) draw_lines(target, {x, y}, text, style);
}

void app_font::draw_rgba(bitmap24a& target, int x, int y, std::string_view text, const text_style& style) const {
    draw_lines(target, {x, y}, text, style);
}

const app_font& application_font(app_font_size size) {
    const auto index = static_cast<std::size_t>(size);
    auto& font = loaded_fonts()[index];
    if (!font) {
        auto fresh = std::make_unique<app_font>();
        fresh->load(image_input_ref(resource_folder() / shipped_fonts[index].file));
        fresh->kerning_enabled = shipped_fonts[index].kerned;
        // The slot is filled only once loading has succeeded; after a failure it stays empty and
        // the next call tries again.
        font = std::move(fresh);
    }
    return *font;
}

void release_application_fonts() {
    // References that application_font gave out are invalid after this. A later call loads the
    // font anew.
    loaded_fonts() = {};
}

}  // namespace quorin
