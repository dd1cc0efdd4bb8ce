/*
 * Shows pages of the documentation and plain text files in a browser window that belongs to a
 * dialog or to the main window. show_help first turns the page into the address of an existing
 * file, while show_text_file passes its file on unchecked; both end in show_in_help_window, which
 * reuses the owner's window or makes one. No pointer to a window is kept between calls: it is
 * found again by its object name.
 */
#include "ui/dialogs/help_window.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMainWindow>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <optional>
#include <utility>

#include "foundation/errors/catch_ladder.h"
#include "foundation/files/folders.h"
#include "foundation/text/encoding.h"
#include "platform/screen/message_dialog.h"
#include "ui/exception_relay.h"
#include "ui/forms/form_layout.h"
#include "ui/ui_text.h"

namespace quorin {
namespace {

constexpr const char* window_name = "help window";
constexpr const char* own_page = "dialogs/help_window.htm";

// The pages of the Help menu belong to the main window, so that they close with it.
QWidget* main_window_widget() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(window)) return window;
    }
    return nullptr;
}

// Our pages are HTML. Any other file, such as a log, is shown as the plain text that it is, lines and all.
class help_browser : public QTextBrowser {
    // Images, style sheets and pages that could not be read pass through as Qt gives them; only
    // the bytes of a main document without an HTML extension are rewritten.
    QVariant loadResource(int type, const QUrl& name) override {
        QVariant data = QTextBrowser::loadResource(type, name);
        const QString file = name.fileName();
        if (type != QTextDocument::HtmlResource || data.userType() != QMetaType::QByteArray ||
            file.endsWith(".htm", Qt::CaseInsensitive) || file.endsWith(".html", Qt::CaseInsensitive)) {
            return data;
        }
        const QByteArray bytes = data.toByteArray();
        const QString text = to_qt(decode_text({bytes.constData(), static_cast<std::size_t>(bytes.size())}));
        // Escaping keeps a "<" in a log from being read as a tag. Both values go in through one
        // arg() call, so a "%2" in the file name is not taken for a placeholder. The title given
        // here ends up in the window's caption.
        return QString("<html><head><title>%1</title></head><body><pre>%2</pre></body></html>")
            .arg(file.toHtmlEscaped(), QString(text).remove('\r').toHtmlEscaped());
    }
};

// Only direct children count, so the help window of a dialog nested in the owner is not mistaken
// for the owner's. The static_cast relies on new_window being what gives this name, and to a
// QDialog.
QDialog* find_window(const QWidget* owner) {
    if (owner) return owner->findChild<QDialog*>(window_name, Qt::FindDirectChildrenOnly);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == window_name) return static_cast<QDialog*>(window);
    }
    return nullptr;
}

// For "howdoi.htm#cmdlog" the file looked up is "howdoi.htm", and "cmdlog" becomes the fragment.
// It is set separately because fromLocalFile would take a "#" as part of the file name.
std::optional<QUrl> page_address(std::string_view page) {
    const pathspec file = help_file(page);
    if (file.kind() != path_kind::file) {
        report_error("documentation file missing");
        return std::nullopt;
    }
    QUrl address = QUrl::fromLocalFile(to_qt(file.native()));
    if (const auto mark = page.find('#'); mark != page.npos) address.setFragment(to_qt(page.substr(mark + 1)));
    return address;
}

void add_navigation(QDialogButtonBox& buttons, QTextBrowser& browser) {
    QPushButton* back = buttons.addButton("&Back", QDialogButtonBox::ActionRole);
    QPushButton* forward = buttons.addButton("&Forward", QDialogButtonBox::ActionRole);
    for (QPushButton* button : {back, forward}) {
        // There is no history yet; the browser's two signals below switch the buttons on and off
        // from here.
        button->setEnabled(false);
        button->setAutoDefault(false);
    }
    QObject::connect(back, &QPushButton::clicked, &browser, &QTextBrowser::backward);
    QObject::connect(forward, &QPushButton::clicked, &browser, &QTextBrowser::forward);
    QObject::connect(&browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    QObject::connect(&browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
}

QDialog* new_window(QWidget* owner) {
    auto* window = new QDialog(owner);
    window->setObjectName(window_name);

    auto* browser = new help_browser;
    browser->setOpenExternalLinks(true);
    browser->document()->setDocumentMargin(14);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    add_navigation(*buttons, *browser);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(browser);
    layout->addWidget(buttons);
    window->resize(width_of_characters(*window, 68), window->fontMetrics().lineSpacing() * 28);

    // Close has the reject role, so pressing it arrives here as rejected.
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::reject);
    // Without a window manager nobody gives the keyboard back to the window beneath when this one closes.
    QObject::connect(window, &QDialog::finished, window, [window] { activate_window_beneath(*window); });
    // F1 here is help on this window; Back returns to the page that was being read.
    QObject::connect(new QShortcut(QKeySequence::HelpContents, window), &QShortcut::activated, window,
                     relayed([browser] {
                         if (const auto address = page_address(own_page)) browser->setSource(*address);
                     }));
    // The signal comes once the new page is loaded, so the title read here is already that page's.
    QObject::connect(browser, &QTextBrowser::sourceChanged, window, [window, browser] {
        const QString title = browser->documentTitle();
        window->setWindowTitle(title.isEmpty() ? "Help" : "Help: " + title);
    });
    return window;
}

void show_in_help_window(const QUrl& address, QWidget* owner) {
    if (!owner) owner = main_window_widget();
    QDialog* window = find_window(owner);
    if (!window) {
        window = new_window(owner);
        // A window with an owner is only hidden when closed, and is found and shown again next
        // time; its owner deletes it. With no owner, not even a main window, it has to delete
        // itself.
        if (!owner) window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->findChild<QTextBrowser*>()->setSource(address);
    window->raise();
    window->activateWindow();
}

}  // namespace

pathspec help_file(std::string_view page) {
    // Without a "#" find() gives npos, and substr() then takes the whole page name.
    return app_folder() / "docs" / page.substr(0, page.find('#'));
}

void show_help(std::string_view page, QWidget* owner) {
    if (const auto address = page_address(page)) show_in_help_window(*address, owner);
}

void show_text_file(const pathspec& file, QWidget* owner) {
    show_in_help_window(QUrl::fromLocalFile(to_qt(file.native())), owner);
}

void close_help(QWidget* owner) {
    if (QDialog* window = find_window(owner)) window->close();
}

// The dialog must have its button box by now, or only F1 is connected. The handler refers to the
// dialog, which is also the context of both connections, so they end with it.
void add_help_button(QDialog& dialog, std::string page) {
    const auto help = relayed([&dialog, page = std::move(page)] { show_help(page, &dialog); });
    QObject::connect(new QShortcut(QKeySequence::HelpContents, &dialog), &QShortcut::activated, &dialog, help);
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        buttons->addButton(QDialogButtonBox::Help)->setAutoDefault(false);
        QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog, help);
    }
}

}  // namespace quorin
