// The off-screen canvas.
#include "foundation/drawing/offscreen_canvas.h"

#include <gtest/gtest.h>

namespace quorin {
namespace {

// Follows the changed flag of one canvas through several sizes: a size without area is remembered
// but has no bitmap, and a later usable size brings the bitmap back.
TEST(offscreen_canvas, changes_only_with_its_size_and_recovers_from_an_impossible_one) {
    offscreen_canvas canvas;
    EXPECT_TRUE(canvas.changed());
    canvas.clear_changed();
    // The new canvas already has this size, so nothing changes.
    canvas.resize(10, 10);
    EXPECT_FALSE(canvas.changed());

    canvas.resize(0, 5);
    EXPECT_TRUE(canvas.changed());
    EXPECT_TRUE(canvas.has_size(0, 5));
    EXPECT_FALSE(canvas.bitmap());

    canvas.resize(30, 20);
    ASSERT_TRUE(canvas.bitmap());
    EXPECT_EQ(canvas.bitmap()->size(), (int_size{30, 20}));
}

}  // namespace
}  // namespace quorin
