// The document's own commands: Revert, File Info, Open Containing Folder, Stay Above Ground and the default navigation
// options, in the whole program.
#include <gmock/gmock.h>

#include <QTest>
#include <QUrl>
#include <filesystem>

#include "app/frames/viewframe.h"
#include "foundation/files/diskfile.h"
#include "settings/prefs.h"
#include "settings/prefs_file.h"
#include "support/running_app.h"
#include "ui/status/auxilliary_status_bar.h"
#include "ui/status/status_text.h"

namespace mesaform {
namespace {

using quorin::answer;
using test::run_command;
using testing::ElementsAre;
using testing::IsEmpty;

// Compared whole with what the user was asked, so a change of its wording or line breaks in the
// program has to be made here too.
constexpr char revert_question[] = "Reload the current document and lose all changes?\n\nThis action cannot be undone.";

struct document_commands : test::running_app {
    // A saved document whose heightfield is not symmetric, so that a flip changes it.
    doc& saved_document() {
        // Four posts across: filter.flip_horizontal carries the 9 from (0, 0) to (3, 0), and the
        // revert tests read those two posts to tell the edited heightfield from the saved one.
        doc& document = new_document(4, 3);
        document.hf.set_elevation(0, 0, 9);
        document.hf.update_range();
        // The answer is lined up before the command, here and in the tests below, because the
        // dialog opens and closes while run_command is still running.
        user.expect_file(folder.path("hill.ter"));
        run_command("file.save_as");
        // The tests start from a document equal to its file; one that still counted as modified
        // would have Revert enabled from the start.
        EXPECT_FALSE(document.is_modified());
        return document;
    }

