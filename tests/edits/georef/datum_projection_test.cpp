// Datum/Projection: its lists, its families and the edit that it ends in.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>

#include "georef/coordsys/dem_coordsys.h"
#include "georef/geodesy/datums.h"
#include "support/edits_fixture.h"

namespace {

using namespace mesaform;
using quorin::ground_axis;
using testing::Contains;
using testing::Not;

// 24 x 16 posts of WGS 84 longitudes and latitudes, from 123° W 45° N to 122° W 44° N.
void make_one_degree_square(doc& document, int datum = quorin::wgs84_datum) {
    // The terrain has to be there before the coordinate system, because the raster size set below
    // is taken from document.hf.
    test::make_rough(document);
    quorin::dem_coordsys cs;
    cs.set_datum(datum);
    cs.set_projection_type(quorin::projection::geographic);
    cs.set_raster_size(document.hf.size());
    cs.set_origin_x(-123);
    cs.set_extent_x(1);
    cs.set_origin_z(45);
    // Negative, because the rows run from north to south: 45 + -1 = 44 at the far edge, while x
    // runs upwards from -123 + 0 to -123 + 1 = -122.
    cs.set_extent_z(-1);
    document.set_coordsys(cs);
    // Leaves the journal empty, so that a position of -1 in a test means that the dialog changed
    // nothing, and an undo takes back an edit of the dialog and not this setup.
    document.clear_undo_buffer();
}

// Starts each test from the WGS 84 square. A test that needs another datum calls
// make_one_degree_square again on the same document, which replaces the system and empties the
// journal once more.
class datum_projection : public test::edits_fixture {
protected:
    datum_projection() { make_one_degree_square(document); }

    // Cancels after looking.
    void look(test::dialog_user::script steps) {
        // The expectation is registered before the command runs, and the dialog opens inside run()
        // below. The script is held by reference, so the dialog has to come up before look()
        // returns.
        user.expect("Datum/Projection", [&steps](test::dialog_driver& dialog) {
            steps(dialog);
            // A script may have closed the dialog itself, and then there is nothing left to
            // cancel.
            if (dialog.is_open()) dialog.cancel();
        });
        run("navigate.datum_projection");
    }
};

// Walks through the families in one open dialog, since a choice in System refills Zone and
// switches the other lists on and off. The counts pin the tables behind the lists: an entry added
// to or dropped from one of them has to be matched here.
TEST_F(datum_projection, lists_every_zone_and_datum_of_each_family) {
    look([](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("System"), "Latitude/longitude");
        EXPECT_FALSE(dialog.visible("Zone"));
        EXPECT_FALSE(dialog.enabled("Datum"));
        EXPECT_FALSE(dialog.enabled("Projection"));
        EXPECT_FALSE(dialog.visible("Parameters")) << "plain longitudes and latitudes have none";
        EXPECT_EQ(dialog.entries("Datum").size(), 235u);
        EXPECT_EQ(dialog.text("Datum"), "World Geodetic System 1984");
        EXPECT_EQ(dialog.entries("Projection").size(), 10u);

        dialog.set("System", "UTM");
        const auto utm = dialog.entries("Zone");
        ASSERT_EQ(utm.size(), 120u);
        // The northern zones fill indices 0 to 59 and the southern ones 60 to 119, so index 60 is
        // Zone 1 S and index 119 is Zone 60 S. Another test picks a southern zone by this index.
        EXPECT_EQ(utm[0], "Zone 1 N");
        EXPECT_EQ(utm[60], "Zone 1 S");
        EXPECT_EQ(utm[119], "Zone 60 S");
        EXPECT_TRUE(dialog.enabled("Datum"));

        dialog.set("System", "US State Plane 27");
        EXPECT_EQ(dialog.entries("Zone").size(), 126u);
        EXPECT_EQ(dialog.text("Zone"), "Alabama East");
        dialog.set("System", "US State Plane 83");
        const auto nad83 = dialog.entries("Zone");
        EXPECT_EQ(nad83.size(), 121u);
        EXPECT_THAT(nad83, Not(Contains("Alaska Zone No. 1")));
        EXPECT_THAT(nad83, Not(Contains("Guam Island")));
        EXPECT_FALSE(dialog.enabled("Datum"));

        // This zone is in the NAD83 list but has no counterpart in the NAD27 one. On the change of
        // family the choice can't be carried over, and the list falls back to its first entry.
        dialog.set("Zone", "Puerto Rico and Virgin Islands");
        dialog.set("System", "US State Plane 27");
        EXPECT_EQ(dialog.text("Zone"), "Alabama East") << "5200 is not offered on NAD27";
    });
}

