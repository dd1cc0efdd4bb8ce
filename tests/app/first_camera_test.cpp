// The camera of a document window that File > Open makes: the document's own when it stores one, else one that shows
// the whole terrain in the scene pane as the window shows it.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "support/running_app.h"
#include "support/view_fixture.h"
#include "tools/tool_manager.h"
#include "views/files/view_file.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"

namespace mesaform {
namespace {

using quorin::camera;
using test::run_command;

struct first_camera : test::running_app {
    void SetUp() override {
        running_app::SetUp();
        // A tall window, whose scene pane is far from the shape of a picture that nobody has laid out yet.
        window().resize(700, 1000);
        settle();
    }

    // As New from Clipboard makes it of a table of five columns and four rows, from 100 to 530.
    doc& small_tall_document() {
        doc& document = new_document(5, 4);
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 5; ++column) {
                document.hf.set_elevation(column, row, row == 3 && column == 4 ? 530 : 100 + 22 * (5 * row + column));
            }
        }
        document.hf.update_range();
        return document;
    }

    void save_and_close() {
        user.expect_file(folder.path("small.ter"));
        run_command("file.save_as");
        run_command("file.close");
        settle();
        ASSERT_EQ(get_active_document(), nullptr);
    }

    view& reopen() {
        user.expect_file(folder.path("small.ter"));
        run_command("file.open");
        settle();
        view* opened = window().active_view();
        EXPECT_NE(opened, nullptr);
        return *opened;
    }

    // Viewpoints keep their axes in 16.16 fixed point.
    static void expect_same(const camera& seen, const camera& stored) {
        constexpr float fixed_step = 1.0f / 65536;
        EXPECT_EQ(seen.position, stored.position);
        for (const auto axis : {&quorin::CFMatrix::right, &quorin::CFMatrix::up, &quorin::CFMatrix::forward}) {
            EXPECT_LE((seen.orientation.*axis - stored.orientation.*axis).length(), fixed_step);
        }
    }
};

TEST_F(first_camera, shows_the_whole_of_a_small_tall_terrain_in_the_pane_as_the_window_shows_it) {
    small_tall_document();
    save_and_close();
    view& opened = reopen();
    const quorin::int_size picture = opened.scene().picture_size();
    ASSERT_LT(picture.width, picture.height) << "the pane is tall";
    EXPECT_TRUE(test::sees_the_whole_terrain(opened.scene(), opened.camera));
}

// The window may still change its shape once a document window is in it: a tool's settings panel is laid out at the
// next idle pass, and the user may make the window wider. Until something moves it, the default camera is framed
// again for the picture's new shape; a camera that was moved stays where it is.
TEST_F(first_camera, follows_the_shape_of_the_pane_until_it_is_moved) {
    window().resize(1280, 800);
    settle();
    small_tall_document();
    save_and_close();
    toolbox().select_tool(tool_id::rectangle);
    view& opened = reopen();
    settle();
    EXPECT_TRUE(test::sees_the_whole_terrain(opened.scene(), opened.camera)) << "after the first idle pass";

    window().resize(1800, 700);
    settle();
    const quorin::int_size wider = opened.scene().picture_size();
    ASSERT_GT(wider.width, 2 * wider.height);
    EXPECT_TRUE(test::sees_the_whole_terrain(opened.scene(), opened.camera)) << "in a wider pane";

    opened.camera.position.y += 100;
    const camera moved = opened.camera;
    window().resize(700, 1000);
    settle();
    EXPECT_EQ(opened.camera.position, moved.position);
}

// A camera that the user stored is kept as stored, whether the document holds it as its first viewpoint or the view
// file beside it does.
TEST_F(first_camera, is_the_one_that_the_document_or_its_view_file_stores) {
    camera stored;
    stored.position = {10, 700, 3};
    stored.look_at({1, 320, -1});

    const struct {
        const char* name;
        void (*store)(view&, const std::string& document_path);
    } keepers[] = {
        {"first viewpoint", [](view&, const std::string&) { run_command("navigate.set_viewpoint.1"); }},
        {"view file",
         [](view& shown, const std::string& document_path) {
             write_view_file(shown, quorin::pathspec(document_path).with_extension(view_file_extension));
         }},
    };
    for (const auto& keeper : keepers) {
        SCOPED_TRACE(keeper.name);
        for (const char* name : {"small.ter", "small.mvw"}) std::filesystem::remove(folder.path(name));
        small_tall_document();
        view& shown = *window().active_view();
        shown.camera.assign(stored);
        keeper.store(shown, folder.path("small.ter"));
        save_and_close();
        expect_same(reopen().camera, stored);
        run_command("file.close");
        settle();
    }
}

// Opening changes nothing in the view: one named after its own view file opens without the mark of a changed view,
// though its camera is the document's first viewpoint.
TEST_F(first_camera, leaves_the_view_unchanged_when_it_takes_the_stored_viewpoint) {
    small_tall_document();
    view& shown = *window().active_view();
    shown.camera.position = {10, 700, 3};
    shown.camera.look_at({1, 320, -1});
    run_command("navigate.set_viewpoint.1");
    const camera stored = shown.camera;
    save_and_close();
    write_view_file(reopen(), quorin::pathspec(folder.path("small.mvw")));
    run_command("file.close");
    settle();

    view& opened = reopen();
    expect_same(opened.camera, stored);
    EXPECT_FALSE(opened.modified());
    EXPECT_EQ(opened.windowTitle().toStdString(), "small.ter : small @ " + opened.map().zoom_text());
}

}  // namespace
}  // namespace mesaform
