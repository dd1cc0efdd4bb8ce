// The triangle rasterizer: edges, rows, clipping and micropolygons.
#include "foundation/raster/triangle_rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "foundation/text/format_text.h"

namespace quorin {
namespace {

struct call_recorder : triangle_rasterizer {
    call_recorder() : triangle_rasterizer(int_rect::of_size(3, 3)) {}

    std::string calls_for(const std::array<int_point, 3>& vertices) {
        rasterize(vertices);
        return std::exchange(calls, {});
    }

    void note(char call, int where, double t) { calls += format_text("%c%d@%g ", call, where, std::abs(t)); }
    void begin_edge(int from, int to) override { calls += format_text("edge%d%d ", from, to); }
    void left_moved(int y, double t) override { note('L', y, t); }
    void right_moved(int y, double t) override { note('R', y, t); }
    void begin_row(int y, int width) override { calls += format_text("row%d+%d ", y, width); }
    void pixel(int x, double t) override { note('x', x, t); }
    bool accept_point(int x, int, double) override { return x != 2; }

    std::string calls;
};

TEST(triangle_rasterizer, walks_the_edges_and_then_fills_the_rows) {
    EXPECT_EQ(call_recorder().calls_for({{{0, 0}, {2, 0}, {0, 2}}}),
              "edge01 edge02 L0@0 R0@0 L1@0.5 R1@0.5 L2@1 R2@1 edge12 R0@0 R1@0.5 "
              "row0+2 x0@0 x1@0.5 x2@1 row1+1 x0@0 x1@1 row2+0 x0@0.5 ");
}

TEST(triangle_rasterizer, clipping_keeps_the_parameters_of_the_whole_triangle) {
    EXPECT_EQ(call_recorder().calls_for({{{-1, 1}, {3, 1}, {-1, 5}}}),
              "edge01 edge02 L1@0 R1@0 L2@0.25 R2@0.25 edge12 R1@0 R2@0.25 "
              "row1+4 x0@0.25 x1@0.5 x2@0.75 row2+3 x0@0.333333 x1@0.666667 x2@1 ");
}

TEST(triangle_rasterizer, counts_micropolygons_and_drops_single_rows) {
    call_recorder recorder;
    EXPECT_EQ(recorder.calls_for({{{1, 2}, {1, 2}, {1, 2}}}), "edge01 R2@0.5 L2@0.5 row2+0 x1@0.5 ");
    EXPECT_EQ(recorder.calls_for({{{2, 2}, {2, 2}, {2, 2}}}), "edge01 ");
    EXPECT_EQ(recorder.calls_for({{{3, 0}, {3, 0}, {3, 0}}}), "");
    EXPECT_EQ(recorder.calls_for({{{0, 1}, {1, 1}, {2, 1}}}), "");
    EXPECT_EQ(recorder.calls_for({{{0, 2}, {2, 2}, {1, 9}}}), "");
    EXPECT_NE(recorder.calls_for({{{0, 0}, {2, 0}, {0, 2}}}), "");

    EXPECT_EQ(recorder.counters().triangles_drawn, 2u);
    EXPECT_EQ(recorder.counters().micropolygons_generated, 3u);
    EXPECT_EQ(recorder.counters().micropolygons_accepted, 1u);
}

}  // namespace
}  // namespace quorin
