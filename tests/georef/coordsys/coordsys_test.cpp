// Coordinate systems: their axes, cropping, pixels and the ground.
#include <gmock/gmock.h>

#include "georef/georef_support.h"

using namespace quorin;
using enum axis_style;
using measurement::find_unit;
using test::failure_of;
using test::placed;

namespace {

// The same 11 pixels, from 30 to 50, in each of the ways to say it.
std::vector<digital_axis> equal_axes() {
    // Eleven pixels make ten steps, so an extent of 20 is a spacing of 2. With fixedend 1 the
    // extent or spacing stands in v0, and the 10 in v1 plus the extent of 20 gives the start of
    // 30.
    const std::tuple<axis_style, int, double, double> rows[] = {{start_and_end, 0, 30, 50},
                                                                {start_and_extent, 0, 30, 20},
                                                                {start_and_extent, 1, 20, 10},
                                                                {start_and_spacing, 0, 30, 2},
                                                                {start_and_spacing, 1, 2, 10}};
    std::vector<digital_axis> axes;
    for (const auto& row : rows) {
        digital_axis& axis = axes.emplace_back();
        std::tie(axis.style, axis.fixedend, axis.v0, axis.v1) = row;
    }
    return axes;
}

// The raster size belongs to the setup: an axis given by its ends or extent has a spacing only
// once the number of pixels is known.
local_hf_coordsys with_both_axes(const digital_axis& axis) {
    local_hf_coordsys cs;
    cs.set_raster_size({11, 11});
    cs.axis(ground_axis::x) = cs.axis(ground_axis::z) = axis;
    return cs;
}

}  // namespace

TEST(coordsys, every_style_of_axis_is_read_and_set_alike) {
    for (const digital_axis& axis : equal_axes()) {
        auto cs = with_both_axes(axis);
        // The order is origin x, step x, 0, origin z, 0, step z.
        EXPECT_EQ(cs.get_geotransform(), (geotransform{30, 2, 0, 30, 0, 2}));
        EXPECT_EQ(cs.extent_z(), 20);
        // The new values have to survive being turned into the numbers of each style and back, a
        // negative step included.
        cs.set_geotransform({5, 3, 0, 7, 0, -4});
        EXPECT_EQ(cs.get_geotransform(), (geotransform{5, 3, 0, 7, 0, -4}));
        // Fitting keeps the extent and changes the steps: 10 steps of 3 become 20 of 1.5, and 10
        // of -4 become 5 of -8. It comes before the new size is set, while the old size still
        // gives the extent.
        cs.fit_to_raster(21, 6);
        cs.set_raster_size({21, 6});
        EXPECT_EQ(cs.get_geotransform(), (geotransform{5, 1.5, 0, 7, 0, -8}));
    }
    digital_axis damaged;
    // A style outside the enum, as a damaged file might hold, is reported with its number.
    damaged.style = axis_style{7};
    EXPECT_EQ(failure_of([&] { damaged.spacing(5); }), "bad enum 7");
}

TEST(coordsys, cropping_leaves_each_pixel_where_it_was) {
    for (const digital_axis& axis : equal_axes()) {
        const auto source = with_both_axes(axis);
        auto cropped = source;
        // The rectangle includes both ends: columns 2 to 7 are six, and the single row 4 is
        // widened to two, since one row has no spacing. The origin moves by 2 and 4 steps of 2,
        // from 30 to 34 and 38.
        crop_heightfield_coordsys(source, cropped, {2, 4, 7, 4});  // one row
        EXPECT_EQ(cropped.raster_size(), (int_size{6, 2}));
        EXPECT_EQ(cropped.get_geotransform(), (geotransform{34, 2, 0, 38, 0, 2}));
    }
}

TEST(coordsys, converts_between_pixels_and_the_ground) {
    // Moving from corner to centre adds half a step, so the first pixel is at 99 + 1 = 100 and 52
    // - 2 = 50.
    auto cs = placed<local_hf_coordsys>(extents_corner_to_center({99, 2, 0, 52, 0, -4}));
    cs.set_linear_unit(find_unit("km"));
    // The conversions below rely on prepare having run after the last change.
    cs.prepare();
    // One step of 2 from 100 and two steps of -4 from 50.
    EXPECT_EQ(cs.pixel_to_ground({1, 2}), (DPoint{102, 42}));
    EXPECT_EQ(cs.ground_to_pixel({102, 42}), (DPoint{1, 2}));
    EXPECT_TRUE(cs.is_inside({100.5, 0}));
    EXPECT_FALSE(cs.is_inside({0, 51}));
    // The mean of steps of 2 km and 4 km.
    EXPECT_DOUBLE_EQ(cs.mean_metres_per_pixel(), 3000);
    EXPECT_DOUBLE_EQ(metric_bounds(cs).z1, -150000);
    EXPECT_EQ(extents_center_to_corner(cs.get_geotransform()), (geotransform{99, 2, 0, 52, 0, -4}));
    EXPECT_THAT(cs.wkt(), testing::AllOf(testing::StartsWith("LOCAL_CS["), testing::HasSubstr(",1000")));

    EXPECT_TRUE(cs.is_valid());
    // A step of zero puts all columns in one place, so there is no way back from the ground to a
    // pixel.
    cs.scale(0, 1);
    cs.prepare();
    EXPECT_FALSE(cs.is_valid());
    EXPECT_EQ(failure_of([&] { cs.ground_to_pixel({0, 0}); }), "can't map coordinate");
}

