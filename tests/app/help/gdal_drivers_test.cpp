// Help > Diagnostics > List GDAL Drivers.
#include <gmock/gmock.h>

#include <QTableWidget>

#include "app/help/gdal_drivers.h"
#include "georef/gdal_setup.h"
#include "support/dialog_user.h"

namespace mesaform {
namespace {

using testing::Contains;
using testing::Field;
using testing::FieldsAre;

// Reads the driver rows directly and checks a few of them, then opens the dialog through its
// command and expects the table to hold the same rows in the same order.
TEST(gdal_drivers, the_grid_has_a_row_for_each_registered_driver) {
    // Rows for both drivers are expected below, so a null here ends the test first.
    ASSERT_NE(quorin::use_gdal_driver("GTiff"), nullptr);
    ASSERT_NE(quorin::use_gdal_driver("PNG"), nullptr);
    const std::vector<gdal_driver_row> rows = registered_gdal_drivers();
    EXPECT_THAT(rows, Contains(FieldsAre("GTiff (GeoTIFF)", "tif", "Yes", "Yes")));
    // An ability that a driver lacks is an empty text, not "No": GDAL's PNG driver writes only
    // copies of a finished dataset.
    EXPECT_THAT(rows, Contains(FieldsAre("PNG (Portable Network Graphics)", "png", "Yes", "")));
    // Those that others build on stay too; their long names as gdalinfo --formats gives them.
    EXPECT_THAT(rows, Contains(Field(&gdal_driver_row::name, "MEM (In Memory Raster)")));
    EXPECT_THAT(rows, Contains(Field(&gdal_driver_row::name, "VRT (Virtual Raster)")));

    add_gdal_driver_commands(quorin::commands());
    test::dialog_user user;
    user.expect("GDAL Drivers", [&rows](test::dialog_driver& dialog) {
        const auto& table = dynamic_cast<QTableWidget&>(dialog.control("Drivers"));
        // Stops the callback when the counts differ, as item() gives null for a cell that is not
        // there.
        ASSERT_EQ(table.rowCount(), static_cast<int>(rows.size()));
        EXPECT_EQ(table.horizontalHeaderItem(3)->text(), "Create");
        for (int r = 0; r < table.rowCount(); ++r) {
            EXPECT_EQ(table.item(r, 0)->text().toStdString(), rows[static_cast<std::size_t>(r)].name);
            // Items of a QTableWidget can be edited unless this flag is taken away.
            EXPECT_FALSE(table.item(r, 2)->flags() & Qt::ItemIsEditable);
        }
        dialog.ok();
    });
    test::run_command("help.gdal_drivers");
}

}  // namespace
}  // namespace mesaform
