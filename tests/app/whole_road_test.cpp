// The road that a new user takes, through the whole program: a GeoTIFF comes in through File > Import, the camera
// flies, a brush, a selection and a filter change it, Undo and Redo go back and forth, the document is saved, closed
// and opened again, and File > Export writes a Binary Terrain that GDAL's own tools judge. A second road takes the
// shapes, a marker, the plug-ins of the user's plugins folder, a paste between two documents, a new coordinate system
// and the renderers, and GDAL judges the exports and the rendered picture. A third, on the real X server, gives a
// selection's elevations to another program as text, pastes another program's text as elevations, drags a
// floating piece across the map before dropping it, and makes a new document of that text. A fourth flies with the
// keys, draws, selects with an ellipse and the wand, moves a marker, pastes a piece from a second document, undoes and
// redoes each, and opens the saved day again from the recent files.
#include <gmock/gmock.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../pluginhost/module_files.h"
#include "platform/desktop/clipboard.h"
#include "pluginhost/plugin_manager.h"
#include "settings/user_elevs.h"
#include "support/run_shell.h"
#include "support/running_app.h"
#include "tools/tool_manager.h"
#include "tools/tool_settings_panel.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::int_point;

constexpr int width = 48;
constexpr int breadth = 32;
constexpr double spacing = 10;  // metres between posts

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

void send_mouse(QWidget& window, QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons held,
                Qt::KeyboardModifiers keys = {}) {
    QMouseEvent event(type, point, window.mapToGlobal(point), button, held, keys);
    QCoreApplication::sendEvent(&window, &event);
}

void drag(QWidget& window, const std::vector<QPoint>& path, Qt::KeyboardModifiers keys = {}) {
    send_mouse(window, QEvent::MouseButtonPress, path.front(), Qt::LeftButton, Qt::LeftButton, keys);
    for (const QPoint point : path) send_mouse(window, QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton, keys);
    send_mouse(window, QEvent::MouseButtonRelease, path.back(), Qt::LeftButton, Qt::NoButton, keys);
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

    void drag_on_map(const std::vector<int_point>& heixels, Qt::KeyboardModifiers keys = {}) {
        std::vector<QPoint> path;
        for (const int_point heixel : heixels) path.push_back(pixel_at(heixel));
        drag(active_view().map().surface(), path, keys);
    }

    // Imports the generated terrain as a user would, and returns whether its rows run north first.
    bool import_terrain() {
        folder.write("posts.asc", ascii_grid());
        run("gdal_translate -q -ot Float32 -a_srs EPSG:32610 posts.asc terrain.tif");
        user.expect("Import Elevation Data", [&](test::dialog_driver& dialog) {
            dialog.set("Format", "GeoTIFF (*.tif;*.tiff)").set("Path", folder.path("terrain.tif")).ok();
        });
        user.will_answer(quorin::answer::yes);
        test::run_command("file.import");
        settle();
        if (get_active_document() == nullptr) {
            ADD_FAILURE() << testing::PrintToString(user.texts());
            return true;
        }
        EXPECT_EQ(get_active_document()->hf.size(), (quorin::int_size{width, breadth}));
        return std::abs(real_at(0, 0) - ground(0, 0)) < 1e-3;
    }

    // Types into a field of the tool settings, found by the name of its label.
    void type_tool_setting(const QString& name, const QString& text) {
        for (QLineEdit* field : window().findChildren<QLineEdit*>()) {
            if (field->isHidden() || field->accessibleName() != name) continue;
            if (dynamic_cast<tool_settings_panel*>(field->parentWidget()) == nullptr) continue;
            field->setText(text);
            field->editingFinished();
            return;
        }
        ADD_FAILURE() << "no tool setting " << name.toStdString();
    }

    std::string exported(const std::string& file, int column, int line) {
        return run("gdallocationinfo -valonly " + file + " " + std::to_string(column) + " " + std::to_string(line));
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
    // Rows may run either way; each heixel row is one line of the file.
    const bool north_first = import_terrain();
    ASSERT_NE(get_active_document(), nullptr);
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

// How many posts of this rectangle hold this elevation, within a millimetre.
int posts_at(const doc& document, const quorin::int_rect& area, double metres) {
    int count = 0;
    for (int row = area.top; row <= area.bottom; ++row) {
        for (int column = area.left; column <= area.right; ++column)
            count +=
                std::abs(document.elevation_mapping()->to_real(document.hf.elevation(column, row)) - metres) < 1e-3;
    }
    return count;
}

// The post nearest to a marker of the document.
int_point post_of_marker(const doc& document, std::size_t index) {
    const quorin::CDVector& at = document.markers.all()[index]->position();
    return {static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.z))};
}

