// The user elevations.
#include "settings/user_elevs.h"

#include <gtest/gtest.h>

#include "foundation/errors/exceptions.h"
#include "georef/coordsys/elevation_coordsys.h"
#include "item_file.h"

namespace mesaform {
namespace {

TEST(user_elevs_test, they_mean_what_the_active_document_makes_of_them) {
    user_elevs elevs;
    // Without active_mapping there is nothing to convert with, so even the default text cannot be
    // turned into a number.
    EXPECT_THROW(elevs.elevation(user_elev::primary), quorin::null_pointer_argument);

    quorin::elevation_coordsys mapping;
    // The mapping is passed on by address, so later changes to it take effect without setting this
    // again.
    elevs.active_mapping = [&] { return &mapping; };
    EXPECT_EQ(elevs.get_float_at("primary"), 10);
    EXPECT_EQ(elevs.get_float_at("secondary"), 0);
    EXPECT_THROW(elevs.get_property("tertiary"), quorin::invalid_argument);

    elevs.primary.text = "10 m";
    mapping = {2, 0, quorin::measurement::meter()};
    // At 2 m per unit, 10 m make 5 units, and at a scale of 4 they make 2.5. The text stays the
    // same; its meaning changes.
    EXPECT_EQ(elevs.elevation(user_elev::primary), 5);
    mapping.set_scale(4);
    EXPECT_EQ(elevs.elevation(user_elev::primary), 2.5);

    elevs.set_elevation(user_elev::secondary, 3);
    // Setting goes the other way: 3 units times 4 m give "12 m".
    EXPECT_EQ(elevs.secondary.text, "12 m");
    EXPECT_EQ(elevs.primary.text, "10 m");
}

TEST(user_elevs_test, an_empty_stored_text_is_zero) {
    // The empty text becomes zero and does not bring back the default of 10.
    EXPECT_EQ(test::item_file().put_text("primary2", "").load<user_elevs>().primary.text, "0 px");
}

}  // namespace
}  // namespace mesaform
