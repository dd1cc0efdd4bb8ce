// The scanline cache's records, and when the pane drops them; the provider of the scene pane's picture.
#include "views/scene/scanline_cache.h"

#include <gtest/gtest.h>

#include <QTest>

#include "document/parts/hf_water.h"
#include "foundation/drawing/drawing_context.h"
#include "foundation/errors/exceptions.h"
#include "foundation/memory/memory_manager.h"
#include "support/view_fixture.h"
#include "views/layout/pane_layout.h"
#include "views/scene/scene_bitmap_provider.h"
#include "views/scene/scene_pane.h"

namespace {

using namespace mesaform;
using namespace quorin;

// Asking for the size that the cache already has must leave its records alone, because only a real
// change of size makes them useless.
TEST(scanline_cache, keeps_records_while_its_size_stays) {
    scanline_cache cache;
    cache.resize(4, 3);
    cache.store(3, 2, {1, 2, 3}, {0, -1, 0}, {0.5f, 0.998f, 0});
    cache.resize(4, 3);
    const auto sample = cache.fetch(3, 2);
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->point, (FVector{1, 2, 3}));
    EXPECT_EQ(sample->normal, (FVector{0, -1, 0}));  // -32767 and back
    // Each level times 255, plus a half, truncated: 128 and 254.
    EXPECT_FLOAT_EQ(sample->color.r, 128 / 255.0f);
    EXPECT_FLOAT_EQ(sample->color.g, 254 / 255.0f);

    // 3 by 4 needs as many records as 4 by 3, twelve, so a cache that compared only the number of
    // records would wrongly keep them.
    cache.resize(3, 4);
    EXPECT_FALSE(cache.fetch(2, 2));
}

// A record has no flag of its own for being filled: a normal of zero length stands for an empty
// one, so storing such a normal leaves a miss.
TEST(scanline_cache, a_zero_normal_and_a_place_outside_are_misses) {
    scanline_cache cache;
    cache.resize(2, 2);
    cache.store(0, 0, {1, 1, 1}, {0, 0, 0}, {1, 1, 1});
    EXPECT_FALSE(cache.fetch(0, 0));
    cache.store(1, 1, {1, 1, 1}, {0.6f, 0.8f, 0}, {1, 1, 1});
    EXPECT_TRUE(cache.fetch(1, 1));

    // Dropped to one record, it neither reads nor writes past it.
    cache.resize(1, 1);
    cache.store(1, 1, {1, 1, 1}, {0, 1, 0}, {1, 1, 1});
    cache.store(-1, 0, {1, 1, 1}, {0, 1, 0}, {1, 1, 1});
    EXPECT_FALSE(cache.fetch(1, 1));
    EXPECT_FALSE(cache.fetch(0, -1));
    // Place 0, 0 is still empty, so neither store outside the size ended up in the one record
    // there is.
    EXPECT_FALSE(cache.fetch(0, 0));
}

// Twelve million records cannot fit into 2048 KB even at one byte each. The records of the earlier
// size are given up as well, so a failed resize leaves size 0 by 0 and not the old picture.
TEST(scanline_cache, a_size_that_memory_cannot_hold_is_a_range_error_and_leaves_it_empty) {
    scanline_cache cache;
    cache.resize(4, 3);
    memory_manager::instance().set_limit_kb(2048);
    EXPECT_THROW(cache.resize(4000, 3000), range_error);
    // The manager is one shared instance, so the limit must be set back or it would hold for the
    // tests that follow.
    memory_manager::instance().set_limit_kb(0);
    EXPECT_EQ(cache.size(), (int_size{0, 0}));
    EXPECT_FALSE(cache.fetch(0, 0));
}

TEST(scanline_cache, matches_a_pane_of_its_size_or_half_of_it) {
    scanline_cache cache;
    cache.resize(400, 300);
    EXPECT_TRUE(cache.matches({400, 300}));
    EXPECT_TRUE(cache.matches({200, 150}));
    // Width and height must fit by the same factor: here the width is whole and the height is
    // halved.
    EXPECT_FALSE(cache.matches({400, 150}));
    cache.resize(1, 1);
    EXPECT_FALSE(cache.matches({400, 300}));
}

class scene_cache : public test::view_fixture {
protected:
    scene_cache() {
        open_view();
        view->panes().resize_scene_to({200, 100});
        // The resize has to be over before the cache is filled, or its late effects could drop the
        // record that the tests look for.
        QTest::qWait(250);
        fill();
    }

    // Gives the cache one record with a normal that is not zero. Whether a fetch at 5, 5 finds it
    // then tells whether the cache was dropped.
    void fill() {
        cache().resize(200, 100);
        cache().store(5, 5, {}, {0, 1, 0}, {1, 1, 1});
    }

    scanline_cache& cache() { return view->scene().scanline_cache(); }
};

// Each step fills the cache anew, because the step before has emptied it. The notifications are
// sent by hand, without any change to the heightfield or the water behind them.
TEST_F(scene_cache, is_dropped_when_the_camera_the_size_or_the_heightfield_changes) {
    view->scene().camera_changed();
    EXPECT_FALSE(cache().fetch(5, 5));

    fill();
    view->panes().resize_scene_to({210, 100});
    QTest::qWait(250);
    EXPECT_FALSE(cache().fetch(5, 5));

    fill();
    document.hf.notify(heightfield_event::area_changed, nullptr);
    EXPECT_FALSE(cache().fetch(5, 5));

    // The water matters only to a picture that showed it.
    fill();
    document.water.notify(water_event::changed, &document.water);
    EXPECT_TRUE(cache().fetch(5, 5));
    cache().built_with_water = true;
    document.water.notify(water_event::changed, &document.water);
    EXPECT_FALSE(cache().fetch(5, 5));
}

// The provider takes its copy when it is made. The pane is then resized to 300 by 150, and the
// provider must still answer with 200 by 100 and the old colours; blue 51 comes back as 51 / 255 =
// 0.2.
TEST_F(scene_cache, the_provider_serves_the_picture_as_it_was_copied) {
    scene_pane& pane = view->scene();
    pane.scene_dib().dc().fill_rect({0, 0, 200, 100}, {10, 20, 30});
    pane.scene_dib().dc().fill_rect({0, 0, 1, 1}, {255, 0, 51});
    scene_bitmap_provider provider(pane);

    view->panes().resize_scene_to({300, 150});
    QTest::qWait(250);
    EXPECT_EQ(provider.get_size(), (int_size{200, 100}));

    const _RGBcolor corner = provider.get_rgb(0, 0);
    EXPECT_NEAR(corner.r, 1, 1e-6);
    EXPECT_NEAR(corner.b, 0.2, 1e-6);
    std::vector<packed_color> row(200);
    provider.get_color_row(0, 99, row);
    EXPECT_EQ(row.back(), (packed_color{10, 20, 30}));
}

}  // namespace