TEST_F(whole_road, a_day_of_keys_shapes_selections_markers_and_a_paste_comes_back_from_the_recent_files) {
    const bool north_first = import_terrain();
    ASSERT_NE(get_active_document(), nullptr);
    const auto line_of = [north_first](int row) { return north_first ? row : breadth - 1 - row; };
    test::run_command("selection.none");
    doc& worked = *get_active_document();
    viewframe* const worked_frame = window().active_frame();

    // The flight key goes forwards for as long as it is held; it is let go a few steps into the flight.
    struct let_go : quorin::listener {
        QWidget* view = nullptr;
        int steps = 0;
        void on_notify(int, void*) override {
            if (++steps == 5) QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, {}));
        }
    } release;
    release.view = &active_view();
    const quorin::FVector before = active_view().camera.position;
    active_view().scene().add_listener(&release);
    QKeyEvent forward(QEvent::KeyPress, Qt::Key_A, {});
    QCoreApplication::sendEvent(&active_view(), &forward);
    active_view().scene().remove_listener(&release);
    EXPECT_GE(release.steps, 5);
    EXPECT_GT(dot(active_view().camera.position - before, active_view().camera.orientation.forward), 0)
        << "the camera did not fly forwards";

    // A box outlined at 150 m, one post wide, taken back and given again.
    test::run_command("tool.box");
    type_tool_setting("Stroke width", "1 px");
    type_tool_setting("Stroke elevation", "150 m");
    drag_on_map({{4, 20}, {9, 24}, {14, 28}});
    const quorin::int_rect box{4, 20, 14, 28};
    ASSERT_EQ(posts_at(worked, box, 150), 11 * 9 - 9 * 7);
    test::run_command("edit.undo");
    EXPECT_EQ(posts_at(worked, box, 150), 0);
    test::run_command("edit.redo");
    EXPECT_EQ(posts_at(worked, box, 150), 11 * 9 - 9 * 7);

    // Text at the primary elevation floats from the clicked post, and stays once dropped.
    user_elevations().primary.text = "100 m";
    test::run_command("tool.text");
    user.expect("Text Tool", [](test::dialog_driver& dialog) {
        dialog.set("Font", "DejaVu Sans").set("Size", 10).set("Antialias", false).set("Text", "Hi").ok();
    });
    drag_on_map({{16, 6}});
    ASSERT_TRUE(worked.selection.is_floating());
    test::run_command("selection.defloat.replace");
    ASSERT_FALSE(worked.selection.is_floating());
    const quorin::int_rect text_area{16, 6, 47, 19};
    const int text_posts = posts_at(worked, text_area, 100);
    EXPECT_GT(text_posts, 10) << "the text left nothing";
    EXPECT_EQ(posts_at(worked, {0, 0, 15, 31}, 100) + posts_at(worked, {16, 0, 47, 5}, 100), 0)
        << "the text lies left of or above the clicked post";
    test::run_command("edit.undo");
    EXPECT_TRUE(worked.selection.is_floating());
    EXPECT_EQ(posts_at(worked, text_area, 100), 0);
    test::run_command("edit.redo");
    EXPECT_EQ(posts_at(worked, text_area, 100), text_posts);
    test::run_command("selection.none");

    // An ellipse takes its middle and leaves the corners of the dragged rectangle.
    test::run_command("tool.select_ellipse");
    drag_on_map({{32, 20}, {36, 24}, {42, 28}});
    for (const int_point post : {int_point{37, 24}, int_point{33, 24}, int_point{37, 21}})
        EXPECT_TRUE(worked.selection.is_selected_at(post)) << post.x << ", " << post.y;
    for (const int_point post : {int_point{32, 20}, int_point{42, 20}, int_point{32, 28}, int_point{42, 28}})
        EXPECT_FALSE(worked.selection.is_selected_at(post)) << post.x << ", " << post.y;
    test::run_command("edit.undo");
    EXPECT_FALSE(worked.selection.is_selected_at(37, 24));
    test::run_command("edit.redo");
    EXPECT_TRUE(worked.selection.is_selected_at(37, 24));

    // The wand, clicked on the box, takes its outline, which lies far below the ground around it, and nothing else.
    test::run_command("tool.magic_wand");
    drag_on_map({{4, 24}});
    int taken = 0;
    for (int row = 0; row < breadth; ++row) {
        for (int column = 0; column < width; ++column) {
            const bool on_outline = box.contains(column, row) &&
                                    (column == box.left || column == box.right || row == box.top || row == box.bottom);
            EXPECT_EQ(worked.selection.is_selected_at(column, row), on_outline) << column << ", " << row;
            taken += on_outline;
        }
    }
    EXPECT_EQ(taken, 36);
    test::run_command("selection.none");

    // Two markers made with Control; the first is dragged 6 posts east and 2 south, onto the ground there.
    test::run_command("tool.marker");
    drag_on_map({{20, 2}}, Qt::ControlModifier);
    drag_on_map({{40, 10}}, Qt::ControlModifier);
    ASSERT_EQ(worked.markers.all().size(), 2u);
    drag_on_map({{20, 2}, {23, 3}, {26, 4}});
    EXPECT_EQ(post_of_marker(worked, 0), (int_point{26, 4}));
    {
        // The ground is a plane, so it stands at the same height between the posts.
        const quorin::CDVector& at = worked.markers.all()[0]->position();
        const double line = north_first ? at.z : breadth - 1 - at.z;
        EXPECT_NEAR(worked.elevation_mapping()->to_real(at.y), 200 + 3 * at.x + 2 * line, 1e-2)
            << "the moved marker stands on the ground";
    }
    EXPECT_EQ(post_of_marker(worked, 1), (int_point{40, 10})) << "the marker that was not selected moved too";
    test::run_command("edit.undo");
    EXPECT_EQ(post_of_marker(worked, 0), (int_point{20, 2}));
    test::run_command("edit.redo");
    EXPECT_EQ(post_of_marker(worked, 0), (int_point{26, 4}));

    // A second document, whose raised piece is copied and pasted (Ctrl+V) into the first, then dragged to the
    // south-east corner and dropped there.
    import_terrain();
    ASSERT_NE(get_active_document(), &worked);
    test::run_command("tool.select_rect");  // with the marker tool, Select None would be the markers'
    test::run_command("selection.none");
    drag_on_map({{2, 2}, {5, 4}, {7, 5}});
    user.expect("Elevate Heightfield",
                [](test::dialog_driver& dialog) { dialog.set("Raise or lower", "Raise").set("Amount", "50 m").ok(); });
    test::run_command("filter.elevate");
    test::run_command("edit.copy");
    window().activate(*worked_frame);
    settle();
    ASSERT_EQ(get_active_document(), &worked);
    test::run_command("edit.paste");
    ASSERT_TRUE(worked.selection.is_floating());
    ASSERT_EQ(worked.selection.size(), (quorin::int_size{6, 4}));
    const int_point landing{40, 26};
    drag_on_map({worked.selection.float_offset() + int_point{1, 1}, landing + int_point{1, 1}});
    ASSERT_EQ(worked.selection.float_offset(), landing);
    test::run_command("selection.defloat.replace");
    test::run_command("selection.none");
    const auto pasted_piece_is_there = [&] {
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 6; ++column) {
                EXPECT_NEAR(real_at(landing.x + column, landing.y + row), ground(2 + column, line_of(2 + row)) + 50,
                            1e-3)
                    << column << ", " << row;
            }
        }
    };
    pasted_piece_is_there();
    for (int step = 0; step < 4; ++step) test::run_command("edit.undo");  // Select None, Defloat, the drag, the paste
    EXPECT_FALSE(worked.selection.is_floating());
    EXPECT_NEAR(real_at(landing.x, landing.y), ground(landing.x, line_of(landing.y)), 1e-3);
    for (int step = 0; step < 4; ++step) test::run_command("edit.redo");
    pasted_piece_is_there();

    // Saved, both closed as at the end of the day, and opened again from the first entry of the recent files.
    user.expect_file(folder.path("day.ter"));
    test::run_command("file.save_as");
    test::run_command("file.close");
    user.will_answer(quorin::answer::no);
    test::run_command("file.close");
    settle();
    ASSERT_EQ(get_active_document(), nullptr);
    test::run_command("file.recent_1");
    settle();
    ASSERT_NE(get_active_document(), nullptr);
    doc& again = *get_active_document();
    EXPECT_EQ(posts_at(again, box, 150), 36) << "the box";
    EXPECT_EQ(posts_at(again, text_area, 100), text_posts) << "the text";
    ASSERT_EQ(again.markers.all().size(), 2u) << "the markers";
    EXPECT_EQ(post_of_marker(again, 0), (int_point{26, 4}));
    EXPECT_EQ(post_of_marker(again, 1), (int_point{40, 10}));
    pasted_piece_is_there();
    EXPECT_THAT(user.texts(), testing::Each(testing::AnyOf(testing::HasSubstr("Proceed with import?"),
                                                           testing::StartsWith("Save changes to "))));
}

