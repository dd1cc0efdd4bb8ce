// Lines, rectangles and ellipses drawn by macro.
#include <string>
#include <vector>

#include "support/edits_fixture.h"

namespace {

using test::full;
using test::half;
using test::rows;
using shapes = test::edits_fixture;

rows flat(int width, int breadth, float elevation = 0) {
    return rows(static_cast<std::size_t>(breadth), std::vector<float>(static_cast<std::size_t>(width), elevation));
}

TEST_F(shapes, a_filled_and_stroked_rectangle) {
    const std::string line =
        R"(draw_rect from "10 px" "10 px" to "20 px" "20 px" fill true fill_elev "2 px" linewidth "4 px" )"
        R"(stroke_elev "7 px")";
    test::set_terrain(document, flat(64, 64));
    test::macro(line)(document);

    // Half the width, 2, lies outside the edges and the rest inside: the stroke covers 8 to 11 and 19 to 22.
    std::vector<float> row_15(64, 0);
    for (int column = 8; column <= 22; ++column) row_15[column] = column <= 11 || column >= 19 ? 7 : 2;
    EXPECT_EQ(test::rows_of(document.hf)[15], row_15);
    EXPECT_EQ(test::rows_of(document.hf)[8][8], 7);
    EXPECT_EQ(test::rows_of(document.hf)[7][15], 0);
    EXPECT_EQ(test::rows_of(document.hf)[23][15], 0);
    EXPECT_EQ(last_edit().title, "Draw Rectangle Shape");
    EXPECT_EQ(last_edit().description, "Draw rectangle shape from 10 px, 10 px to 20 px, 20 px");
    test::expect_exact_undo({test::macro(line)}, [](mesaform::doc& fresh) { test::set_terrain(fresh, flat(64, 64)); });
}

TEST_F(shapes, each_kind_and_its_arguments) {
    const std::vector<float> fives(7, 5);
    expect_macros({
        {R"(draw_line from "1 px" "1 px" to "5 px" "1 px" linewidth "1 px" stroke_elev "3 px")",
         flat(7, 3),
         {{0, 0, 0, 0, 0, 0, 0}, {0, 3, 3, 3, 3, 3, 0}, {0, 0, 0, 0, 0, 0, 0}},
         "Draw Line Shape",
         "Draw line shape from 1 px, 1 px to 5 px, 1 px"},
        // Without a width the line is nothing, and no stroke elevation is asked for.
        {R"(draw_line from "1 px" "1 px" to "5 px" "1 px")", flat(7, 3), flat(7, 3)},
        {R"(draw_ellipse from "1 px" "1 px" to "5 px" "5 px" fill true fill_elev "1 px")",
         flat(7, 7),
         {{0, 0, 0, 0, 0, 0, 0},
          {0, 0, 1, 1, 1, 0, 0},
          {0, 1, 1, 1, 1, 1, 0},
          {0, 1, 1, 1, 1, 1, 0},
          {0, 1, 1, 1, 1, 1, 0},
          {0, 0, 1, 1, 1, 0, 0},
          {0, 0, 0, 0, 0, 0, 0}},
         "Draw Ellipse Shape",
         "Draw elliptical shape from 1 px, 1 px to 5 px, 5 px"},
        {R"(draw_ellipse from "1 px" "1 px" to "5 px" "5 px" linewidth "1 px" stroke_elev "2 px")",
         flat(7, 7),
         {{0, 0, 0, 0, 0, 0, 0},
          {0, 0, 2, 2, 2, 0, 0},
          {0, 2, 0, 0, 0, 2, 0},
          {0, 2, 0, 0, 0, 2, 0},
          {0, 2, 0, 0, 0, 2, 0},
          {0, 0, 2, 2, 2, 0, 0},
          {0, 0, 0, 0, 0, 0, 0}}},
        // Corners in either order; a rectangle without a stroke is filled, with fill or without.
        {R"(draw_rect from "5 px" "2 px" to "2 px" "1 px" fill true fill_elev "4 px")",
         flat(7, 3),
         {{0, 0, 0, 0, 0, 0, 0}, {0, 0, 4, 4, 4, 4, 0}, {0, 0, 4, 4, 4, 4, 0}}},
        {R"(draw_rect from "1 px" "0 px" to "2 px" "0 px")", {fives}, {{5, 0, 0, 5, 5, 5, 5}}},
        // An ellipse with neither changes nothing.
        {R"(draw_ellipse from "1 px" "0 px" to "5 px" "0 px")", {fives}, {fives}},
        // The elevation is absolute, also for adding.
        {R"(draw_rect from "0 px" "0 px" to "1 px" "0 px" fill true fill_elev "2 px" style add)",
         {fives},
         {{7, 7, 5, 5, 5, 5, 5}}},
        // Weighted by the selection.
        {.lines = R"(draw_rect from "0 px" "0 px" to "6 px" "0 px" fill true fill_elev "1 px")",
         .before = {fives},
         .after = {{1, 3, 5, 5, 5, 5, 5}},
         .selection = {{full, half, 0, 0, 0, 0, 0}}},
    });
}

// However wide a stroke is asked for, it is drawn three times the larger side wide, which covers the same posts.
TEST_F(shapes, a_huge_width_is_limited) {
    const auto drawn = [](const std::string& kind, const char* width) {
        mesaform::doc fresh;
        test::set_terrain(fresh, flat(7, 4));
        test::macro(kind + R"( from "2 px" "1 px" to "4 px" "2 px" linewidth ")" + width +
                    R"(" stroke_elev "3 px")")(fresh);
        return test::rows_of(fresh.hf);
    };
    for (const std::string kind : {"draw_line", "draw_rect", "draw_ellipse"}) {
        EXPECT_EQ(drawn(kind, "900000000000000 px"), drawn(kind, "21 px")) << kind;
    }
    EXPECT_EQ(drawn("draw_rect", "900000000000000 px"), flat(7, 4, 3));
    EXPECT_EQ(drawn("draw_ellipse", "900000000000000 px"), flat(7, 4, 3));
}

TEST_F(shapes, bad_lines_change_nothing) {
    expect_rejected({
        {R"(draw_rect from "1 px" "1 px")", "argument not found"},
        {R"(draw_rect from "1 px" "1 px" to "2 px" "2 px" fill true)", "argument not found"},
        {R"(draw_line from "1 px" "1 px" to "2 px" "2 px" linewidth "2 px")", "argument not found"},
        {R"(draw_ellipse from "1 px" "1 px" to "2 px" "2 px" style sideways)", "symbolic constant (enum) error"},
    });
    EXPECT_FALSE(document.journal.can_undo());
}

}  // namespace
