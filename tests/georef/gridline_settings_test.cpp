// The gridline settings, and spacings that suit the coordinate system.
#include <gmock/gmock.h>

#include "georef/georef_support.h"
#include "georef/gridline_settings.h"

using namespace quorin;
using testing::ElementsAre;

TEST(gridline_settings, are_put_in_order_when_loaded) {
    gridline_settings stored;
    stored.origin_x = "5° W";
    // Loading trims the blanks, drops the entry that is nothing else and sorts by size rather than
    // by text, which would put \"1 km\" first.
    stored.spacings = {" 1 km ", "  ", "500 m", "10 px"};
    stored.sig_low = 20;
    stored.sig_high = 5;
    stored.min_device_spacing = 40;
    stored.thousands_separator = true;

    gridline_settings loaded;
    test::store_and_load(stored, loaded);
    EXPECT_THAT(loaded.spacings, ElementsAre("10 px", "500 m", "1 km"));
    // The digits were stored as 20 and 5, and loading swaps them so that the lower comes first.
    EXPECT_EQ(std::pair(loaded.sig_low, loaded.sig_high), std::pair(5u, 20u));
    stored.spacings = loaded.spacings;
    // The two still hold their digits in opposite order, but these do not count while
    // has_significant is off.
    EXPECT_TRUE(loaded == stored);

    stored.spacings.assign(150, "1 m");
    test::store_and_load(stored, loaded);
    // Loading keeps at most 99 spacings. Equal ones are not merged, or a single one would be left.
    EXPECT_EQ(loaded.spacings.size(), 99u);

    test::written_file empty([](chunkfile&) {});
    loaded.load(empty.file);
    // Chunks that are absent give the defaults, so nothing of the 99 spacings loaded before may
    // survive.
    EXPECT_TRUE(loaded == gridline_settings());
}

TEST(gridline_settings, differ_by_their_enlarged_digits_only_while_those_are_on) {
    gridline_settings a, b;
    a.sig_low = 2, a.sig_high = 4;
    b.sig_low = 3, b.sig_high = 5;
    EXPECT_TRUE(a == b);
    a.has_significant = b.has_significant = true;
    EXPECT_FALSE(a == b);
}

TEST(gridline_settings, get_spacings_that_suit_the_coordinate_system) {
    gridline_settings settings;
    // The default spacings already suit a raster, and false says that nothing had to change.
    EXPECT_FALSE(settings.fit_spacings_to(raster_hf_coordsys()));

    EXPECT_TRUE(settings.fit_spacings_to(test::on_earth("EPSG:4326")));
    EXPECT_EQ(settings.spacings.size(), 14u);
    EXPECT_EQ(settings.spacings.back(), "1 °");

    EXPECT_TRUE(settings.fit_spacings_to(test::on_earth("EPSG:2263")));
    EXPECT_THAT(settings.spacings, ElementsAre("1 sft", "5 sft", "10 sft", "25 sft", "50 sft", "100 sft"));

    settings.origin_x = "0 sft";
    // Survey feet are lengths, which a local system can convert, so the spacings stay. A raster
    // knows only pixels, so the next call replaces them.
    EXPECT_FALSE(settings.fit_spacings_to(local_hf_coordsys()));
    EXPECT_TRUE(settings.fit_spacings_to(raster_hf_coordsys()));
    EXPECT_EQ(settings.spacings.front(), "1 px");
}
