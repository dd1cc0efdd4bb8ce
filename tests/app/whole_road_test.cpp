// The road that a new user takes, through the whole program: a GeoTIFF comes in through File > Import, the camera
// flies, a brush, a selection and a filter change it, Undo and Redo go back and forth, the document is saved, closed
// and opened again, and File > Export writes a Binary Terrain that GDAL's own tools judge.
#include <gmock/gmock.h>

#include <QLabel>
#include <QMouseEvent>
#include <string>
#include <vector>

#include "settings/user_elevs.h"
#include "support/run_shell.h"
#include "support/running_app.h"
#include "tools/tool_manager.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::int_point;

constexpr int width = 48;
constexpr int breadth = 32;

// Metres above the sea: the ground rises eastwards by 3 m a post and southwards by 2 m, from 200 m at the north-west.
double ground(int column, int line) {
    return 200 + 3 * column + 2 * line;
}

// Posts 10 m apart in UTM zone 10, the north-west one at (500005, 4999995).
std::string ascii_grid() {
    std::string text = "ncols 48\nnrows 32\nxllcorner 500000\nyllcorner 4999680\ncellsize 10\n";
    for (int line = 0; line < breadth; ++line) {
        for (int column = 0; column < width; ++column) text += std::to_string(ground(column, line)) + " ";
        text += "\n";
    }
    return text;
}

void send_mouse(QWidget& window, QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, point, window.mapToGlobal(point), button, held, {});
    QCoreApplication::sendEvent(&window, &event);
}

