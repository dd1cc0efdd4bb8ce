// A font that is held as a grey picture, for the labels and read-outs that are blended into the panes.
//
// The picture has the glyphs of the characters 32 to 127 side by side. Its pixel (0, 0) is the spacing after each. In
// row 0, a 255 marks each glyph's last column, and a 127 where its overhang begins. In column 0, three 255s mark the
// top row, the baseline, and the row after the last. A text file of the same name may list kerning pairs, as in "A V
// -2".
#pragma once

#include <array>
#include <map>
#include <string_view>
#include <utility>

#include "foundation/color/color.h"
#include "foundation/geometry/int_rect.h"
#include "heightfield/masks/intensity_map.h"

namespace quorin {

class bitmap24a;
class dib;
class io_ref;
class pathspec;

enum class text_alignment { left = 0, centre = 1, right = 2 };

struct text_style {
    packed_color color = packed_color::white();
    text_alignment alignment = text_alignment::left;
    bool shadow = false;
    bool outline = false;  // the shadow goes all round
};

class app_font {
public:
    void load(const io_ref& image);  // a failure leaves the font as it was

    // Any other character shows as a box.
    static constexpr bool has_glyph(int code) { return code >= first_code && code < first_code + glyph_count; }

    int_size glyph_metrics(int code, bool with_spacing) const;  // throws general_error without a glyph
    int kerning(int first, int second) const;
    int line_height() const { return line_height_; }

    int_size measure_text(std::string_view line) const;
    int_size measure_lines(std::string_view text) const;  // empty lines count for nothing, here and in drawing

    // `y` is the first line's baseline. What misses the target is left out.
    void draw(dib& target, int x, int y, std::string_view text, const text_style& style) const;  // of 24 bits
    void draw_rgba(bitmap24a& target, int x, int y, std::string_view text, const text_style& style) const;

    bool kerning_enabled = false;

private:
    static constexpr int first_code = 32;
    static constexpr int glyph_count = 96;
    static constexpr int degree_code = 127;  // whose glyph stands for "°"

    struct glyph {
        int x = 0;
        int width = 0;
        int overhang = 0;
    };

    void read_markers();
    void read_kerning_file(const pathspec& path);

    // Calls `visit(glyph, x)` for each character of the line, with no glyph for one that the font lacks, and answers
    // where the pen ends.
    template <class Visitor>
    int lay_out(std::string_view line, Visitor visit) const;

    template <class Target>
    void draw_lines(Target& target, int_point start, std::string_view text, const text_style& style) const;
    template <class Target>
    void draw_line(Target& target, int_point start, std::string_view line, packed_color color) const;

    intensity_map8 glyph_image_;
    std::array<glyph, glyph_count> glyphs_{};
    int top_row_ = 0;
    int baseline_row_ = 0;
    int bottom_row_ = 0;
    int line_height_ = 0;
    int spacing_ = 0;
    std::map<std::pair<int, int>, int> kerning_pairs_;
};

// The three fonts that ship with the program. Each is loaded when it is first asked for, which may throw.
enum class app_font_size { small, medium, large };
const app_font& application_font(app_font_size size);
void release_application_fonts();

}  // namespace quorin
