// The macro words that copy: they run in their turn, leave the journal alone, and keep what they copied.
#include "formats/clipboard/copy_actions.h"

#include <gmock/gmock.h>

#include "formats/clipboard/clipboard_commands.h"
#include "formats/clipboard/clipboard_copy.h"
#include "foundation/memory/memory_manager.h"
#include "foundation/memory/tracked_array.h"
#include "platform/desktop/clipboard.h"
#include "support/edits_fixture.h"

namespace mesaform {
namespace {

using quorin::clipboard;
using testing::IsEmpty;

class copy_actions : public test::edits_fixture {
protected:
    // Runs before each test body: the words must be registered before a macro can use them, and
    // the clipboard outlives a single test, so it is emptied to keep an earlier copy from
    // satisfying or spoiling a check.
    copy_actions() {
        add_copy_macro_keywords();
        clipboard().empty();
    }
};

TEST_F(copy_actions, the_selected_heightfield_goes_to_the_clipboard_between_two_edits) {
    // The second grid selects columns 1 and 2 in both rows, which is why a 2 by 2 block is
    // expected from a 3 by 2 terrain.
    test::set_terrain(document, {{1, 2, 3}, {4, 5, 6}}, {{0, 65535, 65535}, {0, 65535, 65535}});
    // The extra words after the copy keyword must be tolerated without a message.
    EXPECT_THAT(messages_of_macro("elevate by (10)\ncopy_selected_hf and what follows\nelevate by (100)"), IsEmpty());
    EXPECT_EQ(document.journal.count(), 2);  // the copy is no step of its own
    // Both edits land here: 2 + 10 + 100.
    EXPECT_EQ(document.hf.elevation(1, 0), 112);

    doc_state copied;
    read_clipboard_into(copied);
    // The block brings an elevation mapping of its own.
    ASSERT_EQ(copied.hf.size(), (quorin::int_size{2, 2}));
    // Posts are stored values, so they go through the copied state's own mapping before being
    // compared as elevations.
    const auto elevation = [&](int x, int y) { return copied.elevation_mapping()->to_real(copied.hf.post(x, y)); };
    // The block's origin is document column 1, so this is 2 + 10; the later 100 must not show,
    // since the copy was taken between the edits.
    EXPECT_EQ(elevation(0, 0), 12);
    EXPECT_EQ(elevation(1, 1), 16);
}

TEST_F(copy_actions, the_selected_markers_go_as_their_text) {
    document.markers.from_text("mark { id 1 pos 1, 1, 0 }\nmark { id 2 pos 2, 2, 0 }\n");
    document.markers.last()->set_selected(true);
    EXPECT_THAT(messages_of_macro("copy_selected_markers"), IsEmpty());
    clipboard board;
    const std::span<const std::uint8_t> bytes = board.get_data(marker_clipboard_format());
    // Reads up to the first zero byte, so the copied text has to carry its terminator.
    const std::string text(reinterpret_cast<const char*>(bytes.data()));
    EXPECT_THAT(text, testing::HasSubstr("id 2"));
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("id 1")));
}

TEST_F(copy_actions, a_marker_copy_that_fails_stops_the_macro) {
    test::set_terrain(document, {{1, 2}, {3, 4}});
    document.markers.from_text("mark { id 1 pos 1, 1, 0 }\n");
    document.markers.last()->set_selected(true);
    // The user's memory limit, already reached when the copy asks for its room.
    const quorin::tracked_array<std::uint8_t> ballast(2048, "ballast");
    // Puts the limit back to 0 on leaving the scope, even by an exception, so the checks below and
    // later tests don't run under it.
    struct memory_limit {
        memory_limit() { quorin::memory_manager::instance().set_limit_kb(1); }
        ~memory_limit() { quorin::memory_manager::instance().set_limit_kb(0); }
    };
    std::vector<std::string> messages;
    {
        const memory_limit tight;
        messages = messages_of_macro("copy_selected_markers\nelevate by (10)");
    }
    EXPECT_THAT(messages, testing::ElementsAre("Error occurred: cannot place data on clipboard",
                                               "Macro execution stopped at line 1."));
    EXPECT_EQ(document.journal.count(), 0);
    // Still the starting value; 14 would mean the second line had run.
    EXPECT_EQ(document.hf.elevation(1, 1), 4);
    EXPECT_FALSE(clipboard().has_format(marker_clipboard_format()));
}

TEST_F(copy_actions, only_the_exact_words_are_known) {
    // Only the capital C differs from the registered word, so matching is case-sensitive.
    EXPECT_THAT(messages_of_macro("Copy_selected_hf"),
                testing::ElementsAre("Error occurred: unknown action: \"Copy_selected_hf\"",
                                     "A macro error occurred on line 1."));
}

}  // namespace
}  // namespace mesaform
