#include "ui/dialogs/rugged_dialog.h"

#include <cxxabi.h>

#include <QApplication>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "foundation/errors/exceptions.h"
#include "foundation/logging/command_log.h"
#include "platform/screen/message_dialog.h"
#include "ui/dialogs/help_window.h"
#include "ui/exception_relay.h"
#include "ui/pictures.h"
#include "ui/ui_text.h"

namespace quorin {
namespace {

constexpr int gap = 12;

std::string class_name(const std::type_info& type) {
    const std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                      std::free);
    const std::string_view name = text ? text.get() : type.name();
    return std::string(name.substr(name.find_last_of(':') + 1));
}

// The window manager elides a title that is wider than its bar. It draws the title in a font of its own, bold as a
// rule, which the platform may tell; where it cannot, Qt's guess is larger than most. Either way the application's font
// is the least. Beside the title there are an icon and up to three buttons, each about as wide as the bar is high. A
// title wider than the screen is elided whatever the dialog does.
int title_room(const QString& title, const QScreen* screen) {
    constexpr int frame_pictures = 4;
    int room = 0;
    for (QFont font : {QApplication::font(), QFontDatabase::systemFont(QFontDatabase::TitleFont)}) {
        font.setBold(true);
        const QFontMetrics metrics(font);
        const int bar_height = metrics.height() + gap / 2;
        room = std::max(room, metrics.horizontalAdvance(title) + frame_pictures * bar_height + 2 * gap);
    }
    const int borders = 2 * gap;  // of the frame, beside the title bar
    return screen ? std::min(room, screen->availableGeometry().width() - borders) : room;
}

// Controls join the dialog in the order of their declaration, which is not always the order of the layout. A holder
// that hands its focus to a control inside it (a tab widget to its tab bar) stands in the focus chain before what it
// holds, so that control comes first: else Tab would go to it from the last button, and again past everything between.
void collect_tab_stops(const QWidget& holder, QWidgetList& stops) {
    for (QObject* child : holder.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow()) continue;
        QWidget* proxy = widget->focusProxy();
        if (proxy && widget->isAncestorOf(proxy) && (proxy->focusPolicy() & Qt::TabFocus) && !stops.contains(proxy)) {
            stops.append(proxy);
        }
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && !stops.contains(widget)) {
            stops.append(widget);
        }
        collect_tab_stops(*widget, stops);
    }
}

// A control made of several, such as a range, hands the focus to one of its parts, and Tab that passes the control
// lands on that part. The toolkit keeps the control just before its first child, so when that child is a label or a
// cell, which Tab does not stop at, it stays behind where the parts were taken from, and sends Tab from the last button
// back into the middle. Put just before the part, the child and the control are met only on the way there.
void place_before_its_part(QWidget& control) {
    QWidget* const part = control.focusProxy();
    QWidget* first_child = nullptr;
    for (QObject* child : control.children()) {
        if ((first_child = qobject_cast<QWidget*>(child))) break;
    }
    if (!first_child || first_child == part || first_child->focusPolicy() != Qt::NoFocus || first_child->focusProxy()) {
        return;
    }
    QWidget* target = part;
    while (target->focusProxy() && target->isAncestorOf(target->focusProxy())) target = target->focusProxy();
    // The order can only be set after a widget that takes the focus itself.
    QWidget* before = target->previousInFocusChain();
    while (before != target && (before->focusPolicy() == Qt::NoFocus || before->focusProxy())) {
        before = before->previousInFocusChain();
    }
    if (before == target) return;
    first_child->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(before, first_child);
    first_child->setFocusPolicy(Qt::NoFocus);
    // Setting the proxy again puts the control in front of its first child.
    control.setFocusProxy(nullptr);
    control.setFocusProxy(part);
}

void place_controls_before_their_parts(const QWidget& holder) {
    for (QWidget* control : holder.findChildren<QWidget*>()) {
        if (!control->isWindow() && control->focusProxy() && control->isAncestorOf(control->focusProxy())) {
            place_before_its_part(*control);
        }
    }
}

}  // namespace

CRuggedDialog::CRuggedDialog(std::string_view title, std::string help_page, QWidget* parent)
    : QDialog(parent ? parent : front_window()),
      help_page_(std::move(help_page)),
      icon_(new QLabel(this)),
      body_(new QWidget(this)),
      form_(*body_),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this)),
      title_strut_(new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed)) {
    set_title(title);
    icon_->hide();

    auto* contents = new QHBoxLayout;
    contents->setSpacing(gap);
    contents->addWidget(icon_, 0, Qt::AlignTop);
    contents->addWidget(body_, 1);
    auto* whole = new QVBoxLayout(this);
    whole->setSpacing(gap);
    whole->addLayout(contents, 1);
    whole->addWidget(buttons_);
    whole->addItem(title_strut_);

    ok_button()->setDefault(true);
    buttons_->button(QDialogButtonBox::Help)->setAutoDefault(false);
    connect(buttons_, &QDialogButtonBox::accepted, this, [this] { accept(); });
    connect(buttons_, &QDialogButtonBox::rejected, this, [this] { reject(); });
    connect(buttons_, &QDialogButtonBox::helpRequested, this, relayed([this] { show_help(help_page_, this); }));
}

