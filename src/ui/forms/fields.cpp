/*
 * Carries values between bound variables and the Qt controls that show them. `load` fills a
 * control quietly, and `save` reads it back, throws through `fail` on unacceptable input, and
 * otherwise returns the step that undoes the write. Number and text fields both compare the
 * control with what they had put there, so that a value the user left alone is not degraded by its
 * display. The casts of `control_` are unchecked, so the control must exist, and be of the
 * matching kind, before these methods run.
 */
#include "ui/forms/fields.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSlider>
#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/errors/catch_ladder.h"
#include "foundation/text/format_text.h"
#include "ui/exception_relay.h"
#include "ui/forms/dialog_form.h"
#include "ui/ui_text.h"

namespace quorin {
namespace {

// The C locale makes "1.5" read the same whatever language the system is set to.
QLocale plain_numbers() {
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);  // "1,500" may well mean one and a half
    return locale;
}

// Of a number that is too long for its box, the leading digits matter.
void show_from_its_start(QLineEdit& edit, const QString& text) {
    edit.setText(text);
    edit.setCursorPosition(0);
}

}  // namespace

number_field::number_field(binding<double> variable, number_type type, number_options options)
    : variable_(std::move(variable)), type_(type), options_(std::move(options)) {}

// A whole-number field parses with `toLongLong`, so "2.5" and "1e3" give nothing there, while a
// real field accepts both.
std::optional<double> number_field::value() const {
    const QString text = static_cast<QLineEdit*>(control_)->text().trimmed();
    bool is_number = false;
    const double number = is_whole() ? static_cast<double>(plain_numbers().toLongLong(text, &is_number))
                                     : plain_numbers().toDouble(text, &is_number);
    // The parser takes "inf" and "nan" for numbers. A NaN would slip through the range checks in
    // `save`, because it compares false with both limits.
    if (!is_number || !std::isfinite(number)) return std::nullopt;
    return number;
}

int number_field::count() const {
    // Converting a double that does not fit an int is undefined, so the clamp comes first:
    // 3000000000 becomes 2147483647.
    return static_cast<int>(std::clamp<double>(value().value_or(0), INT_MIN, INT_MAX));
}

void number_field::set_value(double value) {
    show_quietly([&] { show_from_its_start(*static_cast<QLineEdit*>(control_), to_qt(format(value))); });
}

number_field& number_field::with_slider(int page_step) {
    slider_ = new QSlider(Qt::Horizontal);
    // `value()` throws `std::bad_optional_access` if either limit is missing, so both have to be
    // set in the options.
    slider_->setRange(static_cast<int>(options_.min.value()), static_cast<int>(options_.max.value()));
    slider_->setPageStep(page_step);
    slider_->setMinimumWidth(slider_->fontMetrics().averageCharWidth() * 22);
    // The slider's name is copied from the control here, so a later `named` call renames the box
    // but not the slider.
    beside().add_widget("", slider_).named(control_->objectName().toStdString() + " slider");
    QObject::connect(slider_, &QSlider::valueChanged, connections(), relayed([this] {
                         static_cast<QLineEdit*>(control_)->setText(QString::number(slider_->value()));
                     }));
    return *this;
}

void number_field::refresh() {
    form_item::refresh();
    const auto number = value();
    // Empty, half-typed or out-of-range input leaves the slider where it is. With a range of 0 to
    // 100, a typed 250 does not drag it to 100.
    if (!slider_ || !number || *number < slider_->minimum() || *number > slider_->maximum()) return;
    // Without the blocker, `valueChanged` would write back into the box while the user types:
    // "007" would turn into "7".
    const QSignalBlocker typing_stays_as_it_is(slider_);
    slider_->setValue(count());
}

void number_field::load() {
    set_value(variable_.get());
}

form_item::reaction number_field::save() {
    const auto typed = value();
    // `fail` never returns, so `typed` holds a number from here on. In a whole-number field "2.5"
    // still counts as a number of some sort and gets the range message, whereas "abc" gets the
    // dialog's own words if there are any.
    if (!typed) fail(is_no_number_at_all() && !options_.too_small.empty() ? options_.too_small : range_message());
    // The stricter of the dialog's limit and the type's limit applies, so the options can narrow
    // the type's range but not widen it.
    const double min = std::max(options_.min.value_or(type_.lowest), type_.lowest);
    const double max = std::min(options_.max.value_or(type_.highest), type_.highest);
    // A limit counts as it is shown, or the one that the message names could be refused.
    const auto as_shown = [this](double limit) { return plain_numbers().toDouble(to_qt(format(limit))); };
    // This must precede the general range check, which would otherwise refuse the same number with
    // the less specific message.
    if (*typed < std::min(min, as_shown(min)) && !options_.too_small.empty()) fail(options_.too_small);
    // With six digits, a maximum of 0.1234567 is shown as 0.123457. Typing 0.123457 passes here,
    // and the clamp below turns it into 0.1234567, so the variable stays within the exact limit.
    if (*typed < std::min(min, as_shown(min)) || *typed > std::max(max, as_shown(max))) fail(range_message());

    // The box shows a rounded value, which must not replace the exact one unless the user edits it.
    const bool is_untouched = static_cast<QLineEdit*>(control_)->text() == to_qt(format(variable_.get()));
    // An untouched box has gone through the range checks too, but writes nothing and leaves
    // nothing to undo. The inner `std::max` keeps the bounds in order, since `std::clamp` is
    // undefined when the lower one exceeds the upper.
    return is_untouched ? reaction() : variable_.replace(std::clamp(*typed, min, std::max(min, max)));
}

