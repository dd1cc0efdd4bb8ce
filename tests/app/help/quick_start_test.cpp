// The Quick Start tells a new user what a saved document keeps; a document saved and opened again keeps just that.
#include <gmock/gmock.h>

#include "app/files/file_commands.h"
#include "foundation/files/diskfile.h"
#include "support/running_app.h"
#include "ui/dialogs/help_window.h"

namespace mesaform {
namespace {

using quick_start = test::running_app;

// Checks the sentence on the page first, then makes a document with one of each thing that it
// names, saves and discards it, and opens the file again to compare.
TEST_F(quick_start, says_what_a_saved_document_keeps) {
    const std::string page = quorin::read_whole_file(quorin::help_file("intro/quickstart/index.htm"));
    // The line break within the text is the page's own, so wrapping that paragraph differently
    // fails here.
    EXPECT_THAT(page, testing::HasSubstr("elevations together with the markers, the water level and the coordinate "
                                         "system. The selection is not kept in the\ndocument"));

    doc& document = new_document();
    document.hf.store_clamped(document.hf.post(3, 4), 25);
    document.markers.append(document.markers.new_marker());
    document.set_water_level(5);
    test::run_command("selection.all");
    // Without a selection now, its absence at the end would prove nothing.
    ASSERT_TRUE(document.selection.has_selection());
    const std::string path = folder.path("kept.ter");
    document.save_as(path);
    // The first document goes before the file is opened, so the values checked below come from the
    // file.
    window().discard_document(document);
    settle();

    open_document_file(window(), path);
    settle();
    const doc& opened = *get_active_document();
    EXPECT_EQ(opened.hf.elevation(3, 4), 25);
    EXPECT_EQ(opened.markers.count(), 1);
    EXPECT_EQ(opened.water_level(), 5);
    EXPECT_FALSE(opened.selection.has_selection());
}

}  // namespace
}  // namespace mesaform
