// Starting GDAL with only the drivers that are asked for.
#include <gdal.h>
#include <gmock/gmock.h>

#include "georef/gdal_setup.h"

using namespace quorin;

TEST(gdal_setup, registers_only_the_drivers_that_are_asked_for) {
    EXPECT_NE(use_gdal_driver("GTiff"), nullptr);
    // Driver names match whatever their case, and asking again gives the same driver.
    EXPECT_EQ(use_gdal_driver("gtiff"), GDALGetDriverByName("GTiff"));
    EXPECT_EQ(use_gdal_driver("no such driver"), nullptr);
    // Nobody asked for MEM here, yet it has to be there.
    EXPECT_NE(GDALGetDriverByName("MEM"), nullptr);
    EXPECT_EQ(GDALGetDriverByName("ENVI"), nullptr);
}

TEST(gdal_setup, keeps_complaints_for_the_caller) {
    start_gdal();
    // GDAL's default handler prints errors to stderr, so an empty capture shows that another
    // handler took this one.
    testing::internal::CaptureStderr();
    CPLError(CE_Failure, CPLE_AppDefined, "out of paper");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(last_gdal_error(), "out of paper");
}