// On the real X server, whose clipboard other programs share: xclip stands for another program.
struct whole_road_on_display : whole_road {
    ~whole_road_on_display() override {
        owner.kill();
        owner.waitForFinished();
    }

    // What another program reads from the clipboard as text. We keep answering the X server while it reads.
    static std::string read_from_outside() {
        QProcess reader;
        reader.start("xclip", {"-o", "-selection", "clipboard", "-t", "UTF8_STRING"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }));
        return reader.readAllStandardOutput().toStdString();
    }

    // Another program puts text on the clipboard, and owns it until the test ends.
    void offer_from_outside(const std::string& text) {
        owner.start("xclip", {"-quiet", "-selection", "clipboard"});
        owner.write(text.c_str());
        owner.closeWriteChannel();
        // Until the news of the new owner arrives, the clipboard may still seem to hold what we put there.
        ASSERT_TRUE(QTest::qWaitFor([&text] {
            quorin::clipboard board;
            return board.has_format(quorin::clipboard::text_format()) && board.get_text() == text;
        }));
    }

    QProcess owner;
};

TEST_F(whole_road_on_display, elevations_go_to_another_program_and_come_back_and_a_dragged_piece_lands) {
    const bool north_first = import_terrain();
    ASSERT_NE(get_active_document(), nullptr);
    const auto line_of = [north_first](int row) { return north_first ? row : breadth - 1 - row; };
    test::run_command("selection.none");
    doc& document = *get_active_document();

    // A rectangle copied as text: tabs between posts and a line for each row, read by another program.
    test::run_command("tool.select_rect");
    drag_on_map({{10, 4}, {12, 5}, {14, 6}});
    const quorin::int_rect copied = document.selection.selection_bounds();
    ASSERT_TRUE(copied.has_cells());
    test::run_command("edit.copy_text");
    std::istringstream lines(read_from_outside());
    int rows = 0;
    for (std::string line; std::getline(lines, line); ++rows) {
        std::istringstream numbers(line);
        int columns = 0;
        for (double raw = 0; numbers >> raw; ++columns) {
            const int column = copied.left + columns;
            const int row = copied.top + rows;
            EXPECT_NEAR(document.elevation_mapping()->to_real(raw), ground(column, line_of(row)), 1e-2)
                << column << ", " << row;
        }
        EXPECT_EQ(columns, copied.width()) << "row " << rows;
    }
    EXPECT_EQ(rows, copied.height());
    test::run_command("selection.none");

    // Text from another program becomes elevations: one in the text is a metre above the mapping's raw zero.
    offer_from_outside("1\t2\t3\n4\t5\t6\n");
    user.expect("Paste Text Elevations",
                [](test::dialog_driver& dialog) { dialog.set("Text elevation", "1").set("Elevation", "1 m").ok(); });
    test::run_command("edit.paste");
    ASSERT_TRUE(document.selection.is_floating()) << testing::PrintToString(user.texts());
    ASSERT_EQ(document.selection.size(), (quorin::int_size{3, 2}));
    // It floats in the middle of the map pane, which may lie off the ground; the mouse brings it onto the ground.
    const quorin::int_point pasted = document.selection.float_offset();
    const quorin::int_point landing{20, 20};
    drag_on_map({pasted + int_point{1, 1}, landing + int_point{1, 1}});
    ASSERT_EQ(document.selection.float_offset(), landing);
    const double zero = document.elevation_mapping()->to_real(0);
    test::run_command("selection.defloat.replace");
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(real_at(landing.x + column, landing.y + row) - zero, 1 + column + 3 * row, 1e-3)
                << column << ", " << row;
    }
    test::run_command("selection.none");

    // A piece lifted, dragged by the mouse 6 posts east and 9 south in the map, and dropped there.
    test::run_command("tool.select_rect");
    drag_on_map({{30, 4}, {33, 6}, {36, 8}});
    const quorin::int_rect lifted = document.selection.selection_bounds();
    ASSERT_TRUE(lifted.has_cells());
    test::run_command("selection.float");
    ASSERT_TRUE(document.selection.is_floating());
    drag_on_map({{33, 6}, {35, 10}, {39, 15}});
    EXPECT_EQ(document.selection.float_offset(), (quorin::int_point{lifted.left + 6, lifted.top + 9}));
    test::run_command("selection.defloat.replace");
    ASSERT_FALSE(document.selection.is_floating());
    for (const int_point post : {int_point{lifted.left, lifted.top}, int_point{lifted.right, lifted.bottom},
                                 int_point{(lifted.left + lifted.right) / 2, lifted.top + 1}}) {
        EXPECT_NEAR(real_at(post.x + 6, post.y + 9), ground(post.x, line_of(post.y)), 1e-3) << post.x << ", " << post.y;
    }
    EXPECT_NEAR(real_at(2, 28), ground(2, line_of(28)), 1e-3) << "far from everything";

    // The other program's text, still on the clipboard, as a document of its own: a post for each number, and since
    // every post got one, nothing is left selected.
    test::run_command("file.new_from_clipboard");
    settle();
    ASSERT_NE(get_active_document(), &document);
    const doc& from_text = *get_active_document();
    ASSERT_EQ(from_text.hf.size(), (quorin::int_size{3, 2}));
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            EXPECT_NEAR(from_text.hf.elevation(column, row), 1 + column + 3 * row, 1e-6) << column << ", " << row;
        }
    }
    EXPECT_FALSE(from_text.selection.has_selection());
    EXPECT_THAT(user.texts(), testing::ElementsAre(testing::HasSubstr("Proceed with import?")));
}

