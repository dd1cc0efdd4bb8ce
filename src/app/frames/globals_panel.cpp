/*
 * Lets the user edit two elevations as plain text, shared with the rest of the program through
 * user_elevations(). Typing is stored at once, but the text is checked only when editing finishes.
 * show_global_elevations goes the other way, from the stored text to the fields, and renews the
 * copies that a refused text falls back to.
 */
#include "app/frames/globals_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/message_box.h"
#include "georef/measures/elev_measure.h"
#include "settings/user_elevs.h"
#include "ui/pictures.h"
#include "ui/ui_text.h"

namespace mesaform {

globals_panel::globals_panel() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->addWidget(new QLabel("Elevations:"));
    // add_field appends to layout(), so the row must already be installed on the panel.
    primary_ = add_field("Primary elevation");
    secondary_ = add_field("Secondary elevation");
    connect(primary_, &QLineEdit::editingFinished, this, [this] { refuse_unread_text(*primary_, kept_primary_); });
    connect(secondary_, &QLineEdit::editingFinished, this,
            [this] { refuse_unread_text(*secondary_, kept_secondary_); });

    auto* swap = new QToolButton;
    swap->setObjectName("Swap");
    swap->setIcon(quorin::load_action_icon("swap"));
    swap->setToolTip("Swap the elevations");
    swap->setAutoRaise(true);
    connect(swap, &QToolButton::clicked, this, [this] { swap_elevations(); });
    row->addWidget(swap);
    row->addStretch();
    show_global_elevations();
}

QLineEdit* globals_panel::add_field(const char* name) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setToolTip(name);
    field->setFixedWidth(fontMetrics().horizontalAdvance("-0000.000 px"));
    // The Tab key passes the field by; a click gives it the focus.
    field->setFocusPolicy(Qt::ClickFocus);
    // Not only when the focus leaves: a toolbar button or a key runs its command without taking it.
    connect(field, &QLineEdit::textEdited, this, [this] { store_elevations(); });
    layout()->addWidget(field);
    return field;
}

void globals_panel::show_global_elevations() {
    kept_primary_ = user_elevations().primary.text;
    kept_secondary_ = user_elevations().secondary.text;
    // setText emits no textEdited, so filling the fields does not call store_elevations between
    // the two.
    primary_->setText(quorin::to_qt(kept_primary_));
    secondary_->setText(quorin::to_qt(kept_secondary_));
}

void globals_panel::refuse_unread_text(QLineEdit& field, std::string& kept) {
    const std::string typed = field.text().toStdString();
    const auto refused = quorin::refusal_of([&] { elev_measure::check_text(typed); });
    if (!refused) {
        kept = typed;
        return;
    }
    // The kept text goes back before the box opens: if the box takes the focus and editingFinished
    // comes again, the refused text is no longer there to raise a second box. store_elevations is
    // called by hand because setText does not trigger it.
    field.setText(quorin::to_qt(kept));
    store_elevations();
    quorin::message_box(*refused, quorin::message_kind::warning);
    field.setFocus(Qt::OtherFocusReason);
    field.selectAll();
}

void globals_panel::swap_elevations() {
    std::swap(user_elevations().primary.text, user_elevations().secondary.text);
    // The fields and their fallback copies must follow the swap, or a later refusal would bring
    // back the other field's old text.
    show_global_elevations();
}

void globals_panel::store_elevations() {
    user_elevations().primary.text = primary_->text().toStdString();
    user_elevations().secondary.text = secondary_->text().toStdString();
}

}  // namespace mesaform
