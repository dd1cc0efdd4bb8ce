// Opening a terrain file made by another program in the running program.
#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/running_app.h"
#include "tools/tool_manager.h"
#include "tools/view_tools/marker_edits.h"
#include "views/files/view_file.h"
#include "views/map/map_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

using opening = test::running_app;
using test::run_command;

void put_int16(std::string& bytes, int value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

void put_float(std::string& bytes, float value) {
    char stored[4];
    std::memcpy(stored, &value, 4);  // the file is little-endian, as this machine is
    bytes.append(stored, 4);
}

// A Terragen terrain of 3 x 2 posts spaced 1 m, whose real elevations are 10 to 60 m: with a height scale of 16384
// each stored level is a quarter of a metre.
std::string terragen_terrain() {
    std::string bytes = "TERRAGENTERRAIN ";
    bytes += "SIZE";
    put_int16(bytes, 1);
    put_int16(bytes, 0);
    bytes += "XPTS";
    put_int16(bytes, 3);
    put_int16(bytes, 0);
    bytes += "YPTS";
    put_int16(bytes, 2);
    put_int16(bytes, 0);
    bytes += "SCAL";
    for (int axis = 0; axis < 3; ++axis) put_float(bytes, 1.0f);  // metres a unit, across and up
    bytes += "ALTW";
    put_int16(bytes, 16384);
    put_int16(bytes, 0);
    for (const int metres : {10, 20, 30, 40, 50, 60}) put_int16(bytes, metres * 4);
    return bytes + "EOF ";
}

// File > Open reads a terrain that another program wrote, through the heightfield formats that start-up installs.
TEST_F(opening, a_terrain_file_made_elsewhere_opens_at_its_elevations) {
    folder.write("hills.ter", terragen_terrain());
    user.expect_file(folder.path("hills.ter"));
    user.will_answer(quorin::answer::yes);  // to the warning that saving writes our own format
    test::run_command("file.open");
    settle();

    ASSERT_EQ(open_documents().size(), 1u) << testing::PrintToString(user.texts());
    EXPECT_THAT(user.texts(), testing::ElementsAre(testing::HasSubstr("is a Terragen terrain")));
    const doc& terrain = *get_active_document();
    ASSERT_EQ(terrain.hf.width(), 3);
    ASSERT_EQ(terrain.hf.breadth(), 2);
    ASSERT_NE(terrain.elevation_mapping(), nullptr);
    std::vector<double> real;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            real.push_back(terrain.elevation_mapping()->to_real(terrain.hf.elevation(column, row)));
        }
    }
    // Rows run north to south or south to north; either way each row keeps its posts.
    const std::vector<double> north_first{10, 20, 30, 40, 50, 60};
    const std::vector<double> south_first{40, 50, 60, 10, 20, 30};
    const auto near = [](const std::vector<double>& expected) {
        std::vector<testing::Matcher<double>> posts;
        for (const double value : expected) posts.push_back(testing::DoubleNear(value, 0.01));
        return testing::ElementsAreArray(posts);
    };
    EXPECT_THAT(real, testing::AnyOf(near(north_first), near(south_first)));
}

// Markers are placed with the marker tool, which shows them on the map; whether the map shows them is the view's, and
// only a view file keeps it. A document that holds markers opens with them shown, as when it was saved, unless the
// view file beside it says otherwise.
TEST_F(opening, a_document_with_markers_shows_them_on_the_map_as_when_it_was_saved) {
    for (const bool hidden_by_view_file : {false, true}) {
        SCOPED_TRACE(hidden_by_view_file ? "hidden by its view file" : "without a view file");
        for (const char* name : {"marked.ter", "marked.mvw"}) std::filesystem::remove(folder.path(name));
        doc& document = new_document();
        toolbox().select_tool(tool_id::marker);
        for (const double column : {4.0, 12.0, 20.0}) {
            document.perform_edit(std::make_unique<create_marker_edit>(quorin::DVector{column, 0, column}));
        }
        toolbox().select_tool(tool_id::camera);
        view& shown = *window().active_view();
        ASSERT_TRUE(shown.map().markers_do());
        if (hidden_by_view_file) {
            shown.map().set_markers_do(false, display_change::store_only);
            write_view_file(shown, quorin::pathspec(folder.path("marked.mvw")));
        }
        user.expect_file(folder.path("marked.ter"));
        run_command("file.save_as");
        run_command("file.close");
        settle();

        user.expect_file(folder.path("marked.ter"));
        run_command("file.open");
        settle();
        const view& opened = *window().active_view();
        EXPECT_EQ(opened.document().markers.count(), 3);
        EXPECT_EQ(opened.map().markers_do(), !hidden_by_view_file);
        EXPECT_EQ(toolbox().current_tool_id(), tool_id::camera);
        run_command("file.close");
        settle();
    }
}

}  // namespace
}  // namespace mesaform
