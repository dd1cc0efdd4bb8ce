/*
 * Reads GDAL's driver registry into plain rows of text and shows them in a read-only table. The
 * rows are gathered by a function that needs no dialog, and the dialog takes them once, when it is
 * built, so it does not follow later changes to the registry.
 */
#include "app/help/gdal_drivers.h"

#include <gdal_priv.h>

#include <QHeaderView>
#include <QTableWidget>

#include "georef/gdal_setup.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"
#include "ui/ui_text.h"

namespace mesaform {
namespace {

std::string item_of(GDALDriver& driver, const char* key) {
    const char* value = driver.GetMetadataItem(key, "");
    // GDAL returns null for an item that the driver does not set, and a std::string must not be
    // built from null.
    return value ? value : "";
}

const char* yes_if(GDALDriver& driver, const char* capability) {
    // A capability that the driver does not mention counts as FALSE and leaves the cell empty.
    return CSLFetchBoolean(driver.GetMetadata(""), capability, FALSE) ? "Yes" : "";
}

class gdal_drivers_dialog : public quorin::CRuggedDialog {
public:
    gdal_drivers_dialog() : CRuggedDialog("GDAL Drivers", "appendices/diagnostics/gdal.htm") {
        const std::vector<gdal_driver_row> rows = registered_gdal_drivers();
        auto* table = new QTableWidget(static_cast<int>(rows.size()), 4);
        table->setObjectName("Drivers");
        table->setHorizontalHeaderLabels({"Name", "Ext", "Copy", "Create"});
        table->verticalHeader()->hide();
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Lets Tab move on to the dialog's next control instead of stepping through the cells.
        table->setTabKeyNavigation(false);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            const gdal_driver_row& row = rows[static_cast<std::size_t>(r)];
            int column = 0;
            // The order must match the header labels above, since the column is simply counted up.
            for (const std::string* text : {&row.name, &row.extension, &row.copy, &row.create}) {
                auto* cell = new QTableWidgetItem(quorin::to_qt(*text));
                cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                table->setItem(r, column++, cell);
            }
        }
        table->resizeColumnToContents(0);
        table->horizontalHeader()->setStretchLastSection(true);
        // The header's length is the sum of its column widths, so this comes after the first
        // column is fitted. A length of 400 gives a minimum width of 440.
        table->setMinimumSize(table->horizontalHeader()->length() + 40, 240);
        set_resizable();
        form().add_widget("", table);
    }
};

void on_list_gdal_drivers() {
    gdal_drivers_dialog().DoModal();
}

}  // namespace

std::vector<gdal_driver_row> registered_gdal_drivers() {
    // Must come first: the loop lists the drivers that are registered at that moment.
    quorin::start_gdal();
    GDALDriverManager& manager = *GetGDALDriverManager();
    std::vector<gdal_driver_row> rows;
    for (int i = 0; i < manager.GetDriverCount(); ++i) {
        GDALDriver& driver = *manager.GetDriver(i);
        rows.push_back({std::string(driver.GetDescription()) + " (" + item_of(driver, GDAL_DMD_LONGNAME) + ")",
                        item_of(driver, GDAL_DMD_EXTENSION), yes_if(driver, GDAL_DCAP_CREATECOPY),
                        yes_if(driver, GDAL_DCAP_CREATE)});
    }
    return rows;
}

void add_gdal_driver_commands(quorin::command_table& table) {
    table.add({{"help.gdal_drivers", "List &GDAL Drivers...", "", "Show the available GDAL file I/O drivers",
                on_list_gdal_drivers}});
}

}  // namespace mesaform
