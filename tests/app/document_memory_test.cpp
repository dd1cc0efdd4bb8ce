// What an open document costs in memory, and that closing it gives that back.
#include <gmock/gmock.h>

#include <fstream>
#include <string>

#include "foundation/memory/memory_manager.h"
#include "settings/prefs.h"
#include "support/running_app.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

using test::run_command;

std::size_t tracked_bytes() {
    return quorin::memory_manager::instance().total_bytes();
}

// The resident memory of this process, only to be shown: it moves with whatever the libraries keep.
std::size_t resident_bytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
    }
    return 0;
}

struct document_memory_on_display : test::running_app {
    // A new document of this size, shown in both panes and drawn in each.
    void open_drawn(int width, int breadth) {
        new_document(width, breadth);
        view& shown = *window().active_view();
        shown.map().paint();
        shown.scene().RenderUsingOpenGL();
        settle();
    }

    // The same, raytraced in the scene pane; false if the raytrace left no hits behind.
    bool open_raytraced(int width, int breadth) {
        open_drawn(width, breadth);
        user.expect_ok("Raytrace Scene");
        run_command("scene.raytrace");
        settle();
        const scene_pane& scene = window().active_view()->scene();
        return scene.hitmap.matches(scene.picture_size().width, scene.picture_size().height);
    }
};

// The new dialog tells the user that a document takes at most 4.25 times its grid's bytes, and what it takes
// goes back when it is closed.
TEST_F(document_memory_on_display, a_large_document_takes_what_the_new_dialog_says_and_gives_it_back) {
    preferences().memory.max_safe_document_mb = 4096;  // spares the warning of a large document
    open_drawn(64, 64);
    const std::size_t small = tracked_bytes();
    const std::size_t small_resident = resident_bytes();

    constexpr int side = 4096;
    constexpr double grid_bytes = sizeof(float) * double(side) * side;
    open_drawn(side, side);
    const std::size_t large = tracked_bytes();
    const std::size_t large_resident = resident_bytes();

    run_command("file.close");
    settle();
    const std::size_t closed = tracked_bytes();

    RecordProperty("tracked_ratio", std::to_string((large - small) / grid_bytes));
    RecordProperty("resident_ratio", std::to_string((double(large_resident) - double(small_resident)) / grid_bytes));
    EXPECT_LE(large - small, 4.25 * grid_bytes);
    EXPECT_GE(large - small, grid_bytes);  // the grid itself is tracked
    EXPECT_EQ(closed, small);
}

// A raytrace keeps its picture and the hits behind it, which grow with the pane, not with the grid: a large document
// after one takes at most 5 times its grid's bytes more than a small one, and closing it gives all of it back.
TEST_F(document_memory_on_display, a_raytraced_large_document_stays_within_five_grids_and_gives_it_back) {
    preferences().memory.max_safe_document_mb = 4096;
    ASSERT_TRUE(open_raytraced(64, 64));
    const std::size_t small = tracked_bytes();

    constexpr int side = 4096;
    constexpr double grid_bytes = sizeof(float) * double(side) * side;
    ASSERT_TRUE(open_raytraced(side, side));
    const std::size_t large = tracked_bytes();

    run_command("file.close");
    settle();
    const std::size_t closed = tracked_bytes();

    // The small document's pane may drop its hits once the large one covers it, so what the large one takes is
    // measured against what is left when it is closed.
    RecordProperty("tracked_ratio", std::to_string((double(large) - double(closed)) / grid_bytes));
    EXPECT_LE(double(large) - double(closed), 5 * grid_bytes);
    EXPECT_GE(double(large) - double(closed), grid_bytes);
    EXPECT_LE(closed, small);
}

}  // namespace
}  // namespace mesaform
