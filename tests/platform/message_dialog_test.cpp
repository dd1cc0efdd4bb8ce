// The message dialog.
#include "platform/screen/message_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace quorin {
namespace {

// Opens the dialog once for each row of a table, presses the row's key in it and compares the
// answer. The dialog call blocks, so the key press is queued beforehand and runs inside the
// dialog's own event loop. Escape gives cancel where there is such a button and no where there
// isn't.
TEST(message_dialog, shows_plain_text_and_turns_keys_into_answers) {
    const struct {
        question_kind buttons;
        Qt::Key key;
        answer expected;
        Qt::KeyboardModifiers modifiers = {};
    } cases[] = {
        {question_kind::ok_cancel, Qt::Key_Return, answer::yes},
        {question_kind::ok_cancel, Qt::Key_Escape, answer::cancel},
        {question_kind::yes_no, Qt::Key_Return, answer::yes},
        {question_kind::yes_no, Qt::Key_Escape, answer::no},
        {question_kind::yes_no_cancel, Qt::Key_Escape, answer::cancel},
        {question_kind::yes_no_cancel, Qt::Key_Return, answer::yes},
        {question_kind::yes_no_cancel, Qt::Key_N, answer::no, Qt::AltModifier},
        {question_kind::yes_no_cancel, Qt::Key_Y, answer::yes, Qt::AltModifier},
        {question_kind::yes_no_cancel, Qt::Key_N, answer::no},
        {question_kind::yes_no, Qt::Key_N, answer::no, Qt::AltModifier},
    };
    for (const auto& row : cases) {
        // Capturing the row by reference works because the dialog call below returns only after
        // this has run.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The text of the question holds tags, which must be shown as they are and not as bold
            // type.
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            // The letters of the buttons are shortcuts of the box, which work once it is active, and press in a moment.
            EXPECT_TRUE(QTest::qWaitForWindowActive(box));
            QTest::keyClick(box, row.key, row.modifiers);
            if (!QTest::qWaitFor([box] { return !box->isVisible(); }, 2000)) {
                ADD_FAILURE() << QKeySequence(row.key | row.modifiers).toString().toStdString() << " leaves it open";
                // Closes the box by force, so that a key without effect fails its row and the
                // others still run.
                box->done(-1);
            }
        });
        EXPECT_EQ(show_message_dialog({"Question", "<b>Save?</b>", message_kind::question, row.buttons}), row.expected);
    }
}

}  // namespace
}  // namespace quorin
