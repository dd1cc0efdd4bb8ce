/*
 * Builds the contents of a window from declarations: an `add_` method makes or takes a widget,
 * ties it to an item and puts it into the current layout. On the way, `adopt` hands the item to
 * the shared `form_state`, `lay_out` builds its cell with label and suffix, and for fields and
 * buttons `report_changes` leads the widget's signal to the item's `changed`. Groups, rows, grids
 * and pages are again `dialog_form` objects, each with a layout of its own but with the outermost
 * form's state. Loading, saving and refreshing go to that state, and so cover all parts at once.
 */
#include "ui/forms/dialog_form.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>

#include "foundation/errors/message_box.h"
#include "ui/exception_relay.h"
#include "ui/forms/form_layout.h"
#include "ui/forms/form_state.h"
#include "ui/pictures.h"
#include "ui/ui_text.h"

namespace quorin {
namespace {

// Widths, in characters
constexpr int number_width = 11;
// The least width of an edit that may grow. A list box asks for 8 more, which makes 32.
constexpr int least_text_width = 24;
constexpr int note_width = 44;

QLabel* new_label(std::string_view text) {
    auto* label = new QLabel(caption_text(text));
    label->setTextFormat(Qt::PlainText);  // some show file names, which must not pass for markup
    return label;
}

QLabel* new_word(std::string_view text) {
    QLabel* label = new_label(text);
    // The fixed width leaves the spare room of a line to its other widgets.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return label;
}

QLabel* new_paragraph(std::string_view text) {
    QLabel* label = new_label(text);
    label->setMinimumWidth(width_of_characters(*label, note_width));
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A third of a line below the text sets the paragraph off from what follows.
    label->setContentsMargins(0, 0, 0, label->fontMetrics().lineSpacing() / 3);
    label->setWordWrap(true);
    return label;
}

// A width of 0 gives an edit that grows with the form. A given width is fixed with one character
// to spare: 11 becomes 12.
QLineEdit* new_edit(int width) {
    auto* edit = new QLineEdit;
    if (width > 0) {
        edit->setFixedWidth(width_of_characters(*edit, width + 1));
        edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        edit->setMinimumWidth(width_of_characters(*edit, least_text_width));
    }
    return edit;
}

// A list or a text box that asks for so many lines.
template <class Box>
class box_of_lines : public Box {
public:
    box_of_lines(int lines, int width) : lines_(lines), width_(width) {}

