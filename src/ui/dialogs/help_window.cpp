#include "ui/dialogs/help_window.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <utility>

#include "foundation/errors/catch_ladder.h"
#include "foundation/files/folders.h"
#include "ui/exception_relay.h"
#include "ui/forms/form_layout.h"
#include "ui/ui_text.h"

namespace quorin {
namespace {

constexpr const char* window_name = "help window";

QDialog* find_window(const QWidget* owner) {
    return owner->findChild<QDialog*>(window_name, Qt::FindDirectChildrenOnly);
}

QDialog* new_window(QWidget* owner) {
    auto* window = new QDialog(owner);
    window->setObjectName(window_name);

    auto* browser = new QTextBrowser;
    browser->setOpenExternalLinks(true);
    browser->document()->setDocumentMargin(14);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(browser);
    layout->addWidget(buttons);
    window->resize(width_of_characters(*window, 68), window->fontMetrics().lineSpacing() * 28);

    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::reject);
    QObject::connect(browser, &QTextBrowser::sourceChanged, window, [window, browser] {
        const QString title = browser->documentTitle();
        window->setWindowTitle(title.isEmpty() ? "Help" : "Help: " + title);
    });
    return window;
}

}  // namespace

pathspec help_file(std::string_view page) {
    return app_folder() / "docs" / page.substr(0, page.find('#'));
}

void show_help(std::string_view page, QWidget* owner) {
    const pathspec file = help_file(page);
    if (file.kind() != path_kind::file) return report_error("documentation file missing");

    QUrl address = QUrl::fromLocalFile(to_qt(file.native()));
    if (const auto mark = page.find('#'); mark != page.npos) address.setFragment(to_qt(page.substr(mark + 1)));

    QDialog* window = find_window(owner);
    if (!window) window = new_window(owner);
    window->show();
    window->findChild<QTextBrowser*>()->setSource(address);
    window->raise();
    window->activateWindow();
}

void close_help(QWidget* owner) {
    if (QDialog* window = find_window(owner)) window->close();
}

void add_help_button(QDialog& dialog, std::string page) {
    const auto help = relayed([&dialog, page = std::move(page)] { show_help(page, &dialog); });
    QObject::connect(new QShortcut(QKeySequence::HelpContents, &dialog), &QShortcut::activated, &dialog, help);
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        buttons->addButton(QDialogButtonBox::Help)->setAutoDefault(false);
        QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog, help);
    }
}

}  // namespace quorin
