// The triangle rasterizer: edges, rows, clipping and micropolygons.
#include "foundation/raster/triangle_rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "foundation/raster/linewalker.h"
#include "foundation/text/format_text.h"

namespace quorin {
namespace {

struct call_recorder : triangle_rasterizer {
    explicit call_recorder(const int_rect& clip = int_rect::of_size(3, 3)) : triangle_rasterizer(clip) {}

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

// A triangle wholly beside the columns that a rasterizer draws sets no pixel and makes no call, and is counted only by
// the rasterizer that owns the column where its leftmost corner, moved into the picture, lies.
TEST(triangle_rasterizer, a_triangle_beside_its_columns_makes_no_call_but_is_counted_by_its_owner) {
    call_recorder whole;
    EXPECT_EQ(whole.calls_for({{{-5, 0}, {-1, 0}, {-3, 2}}}), "");
    EXPECT_EQ(whole.counters().triangles_drawn, 1u);

    call_recorder last_column;
    last_column.set_columns(2, 2);
    EXPECT_EQ(last_column.calls_for({{{0, 0}, {1, 0}, {0, 2}}}), "");
    EXPECT_EQ(last_column.calls_for({{{3, 0}, {7, 0}, {5, 2}}}), "");
    EXPECT_EQ(last_column.counters().triangles_drawn, 1u);
}

TEST(triangle_rasterizer, counts_micropolygons_and_drops_single_rows) {
    call_recorder recorder;
    EXPECT_EQ(recorder.calls_for({{{1, 2}, {1, 2}, {1, 2}}}), "edge01 R2@0.5 L2@0.5 row2+0 x1@0.5 ");
    EXPECT_EQ(recorder.calls_for({{{2, 2}, {2, 2}, {2, 2}}}), "edge01 ");
    EXPECT_EQ(recorder.calls_for({{{3, 0}, {3, 0}, {3, 0}}}), "");
    EXPECT_EQ(recorder.calls_for({{{0, 1}, {1, 1}, {2, 1}}}), "");
    EXPECT_EQ(recorder.calls_for({{{0, -5}, {2, -5}, {1, 0}}}), "");
    EXPECT_NE(recorder.calls_for({{{0, 0}, {2, 0}, {0, 2}}}), "");
    // The clip rectangle's bottom is the row after its last: a triangle from the last row down beyond it keeps that
    // row, and one from beyond the first row up to it does not.
    EXPECT_TRUE(recorder.calls_for({{{0, 2}, {2, 2}, {1, 9}}}).ends_with("row2+2 x0@0 x1@0.5 x2@1 "));
    // Wholly below the last row, it lies on the row after it alone.
    EXPECT_EQ(recorder.calls_for({{{0, 3}, {2, 3}, {1, 9}}}), "");

    EXPECT_EQ(recorder.counters().triangles_drawn, 3u);
    EXPECT_EQ(recorder.counters().micropolygons_generated, 3u);
    EXPECT_EQ(recorder.counters().micropolygons_accepted, 1u);
}

// What is said to lie on one row is exactly what the scan makes no call and no count for: rows above the clip
// rectangle are taken as its first and rows below as the one after its last, and a micropolygon, counted wherever it
// lies, is never on one row.
TEST(triangle_rasterizer, a_triangle_on_one_row_is_exactly_one_that_gets_no_call_and_no_count) {
    for (const int_rect& clip : {int_rect::of_size(3, 3), int_rect{1, 2, 4, 5}}) {
        std::mt19937 random(9);
        std::uniform_int_distribution<int> coordinate(-3, 8);
        int on_one_row = 0;
        for (int trial = 0; trial < 20000; ++trial) {
            const std::array<int_point, 3> corners{{{coordinate(random), coordinate(random)},
                                                    {coordinate(random), coordinate(random)},
                                                    {coordinate(random), coordinate(random)}}};
            call_recorder recorder(clip);
            const bool unseen = recorder.calls_for(corners).empty() && recorder.counters().triangles_drawn == 0 &&
                                recorder.counters().micropolygons_generated == 0;
            ASSERT_EQ(triangle_rasterizer::lies_on_one_row(corners, clip.top, clip.bottom + 1), unseen) << trial;
            ASSERT_EQ(recorder.misses_every_row(corners), unseen) << trial;
            on_one_row += unseen;
        }
        // Both answers come up, or the test shows nothing.
        EXPECT_GT(on_one_row, 1000);
        EXPECT_LT(on_one_row, 19000);
    }
    EXPECT_FALSE(triangle_rasterizer::lies_on_one_row({{{7, -4}, {7, -4}, {7, -4}}}, 0, 2));
}

// The ends of each row, as the pixels of walk_line give them.
std::map<int, std::pair<int, int>> walked_ends(const std::array<int_point, 3>& corners, const int_rect& clip) {
    std::map<int, std::pair<int, int>> ends;
    for (const auto& [from, to] : std::array<std::pair<int, int>, 3>{{{0, 1}, {0, 2}, {1, 2}}}) {
        if (corners[from].y == corners[to].y) continue;
        walk_line(corners[from], corners[to], [&](int x, int y) {
            if (y < clip.top || y > clip.bottom) return;
            auto [entry, fresh] = ends.try_emplace(y, x, x);
            entry->second.first = std::min(entry->second.first, x);
            entry->second.second = std::max(entry->second.second, x);
        });
    }
    return ends;
}

// Large triangles, and small ones, whose short edges are walked step by step, across all four sides of the clip.
TEST(triangle_rasterizer, finds_the_rows_ends_where_the_line_walk_would) {
    struct trials {
        int_size clip;
        int across;
        int down;
    };
    for (const trials& kind : {trials{{40, 30}, 80, 60}, trials{{8, 6}, 16, 12}}) {
        const int_rect clip = int_rect::of_size(kind.clip);
        std::uint32_t state = 12345;
        const auto next = [&state](int range) {
            state = state * 1103515245u + 12345u;
            return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range)) - range / 4;
        };
        for (int trial = 0; trial < 2000; ++trial) {
            const int a = kind.across;
            const int d = kind.down;
            const std::array<int_point, 3> corners{{{next(a), next(d)}, {next(a), next(d)}, {next(a), next(d)}}};
            struct widths_only : triangle_rasterizer {
                using triangle_rasterizer::triangle_rasterizer;
                void begin_edge(int, int) override {}
                void left_moved(int, double) override {}
                void right_moved(int, double) override {}
                void begin_row(int y, int width) override {
                    widths[y] = width;
                    row = y;
                }
                void pixel(int x, double) override {
                    auto [entry, fresh] = drawn.try_emplace(row, x, x);
                    entry->second.first = std::min(entry->second.first, x);
                    entry->second.second = std::max(entry->second.second, x);
                }
                std::map<int, int> widths;
                std::map<int, std::pair<int, int>> drawn;
                int row = 0;
            } rasterizer(clip);
            rasterizer.rasterize(corners);

            const auto expected = walked_ends(corners, clip);
            if (rasterizer.widths.empty()) continue;
            for (const auto& [y, width] : rasterizer.widths) {
                ASSERT_TRUE(expected.contains(y)) << trial;
                const auto [left, right] = expected.at(y);
                EXPECT_EQ(width, right - left) << trial << " row " << y;
                // Within the clip rectangle, whose edges belong to it.
                const int first = std::max(left, clip.left);
                const int last = std::min(right, clip.right);
                if (first > last) {
                    EXPECT_FALSE(rasterizer.drawn.contains(y)) << trial << " row " << y;
                } else {
                    EXPECT_EQ(rasterizer.drawn[y], std::make_pair(first, last)) << trial << " row " << y;
                }
            }
        }
    }
}

// Edges billions of pixels long, whose products pass 64 bits, still end each row where the line walk would: there the
// minor offset after k steps is floor((2 minor k + major) / (2 major)).
TEST(triangle_rasterizer, an_edge_billions_long_ends_each_row_where_the_line_walk_would) {
    struct row_ends : triangle_rasterizer {
        using triangle_rasterizer::triangle_rasterizer;
        void begin_edge(int, int) override {}
        void left_moved(int, double) override {}
        void right_moved(int, double) override {}
        void begin_row(int y, int) override { row = y; }
        void pixel(int x, double) override {
            auto& [count, last] = rows[row];
            ++count;
            last = std::max(last, x);
        }
        int row = 0;
        std::map<int, std::pair<int, int>> rows;  // pixels and the last of them, by row
    };
    constexpr int far = 2'000'000'000;
    constexpr int rows = 60;
    struct case_ {
        std::array<int_point, 3> corners;
        int (*right_end)(int y);  // of the long edge, on row y
    };
    const case_ cases[] = {
        // A diagonal 4e9 long, one column to the left per row: x = 50 - y.
        {{{{50 + far, -far}, {50 - far, far}, {-far, -far}}}, [](int y) { return 50 - y; }},
        // Four columns for three rows, from (-2e9, -1.5e9): x steps to the row floor((3 x + 2) / 4).
        {{{{-far, -1'500'000'000}, {far, 1'500'000'000}, {-far, 1'500'000'000}}},
         [](int y) {
             int x = 0;
             while ((3 * (x + 1) + 2) / 4 <= y) ++x;
             return x;
         }},
    };
    for (const case_& c : cases) {
        row_ends rasterizer(int_rect::of_size(100, rows));
        rasterizer.rasterize(c.corners);
        for (int y = 0; y < rows; ++y) {
            const int right = c.right_end(y);
            if (right < 0) {
                EXPECT_FALSE(rasterizer.rows.contains(y) && rasterizer.rows[y].first > 0) << "row " << y;
                continue;
            }
            ASSERT_TRUE(rasterizer.rows.contains(y)) << "row " << y;
            EXPECT_EQ(rasterizer.rows[y], std::make_pair(right + 1, right)) << "row " << y;
        }
    }
}

TEST(triangle_rasterizer, an_edge_that_runs_far_outside_costs_only_its_visible_rows) {
    struct counting : triangle_rasterizer {
        using triangle_rasterizer::triangle_rasterizer;
        void begin_edge(int, int) override {}
        void left_moved(int, double) override { ++calls; }
        void right_moved(int, double) override { ++calls; }
        void begin_row(int, int) override {}
        void pixel(int, double) override { ++pixels; }
        long calls = 0;
        long pixels = 0;
    } rasterizer(int_rect::of_size(100, 100));

    // A corner beside the eye projects to the limits of int.
    constexpr int far = 2'000'000'000;
    rasterizer.rasterize({{{-far, 50}, {60, 10}, {60, 90}}});
    EXPECT_LE(rasterizer.calls, 6 * 100);
    EXPECT_EQ(rasterizer.pixels, 81 * 61);  // rows 10 to 90, from the left edge to column 60
    rasterizer.rasterize({{{far, -far}, {-far, far}, {0, 0}}});
    EXPECT_LE(rasterizer.calls, 6 * 200);
}

}  // namespace
}  // namespace quorin