    QSize sizeHint() const override {
        // One line and one pixel per line are added to what was asked. For 8 lines at a spacing of
        // 15 pixels the height is 16 * 9 = 144.
        return {width_of_characters(*this, width_), (this->fontMetrics().lineSpacing() + 1) * (lines_ + 1)};
    }

private:
    int lines_;
    int width_;
};

template <class Sender, class Signal>
void report_changes(form_item& item, const Sender* sender, Signal signal, const form_state& state) {
    // `state.connections` is the context object: once it is destroyed, a widget that lives on no
    // longer calls the item. The lambda takes no arguments, so it fits signals of different
    // signatures, and `relayed` keeps exceptions out of Qt.
    QObject::connect(sender, signal, &state.connections, relayed([&item] { item.changed(); }));
}

}  // namespace

// The outermost form. It alone owns the state, and the host serves as both its control and its
// cell.
dialog_form::dialog_form(QWidget& host) : own_state_(std::make_unique<form_state>()), layout_(new_column_layout()) {
    state_ = own_state_.get();
    state_->host = control_ = cell_ = &host;
    host.setLayout(layout_);
}

// A part of a form. It borrows the state and leaves `own_state_` empty; `adopt` sets its control
// and cell afterwards.
dialog_form::dialog_form(form_state& state, QLayout* layout) : layout_(layout) {
    state_ = &state;
}

// Defined here because deleting `own_state_` needs the complete `form_state`.
dialog_form::~dialog_form() = default;

template <class Item>
Item& dialog_form::adopt(Item* item, QWidget* control) {
    state_->items.emplace_back(item);
    form_item& base = *item;
    base.state_ = state_;
    // The control is its own cell for now. `lay_out` gives placed items a separate one, while a
    // page or a continued line stays as it is.
    base.control_ = base.cell_ = control;
    return *item;
}

template <class Item>
Item& dialog_form::place(Item* item, std::string_view label, QWidget* control, std::string_view suffix) {
    // `adopt` has to come first, as `lay_out` reads the item's control.
    lay_out(adopt(item, control), label, suffix);
    return *item;
}

// Puts label, control and suffix into a line of their own, the cell, and the cell into this form's
// layout. In a form layout the label goes to the label column instead of the cell, so that the
// labels line up.
void dialog_form::lay_out(form_item& item, std::string_view label, std::string_view suffix) {
    item.cell_ = new QWidget;
    QBoxLayout* line = new_line_layout();
    item.cell_->setLayout(line);
    if (is_tall(*item.control_)) state_->wants_room = true;

    auto* rows = qobject_cast<QFormLayout*>(layout_);
    if (!label.empty()) {
        item.label_ = new_word(label);
        item.label_->setBuddy(item.control_);
        // The default name comes from the label. A later call of `named` replaces it.
        item.set_name(name_from_label(item.label_->text()).toStdString());
        if (!rows) append_to_line(*line, item.label_);
    }
    append_to_line(*line, item.control_);
    if (!suffix.empty()) append_to_line(*line, new_word(suffix));

    if (rows) {
        item.rows_ = rows;
        item.label_ ? rows->addRow(item.label_, item.cell_) : rows->addRow(item.cell_);
    } else if (auto* grid = qobject_cast<QGridLayout*>(layout_)) {
        // The cells already there give the next place: with 3 columns and 4 cells, the fifth goes
        // to row 1, column 1, counted from 0.
        grid->addWidget(item.cell_, grid->count() / grid_columns_, grid->count() % grid_columns_);
    } else {
        const auto growth = is_wide(*item.control_) ? QSizePolicy::Expanding : QSizePolicy::Fixed;
        item.cell_->setSizePolicy(growth, QSizePolicy::Preferred);
        append_to_line(*static_cast<QBoxLayout*>(layout_), item.cell_);
    }
    // The label of a row has the row's plain widget as its buddy. Passing the focus on to the
    // first item that accepts it makes the label's shortcut useful; later items find the proxy set
    // and leave it.
    if (label_ && !control_->focusProxy() && item.control_->focusPolicy() != Qt::NoFocus) pass_focus_to(item.control_);
}

// Makes a form over the layout of an existing cell, so that further items land on the same line.
// The new form is its own entry in the state's items and needs no other owner.
dialog_form& dialog_form::continue_line(form_state& state, QWidget& cell) {
    auto* line = new dialog_form(state, cell.layout());
    return line->adopt(line, &cell);
}

number_field& dialog_form::add_number(std::string_view label, binding<double> variable, number_field::number_type type,
                                      number_options options) {
    QLineEdit* edit = new_edit(number_width);
    // `options` is copied, not moved, as its suffix and log name are still needed below.
    auto& field = place(new number_field(std::move(variable), type, options), label, edit, options.suffix);
    report_changes(field, edit, &QLineEdit::textChanged, *state_);
    return field.logged_as(options.log_name);
}

dialog_form& dialog_form::add_range(std::string_view label, double& low, double& high, number_options options) {
    const std::string name = name_from_label(caption_text(label)).toStdString();
    // The first box gets no suffix, so the unit appears once, after the second.
    number_options low_options = {.min = options.min, .max = options.max, .log_decimals = options.log_decimals};
    if (!options.log_name.empty()) {
        // The order matters: the first name is built before the second is changed in place. A log
        // name "span" gives "span[0]" and "span[1]".
        low_options.log_name = options.log_name + "[0]";
        options.log_name += "[1]";
    }
    dialog_form& row = add_row(label).named(name + " range");
    row.add_real("", low, low_options).named(name);
    row.add_real("to", high, std::move(options)).named(name + " to");
    // The swap waits until both variables are stored, since either box alone cannot tell whether
    // the pair is reversed: 9 to 4 becomes 4 to 9. Both variables are held by reference and must
    // outlive the form.
    on_save([&low, &high] {
        if (low > high) std::swap(low, high);
    });
    return row;
}

text_field& dialog_form::add_text(std::string_view label, binding<std::string> variable, text_options options) {
    auto* field = new text_field(std::move(variable), options);
    if (options.lines > 1) {
        // A text box without a width falls back to that of a paragraph, 44 characters.
        auto* edit = new box_of_lines<QPlainTextEdit>(options.lines, options.width > 0 ? options.width : note_width);
        // Tab moves on to the next field instead of being typed into the text.
        edit->setTabChangesFocus(true);
        edit->setReadOnly(options.read_only);
        report_changes(place(field, label, edit, options.suffix), edit, &QPlainTextEdit::textChanged, *state_);
    } else {
        QLineEdit* edit = new_edit(options.width);
        edit->setReadOnly(options.read_only);
        report_changes(place(field, label, edit, options.suffix), edit, &QLineEdit::textChanged, *state_);
    }
    return field->logged_as(options.log_name);
}

check_field& dialog_form::add_check(std::string_view text, binding<bool> variable, field_options options) {
    auto* box = new QCheckBox(caption_text(text));
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The box shows its own text, so the label stays empty and the name has to be set by hand
    // below.
    auto& field = place(new check_field(std::move(variable)), "", box);
    report_changes(field, box, &QCheckBox::toggled, *state_);
    return field.named(name_from_label(box->text()).toStdString()).logged_as(options.log_name);
}

choice_field& dialog_form::add_choice_control(std::string_view label, binding<int> variable, QWidget* control,
                                              const choice_options& options) {
    return place(new choice_field(std::move(variable)), label, control, options.suffix).logged_as(options.log_name);
}

choice_field& dialog_form::add_choice(std::string_view label, binding<int> variable, choices entries,
                                      choice_options options) {
    auto* combo = new QComboBox;
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    combo->setMaxVisibleItems(24);
    auto& field = add_choice_control(label, std::move(variable), combo, options);
    // The entries need the control that `add_choice_control` has set, and they come before the
    // connection, so that filling the list does not report a change.
    field.set_choices(std::move(entries));
    report_changes(field, combo, &QComboBox::currentIndexChanged, *state_);
    return field;
}

choice_field& dialog_form::add_radios(std::string_view label, binding<int> variable, choices entries,
                                      choice_options options) {
    auto* box = new QWidget;
    box->setLayout(new QBoxLayout(options.horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom));
    box->layout()->setContentsMargins({});
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto& field = add_choice_control(label, std::move(variable), box, options);
    if (field.label_ && !options.horizontal) {
        field.label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        field.label_->setFixedHeight(QRadioButton(field.label_->text()).sizeHint().height());  // level with the first
    }
    // Must exist before `set_choices`, which reads and fills the group. The box is its parent and
    // deletes it.
    field.radio_buttons_ = new QButtonGroup(box);
    field.set_choices(std::move(entries));
    // `idClicked` comes from clicks only; a button checked by code does not raise it.
    report_changes(field, field.radio_buttons_, &QButtonGroup::idClicked, *state_);
    return field;
}

choice_field& dialog_form::add_list(std::string_view label, binding<int> variable, choices entries,
                                    choice_options options) {
    auto* list = new box_of_lines<QListWidget>(options.lines, least_text_width + 8);
    auto& field = add_choice_control(label, std::move(variable), list, options);
    field.set_choices(std::move(entries));
    report_changes(field, list, &QListWidget::currentRowChanged, *state_);
    return field;
}

label_item& dialog_form::add_note(std::string_view text) {
    return place(new label_item({}), "", new_paragraph(text));
}

label_item& dialog_form::add_note(std::function<std::string()> source) {
    return place(new label_item(std::move(source)), "", new_paragraph(""));
}

label_item& dialog_form::add_label(std::string_view text) {
    return place(new label_item({}), "", new_word(text));
}

label_item& dialog_form::add_readout(std::string_view label, std::function<std::string()> source) {
    QLabel* value = new_word("");
    // Lets the user select the value with the mouse and copy it.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return place(new label_item(std::move(source)), label, value);
}

widget_item& dialog_form::add_button(std::string_view text, reaction on_click) {
    auto* button = new QPushButton(caption_text(text));
    // Otherwise a button with the focus would become the dialog's default and take the Enter key.
    button->setAutoDefault(false);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto& item = add_widget("", button).named(name_from_label(button->text()).toStdString());
    // A click goes through the item's `changed`, just like an edit in a field, and `on_click` is
    // attached as the item's reaction to it.
    report_changes(item, button, &QPushButton::clicked, *state_);
    return item.on_change(std::move(on_click));
}

widget_item& dialog_form::add_picture(std::string_view icon) {
    QLabel* picture = new_word("");
    // Loaded at the screen's pixel ratio, so that the icon stays sharp on a scaled display.
    picture->setPixmap(load_icon(icon, picture->devicePixelRatioF()));
    return add_widget("", picture).named(icon);
}

widget_item& dialog_form::add_widget(std::string_view label, QWidget* widget) {
    return place(new widget_item, label, widget);
}

void dialog_form::add_separator() {
    auto* line = new QFrame;
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    add_widget("", line);
}

// The new form plays two roles: here it is an item with a label and a cell, and for what is added
// to it later it is the form that owns the place, through `layout`.
dialog_form& dialog_form::add_part(std::string_view label, QWidget* widget, QLayout* layout) {
    widget->setLayout(layout);
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return place(new dialog_form(*state_, layout), label, widget);
}

dialog_form& dialog_form::add_group(std::string_view title) {
    auto* group = new QGroupBox(caption_text(title));
    QLayout* layout = new_column_layout();
    // Brings back the style's margins, which keep the items off the frame.
    layout->unsetContentsMargins();
    return add_part("", group, layout).named(name_from_label(group->title()).toStdString());
}

dialog_form& dialog_form::add_row(std::string_view label) {
    return add_part(label, new QWidget, new_line_layout());
}

dialog_form& dialog_form::add_section() {
    return add_part("", new QWidget, new_column_layout());
}

dialog_form& dialog_form::add_indented() {
    dialog_form& section = add_section();
    const QStyle* style = section.control_->style();
    // The width of a check box's square plus the gap to its text, so the items start below the
    // text. A style with 13 and 6 pixels gives 19.
    const int indent =
        style->pixelMetric(QStyle::PM_IndicatorWidth) + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    section.layout_->setContentsMargins(indent, 0, 0, 0);
    return section;
}

dialog_form& dialog_form::add_grid(int columns) {
    auto* layout = new QGridLayout;
    layout->setContentsMargins({});
    dialog_form& grid = add_part("", new QWidget, layout);
    // `columns` must be at least 1, as `lay_out` divides by it.
    grid.grid_columns_ = columns;
    return grid;
}

dialog_form& dialog_form::add_page(std::string_view title) {
    // The first page creates the tab widget and places it in this form; later pages join it.
    if (!tabs_) {
        tabs_ = new QTabWidget;
        tabs_->setUsesScrollButtons(false);
        tabs_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        add_widget("", tabs_);
    }
    auto* page = new QWidget;
    page->setLayout(new_column_layout());
    page->layout()->unsetContentsMargins();
    tabs_->addTab(page, caption_text(title));
    // Adopted but not placed, because the tab widget already shows the page. Its items go into the
    // page's own layout.
    return adopt(new dialog_form(*state_, page->layout()), page)
        .named(name_from_label(caption_text(title)).toStdString());
}

void dialog_form::on_load(reaction react) {
    state_->on_load.push_back(std::move(react));
}

void dialog_form::on_refresh(reaction react) {
    state_->on_refresh.push_back(std::move(react));
}

void dialog_form::on_save(reaction check) {
    // Checks add up and do not replace each other. `add_range` puts its swap into the same list,
    // so the order of declaration is the order in the list.
    state_->on_save.push_back(std::move(check));
}

void dialog_form::log_also(std::function<std::string()> lines) {
    state_->log_lines.push_back(std::move(lines));
}

void dialog_form::load_values() {
    state_->load();
}

bool dialog_form::save_values() {
    try {
        state_->save();
        // Only a refusal is handled here. Other exceptions pass on to the caller.
        return true;
    } catch (const form_refusal& refusal) {
        // A refusal without a text shows no message but still counts as a failure.
        if (!refusal.text.empty()) message_box(refusal.text, message_kind::warning);
        // The focus moves after the message. A refusal that belongs to no item leaves it where it
        // is.
        if (refusal.item) refusal.item->focus();
        return false;
    }
}

bool dialog_form::try_save_values() {
    try {
        state_->save();
        return true;
    } catch (const form_refusal&) {
        return false;
    }
}

void dialog_form::refresh_items() {
    state_->refresh();
}

std::string dialog_form::log_text() const {
    return state_->log_text();
}

bool dialog_form::wants_room() const {
    // Set by `lay_out` when a tall control is placed on any part, and not cleared here afterwards.
    return state_->wants_room;
}

}  // namespace quorin
