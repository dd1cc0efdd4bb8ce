// The small bitmap fonts, the brush reticle, and the pictures that dialogs load.
#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/drawing/dib.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/folders.h"
#include "images/io/picture_loading.h"
#include "images/masks/intensity_map_files.h"
#include "images/overlays/app_font.h"
#include "images/overlays/brush_reticle.h"
#include "images/textures/painted_bitmaps.h"
#include "support/scratch_folder.h"
#include "support/throws_text.h"
#include "ui/pictures.h"

namespace quorin {
namespace {

// Three glyphs: an empty space, a full '!', and a half-covered '"' that overhangs by two. The spacing is 1.
struct small_font : testing::Test {
    // Column 0 holds the font's measures and row 0 marks the glyphs: an M closes the cells at
    // columns 2, 4 and 8, and the O at column 6 ends the advance of the third glyph, so that its
    // last two columns overhang. Both files must be on disk before load(), which gets only the
    // picture's path and takes the kerning pairs from font.txt beside it.
    small_font() {
        const std::vector<std::string> rows{"1.M.M.O.M", "M..MMHHHH", "M..MMHHHH", "M........", "........."};
        intensity_map8 picture;
        picture.allocate(9, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 9; ++x)
                picture.set_value(x, y, std::array{0, 1, 127, 128, 255}[std::string(".1OHM").find(rows[y][x])]);
        save(picture, file);
        // The comment, the blank line, the outer spaces and the carriage return must all be
        // skipped, leaving one pair that pulls two '!' together by 2.
        folder.write("font.txt", "# pairs\n\n ! ! -2 \r\n");
        font.load(file);
    }

    // Black as '#', white as 'W', and the grey ground as '.'.
    std::vector<std::string> drawn(int x, int y, std::string_view text, const text_style& style) const {
        dib picture(7, 4);
        // On a ground of 100 both black and white ink show. Any level other than 0, 100 and 255
        // turns into '?', so a blended pixel fails the comparison.
        picture.fill(packed_color::grey(100));
        font.draw(picture, x, y, text, style);
        std::vector<std::string> rows(4);
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 7; ++column) {
                const int level = picture.color_at(column, row).red;
                rows[row] += level == 0 ? '#' : level == 255 ? 'W' : level == 100 ? '.' : '?';
            }
        }
        return rows;
    }

    test::scratch_folder folder;
    // Must follow folder, whose path its initializer uses.
    image_output_ref file{folder.path("font.tga")};
    app_font font;
};

TEST_F(small_font, measures_with_overhang_and_kerning) {
    EXPECT_EQ(font.measure_text(""), (int_size{0, 2}));
    // Two glyphs of 2 and the gap of 1 make 5. The pair is already loaded but counts only once
    // kerning_enabled is set, when the same text measures 5 - 2 = 3.
    EXPECT_EQ(font.measure_text("!!").width, 5);
    // The overhang takes no room: the first glyph's ink is 4 wide but it advances by 2, so 2 + 1 +
    // 2 = 5.
    EXPECT_EQ(font.measure_text("\"!").width, 5);
    EXPECT_EQ(font.measure_text("é!").width, 5);
    // The widest line has three glyphs and two gaps, 3 * 2 + 2 = 8. The height of 4 is two lines
    // of 2, so the empty line adds nothing.
    EXPECT_EQ(font.measure_lines("!\r\n\n!!!"), (int_size{8, 4}));
    font.kerning_enabled = true;
    EXPECT_EQ(font.measure_text("!!").width, 3);
    EXPECT_EQ(font.glyph_metrics('"', true), (int_size{3, 2}));
    EXPECT_THAT([&] { font.glyph_metrics(128, false); }, test::throws_text<general_error>("invalid codepoint"));

    // The file need not list its pairs in order.
    folder.write("font.txt", "\" ! -1\n! ! -2\n");
    font.load(file);
    EXPECT_EQ(font.kerning('!', '!'), -2);
    EXPECT_EQ(font.kerning('"', '!'), -1);

    // A pair without its amount makes the whole load fail.
    folder.write("font.txt", "A V\n");
    EXPECT_THROW(font.load(file), kernfile_cantread);
}

TEST_F(small_font, draws_aligned_clipped_and_shadowed) {
    using testing::ElementsAre;
    // y names the lowest row of the letters, so at 0 only their bottom row is left. The first '!'
    // covers columns -1 and 0, the next starts at -1 + 2 + 1 = 2, and the second line lies 2 rows
    // lower.
    EXPECT_THAT(drawn(-1, 0, "!!\n!", {}), ElementsAre("W.WW...", "W......", "W......", "......."));
    // The text is 5 wide, so centring on 3 starts it at 3 - 5 / 2 = 1. The shadow falls one pixel
    // right and down, and the white ink must cover it where they meet, as in row 2.
    EXPECT_THAT(drawn(3, 2, "!!", {.alignment = text_alignment::centre, .shadow = true}),
                ElementsAre(".......", ".WW.WW.", ".WW#WW#", "..##.##"));
    // Right alignment ends the glyph just before column 7. The outline surrounds it by one pixel
    // and already covers the shadow's place.
    EXPECT_THAT(drawn(7, 2, "!", {.alignment = text_alignment::right, .shadow = true, .outline = true}),
                ElementsAre("....###", "....#WW", "....#WW", "....###"));
    // A character that the font lacks is a box as high as the letters above the baseline, not a gap.
    EXPECT_THAT(drawn(0, 2, "é!", {}), ElementsAre(".......", "WW.WW..", "WW.WW..", "......."));
}