// The dialog is as tall as what it shows: no room is kept for a grid that is hidden, and every row of one that is shown
// is whole.
TEST_F(datum_projection, the_dialog_fits_the_rows_of_each_projection) {
    look([](test::dialog_driver& dialog) {
        QWidget& window = dialog.window();
        // Handling a layout request can post another one for the enclosing widget, so a single
        // pass may leave the window at its old height. Eight passes let the change travel up
        // through the nested layouts before the height is read.
        const auto settled_height = [&window] {
            for (int nesting = 0; nesting < 8; ++nesting)
                QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            return window.height();
        };
        // Measured while the parameter grid is hidden. It is the baseline for the taller dialog
        // below and for the return to the same height at the end.
        const int plain = settled_height();
        EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "the rows decide the size, not the user";
        EXPECT_EQ(plain, window.sizeHint().height());

        dialog.set("System", "Custom");
        dialog.set("Projection", "Transverse Mercator");
        const auto& grid = dynamic_cast<const QTableWidget&>(dialog.control("Parameters"));
        EXPECT_GT(settled_height(), plain);
        EXPECT_EQ(grid.rowCount(), 5);
        // The vertical header's length is the sum of the row heights. A viewport at least that
        // high shows the rows without scrolling.
        EXPECT_GE(grid.viewport()->height(), grid.verticalHeader()->length()) << "every row shows whole";
        // The geometry is in the parent's coordinates, so this catches a grid that has its full
        // height but is cut off by the widget around it.
        EXPECT_TRUE(grid.parentWidget()->rect().contains(grid.geometry()));

        // The way back matters as much as the way out: a dialog that grows for the grid but
        // doesn't shrink again would pass the checks above and fail here.
        dialog.set("Projection", "Geographic");
        EXPECT_EQ(settled_height(), plain);
    });
}

TEST_F(datum_projection, a_nad27_geographic_system_opens_as_custom) {
    // Replaces the square that the constructor made. The coordinates are the same longitudes and
    // latitudes, but on this datum the system no longer counts as the Latitude/longitude family,
    // whose Datum list is locked to WGS 84, and so the dialog opens on Custom.
    make_one_degree_square(document, 6267);
    look([](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("System"), "Custom");
        EXPECT_TRUE(dialog.enabled("Projection"));
        EXPECT_EQ(dialog.text("Datum"), "North American Datum 1927");
    });
}

TEST_F(datum_projection, utm_places_the_ground_as_gdaltransform_does_and_undo_takes_it_back) {
    user.expect("Datum/Projection", [](test::dialog_driver& dialog) {
        // A newly chosen family starts at its first zone, whatever the ground's longitude is, so
        // Zone 10 N has to be picked explicitly.
        dialog.set("System", "UTM");
        EXPECT_EQ(dialog.text("Zone"), "Zone 1 N");
        EXPECT_TRUE(dialog.visible("Parameters"));
        dialog.set("Zone", "Zone 10 N").ok();
    });
    EXPECT_EQ(run("navigate.datum_projection"), quorin::command_result::done);
    const auto* cs = quorin::as_dem(*document.coordsys());
    ASSERT_TRUE(cs);
    EXPECT_EQ(cs->utm_zone(), 10);
    // echo "-123 45\n-122 44" | gdaltransform -s_srs EPSG:4326 -t_srs EPSG:32610
    EXPECT_NEAR(cs->origin_x(), 500000.00, 0.01);
    EXPECT_NEAR(cs->origin_z(), 4982950.40, 0.01);
    // The extent is stored relative to the origin, so the far corner is their sum: 500000.00 +
    // 80174.26 = 580174.26 eastwards, and 4982950.40 - 110591.51 = 4872358.89 southwards.
    EXPECT_NEAR(cs->origin_x() + cs->extent_x(), 580174.26, 0.01);
    EXPECT_NEAR(cs->origin_z() + cs->extent_z(), 4872358.89, 0.01);
    EXPECT_EQ(cs->axis(ground_axis::x).style, quorin::axis_style::start_and_end);
    EXPECT_EQ(last_edit().title, "Set Datum/Projection");

    // The second dialog is filled from the document, so its first two checks show that the family
    // and the zone can be recovered from the stored system.
    user.expect("Datum/Projection", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("System"), "UTM");
        EXPECT_EQ(dialog.text("Zone"), "Zone 10 N");
        dialog.set("System", "Latitude/longitude").ok();
    });
    EXPECT_EQ(run("navigate.datum_projection"), quorin::command_result::done);
    // The degrees are computed back from projected metres and so come out close but not identical,
    // hence the tolerance. The undo further down restores the stored system and is compared
    // without one.
    EXPECT_NEAR(document.coordsys()->origin_x(), -123, 1e-7) << "back by way of the pixels' corners";
    EXPECT_NEAR(document.coordsys()->origin_z(), 45, 1e-7);

    // One undo for each confirmed dialog, which leads back past UTM to the original degrees.
    document.undo();
    document.undo();
    EXPECT_TRUE(quorin::is_geographic(*document.coordsys()));
    EXPECT_DOUBLE_EQ(document.coordsys()->origin_x(), -123);
    EXPECT_DOUBLE_EQ(document.coordsys()->extent_x(), 1);
}

