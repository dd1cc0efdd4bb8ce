// Reprojecting a picture onto the heightfield's coordinate system.
#include "images/textures/reprojection.h"

#include <gmock/gmock.h>

#include "georef/georef_support.h"
#include "images/io/image_dataset.h"
#include "images/textures/painted_bitmaps.h"

namespace quorin {
namespace {

using testing::HasSubstr;

// Saves a small picture placed in degrees, reprojects it onto heightfields in UTM metres and
// checks the name, size, position and colours of the result. The file reference is both input and
// output: reproject_image_file() points it at the new file, and leaves it alone when it throws.
struct reprojection : testing::Test {
    // A grey ramp from top to bottom, from 15 E 45 N towards the south-east. That corner is (500000, 4982950.4) in UTM.
    reprojection() {
        const auto picture = test::painted(41, 41, [](int, int y) { return test::rgba(y / 40.f, y / 40.f, y / 40.f); });
        // The steps are 0.001 degrees, with a negative one southwards. The 41 pixels span 40
        // steps.
        picture->set_coordsys(test::on_earth("EPSG:4326", {15, 0.001, 0, 45, 0, -0.001}).clone());
        file = test::saved(*picture, folder.path("image.tif"));
    }

    static dem_coordsys utm_from(double east, double north) {
        // 101 points 100 m apart make a square of 10 km, running east and south from the given
        // corner.
        return test::on_earth("EPSG:32633", {east, 100, 0, north, 0, -100}, {101, 101});
    }

    test::scratch_folder folder;
    image_input_ref file;
};

TEST_F(reprojection, writes_a_new_file_in_the_system_of_the_heightfield) {
    // The first call changes file, so a copy keeps the original for the second.
    image_input_ref second = file;
    reproject_image_file(file, utm_from(499000, 4984000));
    ASSERT_EQ(file.path(), folder.path("image_reprojected.tif"));
    const std::string info = test::shell_output("gdalinfo " + file.path().str());
    EXPECT_THAT(info, HasSubstr("UTM zone 33N"));
    EXPECT_THAT(info, HasSubstr("Band 4"));

    const auto header = read_image_header(file);
    EXPECT_EQ(header->size(), (int_size{40, 40}));
    EXPECT_NEAR(header->coordsys()->origin_x(), 500000, 0.5);
    EXPECT_NEAR(header->coordsys()->origin_z(), 4982950.4, 0.5);

    const auto result = read_bitmap(file);
    for (int y = 0; y < 40; ++y) {
        const _RGBcolor color = result->get_rgb(20, y);
        EXPECT_TRUE(color.is_grey()) << y;
        // The 40 rows run from black to white, hence y / 39. The tolerance is below one row's step
        // of about 0.026, so a shift by a row would fail.
        EXPECT_NEAR(color.r, y / 39.0, 0.02) << y;
    }

    // The first result is still there, so the name gets a number instead of overwriting it.
    reproject_image_file(second, utm_from(499000, 4984000));
    EXPECT_EQ(second.path(), folder.path("image_reprojected_1.tif"));
}

TEST_F(reprojection, keeps_only_what_lies_on_the_heightfield) {
    // The picture ends near 503154 east, far west of this heightfield. With no overlap there is
    // nothing to write.
    EXPECT_THROW(reproject_image_file(file, utm_from(600000, 4984000)), general_error);
    EXPECT_EQ(file.path(), folder.path("image.tif"));

    // 501577 is 500000 + 3154 / 2, so the western half is cut off: 20 of the 40 columns stay, and
    // the origin moves to the heightfield's edge.
    reproject_image_file(file, utm_from(501577, 4984000));  // half of the 3154 m that the image spans
    const auto header = read_image_header(file);
    EXPECT_EQ(header->size(), (int_size{20, 40}));
    EXPECT_NEAR(header->coordsys()->origin_x(), 501577, 0.01);
}

}  // namespace
}  // namespace quorin