// Where a corner of a post in UTM zone 10 lies in longitude and latitude, by GDAL's reckoning.
std::pair<double, double> longitude_latitude(double easting, double northing) {
    const std::string out = test::shell_output("echo " + std::to_string(easting) + " " + std::to_string(northing) +
                                               " | gdaltransform -s_srs EPSG:32610 -t_srs EPSG:4326");
    std::istringstream read(out);
    double longitude = 0;
    double latitude = 0;
    read >> longitude >> latitude;
    return {longitude, latitude};
}

// The two numbers in brackets after this text in what gdalinfo printed.
std::pair<double, double> bracketed(const std::string& described, const std::string& after) {
    const std::size_t at = described.find(after + " = (");
    if (at == std::string::npos) return {NAN, NAN};
    std::istringstream read(described.substr(at + after.size() + 4));
    double first = 0;
    double second = 0;
    char comma = 0;
    read >> first >> comma >> second;
    return {first, second};
}

// The plug-ins of the test kit, installed in the user's plugins folder as a user would.
struct whole_road_with_plugins : whole_road {
    void SetUp() override {
        module = test::install_module("testkit.mtf");
        whole_road::SetUp();
    }
    void TearDown() override {
        unregister_plugins();
        std::filesystem::remove(module);  // the tests after this one start without it
    }

