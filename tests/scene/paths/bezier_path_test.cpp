// Bezier paths: lengths, samples and drawing.
#include <gmock/gmock.h>

#include "foundation/drawing/drawing_context.h"
#include "scene/paths/bezier_shape.h"

namespace quorin {
namespace {

using testing::ElementsAre;

// Builds paths from points and checks three uses of them: measuring segments, placing samples and
// drawing. The helper relies on the first line_to of an empty shape setting the start, so n points
// give n - 1 segments until close adds the one back to the start. Tests that need only geometry
// keep just the path part of the returned shape. Expected lengths and positions are worked out by
// hand from simple figures.
bezier_shape through(std::initializer_list<FPoint> points) {
    bezier_shape shape;
    for (const FPoint point : points) shape.line_to(point);
    return shape;
}

TEST(bezier_path, measures_lines_curves_and_the_closing_segment) {
    bezier_path path = through({{0, 0}, {3, 4}});
    // Both handles lie on the end points, so the curve is stored as a straight segment.
    path.curve_to({3, 4}, {100, 0}, {100, 0});
    EXPECT_EQ(path.item(2).kind, segment_kind::straight);

    constexpr float handle = 55.228475f;  // of a quarter circle with the radius 100
    path.curve_to({100, handle}, {handle, 100}, {0, 100});
    path.close();
    EXPECT_EQ(path.segment_length(0), 5);
    EXPECT_NEAR(path.segment_length(2), 157.08, 0.05);
    EXPECT_EQ(path.segment_length(3), 100);
}

TEST(bezier_path, even_samples_end_where_the_path_does) {
    bezier_path path = through({{0, 0}, {2, 0}, {2, 8}});
    EXPECT_THAT(path.sample_evenly(5),
                ElementsAre(FPoint{0, 0}, FPoint{1, 0}, FPoint{2, 0}, FPoint{2, 4}, FPoint{2, 8}));
    path.close();
    EXPECT_THAT(path.sample_evenly(4), ElementsAre(FPoint{0, 0}, FPoint{2, 0}, FPoint{2, 8}, FPoint{0, 0}));
}

// A segment with one sample has it in the middle, as at 2 and 5.5; the last segment spreads its
// three from end to end, at 7, 11.5 and 16.
TEST(bezier_path, shares_samples_by_length_and_largest_remainder) {
    // The shares are 1.25, 0.9375 and 2.8125: the two samples that are left go to the second and third segments.
    EXPECT_THAT(through({{0, 0}, {4, 0}, {7, 0}, {16, 0}}).sample_by_length(5),
                ElementsAre(FPoint{2, 0}, FPoint{5.5f, 0}, FPoint{7, 0}, FPoint{11.5f, 0}, FPoint{16, 0}));
    // The total length is 0 here, so no shares can be formed by dividing by it, yet two samples
    // must come back.
    EXPECT_THAT(through({{1, 1}, {1, 1}}).sample_by_length(2), ElementsAre(FPoint{1, 1}, FPoint{1, 1}));
}

TEST(bezier_shape, is_drawn_north_up_with_its_paint_and_handles) {
    const packed_color ground{0, 0, 255};
    dib picture(40, 40, 24);
    drawing_context dc(picture);
    dc.fill_rect(picture.bounds(), ground);

    // At twice the size the corners fall on the pixels 5 and 25 across, and 35 and 15 down.
    const path_view view{.scale = 2, .last_row = 19};
    // A point maps to x × 2 + 1 across and (19 - y) × 2 + 1 down, so (12, 12) lands on (25, 15).
    bezier_shape square = through({{2, 2}, {12, 2}, {12, 12}, {2, 12}});
    square.close();
    square.paint = {
        .fill_color = {1, 0, 0}, .stroke_color = {0, 1, 0}, .filled = true, .stroked = true, .outline_only = false};
    square.item(0).selected = true;
    square.draw(dc, view);

    EXPECT_EQ(dc.get_pixel(15, 25), (packed_color{255, 0, 0}));
    EXPECT_EQ(dc.get_pixel(15, 15), (packed_color{0, 255, 0}));
    EXPECT_EQ(dc.get_pixel(15, 10), ground);
    EXPECT_EQ(dc.get_pixel(5, 35), packed_color::black());
    // A corner that is not selected is white inside a black frame; the selected one above is black
    // in its centre.
    EXPECT_EQ(dc.get_pixel(25, 35), packed_color::white());
    EXPECT_EQ(dc.get_pixel(27, 37), packed_color::black());

    through({{16, 17}}).draw(dc, view);
    EXPECT_EQ(dc.get_pixel(32, 6), packed_color::black());
    EXPECT_EQ(dc.get_pixel(32, 5), ground);
}

}  // namespace
}  // namespace quorin