TEST(coordsys, the_raster_kind_has_no_ground) {
    // This kind counts pixels only: its origin stays at 0 and its step at 1 whatever is set, and
    // 128 rows extend over 127 steps.
    const auto cs = heightfield_coordsys::create(coordsys_kind::raster);
    EXPECT_FALSE(cs->is_valid());
    cs->set_raster_size({256, 128});
    cs->set_origin_x(9);
    EXPECT_EQ(cs->get_geotransform(), (geotransform{0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(cs->extent_z(), 127);
    EXPECT_THROW(cs->mean_metres_per_pixel(), function_not_supported);
    EXPECT_EQ(failure_of([&] { cs->wkt(); }), "raster coordinate systems don't have WKT descriptions");
    EXPECT_EQ(failure_of([] { heightfield_coordsys::create(coordsys_kind{3}); }), "unknown coordinate system type");
}

// Keys and numbers are written out here because existing files depend on them. A change that fails
// these lines would leave those files unreadable, even if storing and loading still agreed with
// each other.
TEST(coordsys, is_stored_under_the_keys_of_existing_files) {
    auto cs = placed<local_hf_coordsys>({5, 3, 0, 7, 0, -4});
    cs.name = "Quarry";
    cs.set_linear_unit(find_unit("rd"));
    cs.enable_elevation_mapping(true);
    *cs.elevation() = {0.5, 100, find_unit("ft")};
    cs.elevation()->datum = 5;

    test::written_file stored([&](chunkfile& file) { cs.store(file, "cs_"); });
    double number = 0;
    // In the file axis 0 is z and axis 1 is x, so this is the z step of -4.
    EXPECT_TRUE(stored.file.get_item("cs_da0_v1", 8, &number));
    EXPECT_EQ(number, -4);
    EXPECT_EQ(stored.file.get_int32("cs_da1_style"), 2);
    EXPECT_EQ(stored.file.get_int32("cs_haselevm"), 1);
    EXPECT_EQ(stored.file.get_int32("cs_em_units"), 0x66740000);
    EXPECT_EQ(stored.file.get_int32("cs_units"), 0x72000000);

    // It starts from another place and without a name, so what matches afterwards came from the
    // file.
    auto loaded = placed<local_hf_coordsys>({0, 1, 0, 0, 0, 1});
    loaded.load(stored.file, "cs_");
    EXPECT_TRUE(cs.equals(loaded));
    EXPECT_TRUE(cs.equals(*cs.clone()));
    EXPECT_EQ(loaded.name, "Quarry");
    EXPECT_EQ(loaded.elevation()->datum, 5);
    // The vertcs part of the path leads to the elevation mapping, which has its own units.
    EXPECT_STREQ(std::get<const char*>(loaded.get_property_at("vertcs/units_plural")), "feet");
    EXPECT_STREQ(std::get<const char*>(loaded.get_property("class")), "Local");
    EXPECT_THROW(loaded.elevation()->get_property("class"), invalid_argument);

    // Without a mapping of its own, a system does not mind the other's; and it gets a default one when loaded.
    cs.enable_elevation_mapping(false);
    EXPECT_TRUE(cs.equals(loaded));
    EXPECT_FALSE(loaded.equals(cs));
    test::store_and_load(cs, loaded);
    EXPECT_TRUE(loaded.elevation()->equals(elevation_coordsys()));

    // With no stored keys under the prefix the unit becomes metres, not the pixels of a newly made
    // mapping.
    loaded.elevation()->load(stored.file, "absent_");
    EXPECT_STREQ(loaded.elevation()->units().abbreviation, "m");
}

TEST(coordsys, an_elevation_mapping_copies_and_compares_only_what_maps) {
    const elevation_coordsys fresh;
    EXPECT_EQ(fresh.to_real(12.5), 12.5);
    EXPECT_STREQ(fresh.units().abbreviation, "px");

    elevation_coordsys source(0.5, 100, find_unit("ft"));
    source.datum = 5;
    source.local = false;
    elevation_coordsys copy;
    copy.copy_from(source);
    EXPECT_TRUE(copy.equals(source));
    // The datum and the local flag keep their defaults, and the comparison above passed without
    // them. Code that needs them has to copy them itself.
    EXPECT_EQ(std::pair(copy.datum, copy.local), std::pair(0, true));
    copy.set_base(101);
    EXPECT_FALSE(copy.equals(source));
}
