// Drawing lines and shapes into the elevations.
#include <gtest/gtest.h>

#include <climits>

#include "heightfield/drawing/crater.h"
#include "heightfield/drawing/line.h"
#include "heightfield/drawing/shape_params.h"
#include "heightfield/drawing/shapes.h"
#include "heightfield/grid/paste.h"
#include "heightfield/heightfield.h"
#include "heightfield/masks/mask_map16.h"

namespace quorin {
namespace {

using picture = std::vector<std::string>;

// One digit for each post, and a dot for 0.
picture picture_of(const heightfield& grid) {
    picture rows(grid.breadth());
    for (int z = 0; z < grid.breadth(); ++z) {
        // A post that is not exactly 0 gets a character, so 0.4 shows as 0 and not as a dot. Only
        // elevations that round to 0 up to 9 give digits.
        for (const float post : grid.row(z)) rows[z] += post ? static_cast<char>('0' + std::lround(post)) : '.';
    }
    return rows;
}

hf_line_params added_line(int_point start, int_point end, double elevation, double width, bool anti_alias) {
    return {start, end, elevation, elevation, width, width, merge_mode::add, anti_alias};
}

// Adds 1 inside and 2 on the stroke, so that a post drawn twice shows.
hf_shape_params added_shape(const int_rect& bounds, bool fill, int stroke_width) {
    return {bounds, fill, stroke_width > 0, 1, 2, stroke_width, merge_mode::add};
}

TEST(drawing, a_thin_line_sets_the_posts_on_its_way_and_none_along_the_border) {
    heightfield grid(5, 4);
    // At columns 1 and 3 the line passes midway between two rows, at 0.5 and 1.5, and takes the
    // greater one, 1 and 2.
    draw_line(grid, added_line({0, 0}, {4, 2}, 1, 1, false));
    // Only the end post (0, 3) lies in the grid. The posts before it must be dropped, not pushed
    // onto column 0.
    draw_line(grid, added_line({-3, 0}, {0, 3}, 2, 1, false));
    EXPECT_EQ(picture_of(grid), (picture{"1....", ".11..", "...11", "2...."}));
}

TEST(drawing, a_wide_line_goes_by_coverage) {
    const auto drawn = [](double width, bool anti_alias) {
        heightfield grid(5, 4);
        draw_line(grid, added_line({1, 2}, {4, 2}, 8, width, anti_alias));
        return picture_of(grid);
    };
    // A post stands for the cell from itself to the next, so the band about z = 2 runs from 0.75
    // to 3.25. It covers rows 0 and 3 by a quarter, which adds 8 / 4 = 2.
    EXPECT_EQ(drawn(2.5, true), (picture{".222.", ".888.", ".888.", ".222."}));
    EXPECT_EQ(drawn(2.5, false), (picture{".....", ".888.", ".888.", "....."}));
    // Without smoothing a post gets all or nothing. The quarter above was dropped, while the half
    // that a band from 0.5 to 3.5 leaves on the outer rows counts as whole.
    EXPECT_EQ(drawn(3, false), (picture{".888.", ".888.", ".888.", ".888."}));
}

TEST(drawing, a_smooth_line_adds_no_more_than_its_elevation) {
    heightfield grid(40, 40);
    fill(grid, whole_grid, 100);
    draw_line(grid, added_line({5, 5}, {29, 23}, 10, 3, true));
    EXPECT_EQ(grid.elevation_range(grid.extents()), (float_range{100, 110}));

    double added = 0;
    for (const float post : grid.elevations()) added += post - 100;
    // The line spans 24 by 18 posts and so is 30 long. Length times width times elevation comes
    // out only if no coverage is lost or counted twice.
    EXPECT_NEAR(added, 30 * 3 * 10, 0.01);
}

TEST(drawing, a_rectangles_stroke_straddles_its_edge) {
    const auto drawn = [](const int_rect& bounds, bool fill, int stroke_width) {
        heightfield grid(9, 4);
        draw_rect(grid, added_shape(bounds, fill, stroke_width));
        return picture_of(grid);
    };
    EXPECT_EQ(drawn({2, 1, 7, 9}, false, 3), (picture{".22222222", ".22222222", ".22222222", ".222..222"}));
    EXPECT_EQ(drawn({2, 0, 6, 2}, true, 1), (picture{"..22222..", "..21112..", "..22222..", "........."}));
    // A stroke of 2 reaches one post to either side, as a stroke of 3 does. All four edges fall
    // together here, yet each post gets its 2 once.
    EXPECT_EQ(drawn({2, 1, 2, 1}, true, 2), (picture{".222.....", ".222.....", ".222.....", "........."}));
    // With neither fill nor stroke this single row still gets the fill elevation, unlike the
    // ellipse below, which then draws nothing.
    EXPECT_EQ(drawn({7, 2, 20, 2}, false, 0), (picture{".........", ".........", ".......11", "........."}));
    // Growing these bounds by the stroke would overflow an int.
    EXPECT_EQ(drawn({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, true, 4), picture(4, "111111111"));
}

TEST(drawing, an_ellipse_is_inscribed_in_its_bounds) {
    const auto drawn = [](bool fill, int stroke_width) {
        heightfield grid(7, 7);
        draw_ellipse(grid, added_shape({1, 1, 5, 5}, fill, stroke_width));
        picture rows = picture_of(grid);
        EXPECT_EQ(rows, picture(rows.rbegin(), rows.rend()));
        rows.resize(4);
        return rows;
    };
    EXPECT_EQ(drawn(true, 0), (picture{".......", "..111..", ".11111.", ".11111."}));
    EXPECT_EQ(drawn(true, 1), (picture{".......", "..222..", ".21112.", ".21112."}));
    EXPECT_EQ(drawn(false, 3), (picture{"..222..", ".22222.", "2222222", "222.222"}));
    EXPECT_EQ(drawn(false, 0), picture(4, "......."));
}

TEST(drawing, a_crater_digs_a_bowl_and_raises_a_rim) {
    heightfield grid(23, 23);
    grid.post(12, 11) = -9;
    crater(grid, 11, 11, 10);
    EXPECT_EQ(grid.elevation(11, 11), -5);
    // A post already lower than the bowl's deepest point, -5, is neither raised nor dug further.
    EXPECT_EQ(grid.elevation(12, 11), -9);
    EXPECT_NEAR(grid.elevation(11, 17), -2.5, 1e-5);
    EXPECT_NEAR(grid.elevation(2, 11), 0, 1e-5);
    // This post is 6 and 8 away from the centre, so exactly on the radius of 10, where the rim is
    // a fifth of the radius high. The next one, 10.6 away, is untouched.
    EXPECT_EQ(grid.elevation(17, 19), 2);
    EXPECT_EQ(grid.elevation(18, 19), 0);
}

TEST(drawing, a_crater_may_be_tiny_or_have_its_centre_outside) {
    heightfield grid(3, 3);
    crater(grid, 1, 1, 1);
    EXPECT_TRUE(std::ranges::equal(grid.elevations(), std::vector<float>{0, 0.2f, 0, 0.2f, 0, 0.2f, 0, 0.2f, 0}));

    fill(grid, whole_grid, 20);
    crater(grid, 0, -6, 10);
    EXPECT_NEAR(grid.elevation(0, 0), 17.5, 1e-5);
}

TEST(drawing, every_shape_obeys_selection_work_area_and_limits) {
    const std::function<void(heightfield&)> shapes_of_depth_20[] = {
        [](heightfield& grid) {
            draw_line(grid, added_line({0, 0}, {4, 0}, -20, 1, false));
        },
        [](heightfield& grid) {
            draw_rect(grid, {.bounds = {0, 0, 4, 0}, .fill = true, .fill_elevation = -20});
        },
        [](heightfield& grid) {
            draw_ellipse(grid, {.bounds = {-9, -9, 9, 9}, .fill = true, .fill_elevation = -20});
        },
        [](heightfield& grid) { crater(grid, 0, 0, 40); },
    };
    for (const auto& draw : shapes_of_depth_20) {
        mask_map16 selection;
        selection.allocate(4, 1);
        std::ranges::copy(std::vector{65535 / 5, 0, 65535, 65535}, selection.values().begin());
        selection.update_selection();

        heightfield grid(4, 1);
        // The grid gets a pointer to the mask, which is declared first and so outlives it.
        grid.set_selection_mask(&selection);
        grid.set_work_area({0, 0, 2, 0});
        grid.set_limits({-15, 15});
        draw(grid);
        // Post 0 takes a fifth of -20, which is -4; clamping to -15 before weighting would give
        // -3. Post 1 is unselected, post 2 stops at the limit, and post 3 is selected but outside
        // the work area.
        EXPECT_TRUE(std::ranges::equal(grid.elevations(), std::vector<float>{-4, 0, -15, 0}));
        EXPECT_EQ(grid.current_min(), -15);
    }
}

}  // namespace
}  // namespace quorin