    bool enabled(std::string_view id) { return quorin::commands().state(id).enabled; }
};

TEST_F(document_commands, revert_reads_the_file_again_and_empties_the_journal) {
    doc& document = saved_document();
    EXPECT_FALSE(enabled("file.revert")) << "nothing to revert yet";
    // Run although it is disabled: it must then do nothing, not even ask.
    run_command("file.revert");
    EXPECT_THAT(user.texts(), IsEmpty());

    run_command("filter.flip_horizontal");
    ASSERT_EQ(document.hf.elevation(3, 0), 9);
    ASSERT_TRUE(enabled("file.revert"));
    user.will_answer(answer::no);
    run_command("file.revert");
    EXPECT_EQ(document.hf.elevation(3, 0), 9) << "No changes nothing";
    // After No the flip is still there to be undone, so the question comes before anything is
    // thrown away.
    EXPECT_TRUE(document.is_modified() && enabled("edit.undo"));

    // Set directly, beside the heightfield and the journal, to show that a revert resets this
    // state of the document as well.
    document.affect_unbrushed_only = true;
    user.will_answer(answer::yes);
    run_command("file.revert");
    settle();
    // The texts add up over the test: one question answered no and one answered yes. The run of
    // the disabled command at the start has left none.
    EXPECT_THAT(user.texts(), ElementsAre(revert_question, revert_question));
    EXPECT_EQ(document.hf.elevation(0, 0), 9);
    EXPECT_EQ(document.hf.elevation(3, 0), 0);
    EXPECT_FALSE(document.is_modified());
    EXPECT_FALSE(enabled("edit.undo"));
    EXPECT_FALSE(document.affect_unbrushed_only);
    // Back in step with the file, the document has nothing more to revert.
    EXPECT_FALSE(enabled("file.revert"));
}

TEST_F(document_commands, a_revert_that_cannot_read_the_file_keeps_the_document_as_it_was) {
    doc& document = saved_document();
    run_command("filter.flip_horizontal");
    // A revert that succeeds clears this flag, so finding it still set at the end shows that the
    // failed one had not begun to reset the document.
    document.affect_unbrushed_only = true;
    // Five bytes take the place of the saved heightfield, so the reading fails only after the user
    // has agreed to lose the changes.
    folder.write("hill.ter", "trrn\x08");
    user.will_answer(answer::yes);
    run_command("file.revert");
    // Stops the test before front() and back() are used on too few texts. How many messages the
    // failure brings is left open; only the last one is checked.
    ASSERT_GE(user.texts().size(), 2U) << "the question, then the file's trouble";
    EXPECT_EQ(user.texts().front(), revert_question);
    EXPECT_THAT(user.texts().back(), testing::HasSubstr("Failed to open document"));
    EXPECT_EQ(document.hf.elevation(3, 0), 9);
    EXPECT_TRUE(document.is_modified());
    EXPECT_TRUE(enabled("edit.undo"));
    EXPECT_TRUE(document.affect_unbrushed_only);
}

TEST_F(document_commands, a_new_document_is_unchanged_and_closes_without_a_question) {
    const doc& document = new_document();
    EXPECT_FALSE(document.is_modified());
    EXPECT_FALSE(enabled("edit.undo"));
    EXPECT_TRUE(window().active_frame()->close());
    EXPECT_THAT(user.texts(), IsEmpty());
}

TEST_F(document_commands, a_document_that_was_never_saved_has_nothing_to_revert_or_open) {
    // Marked as changed, so that the lack of a file is the one thing left to keep Revert disabled.
    new_document().mark_changed();
    EXPECT_FALSE(enabled("file.revert"));
    EXPECT_FALSE(enabled("file.open_containing_folder"));
    EXPECT_TRUE(enabled("file.file_info"));
}

TEST_F(document_commands, file_info_keeps_the_credits_without_marking_the_document) {
    doc& document = saved_document();
    user.expect("File Information for hill.ter",
                [](test::dialog_driver& dialog) { dialog.set("Title", "Hill").set("Author", "Surveyor").ok(); });
    run_command("file.file_info");
    EXPECT_EQ(document.info.title, "Hill");
    EXPECT_EQ(document.info.author, "Surveyor");
    // Unlike the navigation settings below, the credits neither count as a change nor make a step
    // to undo.
    EXPECT_FALSE(document.is_modified());
    EXPECT_FALSE(enabled("edit.undo"));
}

TEST_F(document_commands, stay_above_ground_on_a_saved_document_brings_the_save_question_at_close) {
    saved_document();
    user.expect("Stay Above Heightfield", [](test::dialog_driver& dialog) {
        dialog.set("Keep camera at least", true).set("Clearance", "2 m").ok();
    });
    run_command("navigate.stay_above_ground");
    // No closes the window without saving; Cancel would be the answer that keeps it open.
    user.will_answer(answer::no);
    EXPECT_TRUE(window().active_frame()->close());
    EXPECT_THAT(user.texts(), ElementsAre("Save changes to hill.ter?"));
}

TEST_F(document_commands, the_documents_navigation_settings_are_saved_with_it) {
    saved_document();
    user.expect("Navigation Options",
                [](test::dialog_driver& dialog) { dialog.set("Linear", 4).set("Wait", false).ok(); });
    run_command("navigate.navigation_options");
    EXPECT_TRUE(get_active_document()->is_modified());
    user.expect("Stay Above Heightfield", [](test::dialog_driver& dialog) {
        dialog.set("Keep camera at least", true).set("Clearance", "3 m").ok();
    });
    run_command("navigate.stay_above_ground");
    EXPECT_TRUE(get_active_document()->is_modified());
    run_command("file.save");

    // A second document reads the file by itself, so the values below can only have come through
    // what was saved, not from the document still open.
    doc reopened;
    reopened.open(quorin::pathspec(folder.path("hill.ter")));
    EXPECT_EQ(reopened.nav_props.linear_speed, 4);
    EXPECT_FALSE(reopened.post_nav.wait_before_drawing);
    EXPECT_TRUE(reopened.stay_above.active);
    // The clearance comes back as the text that was typed, with its unit, and not just as a
    // number.
    EXPECT_EQ(reopened.stay_above.clearance.text, "3 m");
}

TEST_F(document_commands, closing_the_last_window_of_a_document_empties_the_status_bar) {
    new_document();
    auto* bar = quorin::auxilliary_status_bar::instance();
    ASSERT_NE(bar, nullptr);
    // Both the pane and the status text are filled by hand first, since emptying a bar that is
    // already empty would prove nothing.
    bar->set_pane_text(2, "(12, 7)");
    set_status_text("Sampling");
    user.will_answer(answer::no);
    ASSERT_TRUE(window().active_frame()->close());
    settle();
    for (int pane = 0; pane < quorin::auxilliary_status_bar::pane_count; ++pane) EXPECT_EQ(bar->pane_text(pane), "");
    // Only the old text is ruled out, because the status line may show another one once no
    // document is open.
    EXPECT_NE(status_text(), "Sampling");
}

TEST_F(document_commands, the_default_navigation_options_reach_the_preferences_file) {
    user.expect("Default Navigation Options",
                [](test::dialog_driver& dialog) { dialog.set("Rotational", 3).set("Momentum", 25).ok(); });
    run_command("preferences.default_navigation_options");
    EXPECT_EQ(preferences().flight.rotational_speed, 3);
    // Wipes the values in memory, so that the 3 and the 25 checked after loading must have been
    // read from the file.
    preferences().flight = {};
    quorin::diskfile log(folder.path("log"), "wb");
    load_prefs_file(log);
    EXPECT_EQ(preferences().flight.rotational_speed, 3);
    EXPECT_EQ(preferences().flight.inertia, 25);
    EXPECT_EQ(new_document().nav_props.rotational_speed, 3) << "new documents take them";
}

// The desktop's opener is a stand-in that notes what it was asked to open.
struct containing_folder_on_display : test::running_app {};

TEST_F(containing_folder_on_display, opens_the_folder_that_holds_the_document_through_its_file_url) {
    // The script writes its first argument, with no newline, to its own path plus ".asked", which
    // is bin/xdg-open.asked in the test's folder.
    const std::string opener = folder.write("bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.asked\"\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(folder.path("bin")) + ':' + path);

    std::filesystem::create_directories(folder.path("maps/north"));
    new_document();
    const std::string saved = folder.path("maps/north/hill.ter");
    user.expect_file(saved);
    run_command("file.save_as");
    ASSERT_TRUE(quorin::commands().state("file.open_containing_folder").enabled)
        << get_active_document()->path().str() << testing::PrintToString(user.texts());
    run_command("file.open_containing_folder");
    // The opener is a process of its own, so its file is waited for. The shell creates that file
    // before printf fills it; the pause that follows also gives the text time to arrive.
    const bool asked = QTest::qWaitFor([&] { return std::filesystem::exists(opener + ".asked"); }, 5000);
    QTest::qWait(1000);  // so that the opener ends, and the program lets go of it, within the test
    // PATH belongs to the whole process, so it is put back before the next assertion can end the
    // test.
    qputenv("PATH", path);
    ASSERT_TRUE(asked);
    const QUrl url(QString::fromStdString(folder.read("bin/xdg-open.asked")));
    EXPECT_EQ(url.scheme(), "file");
    EXPECT_EQ(url.toLocalFile().toStdString(), folder.path("maps/north")) << "the folder, not the document";
}

// Without a program to show it, or with an opener that finds none, nothing is said, on the screen or the terminal.
TEST_F(containing_folder_on_display, a_folder_that_the_desktop_cannot_show_goes_unreported) {
    const std::string failing = folder.write("bin/xdg-open", "#!/bin/sh\necho \"no method available\" >&2\nexit 3\n");
    std::filesystem::permissions(failing, std::filesystem::perms::owner_all);
    std::filesystem::create_directories(folder.path("none"));
    new_document();
    const std::string saved = folder.path("hill.ter");
    user.expect_file(saved);
    run_command("file.save_as");

    const QByteArray path = qgetenv("PATH");
    // The first folder holds an opener that complains and exits with 3; the second is empty, so no
    // opener is found at all.
    for (const char* opener_folder : {"bin", "none"}) {
        SCOPED_TRACE(opener_folder);
        user.clear();
        // Replaces PATH instead of adding to it, which keeps the desktop's own opener out of
        // reach. The script still runs, as it names its shell by a full path and echo is built
        // into the shell.
        qputenv("PATH", QByteArray::fromStdString(folder.path(opener_folder)));
        testing::internal::CaptureStderr();
        run_command("file.open_containing_folder");
        // The capture must last until the opener has had time to write its complaint, or a late
        // line would escape the check.
        QTest::qWait(1000);
        const std::string printed = testing::internal::GetCapturedStderr();
        qputenv("PATH", path);
        EXPECT_THAT(user.texts(), IsEmpty());
        EXPECT_EQ(printed, "");
    }
}

}  // namespace
}  // namespace mesaform
