// Every number and measure that a user can type into a dialog, typed wrong: a value that fails its check keeps the
// dialog open on its field with a message, and nothing is stored or done; a value that passes works, with no error
// after the dialog has closed.
#include <gmock/gmock.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <filesystem>
#include <fstream>
#include <set>

#include "document/doc.h"
#include "support/running_app.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

// What a user may type where a number or a measure belongs.
constexpr const char* bad_texts[] = {"NaN", "inf", "1e308", "-5", "abc", ""};

// Dialogs whose limits are checked against each other, so that the message may be about another field.
const std::set<std::string, std::less<>> relates_fields = {"edit.elevation_limits"};

struct dialog_numbers : test::running_app {
    // The preferences as they would be stored now.
    static std::string stored_prefs() {
        write_prefs_file();
        std::ifstream file(
            std::filesystem::path(qEnvironmentVariable("XDG_DATA_HOME").toStdString()) / "mesaform/prefs.dat",
            std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    // The boxes of our own dialog that hold a number or a measure and that a user can type into, in the order of the
    // dialog.
    static std::vector<QLineEdit*> typing_boxes(QWidget& dialog) {
        std::vector<QLineEdit*> boxes;
        if (!dynamic_cast<quorin::CRuggedDialog*>(&dialog)) return boxes;  // a chooser of Qt's own
        static const QRegularExpression quantity(R"(^\s*[-+]?[0-9.])");
        for (QLineEdit* box : dialog.findChildren<QLineEdit*>()) {
            const bool typable = box->isVisibleTo(&dialog) && box->isEnabled() && !box->isReadOnly();
            if (typable && quantity.match(box->text()).hasMatch()) boxes.push_back(box);
        }
        return boxes;
    }

    // Opens the command's dialog; `steps` gets it and its boxes. A dialog that opens after it is cancelled.
    void open(QAction& command, const std::function<void(QWidget&, std::vector<QLineEdit*>)>& steps) {
        bool opened = false;
        bool followed = false;
        user.expect("", [&](test::dialog_driver& dialog) {
            opened = true;
            steps(dialog.window(), typing_boxes(dialog.window()));
        });
        user.expect("", [&](test::dialog_driver& dialog) {
            followed = true;
            dialog.cancel();
        });
        command.trigger();
        settle();
        // Some commands refuse before their dialog: then neither is met.
        if (!followed) user.withdraw_last();
        if (!opened) user.withdraw_last();
    }

    // Types each bad text into each box of each dialog that the menus enable now.
    void walk(doc& document) {
        settle();
        for (QAction* command : dialog_commands()) {
            const std::string id = command->objectName().toStdString();
            if (!command->isEnabled() || id == "file.new") continue;  // New would leave a flat document in front
            size_t count = 0;
            open(*command, [&](QWidget&, const std::vector<QLineEdit*>& boxes) { count = boxes.size(); });
            for (size_t index = 0; index < count; ++index) {
                for (const char* typed : bad_texts) try_text(*command, document, index, typed);
            }
        }
    }

    void try_text(QAction& command, doc& document, size_t index, const std::string& typed) {
        const std::string prefs = stored_prefs();
        const int position = document.journal.position();
        const bool had_selection = document.selection.has_selection();
        const size_t messages_before = user.messages().size();
        std::string where =
            command.objectName().toStdString() + ", box " + std::to_string(index + 1) + " given \"" + typed + "\"";
        SCOPED_TRACE(where);
        bool refused = false;
        open(command, [&](QWidget& dialog, const std::vector<QLineEdit*>& boxes) {
            ASSERT_LT(index, boxes.size()) << where << ": " << dialog.windowTitle().toStdString();
            QLineEdit& box = *boxes[index];
            where += " (" + box.objectName().toStdString() + ")";
            box.selectAll();
            box.insert(QString::fromStdString(typed));
            const size_t before = user.messages().size();
            static_cast<quorin::CRuggedDialog&>(dialog).ok_button()->click();
            if (!dialog.isVisible()) return;
            refused = true;
            ASSERT_GT(user.messages().size(), before) << where << ": refused without a word";
            // A limit that another one must respect may be the one that the message names.
            if (!relates_fields.contains(command.objectName().toStdString())) {
                EXPECT_EQ(dialog.focusWidget(), &box)
                    << where << ": the focus is not on the box but on "
                    << (dialog.focusWidget() ? dialog.focusWidget()->objectName().toStdString() : "nothing")
                    << " after " << user.messages().back().text;
            }
            dialog.close();
        });
        if (refused) {
            EXPECT_EQ(stored_prefs(), prefs) << where << ": refused, but stored";
            EXPECT_EQ(document.journal.position(), position) << where << ": refused, but done";
            return;
        }
        // Accepted: then it works.
        for (size_t message = messages_before; message < user.messages().size(); ++message) {
            EXPECT_THAT(user.messages()[message].text, testing::Not(testing::StartsWith("Error occurred")))
                << where << ": accepted, and then it failed";
        }
        while (document.journal.position() > position) test::run_command("edit.undo", document);
        if (document.selection.has_selection() != had_selection)
            test::run_command(had_selection ? "selection.all" : "selection.none", document);
        settle();
    }
};

TEST_F(dialog_numbers, a_bad_number_is_refused_on_its_field_or_works) {
    doc& document = new_document();
    // A hill, so that neither the blurs nor Export refuse the heightfield.
    document.hf.store_clamped(document.hf.post(16, 16), 10);
    document.hf.update_range();
    document.clear_undo_buffer();  // which Undo then goes back to
    walk(document);
    // Those that need a selection, a marker, or an edit to go back from.
    test::run_command("selection.all");
    test::run_command("filter.smooth");
    document.markers.append(document.markers.new_marker());
    walk(document);
}

}  // namespace
}  // namespace mesaform
