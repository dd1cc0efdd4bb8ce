// The two elevations of the toolbar, typed wrong as a user may: a text that reads as no elevation is refused with a
// message when the user leaves the field, and the last one that read comes back; one that reads is kept and works.
#include <gmock/gmock.h>

#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <string>

#include "edits/bound_measures.h"
#include "settings/user_elevs.h"
#include "support/running_app.h"

namespace mesaform {
namespace {

// The same texts that the dialogs and the tools' fields are given.
constexpr const char* bad_texts[] = {"NaN", "inf", "1e308", "-5", "abc", ""};

struct global_elevations : test::running_app {};

TEST_F(global_elevations, a_text_that_reads_as_no_elevation_is_refused_and_one_that_reads_works) {
    doc& document = new_document();
    for (const char* name : {"Primary elevation", "Secondary elevation"}) {
        auto* field = window().findChild<QLineEdit*>(name);
        ASSERT_NE(field, nullptr) << name;
        elev_measure& stored =
            name == std::string("Primary elevation") ? user_elevations().primary : user_elevations().secondary;
        for (const std::string typed : bad_texts) {
            SCOPED_TRACE(std::string(name) + " given \"" + typed + "\"");
            const std::string before = stored.text;
            const std::size_t messages = user.messages().size();
            field->setFocus(Qt::MouseFocusReason);
            field->selectAll();
            if (typed.empty()) {
                QTest::keyClick(field, Qt::Key_Delete);
            } else {
                QTest::keyClicks(field, QString::fromStdString(typed));
            }
            QTest::keyClick(field, Qt::Key_Return);

            if (user.messages().size() > messages) {
                EXPECT_EQ(user.messages().size(), messages + 1);
                EXPECT_EQ(stored.text, before) << "refused, but kept";
                EXPECT_EQ(field->text().toStdString(), before);
                continue;
            }
            EXPECT_EQ(stored.text, typed);
            // What the brushes do with it: a level in the document, or a message when a stroke cannot read it.
            const double level = bound_to(document, stored).to_raw();
            EXPECT_TRUE(std::isfinite(level)) << level;
            field->selectAll();
            QTest::keyClicks(field, QString::fromStdString(before));
            QTest::keyClick(field, Qt::Key_Return);
        }
    }
}

}  // namespace
}  // namespace mesaform