TEST(application_fonts, draw_a_character_without_a_glyph_as_a_box) {
    const app_font& font = application_font(app_font_size::small);
    const int side = font.measure_text("\xe2\x82\xac").width;  // the euro sign, beyond the glyphs
    // The last check needs a box with room inside: at a side of 5, its centre is two pixels from
    // either edge.
    ASSERT_GT(side, 4);
    dib picture(side + 4, 40);
    picture.fill(packed_color::black());
    font.draw(picture, 2, 30, "\xe2\x82\xac", {});
    // Starts inside out, so that the first white pixel sets all four edges. If nothing is drawn it
    // stays so and the comparison fails.
    int_rect inked{side + 4, 40, -1, -1};
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < side + 4; ++x) {
            if (picture.color_at(x, y) != packed_color::white()) continue;
            inked = {std::min(inked.left, x), std::min(inked.top, y), std::max(inked.right, x),
                     std::max(inked.bottom, y)};
        }
    }
    EXPECT_EQ(inked, (int_rect{2, 30 - (side - 1), 2 + side - 1, 30})) << "a square on the baseline";
    EXPECT_EQ(picture.color_at(2 + side / 2, 30 - side / 2), packed_color::black()) << "an outline, open inside";
}

TEST_F(small_font, raises_alpha_to_the_coverage_and_never_lowers_it) {
    const auto target = test::painted<bitmap24a>(4, 2, [](int x, int) { return test::rgba(0, 0, 1, x == 1); });
    // The glyph covers each pixel by 128 of 255, which mixes the blue ground and the red ink about
    // equally whatever the alpha was. Alpha is the last of a pixel's four bytes: it rises from 0
    // to 128 in the first pixel and stays 255 in the second.
    font.draw_rgba(*target, 0, 1, "\"", {.color = {255, 0, 0}});
    EXPECT_THAT(target->row(0).first(8), testing::ElementsAre(127, 0, 127, 128, 127, 0, 127, 255));
}

TEST(application_fonts, have_every_glyph) {
    for (const auto size : {app_font_size::small, app_font_size::medium, app_font_size::large}) {
        const app_font& font = application_font(size);
        for (int code = 32; code < 128; ++code) EXPECT_GT(font.glyph_metrics(code, true).width, 1) << code;
        // The two larger sizes must pull this pair together, and the small one must not.
        EXPECT_EQ(font.kerning('A', 'V') < 0, size != app_font_size::small);
    }
}

TEST(brush_reticle, is_a_ring_of_four_mirrored_quarters) {
    for (const int diameter : {40, 999}) {
        const int centre = diameter / 2 + 5;
        // The side is 2 * middle + 1, so each pixel has a partner opposite the middle. For 40, the
        // centre is 25, the middle 26 and the side 53.
        dib picture(2 * centre + 3, 2 * centre + 3);
        CBrushReticle reticle;
        reticle.set_diameter(diameter);
        reticle.draw(picture, centre, centre, 255);

        // The mirrors stand one pixel past the centre, and nothing is drawn on them.
        const int middle = centre + 1;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const int level = picture.color_at(x, y).red;
                // The distance from the ideal circle is tested both ways: beyond 3.5 pixels
                // nothing may be lit, and within 0.3 there may be no gap except on the mirror
                // lines.
                const double off_ring = std::abs(std::hypot(x - middle, y - middle) - diameter / 2.0);
                ASSERT_EQ(level, picture.color_at(2 * middle - x, 2 * middle - y).red);
                ASSERT_TRUE(off_ring < 3.5 || level == 0) << x << ", " << y;
                ASSERT_TRUE(off_ring > 0.3 || x == middle || y == middle || level > 0) << x << ", " << y;
            }
        }
    }
}

TEST(picture_loading, gives_dialogs_our_own_formats) {
    install_picture_loader();
    const test::scratch_folder folder;
    // Needs a bitmap with alpha: at (1, 1) the value 0.2 must come back as 0.2 * 255 = 51.
    const auto picture = test::painted<bitmap24a>(3, 2, [](int x, int y) { return test::rgba(1, y, 0, 0.2f * x); });
    EXPECT_EQ(read_picture(test::saved(*picture, folder.path("a.qi")).path()).pixel(1, 1), qRgba(255, 255, 0, 51));
    EXPECT_FALSE(load_picture("missing.tga", app_folder()).isNull());
}

}  // namespace
}  // namespace quorin