bool number_field::is_no_number_at_all() const {
    bool is_number = false;
    plain_numbers().toDouble(static_cast<QLineEdit*>(control_)->text().trimmed(), &is_number);
    return !is_number;
}

std::string number_field::format(double value) const {
    if (is_whole()) return format_text("%.0f", value);
    const std::string text = format_text("%.*g", type_.digits, value);
    // `%g` switches to an exponent once the digits run out: with six of them, 1500000 comes out as
    // "1.5e+06" and is shown as "1500000" instead. Small numbers with "e-" keep their exponent.
    const bool is_plainer_in_full = text.find("e+") != std::string::npos && std::abs(value) < 1e15;
    return is_plainer_in_full ? format_text("%.0f", value) : text;
}

std::string number_field::range_message() const {
    const std::string request = is_whole() ? "Please enter a whole number" : "Please enter a number";
    const auto typed = value();
    std::optional<double> min = options_.min;
    std::optional<double> max = options_.max;
    // The type's own limit is named only when the typed number breaks it. If the dialog sets no
    // limits and the type starts at 0, typing -5 asks for "at least 0", while "abc" gets no range
    // at all.
    if (typed && *typed < type_.lowest) min = min.value_or(type_.lowest);
    if (typed && *typed > type_.highest) max = max.value_or(type_.highest);
    if (min && max) return request + " from " + format(*min) + " to " + format(*max) + ".";
    if (min) return request + " of at least " + format(*min) + ".";
    if (max) return request + " of at most " + format(*max) + ".";
    return request + ".";
}

// Logs the variable, not the box, so the display's rounding and unsaved edits do not show up.
std::string number_field::logged_value() const {
    return format_text("%.*f", is_whole() ? 0 : options_.log_decimals, variable_.get());
}

text_field::text_field(binding<std::string> variable, text_options options)
    : variable_(std::move(variable)), options_(std::move(options)) {}

QString text_field::shown_text() const {
    if (const auto* edit = qobject_cast<QLineEdit*>(control_)) return edit->text();
    return static_cast<QPlainTextEdit*>(control_)->toPlainText();
}

std::string text_field::value() const {
    const QString text = options_.trimmed ? shown_text().trimmed() : shown_text();
    const QString given = to_qt(given_);
    // A multi-line box turns "a\r\nb" into "a\nb". The second comparison recognises that as
    // unchanged, and the original line ends are returned.
    const bool is_unchanged = text == given || text == QString(given).replace("\r\n", "\n");
    return is_unchanged ? given_ : text.toStdString();
}

void text_field::set_value(std::string_view text) {
    // Set before the control changes, because `show_quietly` ends with a refresh, whose rules may
    // call `value`.
    given_ = text;
    show_quietly([&] {
        if (auto* edit = qobject_cast<QLineEdit*>(control_)) return edit->setText(to_qt(given_));
        static_cast<QPlainTextEdit*>(control_)->setPlainText(to_qt(given_));
    });
}

text_field& text_field::must(std::function<bool(const std::string&)> test, std::string message) {
    tests_.emplace_back(std::move(test), std::move(message));
    return *this;
}

text_field& text_field::must_read(std::function<void(const std::string&)> read) {
    readings_.push_back(std::move(read));
    // What is read is a quantity, so an on-screen keyboard offers its digits first.
    if (auto* edit = qobject_cast<QLineEdit*>(control_)) edit->setInputMethodHints(Qt::ImhPreferNumbers);
    return *this;
}

form_item::reaction text_field::save() {
    // A read-only text skips the tests as well, so a value the user cannot edit cannot block
    // saving.
    if (options_.read_only) return {};
    const std::string text = value();
    // The length is counted in UTF-16 units, not bytes: "é" counts once and an emoji twice.
    if (options_.max_length != 0 && static_cast<size_t>(to_qt(text).size()) > options_.max_length) {
        const char* plural = options_.max_length == 1 ? "" : "s";
        fail(format_text("Please enter no more than %zu character%s.", options_.max_length, plural));
    }
    for (const auto& [passes, message] : tests_) {
        if (!passes(text)) fail(message);
    }
    // Readings come last, so they see only text that has passed the length limit and the tests.
    for (const auto& read : readings_) {
        if (const auto refused = refusal_of([&] { read(text); })) fail(*refused);
    }
    return variable_.replace(text);
}

bool check_field::value() const {
    return static_cast<QCheckBox*>(control_)->isChecked();
}

void check_field::set_value(bool checked) {
    show_quietly([&] { static_cast<QCheckBox*>(control_)->setChecked(checked); });
}

// The condition holds a pointer to this field and asks the box anew at each call, so it must not
// be used after the field is gone.
form_item::condition check_field::checked() const {
    return [this] { return value(); };
}

form_item::condition check_field::unchecked() const {
    return [this] { return !value(); };
}

void label_item::set_text(std::string_view text) {
    static_cast<QLabel*>(control_)->setText(caption_text(text));
}

void label_item::refresh() {
    form_item::refresh();
    // With a source, each refresh overwrites what `set_text` has put there. Without one, that text
    // stays.
    if (source_) set_text(source_());
}

}  // namespace quorin