TEST_F(datum_projection, ground_outside_the_zone_is_centred_on_its_meridian) {
    user.expect("Datum/Projection",
                [](test::dialog_driver& dialog) { dialog.set("System", "UTM").set("Zone", "Zone 11 N").ok(); });
    EXPECT_EQ(run("navigate.datum_projection"), quorin::command_result::done);
    // gdaltransform to EPSG:32611 gives (27108.21, 5000491.01) to (99111.35, 4884039.66); the west edge lies below
    // 167000, so the ground moves to 500000 keeping its width.
    const auto& cs = *document.coordsys();
    // Zone 11 has its central meridian at 117° W, six degrees east of the square's west edge. The
    // plain transform would put that edge at 27108.21; it is moved to 500000 instead.
    EXPECT_NEAR(cs.origin_x(), 500000, 0.01);
    // The width is that of the transformed ground: 99111.35 - 27108.21 = 72003.14. The shift
    // applies to x alone, and the northings below are those of the plain transform.
    EXPECT_NEAR(cs.extent_x(), 99111.35 - 27108.21, 0.01);
    EXPECT_NEAR(cs.origin_z(), 5000491.01, 0.01);
    EXPECT_NEAR(cs.origin_z() + cs.extent_z(), 4884039.66, 0.01);
}

TEST_F(datum_projection, a_southern_zone_and_an_edited_parameter_reach_the_system) {
    user.expect("Datum/Projection", [](test::dialog_driver& dialog) {
        // Chosen by position this time: index 60 is Zone 1 S. The system reports a southern zone
        // as a negative number, so the zone read back is -1 and not 61.
        dialog.set("System", "UTM").set("Zone", 60);
        dialog.ok();
    });
    EXPECT_EQ(run("navigate.datum_projection"), quorin::command_result::done);
    EXPECT_EQ(quorin::as_dem(*document.coordsys())->utm_zone(), -1);

    user.expect("Datum/Projection", [](test::dialog_driver& dialog) {
        dialog.set("System", "Custom");
        auto& grid = dynamic_cast<QTableWidget&>(dialog.control("Parameters"));
        // The row is looked up by its label, so the test doesn't depend on the order of the
        // parameters. The -1 survives if no row matches, and the assertion then leaves the script
        // before a cell is touched.
        int easting = -1;
        for (int r = 0; r < grid.rowCount(); ++r)
            if (grid.item(r, 0)->text() == "False easting") easting = r;
        ASSERT_GE(easting, 0);
        // Column 0 holds the names, which are fixed, and column 1 the values.
        EXPECT_FALSE(grid.item(easting, 0)->flags() & Qt::ItemIsEditable);
        grid.item(easting, 1)->setText("123456");
        dialog.ok();
    });
    EXPECT_EQ(run("navigate.datum_projection"), quorin::command_result::done);
    const auto& parameters = quorin::as_dem(*document.coordsys())->parameters();
    // The system knows the parameter by its own name, false_easting, and not by the label in the
    // grid. Its value is kept as text, so the comparison is between strings.
    const auto easting = std::ranges::find(parameters, "false_easting", &quorin::projection_parameter::name);
    ASSERT_NE(easting, parameters.end());
    EXPECT_EQ(easting->value, "123456");
}

