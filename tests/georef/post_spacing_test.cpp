// The post spacing and raw elevations that keep every real elevation.
#include <gmock/gmock.h>

#include "georef/georef_support.h"
#include "georef/post_spacing.h"
#include "heightfield/heightfield.h"

using namespace quorin;
using testing::ElementsAre;

namespace {

void fill_posts(heightfield& hf) {
    std::ranges::copy(std::array{20.f, 120.f, 70.f, 40.f}, hf.elevations().begin());
    // The heightfield keeps its range apart from the posts, so it must be brought up to date after
    // writing to them directly.
    hf.update_range();
}

}  // namespace

TEST(post_spacing, keeps_every_real_elevation_whatever_the_work_area_and_limits) {
    // With a negative scale the highest post is the lowest ground, so raw 0 has to move to the
    // other end of the range.
    for (const double scale : {1.0, -1.0}) {
        heightfield hf(2, 2);
        fill_posts(hf);
        // A work area and edit limits confine ordinary edits. Here they must not, or some posts
        // would keep raw values that no longer fit the new scale and base.
        hf.set_work_area({0, 0, 0, 0});
        hf.set_edit_limits({3, 4});
        // The steps of 5 m and 15 m have a mean of 10 m.
        auto cs = test::placed<local_hf_coordsys>({0, 5, 0, 0, 0, -15}, hf.size());
        cs.enable_elevation_mapping(true);
        *cs.elevation() = {scale, 7, measurement::find_unit("dam")};

        rescale_raw_to_post_spacing(hf, cs);
        EXPECT_EQ(cs.elevation()->scale(), 1);  // one decametre between posts
        EXPECT_EQ(hf.range(), (float_range{0, 100}));
        std::vector<double> real;
        for (const float post : hf.elevations()) real.push_back(cs.elevation()->to_real(post));
        // The raw values, base and scale all change, but together they must give the same real
        // elevations as before.
        EXPECT_THAT(real, ElementsAre(7 + 20 * scale, 7 + 120 * scale, 7 + 70 * scale, 7 + 40 * scale));

        // Doubling the steps leaves the real elevations alone. One raw unit is now 2 dam, so the
        // span of 100 dam takes 50 raw units.
        cs.scale(2, 2);
        rescale_raw_to_post_spacing(hf, cs);
        EXPECT_EQ(hf.range(), (float_range{0, 50}));
        EXPECT_EQ(cs.elevation()->scale(), 2);
    }
}

TEST(post_spacing, puts_a_flat_heightfield_at_raw_zero) {
    heightfield hf(2, 2);
    std::ranges::fill(hf.elevations(), 30.f);
    hf.update_range();
    auto cs = test::placed<local_hf_coordsys>({0, 10, 0, 0, 0, 10}, hf.size());
    cs.enable_elevation_mapping(true);
    *cs.elevation() = {2, 5, measurement::find_unit("m")};

    rescale_raw_to_post_spacing(hf, cs);
    EXPECT_THAT(hf.elevations(), testing::Each(0.f));
    // The base takes over the whole height, 30 × 2 + 5 = 65, and the scale still becomes the
    // spacing of 10 m although there is no relief to measure.
    EXPECT_EQ(std::pair(cs.elevation()->scale(), cs.elevation()->base()), std::pair(10.0, 65.0));
}

TEST(post_spacing, changes_nothing_without_a_spacing) {
    heightfield hf(2, 2);
    fill_posts(hf);
    raster_hf_coordsys raster;
    auto point = test::placed<local_hf_coordsys>({0, 0, 0, 0, 0, 0});
    point.enable_elevation_mapping(true);
    EXPECT_THROW(rescale_raw_to_post_spacing(hf, raster), function_not_supported);
    EXPECT_THROW(rescale_raw_to_post_spacing(hf, point), math_error);
    // Both refusals must come before the first post is written, so that a failed call leaves the
    // heightfield as it was.
    EXPECT_EQ(hf.elevation(1, 0), 120);
}
