// The stored viewpoints.
#include "settings/viewpoints.h"

#include <gtest/gtest.h>

#include "item_file.h"

namespace mesaform {
namespace {

using fixed_position = std::array<int, 3>;
using fixed_axes = std::array<int, 9>;
// The number 1 in fixed point with 16 fractional bits, so 1.5 is stored as 98304.
constexpr int one = 65536;

TEST(viewpoints_test, they_are_stored_in_fixed_point) {
    quorin::object_3D camera;
    camera.position = quorin::FVector{1.5f, -2, 3};
    camera.orientation = {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}};
    viewpoints places;
    places.set(2, camera);

    test::item_file file(places, "vps_");
    EXPECT_EQ(file.get<fixed_position>("vps_P2"), (fixed_position{98304, -2 * one, 3 * one}));
    // The nine numbers are the three axes one after another, as they are listed above.
    EXPECT_EQ(file.get<fixed_axes>("vps_O2"), (fixed_axes{0, 0, -one, 0, one, 0, one, 0, 0}));

    auto loaded = file.load<viewpoints>({}, "vps_");
    // Place 0 was not set before storing, and it must still be unset after loading.
    EXPECT_TRUE(loaded.is_unset(0));
    EXPECT_FALSE(loaded.is_unset(2));
    quorin::object_3D copy;
    loaded.get(2, copy);
    EXPECT_TRUE(copy.equals(camera));

    loaded.transpose_orientations();
    loaded.get(2, copy);
    // Forward is the third axis. Transposing makes it the third column of the old axes: -1, 0 and
    // 0.
    EXPECT_EQ(copy.orientation.forward, (quorin::FVector{-1, 0, 0}));
}

TEST(viewpoints_test, what_a_file_lacks_stays_as_it_was) {
    const fixed_position elsewhere{one, one, one};
    // A position without an orientation does not make an unset place a set one.
    EXPECT_TRUE(test::item_file().put("P1", elsewhere).load<viewpoints>().is_unset(1));

    quorin::object_3D turned;
    // The roll gives an orientation other than the default, so that one kept from before the load
    // can be told from a reset one.
    turned.roll(10);
    viewpoints places;
    places.set(0, turned);
    quorin::object_3D loaded;
    test::item_file().put("P0", elsewhere).load(places).get(0, loaded);
    // The position comes from the file and the orientation from the place as it was.
    turned.position = quorin::FVector{1, 1, 1};
    EXPECT_TRUE(loaded.equals(turned));
}

}  // namespace
}  // namespace mesaform
