// The whole program, started inside the test as with -server, and a stand-in for its user.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>
#include <vector>

#include "app/app.h"
#include "app/frames/app_window.h"
#include "document/doc.h"
#include "document/open_documents.h"
#include "settings/prefs_file.h"
#include "support/dialog_user.h"
#include "support/scratch_folder.h"
#include "ui/idle.h"

namespace test {

struct running_app : testing::Test {
    // A program that ends lets go of the clipboard with its process. This one ends inside the test process, which
    // goes on holding what the program copied without answering for it while a test sleeps; a program that a later
    // test starts would wait for those answers, the first time for seconds.
    ~running_app() override {
        QClipboard& clipboard = *QGuiApplication::clipboard();
        if (clipboard.ownsClipboard()) clipboard.clear(QClipboard::Clipboard);
        if (clipboard.ownsSelection()) clipboard.clear(QClipboard::Selection);
    }

    void SetUp() override {
        mesaform::write_prefs_file();  // spares the greeting of a first start
        ASSERT_EQ(program.InitInstance(), mesaform::app::start::running) << testing::PrintToString(user.texts());
    }

    mesaform::app_window& window() { return program.window(); }

    // Lets closed windows go, and the idle pass run.
    static void settle() {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(0);
        quorin::run_idle_pass();
    }

    mesaform::doc& new_document(int width = 32, int breadth = 32, const char* coordsys = "Local") {
        user.expect("Create New Mesaform Document", [=](dialog_driver& dialog) {
            dialog.set("Width", width).set("Breadth", breadth).set("Coordinate system", coordsys).ok();
        });
        run_command("file.new");
        settle();
        return *mesaform::get_active_document();
    }

    // The commands of the menu bar whose texts end in "...": those that open a dialog.
    std::vector<QAction*> dialog_commands() {
        std::vector<QAction*> found;
        const std::function<void(QMenu&)> collect = [&](QMenu& menu) {
            for (QAction* item : menu.actions()) {
                if (item->menu())
                    collect(*item->menu());
                else if (item->isVisible() && item->text().section('\t', 0, 0).endsWith("..."))
                    found.push_back(item);
            }
        };
        quorin::commands().update_actions();
        for (QAction* top : window().menuBar()->actions()) {
            if (top->menu()) collect(*top->menu());
        }
        return found;
    }

    // Runs the command of the menu bar with this text, as a click on it would.
    void choose_menu_item(const QString& text) {
        quorin::commands().update_actions();
        QAction* found = nullptr;
        const std::function<void(QMenu&)> look = [&](QMenu& menu) {
            for (QAction* item : menu.actions()) {
                if (item->menu())
                    look(*item->menu());
                else if (item->text().remove('&').section('\t', 0, 0) == text)
                    found = item;
            }
        };
        for (QAction* top : window().menuBar()->actions()) {
            if (top->menu()) look(*top->menu());
        }
        ASSERT_TRUE(found && found->isEnabled()) << "no menu item " << text.toStdString();
        found->trigger();
        settle();
    }

    scratch_folder folder;
    dialog_user user;
    mesaform::app program{std::vector<std::string>{"-server"}};
};

}  // namespace test