    std::string module;
};

TEST_F(whole_road_with_plugins, shapes_markers_plugins_a_new_georeference_and_renders_go_into_the_export) {
    const bool north_first = import_terrain();
    ASSERT_NE(get_active_document(), nullptr);
    const auto line_of = [north_first](int row) { return north_first ? row : breadth - 1 - row; };
    test::run_command("selection.none");

    // A box outlined at 150 m, one post wide.
    test::run_command("tool.box");
    type_tool_setting("Stroke width", "1 px");
    type_tool_setting("Stroke elevation", "150 m");
    drag_on_map({{4, 20}, {9, 24}, {14, 28}});
    EXPECT_NEAR(real_at(4, 24), 150, 1e-3);
    EXPECT_NEAR(real_at(9, 20), 150, 1e-3);
    EXPECT_NEAR(real_at(9, 24), ground(9, line_of(24)), 1e-3) << "the box is not filled";

    // Text, which floats as a selection from the clicked post; once dropped, it is raised by 7 m.
    test::run_command("tool.text");
    user.expect("Text Tool", [](test::dialog_driver& dialog) {
        dialog.set("Font", "DejaVu Sans").set("Size", 10).set("Antialias", false).set("Text", "Hi").ok();
    });
    drag_on_map({{16, 8}});
    ASSERT_TRUE(get_active_document()->selection.is_floating());
    test::run_command("selection.defloat.replace");
    user.expect("Elevate Heightfield",
                [](test::dialog_driver& dialog) { dialog.set("Raise or lower", "Raise").set("Amount", "7 m").ok(); });
    test::run_command("filter.elevate");
    test::run_command("selection.none");

    // A marker, made with Control.
    test::run_command("tool.marker");
    drag_on_map({{20, 4}}, Qt::ControlModifier);
    ASSERT_EQ(get_active_document()->markers.all().size(), 1u);

    // The test kit's filter adds one to every post, and its tool one where it is pressed: one grid unit each, which is
    // the posts' spacing.
    choose_menu_item("Add One");
    EXPECT_NEAR(real_at(34, 12), ground(34, line_of(12)) + spacing, 1e-3);
    EXPECT_NEAR(real_at(4, 24), 150 + spacing, 1e-3);
    for (const auto& each : toolbox().all()) {
        if (each && each->name() == "Etch") toolbox().select_tool(each->id());
    }
    drag_on_map({{44, 28}});
    EXPECT_NEAR(real_at(44, 28), ground(44, line_of(28)) + 2 * spacing, 1e-3);
    test::run_command("edit.undo");
    EXPECT_NEAR(real_at(44, 28), ground(44, line_of(28)) + spacing, 1e-3);
    test::run_command("edit.redo");
    EXPECT_NEAR(real_at(44, 28), ground(44, line_of(28)) + 2 * spacing, 1e-3);

    // A piece copied into a second import of the same ground lands, pasted by its georeference, on the same posts.
    test::run_command("tool.select_rect");
    drag_on_map({{28, 6}, {34, 12}, {40, 20}});
    test::run_command("edit.copy");
    test::run_command("selection.none");
    doc* const worked = get_active_document();
    import_terrain();
    ASSERT_NE(get_active_document(), worked);
    test::run_command("selection.none");
    test::run_command("edit.paste_positionally");
    ASSERT_TRUE(get_active_document()->selection.is_floating());
    test::run_command("selection.defloat.replace");
    test::run_command("selection.none");  // the export takes the whole ground
    user.expect("Export Elevation Data", [&](test::dialog_driver& dialog) {
        dialog.set("Format", "Binary Terrain (*.bt)").set("Path", folder.path("pasted.bt")).ok();
    });
    test::run_command("file.export");
    for (const int_point post : {int_point{29, 7}, int_point{34, 12}, int_point{39, 19}}) {
        EXPECT_NEAR(std::stod(exported("pasted.bt", post.x, line_of(post.y))),
                    ground(post.x, line_of(post.y)) + spacing, 1e-3)
            << post.x << ", " << post.y;
    }
    for (const int_point post : {int_point{26, 12}, int_point{34, 22}, int_point{4, 24}, int_point{44, 28}}) {
        EXPECT_NEAR(std::stod(exported("pasted.bt", post.x, line_of(post.y))), ground(post.x, line_of(post.y)), 1e-3)
            << post.x << ", " << post.y;
    }
    user.will_answer(quorin::answer::no);
    test::run_command("file.close");
    settle();
    ASSERT_EQ(get_active_document(), worked);

    // Longitudes and latitudes, exported and judged by GDAL, then undone.
    user.expect("Datum/Projection",
                [](test::dialog_driver& dialog) { dialog.set("System", "Latitude/longitude").ok(); });
    test::run_command("navigate.datum_projection");
    user.expect("Export Elevation Data", [&](test::dialog_driver& dialog) {
        dialog.set("Format", "Binary Terrain (*.bt)").set("Path", folder.path("geographic.bt")).ok();
    });
    test::run_command("file.export");
    {
        const std::string described = run("gdalinfo geographic.bt");
        EXPECT_THAT(described, testing::HasSubstr("Size is 48, 32"));
        EXPECT_THAT(described, testing::HasSubstr("WGS 84"));
        const auto [west, north] = longitude_latitude(500000, 5000000);
        const auto [east, south] = longitude_latitude(500480, 4999680);
        const auto [origin_x, origin_y] = bracketed(described, "Origin");
        const auto [pixel_x, pixel_y] = bracketed(described, "Pixel Size");
        EXPECT_NEAR(origin_x, west, 1e-5);
        EXPECT_NEAR(origin_y, north, 1e-5);
        EXPECT_NEAR(origin_x + width * pixel_x, east, 1e-5);
        EXPECT_NEAR(origin_y + breadth * pixel_y, south, 1e-5);
        EXPECT_NEAR(std::stod(exported("geographic.bt", 34, line_of(12))), ground(34, line_of(12)) + spacing, 1e-3);
    }
    test::run_command("edit.undo");

    // A raytrace of the scene into a TIFF file, and a scanline rendering of the pane.
    user.expect("Raytrace Scene to Disk",
                [](test::dialog_driver& dialog) { dialog.press("Change").set("Size", 96).set("by", 64).ok(); });
    user.expect("Raytrace to Bitmap",
                [&](test::dialog_driver& dialog) { dialog.set("File", folder.path("scene.tif")).ok(); });
    test::run_command("scene.raytrace_to_disk");
    {
        const std::string described = run("gdalinfo scene.tif");
        EXPECT_THAT(described, testing::HasSubstr("Size is 96, 64"));
        EXPECT_THAT(described, testing::HasSubstr("Band 3 Block=96x"));
        EXPECT_THAT(described, testing::HasSubstr("Type=Byte"));
        EXPECT_NE(run("gdallocationinfo -valonly scene.tif 48 0"), run("gdallocationinfo -valonly scene.tif 48 32"))
            << "the picture is of one colour: sky above the ground that the camera looks at";
    }
    user.expect_ok("Scanline Scene Rendering");
    test::run_command("scene.render_scanline");

    user.expect_file(folder.path("worked.ter"));
    test::run_command("file.save_as");
    test::run_command("file.close");
    settle();
    ASSERT_EQ(get_active_document(), nullptr);
    user.expect_file(folder.path("worked.ter"));
    test::run_command("file.open");
    settle();
    ASSERT_NE(get_active_document(), nullptr);
    ASSERT_EQ(get_active_document()->markers.all().size(), 1u) << "the marker was not kept";
    EXPECT_NEAR(get_active_document()->markers.all()[0]->position().x, 20, 1);

    user.expect("Export Elevation Data", [&](test::dialog_driver& dialog) {
        dialog.set("Format", "Binary Terrain (*.bt)").set("Path", folder.path("worked.bt")).ok();
    });
    test::run_command("file.export");
    const std::string described = run("gdalinfo worked.bt");
    EXPECT_THAT(described, testing::HasSubstr("Origin = (500000.000000000000000,5000000.000000000000000)"));
    EXPECT_THAT(described, testing::HasSubstr("UTM zone 10N"));
    EXPECT_NEAR(exported_at(4, line_of(24)), 150 + spacing, 1e-3);
    EXPECT_NEAR(exported_at(9, line_of(24)), ground(9, line_of(24)) + spacing, 1e-3);
    EXPECT_NEAR(exported_at(34, line_of(12)), ground(34, line_of(12)) + spacing, 1e-3);
    EXPECT_NEAR(exported_at(44, line_of(28)), ground(44, line_of(28)) + 2 * spacing, 1e-3);
    EXPECT_THAT(user.texts(),
                testing::Contains("Raytracing to disk file \"" + folder.path("scene.tif") + "\" completed."));
}

}  // namespace
}  // namespace mesaform