void drag(QWidget& window, const std::vector<QPoint>& path) {
    send_mouse(window, QEvent::MouseButtonPress, path.front(), Qt::LeftButton, Qt::LeftButton);
    for (const QPoint point : path) send_mouse(window, QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
    send_mouse(window, QEvent::MouseButtonRelease, path.back(), Qt::LeftButton, Qt::NoButton);
    QTest::qWait(0);
}

struct whole_road : test::running_app {
    std::string run(const std::string& command) { return test::shell_output("cd " + folder.path() + " && " + command); }

    double exported_at(int column, int line) {
        return std::stod(
            run("gdallocationinfo -valonly worked.bt " + std::to_string(column) + " " + std::to_string(line)));
    }

    view& active_view() { return *window().active_view(); }

    // The map pane's pixel in the middle of a heixel.
    QPoint pixel_at(int_point heixel) {
        const map_pane& map = active_view().map();
        const int_point corner = map.grid_to_pane(heixel);
        const int half = map.zoom().numerator / 2;
        return {corner.x + half, corner.y + half};
    }

    void drag_on_map(const std::vector<int_point>& heixels) {
        std::vector<QPoint> path;
        for (const int_point heixel : heixels) path.push_back(pixel_at(heixel));
        drag(active_view().map().surface(), path);
    }

    // What the camera tool's settings say.
    std::string camera_label() {
        for (const QLabel* label : window().findChildren<QLabel*>()) {
            if (label->text().startsWith("Camera position: ")) return label->text().toStdString();
        }
        return {};
    }

    double real_at(int column, int row) {
        const doc& document = *get_active_document();
        return document.elevation_mapping()->to_real(document.hf.elevation(column, row));
    }
};

TEST_F(whole_road, from_import_to_export_the_elevations_follow_what_was_done) {
    folder.write("posts.asc", ascii_grid());
    run("gdal_translate -q -ot Float32 -a_srs EPSG:32610 posts.asc terrain.tif");

    user.expect("Import Elevation Data", [&](test::dialog_driver& dialog) {
        dialog.set("Format", "GeoTIFF (*.tif;*.tiff)").set("Path", folder.path("terrain.tif")).ok();
    });
    user.will_answer(quorin::answer::yes);
    test::run_command("file.import");
    settle();
    ASSERT_NE(get_active_document(), nullptr) << testing::PrintToString(user.texts());
    ASSERT_EQ(get_active_document()->hf.size(), (quorin::int_size{width, breadth}));
    // Rows may run either way; each heixel row is one line of the file.
    const bool north_first = std::abs(real_at(0, 0) - ground(0, 0)) < 1e-3;
    const auto line_of = [north_first](int row) { return north_first ? row : breadth - 1 - row; };
    ASSERT_NEAR(real_at(5, 7), ground(5, line_of(7)), 1e-3);
    test::run_command("selection.none");  // the import selected every post that was not void

    // A flight: the camera tool dragged across the scene.
    QWidget& scene = active_view().scene().surface();
    const quorin::FVector camera_before = active_view().camera.position;
    const std::string shown_before = camera_label();
    ASSERT_THAT(shown_before, testing::StartsWith("Camera position: "));
    const QPoint middle(scene.width() / 2, scene.height() / 2);
    drag(scene, {middle, middle + QPoint(20, -10), middle + QPoint(60, -30)});
    EXPECT_NE(quorin::FVector(active_view().camera.position), camera_before) << "the camera did not move";
    EXPECT_NE(camera_label(), shown_before) << "the tool settings still show where the camera was";

    // Flatten, with the mouse's full pressure, brings the middle of each dab to the primary elevation.
    test::run_command("tool.flatten");
    user_elevations().primary.text = "300 m";
    drag_on_map({{8, 8}, {8, 12}, {8, 16}, {8, 20}, {8, 24}});
    ASSERT_EQ(get_active_document()->journal.position(), 1);  // Select None, then the stroke
    EXPECT_NEAR(real_at(8, 8), 300, 1e-3);

    // A rectangle, raised by 7 m.
    test::run_command("tool.select_rect");
    drag_on_map({{28, 6}, {34, 12}, {40, 20}});
    user.expect("Elevate Heightfield",
                [](test::dialog_driver& dialog) { dialog.set("Raise or lower", "Raise").set("Amount", "7 m").ok(); });
    test::run_command("filter.elevate");
    EXPECT_NEAR(real_at(34, 12), ground(34, line_of(12)) + 7, 1e-3);
    test::run_command("edit.undo");
    EXPECT_NEAR(real_at(34, 12), ground(34, line_of(12)), 1e-3);
    test::run_command("edit.redo");
    EXPECT_NEAR(real_at(34, 12), ground(34, line_of(12)) + 7, 1e-3);

    user.expect_file(folder.path("worked.ter"));
    test::run_command("file.save_as");
    test::run_command("file.close");
    settle();
    ASSERT_EQ(get_active_document(), nullptr);
    user.expect_file(folder.path("worked.ter"));
    test::run_command("file.open");
    settle();
    ASSERT_NE(get_active_document(), nullptr);

    user.expect("Export Elevation Data", [&](test::dialog_driver& dialog) {
        dialog.set("Format", "Binary Terrain (*.bt)").set("Path", folder.path("worked.bt")).ok();
    });
    test::run_command("file.export");
    EXPECT_THAT(user.texts(), testing::ElementsAre(testing::HasSubstr("Proceed with import?")));

    const std::string described = run("gdalinfo worked.bt");
    EXPECT_THAT(described, testing::HasSubstr("Size is 48, 32"));
    EXPECT_THAT(described, testing::HasSubstr("Origin = (500000.000000000000000,5000000.000000000000000)"));
    EXPECT_THAT(described, testing::HasSubstr("Pixel Size = (10.000000000000000,-10.000000000000000)"));
    EXPECT_THAT(described, testing::HasSubstr("UTM zone 10N"));

    EXPECT_NEAR(exported_at(8, line_of(8)), 300, 1e-3);  // where the stroke began
    // Inside the rectangle, away from its edges, and far from the stroke and the rectangle.
    const std::vector<int_point> raised{{30, 8}, {34, 12}, {38, 18}, {31, 17}};
    const std::vector<int_point> untouched{{20, 2}, {47, 31}, {44, 10}, {30, 26}, {0, 31}, {25, 0}};
    for (const int_point post : raised) {
        EXPECT_NEAR(exported_at(post.x, line_of(post.y)), ground(post.x, line_of(post.y)) + 7, 1e-3)
            << post.x << ", " << post.y;
    }
    for (const int_point post : untouched) {
        EXPECT_NEAR(exported_at(post.x, line_of(post.y)), ground(post.x, line_of(post.y)), 1e-3)
            << post.x << ", " << post.y;
    }
}

}  // namespace
}  // namespace mesaform