TEST_F(datum_projection, a_parameter_that_is_no_number_is_refused_and_put_back) {
    look([this](test::dialog_driver& dialog) {
        dialog.set("System", "Custom").set("Projection", "Sinusoidal");
        auto& grid = dynamic_cast<QTableWidget&>(dialog.control("Parameters"));
        ASSERT_EQ(grid.rowCount(), 3);
        EXPECT_EQ(grid.item(0, 0)->text(), "Longitude of center");
        grid.item(0, 1)->setText("east");
        // The refusal comes with the change of the cell and doesn't wait for OK. By then the cell
        // already shows its previous value again.
        EXPECT_EQ(user.texts().back(), "Bad projection");
        EXPECT_EQ(grid.item(0, 1)->text(), "0");
        EXPECT_TRUE(dialog.is_open());
    });
    // The bad text leaves no trace in the journal, since the dialog was cancelled with nothing
    // applied.
    EXPECT_EQ(document.journal.position(), -1);
}

// Typed into the cell and then OK at once, before the cell was left: the dialog stays open on the cell.
TEST_F(datum_projection, ok_at_once_after_a_bad_cell_stays_open_on_the_cell) {
    // Number parsers commonly accept NaN and inf, and 1e999 is well formed but overflows a double,
    // so testing for digits alone would not be enough. The empty text stands for a value that was
    // deleted.
    for (const char* typed : {"NaN", "inf", "abc", "", "1e999"}) {
        look([&](test::dialog_driver& dialog) {
            dialog.set("System", "Custom").set("Projection", "Sinusoidal");
            auto& grid = dynamic_cast<QTableWidget&>(dialog.control("Parameters"));
            grid.setCurrentCell(0, 1);
            grid.editItem(grid.item(0, 1));
            // The editor belongs to the open cell. Text inserted there has not reached the item
            // yet, which is what sets this test apart from the one that calls setText().
            auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
            ASSERT_TRUE(editor) << typed;
            editor->selectAll();
            editor->insert(typed);
            EXPECT_EQ(dialog.refusal(), "Bad projection") << typed;
            EXPECT_TRUE(dialog.has_focus("Parameters")) << typed;
            EXPECT_EQ(grid.currentRow(), 0) << typed;
            EXPECT_EQ(grid.currentColumn(), 1) << typed;
            EXPECT_EQ(grid.item(0, 1)->text(), "0") << typed;
        });
        EXPECT_EQ(document.journal.position(), -1) << typed;
    }
    // A value that passes is taken from the open cell as well.
    user.expect("Datum/Projection", [](test::dialog_driver& dialog) {
        dialog.set("System", "Custom").set("Projection", "Sinusoidal");
        auto& grid = dynamic_cast<QTableWidget&>(dialog.control("Parameters"));
        grid.setCurrentCell(0, 1);
        grid.editItem(grid.item(0, 1));
        auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
        ASSERT_TRUE(editor);
        editor->selectAll();
        editor->insert("-5");
        dialog.ok();
    });
    EXPECT_EQ(run("navigate.datum_projection"), quorin::command_result::done);
    const auto& parameters = quorin::as_dem(*document.coordsys())->parameters();
    // Guards the access to the first element, which matches row 0 of the grid.
    ASSERT_FALSE(parameters.empty());
    EXPECT_EQ(parameters[0].value, "-5");
}

TEST_F(datum_projection, every_change_replays_exactly) {
    const auto choose = [this](const char* family, const char* zone) {
        // The step works on the document it is handed, which hides the fixture's member of the
        // same name, and so can be run on any copy. The two strings are literals and outlive the
        // step.
        return [this, family, zone](doc& document) {
            user.expect("Datum/Projection", [family, zone](test::dialog_driver& dialog) {
                dialog.set("System", family);
                // An empty zone means that the family has none to choose: Zone is hidden for
                // Latitude/longitude.
                if (*zone) dialog.set("Zone", zone);
                dialog.ok();
            });
            ASSERT_EQ(test::run_command("navigate.datum_projection", document), quorin::command_result::done);
        };
    };
    // The steps need georeferenced ground to start from, so the square is passed as the setup. The
    // second step brings the ground back to degrees, and so both directions of the conversion are
    // covered.
    test::expect_exact_undo({choose("UTM", "Zone 10 N"), choose("Latitude/longitude", "")},
                            [](doc& document) { make_one_degree_square(document); });
}

}  // namespace
