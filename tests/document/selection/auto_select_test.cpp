// Selecting a region by search from a post, as the wand does.
#include "document/selection/auto_select.h"

#include <gtest/gtest.h>

#include <cmath>

#include "selected_ground.h"

using namespace quorin;
using namespace mesaform;
using namespace test;

namespace {

picture click(selected_ground& s, int_point seed, auto_select_params params,
              selection_mode mode = selection_mode::replace) {
    hf_auto_select_specializer by_elevation(s.ground);
    // The mode must be set before the search, which combines its region with the selection
    // accordingly. It stays set on the selection afterwards.
    s.selection.set_mode(mode);
    s.selection.auto_select({seed, by_elevation, params});
    s.selection.update_selection();
    return picture_of(s.selection);
}

TEST(auto_select, searches_the_sides_that_are_asked_for) {
    // The two flags admit posts above and below the seed's elevation, in that order. From the seed
    // at 10 with a tolerance of 2, the side below reaches 9 and 8 but not 7.5, and the side above
    // reaches 10.5 and 12 but not 12.5. A difference of exactly 2 still counts. The last post is
    // also at 10, but 12.5 cuts it off.
    const std::pair<auto_select_params, std::string> cases[] = {
        {{2, false, true}, ".###...."},  {{2, true, false}, "...###.."},   {{2, true, true}, ".#####.."},
        {{2, false, false}, "........"}, {{0.25, true, true}, "........"},  // no neighbour leads back to the seed
    };
    for (const auto& [params, expected] : cases) {
        selected_ground s({{7.5, 8, 9, 10, 10.5, 12, 12.5, 10}});
        EXPECT_EQ(click(s, {3, 0}, params), picture{expected});
    }
}

TEST(auto_select, combines_by_the_mode) {
    const std::tuple<selection_mode, int, std::string> cases[] = {
        {selection_mode::replace, 0, "####.."},
        {selection_mode::replace, 2, "..#.##"},  // the seed is selected already
        {selection_mode::add, 0, "######"},
        {selection_mode::subtract, 0, "....##"},
    };
    for (const auto& [mode, seed, expected] : cases) {
        selected_ground s({{0, 0, 0, 0, 9, 0}});
        set_values(s.selection, {{0, 0, 5, 0, 5, 5}});
        EXPECT_EQ(click(s, {seed, 0}, {}, mode), picture{expected});
    }
}

TEST(auto_select, finds_the_same_ragged_region_as_a_walk_from_post_to_post) {
    for (int seed = 0; seed < 40; seed += 3) {
        selected_ground s(70, 40, rough);
        intensity_map1 expected;
        expected.allocate(70, 40);
        // The seed is not marked at the start. It is marked only when a neighbour within the
        // tolerance steps back onto it, so a lone seed stays unselected, as in the search under
        // test. Marking a post as it is pushed keeps the walk finite.
        for (std::vector<int_point> open{{seed, seed}}; !open.empty();) {
            const int_point from = open.back();
            open.pop_back();
            for (const int_point step : {int_point{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                const auto [x, z] = from + step;
                if (!s.ground.contains(x, z) || expected.get_bit(x, z)) continue;
                // The difference is taken from the seed, not from the post just left, so a gentle
                // slope cannot carry the region away without end.
                if (std::abs(rough(x, z) - rough(seed, seed)) > 42) continue;
                expected.set_bit(x, z, true);
                open.push_back({x, z});
            }
        }
        EXPECT_EQ(click(s, {seed, seed}, {42}), picture_of(expected)) << seed;
    }
}

TEST(auto_select, grow_measures_from_each_edge_post) {
    selected_ground s({{0, 9, 10, 30, 50, 51, 52}});
    s.selection.grow({100});
    EXPECT_FALSE(s.selection.any_nonzero());

    s.select({2, 0, 4, 0});
    s.selection.set_mode(selection_mode::subtract);
    s.selection.grow({1});
    // Posts 2 to 4 are selected. The edge post at 10 takes in 9, and the one at 50 takes in 51; 52
    // is 2 away from 50 and stays out. Growing adds posts even in subtract mode and leaves that
    // mode as it was.
    EXPECT_EQ(picture_of(s.selection), picture{".#####."});
    EXPECT_EQ(s.selection.mode(), selection_mode::subtract);
}

TEST(auto_select, grow_reads_a_float_in_place_where_it_was_lifted) {
    selected_ground s({{0, 50, 100, 7, 7, 20, 40}});
    set_values(s.selection, {{0, 0, 0, full, 0, 0, full}});
    s.selection.float_in_place();
    s.selection.grow({1});
    // The piece spans posts 3 to 6 of the ground, with elevations 7, 7, 20 and 40, so only its
    // second post joins. Read from post 0 instead, the elevations 0, 50, 100 and 7 would let none
    // join.
    EXPECT_EQ(picture_of(s.selection), picture{"##.#"});
}

}  // namespace
