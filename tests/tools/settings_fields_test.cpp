// Every field of every tool's settings panel, typed wrong as a user may: a text that the tool cannot read is refused
// with a message when it is committed, keeps the tool's own value and the focus in the field; a text that it takes
// works, so that the next drag makes its edit.
#include <gmock/gmock.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <set>
#include <string>

#include "support/tool_fixture.h"
#include "tools/builtin_tools.h"
#include "ui/ui_text.h"

namespace mesaform {
namespace {

// The same texts that the dialogs are given.
constexpr const char* bad_texts[] = {"NaN", "inf", "1e308", "-5", "abc", ""};

// A drag of theirs edits only with more than the flat ground of the fixture: a texture, or a stroke to carry from.
const std::set<tool_id> edits_not_by_any_drag = {tool_id::texture_wand};

struct tool_settings_fields : test::tool_fixture {
    std::vector<QLineEdit*> shown_fields() const {
        std::vector<QLineEdit*> shown;
        for (QLineEdit* field : panel.controls().fields) {
            if (!field->isHidden() && field->isEnabled()) shown.push_back(field);
        }
        return shown;
    }

    std::vector<std::string> field_texts() const {
        std::vector<std::string> texts;
        for (const QLineEdit* field : panel.controls().fields) texts.push_back(field->text().toStdString());
        return texts;
    }

    // As the user types it: the old text selected and typed over, then Return.
    static void type_and_return(QLineEdit& field, const std::string& text) {
        field.setFocus(Qt::MouseFocusReason);
        field.activateWindow();
        field.selectAll();
        if (text.empty()) {
            QTest::keyClick(&field, Qt::Key_Delete);
        } else {
            QTest::keyClicks(&field, QString::fromStdString(text));
        }
        QTest::keyClick(&field, Qt::Key_Return);
    }
};

TEST_F(tool_settings_fields, a_text_that_the_tool_cannot_read_is_refused_and_one_that_it_reads_works) {
    panel.show();
    QApplication::setActiveWindow(&panel);
    int fields_tried = 0;
    for (const builtin_tool& each : builtin_tools()) {
        start(each.id);
        const std::size_t count = shown_fields().size();
        for (std::size_t index = 0; index < count; ++index) {
            for (const std::string typed : bad_texts) {
                start(each.id);
                QLineEdit& field = *shown_fields().at(index);
                const std::string where = toolbox().current_tool()->name() + ", field " + std::to_string(index + 1) +
                                          " given \"" + typed + "\"";
                SCOPED_TRACE(where);
                ++fields_tried;
                const std::vector<std::string> before = field_texts();
                const std::size_t messages = user.messages().size();
                type_and_return(field, typed);

                if (user.messages().size() > messages) {
                    EXPECT_EQ(user.messages().size(), messages + 1);
                    EXPECT_EQ(field_texts(), before) << "the tool's own values come back";
                    EXPECT_EQ(panel.focusWidget(), &field);
                    // What is shown again reads: committing it says nothing more.
                    QTest::keyClick(&field, Qt::Key_Return);
                    EXPECT_EQ(user.messages().size(), messages + 1) << user.messages().back().text;
                    continue;
                }
                // Taken: the panel may show it brought into range, and a drag works with it, or says why not.
                if (edits_not_by_any_drag.contains(each.id)) continue;
                const int edits = edits_done();
                drag({{20, 20}, {24, 22}, {28, 24}});
                test::settle();
                EXPECT_TRUE(edits_done() > edits || user.messages().size() > messages)
                    << "taken as \"" << field.text().toStdString() << "\", and the drag did nothing, silently";
                while (edits_done() > edits && document.undo()) {
                }
            }
        }
    }
    EXPECT_GT(fields_tried, 0);
}

}  // namespace
}  // namespace mesaform