int CRuggedDialog::DoModal() {
    result_.reset();
    const exception_trap trap(*this);
    load_values();
    OnInitDialog();
    trap.rethrow();
    if (!result_) {
        settle_layout();
        exec();
        close_help(this);
        activate_window_beneath(*this);
        trap.rethrow();
    }
    return result_.value_or(dialog_cancel);
}

void CRuggedDialog::run() {
    if (!confirmed()) throw dialog_cancelled();
}

void CRuggedDialog::EndDialog(int result) {
    result_ = result;
    done(result == dialog_cancel ? Rejected : Accepted);
}

void CRuggedDialog::settle_layout() {
    const int margins = layout()->contentsMargins().left() + layout()->contentsMargins().right();
    title_strut_->changeSize(std::max(title_room(windowTitle(), screen()) - margins, 0), 0, QSizePolicy::Fixed,
                             QSizePolicy::Fixed);
    layout()->invalidate();
    if (!is_resizable_ && !form_.wants_room()) layout()->setSizeConstraint(QLayout::SetFixedSize);

    QWidgetList stops;
    collect_tab_stops(*body_, stops);
    for (int i = 0; i < buttons_->layout()->count(); ++i) {
        if (QWidget* button = buttons_->layout()->itemAt(i)->widget()) stops.append(button);
    }
    for (qsizetype i = 1; i < stops.size(); ++i) setTabOrder(stops[i - 1], stops[i]);
    place_controls_before_their_parts(*body_);

    if (focusWidget()) return;
    for (QWidget* stop : stops) {
        const auto* button = qobject_cast<QAbstractButton*>(stop);
        const bool is_other_radio = button && button->autoExclusive() && !button->isChecked();
        const bool is_dialog_button = stop->parent() == buttons_ && stop != ok_button();
        if (stop->isEnabled() && stop->isVisibleTo(this) && !is_other_radio && !is_dialog_button) {
            return stop->setFocus(Qt::TabFocusReason);
        }
    }
}

void CRuggedDialog::set_title(std::string_view title) {
    setWindowTitle(caption_text(title));
}

void CRuggedDialog::set_icon(std::string_view name) {
    set_icon(load_icon(name, devicePixelRatioF()));
}

void CRuggedDialog::set_icon(const QPixmap& picture) {
    icon_->setPixmap(picture);
    icon_->show();
}

QPushButton* CRuggedDialog::add_button(std::string_view text, std::function<void()> on_click) {
    QPushButton* button = buttons_->addButton(caption_text(text), QDialogButtonBox::ActionRole);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, relayed([this, on_click = std::move(on_click)] {
                on_click();
                form_.refresh_items();
            }));
    return button;
}

QPushButton* CRuggedDialog::ok_button() const {
    return buttons_->button(QDialogButtonBox::Ok);
}

void CRuggedDialog::remove_cancel_button() {
    delete buttons_->button(QDialogButtonBox::Cancel);
}

void CRuggedDialog::accept() {
    relayed([this] { OnOK(); })();
}

void CRuggedDialog::reject() {
    relayed([this] { OnCancel(); })();
}

void CRuggedDialog::OnOK() {
    if (save_values()) EndDialog(dialog_ok);
}

void CRuggedDialog::load_values() {
    form_.load_values();
    log_exchange("Opening");
}

bool CRuggedDialog::save_values() {
    if (!form_.save_values()) return false;
    log_exchange("Closing");
    return true;
}

void CRuggedDialog::log_exchange(const char* direction) const {
    const std::string name = log_name_.value_or(class_name(typeid(*this)));
    if (!name.empty()) command_log().write_message("%s::DoDataExchange(%s)\n", name.c_str(), direction);
    std::istringstream lines(form_.log_text());
    for (std::string line; std::getline(lines, line);) command_log().write_message("%s\n", line.c_str());
}

void CRuggedDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // As it shows, the button box hands its focus on to OK. It stands before the form in the focus chain, so Tab from
    // the last button would go to OK again and never reach the form.
    buttons_->setFocusProxy(nullptr);
}

void CRuggedDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_F1) return QDialog::keyPressEvent(event);
    relayed([this] { show_help(help_page_, this); })();
}

}  // namespace quorin
