/*
 * Builds a tree of widgets from parsed XML and turns it into Qt controls in separate passes, each
 * of which relies on the one before. Reading fills plain members and touches no control. Making
 * controls then works from the leaves up: a child creates its controls near (0, 0) and leaves its
 * extent in `size_`, from which its container works out its own. Placing runs from the root down
 * and moves the finished controls by those sizes. One running id counter passes through the whole
 * tree while controls are made. The exchanges at the end reach a control through its widget, whose
 * concrete kind they find by a dynamic cast.
 */
#include "ui/layouts/xml_layout.h"

#include <tinyxml.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include "foundation/errors/exceptions.h"
#include "foundation/files/pathspec.h"
#include "foundation/numbers/to_int.h"
#include "foundation/text/encoding.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "ui/controls/color_button.h"
#include "ui/controls/window_geometry.h"
#include "ui/ui_text.h"

namespace quorin {
namespace {

// Used both when a container measures its children and when a widget is placed, so a change here
// keeps the two in step. A tab of 2 is 38 pixels.
constexpr int indent_step = 19;  // pixels a "tab" level
// Capacities count bytes, not characters. A lookup compares the id it is given uncut, so one
// longer than 31 bytes matches no id that was cut here.
constexpr std::size_t id_capacity = 31;
constexpr std::size_t text_capacity = 255;
// No length that a file gives may reach past this, so that sums of them stay far from overflowing.
constexpr std::int64_t longest = 32767;
// The Qt property under which `add_control` stores a control's number and `find_control` looks for
// it.
const char* const control_id_property = "control_id";

// Callers add and multiply in 64 bits and narrow the result here, so the cast cannot lose
// anything: 100000 becomes 32767.
int pixels(std::int64_t length) {
    return static_cast<int>(std::clamp<std::int64_t>(length, -longest, longest));
}

// Null for comments, text and the document itself, which lets the readers below take any node and
// find no attributes on it.
const TiXmlElement* as_element(const TiXmlNode& node) {
    return node.Type() == TiXmlNode::TINYXML_ELEMENT ? node.ToElement() : nullptr;
}

// The attribute as our text, cut to a member's capacity; nothing when it is missing.
std::optional<std::string> attribute(const TiXmlNode& node, const char* name, std::size_t capacity = text_capacity) {
    // A missing attribute and an empty one differ: the first gives nothing, the second an empty
    // string that replaces what the member held.
    const TiXmlElement* element = as_element(node);
    const char* value = element ? element->Attribute(name) : nullptr;
    if (!value) return std::nullopt;
    return std::string(cut_utf8(decode_text(value), capacity));
}

// A missing attribute leaves the member alone, so a reader that wants it blank in that case clears
// it first.
void copy_attribute(const TiXmlNode& node, const char* name, std::string& member) {
    if (auto value = attribute(node, name)) member = std::move(*value);
}

// A whole number that the text starts with and an int can hold; otherwise the member stays.
void read_int(const TiXmlNode& node, const char* name, int& member) {
    const auto text = attribute(node, name);
    if (!text) return;
    char* end = nullptr;
    // A successful strtoll does not reset errno, so an old ERANGE would otherwise reject a good
    // number.
    errno = 0;
    const long long number = std::strtoll(text->c_str(), &end, 10);
    // An `end` that has not moved means that there were no digits. "12px" gives 12, while
    // "3000000000" fits a long long but not an int and leaves the member as it was.
    if (end == text->c_str() || errno == ERANGE || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return;
    member = static_cast<int>(number);
}

// A number that the text starts with and a float can hold.
void read_real(const TiXmlNode& node, const char* name, float& member) {
    const auto text = attribute(node, name);
    if (!text) return;
    char* end = nullptr;
    const double number = std::strtod(text->c_str(), &end);
    // strtod accepts "inf" and "nan", which isfinite turns away. A number such as 1e39 is finite
    // as a double but too large for a float, and converting it would be undefined.
    if (end == text->c_str() || !std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) return;
    member = static_cast<float>(number);
}

QString qt_text(const std::string& text) {
    return to_qt(text);
}

// As wide as the text shows, without its mnemonic marks.
int shown_width(const std::string& text) {
    return text_width(without_mnemonics(qt_text(text)));
}

// The unit in which a field's "size" is counted.
int letter_width() {
    return text_width(QStringLiteral("W"));
}

// Makes no control. It takes room through its size alone, so it never appears in a lookup by
// control id.
class spacer_widget : public layout_widget {
public:
    std::string_view kind() const override { return "spacer"; }

protected:
    void read(const TiXmlNode& node) override {
        layout_widget::read(node);
        amount_ = 25;
        read_int(node, "value", amount_);
    }
    void make_controls(const container_widget& parent, QWidget&, int&) override {
        const int amount = pixels(amount_);
        // The amount runs along the direction in which the parent stacks: 25 gives 1 x 25 in a
        // column and 25 x 1 in a row. A negative amount draws the next sibling back.
        size_ = parent.is_vertical() ? QSize(1, amount) : QSize(amount, 1);
    }

private:
    int amount_ = 25;
};

class caption_widget : public layout_widget {
public:
    std::string_view kind() const override { return "caption"; }

protected:
    void read(const TiXmlNode& node) override {
        layout_widget::read(node);
        content_.clear();
        copy_attribute(node, "content", content_);
    }
    void make_controls(const container_widget&, QWidget& window, int& next_id) override {
        const int width = shown_width(content_);
        add_static(window, content_, 0, 0, width, 16, next_id);
        // One pixel narrower than the label, because `add_static` makes the label a pixel wider
        // than its rectangle.
        size_ = {width, 16};
    }

private:
    std::string content_;
};

class boolean_widget : public layout_widget {
public:
    std::string_view kind() const override { return "boolean"; }
    // The check box is the one control of this widget, which makes the cast valid. It is null
    // until the controls are made, so an exchange has to come after that.
    QCheckBox* box() const { return static_cast<QCheckBox*>(value_control()); }

protected:
    void read(const TiXmlNode& node) override {
        layout_widget::read(node);
        copy_attribute(node, "caption", label_);
        // Exactly "true" ticks the box; a missing attribute, "1" or "TRUE" leaves it clear.
        checked_ = attribute(node, "value") == "true";
    }
    void make_controls(const container_widget&, QWidget& window, int& next_id) override {
        auto* box = new QCheckBox(qt_text(label_), &window);
        // The box and its spacing; the style's may be wider than the 16 pixels of the classic one.
        const int indicator =
            std::max(16, box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                             box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box));
        // With an indicator of 13 and a spacing of 6, the sum 19 wins over 16, and a label 50
        // pixels wide needs 69.
        const int width = shown_width(label_) + indicator;
        box->setObjectName(qt_text(id_));
        box->setChecked(checked_);
        add_control(box, 0, 1, width, 16, next_id);
        size_ = {width, 16};
    }

private:
    std::string label_;
    bool checked_ = false;
};

}  // namespace

// The kinds with a caption before their value and units after it.
class valued_widget : public layout_widget {
public:
    // Never null here, even for an empty caption. That is how `value_offset` tells a valued widget
    // without a caption from a kind that has none.
    const std::string* caption() const override { return &label_; }

protected:
    void read(const TiXmlNode& node) override {
        layout_widget::read(node);
        copy_attribute(node, "caption", label_);
    }
    // The caption's text, lowered by `drop`, and where the value starts.
    int add_caption(const container_widget& parent, QWidget& window, int drop, int& next_id) {
        // Must run before `add_value`: the caption's label, if there is one, has to be the first
        // control so that the value is at index 1. Without a caption the value is at index 0.
        value_index_ = 0;
        if (!label_.empty()) {
            add_static(window, label_, 0, drop, shown_width(label_), drop + 20, next_id);
            value_index_ = 1;
        }
        // The parent measures caption texts, not labels, so the answer is right even though later
        // siblings have no controls yet.
        return parent.value_offset(*this);
    }
    // The value control, and a caption that has a mnemonic leads to it.
    void add_value(QWidget* control, int x, int width, int height, int& next_id) {
        control->setObjectName(qt_text(id_));
        add_control(control, x, 0, width, height, next_id);
        // Index 1 says that the first control is the label which `add_caption` made, so the cast
        // to QLabel holds.
        if (value_index_ == 1) static_cast<QLabel*>(controls_.front().data())->setBuddy(control);
    }
    // The units behind the value, which ends at `right`; the widget's size follows.
    void add_units(QWidget& window, int right, int& next_id) {
        if (!units_.empty()) {
            const int width = shown_width(units_);
            add_static(window, units_, right + 4, 3, right + 4 + width, 23, next_id);
            // With the value ending at 100 and units 12 wide, the label starts at 104, the end
            // moves to 116 and the widget reports a width of 115.
            right += 4 + width;
        }
        size_ = {right - 1, 19};
    }

    std::string label_;
    std::string units_;
    // In widths of "W". It sets the width of a field's edit box, whereas a choice is fitted to its
    // entries.
    int width_chars_ = 0;
};

namespace {

// An edit box that remembers the text last shown by an exchange. Real numbers and percents need
// this: 0.254 is shown as "25", and saving an untouched page must keep 0.254 instead of storing
// 0.25.
class field_widget : public valued_widget {
public:
    std::string_view kind() const override { return "field"; }
    QLineEdit* edit() const { return static_cast<QLineEdit*>(value_control()); }

    void show_text(const QString& text) {
        edit()->setText(text);
        shown_ = text;
    }
    // Whether the user left the text as the last exchange showed it.
    bool is_untouched() const { return shown_ && edit()->text() == *shown_; }

protected:
    void read(const TiXmlNode& node) override {
        // Cleared first because missing attributes would otherwise leave old text in place.
        label_.clear();
        units_.clear();
        content_.clear();
        valued_widget::read(node);
        copy_attribute(node, "content", content_);
        copy_attribute(node, "units", units_);
        width_chars_ = 5;
        read_int(node, "size", width_chars_);
    }
    void make_controls(const container_widget& parent, QWidget& window, int& next_id) override {
        const int x = add_caption(parent, window, 2, next_id);
        // Multiplied in 64 bits, since a large "size" times the letter width could overflow an int
        // before `pixels` can limit it.
        const int width = pixels(std::int64_t{width_chars_} * letter_width());
        auto* edit = new QLineEdit(&window);
        if (!content_.empty()) edit->setText(qt_text(content_));
        add_value(edit, x, width, 20, next_id);
        add_units(window, pixels(std::int64_t{x} + width), next_id);
    }

private:
    std::string content_;
    // Empty until `show_text` runs; the initial text from the file does not set it.
    std::optional<QString> shown_;
};

// A drop-down list whose entries are matched by their text when numbers are exchanged, and by
// their position in the index exchange.
class choice_widget : public valued_widget {
public:
    std::string_view kind() const override { return "choice"; }
    QComboBox* list() const { return static_cast<QComboBox*>(value_control()); }

protected:
    void read(const TiXmlNode& node) override {
        label_.clear();
        units_.clear();
        valued_widget::read(node);
        copy_attribute(node, "units", units_);
        read_int(node, "size", width_chars_);
        for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling()) {
            if (!as_element(*child) || std::string_view(child->Value()) != "item") continue;
            item entry;
            copy_attribute(*child, "name", entry.name);
            read_int(*child, "tag", entry.tag);
            // An entry without a name is dropped, so positions in the list count just the named
            // ones.
            if (!entry.name.empty()) items_.push_back(std::move(entry));
        }
    }
    void make_controls(const container_widget& parent, QWidget& window, int& next_id) override {
        const int x = add_caption(parent, window, 3, next_id);
        auto* list = new QComboBox(&window);
        int widest = 0;
        for (const item& entry : items_) {
            // A tag of -1 stands for no tag, and such an entry gets no item data.
            if (entry.tag == -1) {
                list->addItem(qt_text(entry.name));
            } else {
                list->addItem(qt_text(entry.name), entry.tag);
            }
            widest = std::max(widest, shown_width(entry.name));
        }
        list->setCurrentIndex(items_.empty() ? -1 : 0);
        // Fitted to the entries, whatever the file asked. The style's arrow may need more than the classic 30 pixels.
        list->setFont(tahoma8_font());
        // The size hint depends on the font, so the font is set before this line although
        // `add_value` sets it again. Entries up to 60 pixels wide ask for 90; a hint of 98 would
        // win.
        const int width = std::max(widest + 30, list->minimumSizeHint().width());
        add_value(list, x, width, 21, next_id);
        add_units(window, x + width, next_id);
    }

private:
    struct item {
        std::string name;
        int tag = -1;
    };
    std::vector<item> items_;
};

// A swatch of fixed size, 40 x 20, behind an optional caption. It reads no units, so it sets its
// size itself instead of calling `add_units`.
class color_widget : public valued_widget {
public:
    std::string_view kind() const override { return "color"; }
    color_button* button() const { return static_cast<color_button*>(value_control()); }

protected:
    void read(const TiXmlNode& node) override {
        valued_widget::read(node);
        // A channel that is missing or is not a finite number keeps its value, independently of
        // the other two.
        read_real(node, "red", color_.r);
        read_real(node, "green", color_.g);
        read_real(node, "blue", color_.b);
    }
    void make_controls(const container_widget& parent, QWidget& window, int& next_id) override {
        const int x = add_caption(parent, window, 2, next_id);
        auto* button = new color_button(&window);
        button->set_color(color_);
        // Copied before `add_value`, which gives each control the small UI font.
        const QFont own = button->font();
        add_value(button, x, 40, 20, next_id);
        button->setFont(own);  // it draws a swatch, not a text
        size_ = {x + 39, 19};
    }

private:
    _RGBcolor color_;
};

template <class Kind>
Kind* as(layout_widget* widget) {
    // A null widget gives null as well, so an id that `find_widget` did not find makes an exchange
    // do nothing.
    return dynamic_cast<Kind*>(widget);
}

// The text of a field, or of the chosen entry of a choice, as much as is read of it.
std::optional<std::string> number_text(layout_widget* widget, std::size_t read) {
    QString text;
    if (auto* field = as<field_widget>(widget)) {
        text = field->edit()->text();
    } else if (auto* choice = as<choice_widget>(widget)) {
        text = choice->list()->currentText();
    } else {
        return std::nullopt;
    }
    // The limit counts UTF-8 bytes; digits beyond it are ignored. Kinds without a text have
    // already returned nothing, which leaves the caller's value unchanged.
    return text.toStdString().substr(0, read);
}

// The number that the text starts with, held within the range of its type; 0 for a text without one.
template <class Number>
Number leading_number(const std::string& text) {
    // strtoll stops at the limits of long long on overflow and the clamp does the rest:
    // "9999999999" gives 2147483647 as an int, and "-5" gives 0 as an unsigned.
    const long long number = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<Number>(
        std::clamp<long long>(number, std::numeric_limits<Number>::min(), std::numeric_limits<Number>::max()));
}

void show_number_text(layout_widget* widget, const std::string& text) {
    if (auto* field = as<field_widget>(widget)) field->show_text(qt_text(text));
    if (auto* choice = as<choice_widget>(widget)) {
        // From the second entry on, and round to the first.
        QComboBox& list = *choice->list();
        const int count = list.count();
        int found = -1;
        // With three entries the order is 1, 2, 0, so an entry with the same text as the first is
        // preferred to it. An empty list skips the loop, and the remainder never divides by zero.
        for (int step = 1; step <= count && found < 0; ++step) {
            const int index = step % count;
            if (list.itemText(index) == qt_text(text)) found = index;
        }
        // When no entry matches, -1 leaves nothing chosen. The list's text is then empty and reads
        // back as 0.
        list.setCurrentIndex(found);
    }
}

}  // namespace

// ---- Reading ----

layout_widget::~layout_widget() {
    // The page is the Qt parent of the controls, so either side may go first. If the page went
    // first, the QPointers are null and delete does nothing; otherwise each control leaves the
    // page as it is deleted.
    for (auto control = controls_.rbegin(); control != controls_.rend(); ++control) delete control->data();
}

void layout_widget::set_id(std::string_view id) {
    id_ = cut_utf8(id, id_capacity);
}

void layout_widget::read(const TiXmlNode& node) {
    if (!as_element(node)) return;
    if (auto id = attribute(node, "id", id_capacity)) id_ = std::move(*id);
    read_int(node, "tab", tab_);
}

void container_widget::read(const TiXmlNode& node) {
    if (as_element(node)) {
        layout_widget::read(node);
        // Another value, or none, leaves the direction as it was; "frame" below works the same
        // way.
        if (attribute(node, "orient") == "horz") vertical_ = false;
        title_.clear();
        copy_attribute(node, "title", title_);
        if (attribute(node, "frame") == "true") framed_ = true;
        // Zero means that no gap was given, and `gap_after` then chooses one by the kinds of the
        // neighbours.
        childgap_ = 0;
        read_int(node, "childgap", childgap_);
    }
    // Outside the test for an element, so that a document, which has no attributes, still yields
    // its children.
    read_children(node);
}

// Names are matched exactly, including case. A nested container reads its own children inside
// `child->read`, so the recursion goes as deep as the file's nesting.
void container_widget::read_children(const TiXmlNode& node) {
    for (const TiXmlNode* each = node.FirstChild(); each; each = each->NextSibling()) {
        if (!as_element(*each)) continue;
        const std::string_view name = each->Value();
        std::unique_ptr<layout_widget> child;
        if (name == "container") {
            child = std::make_unique<container_widget>();
        } else if (name == "space") {
            child = std::make_unique<spacer_widget>();
        } else if (name == "caption") {
            child = std::make_unique<caption_widget>();
        } else if (name == "field") {
            child = std::make_unique<field_widget>();
        } else if (name == "boolean") {
            child = std::make_unique<boolean_widget>();
        } else if (name == "choice") {
            child = std::make_unique<choice_widget>();
        } else if (name == "color") {
            child = std::make_unique<color_widget>();
        } else {
            continue;
        }
        child->read(*each);
        // Added after it was read in full, so the order of the children is that of the file.
        children_.push_back(std::move(child));
    }
}

namespace {

[[noreturn]] void throw_parse_failure(const TiXmlDocument& document) {
    throw general_error(format_text("dialog resource failure: \"%s\" at line %d, column %d",
                                    document.ErrorDesc() ? document.ErrorDesc() : "", document.ErrorRow(),
                                    document.ErrorCol()));
}

// The parser steps over a multi-byte character by the length that its first byte claims, and so may step past the
// terminating zero of a text cut short inside one. Zeros enough for the longest character keep it in the buffer.
void parse(TiXmlDocument& document, std::string_view xml) {
    constexpr std::size_t longest_character = 4;
    // A copy, because a string_view need not end in a zero and the parser reads up to one.
    std::string text(xml);
    text.append(longest_character, '\0');
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    // Checked before the caller reads any child, so a failed parse leaves the tree unchanged.
    // TinyXML also reports an empty text as an error.
    if (document.Error()) throw_parse_failure(document);
}

}  // namespace

void container_widget::load_layout(const pathspec& path) {
    std::ifstream file(path.native(), std::ios::binary);
    std::string xml;
    if (file) xml.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // A failed open sets failbit without eofbit and ends up here. An empty file passes this test
    // and fails in the parser.
    if (!file.good() && !file.eof())
        throw general_error("dialog resource failure: \"Failed to open file\" at line 0, column 0");
    TiXmlDocument document;
    parse(document, xml);
    // The document is no element, so the root reads no attributes: its children are the file's top-level elements.
    read(document);
}

void container_widget::load_text(std::string_view xml) {
    TiXmlDocument document;
    parse(document, xml);
    // Children are appended to those already there; call `delete_children` first to replace them.
    read(document);
}

// Deleting a child also deletes its controls. The container's own group box belongs to the
// container and stays.
void container_widget::delete_children() {
    while (!children_.empty()) children_.pop_back();
}

// ---- Lookups ----

layout_widget* layout_widget::find_widget(std::string_view id) {
    // An empty id matches the first widget that has no id, which may be the container on which the
    // search began.
    return id_ == id ? this : nullptr;
}

QWidget* layout_widget::value_control() const {
    return value_index_ < controls_.size() ? controls_[value_index_].data() : nullptr;
}

QWidget* layout_widget::find_control(int control_id) const {
    for (const QPointer<QWidget>& control : controls_) {
        if (control && control->property(control_id_property).toInt() == control_id) return control;
    }
    return nullptr;
}

QWidget* layout_widget::first_focusable() const {
    // Goes by type alone, without asking whether a control is visible or enabled. Caption and
    // units labels match none of the three.
    for (const QPointer<QWidget>& control : controls_) {
        if (qobject_cast<QLineEdit*>(control) || qobject_cast<QAbstractButton*>(control) ||
            qobject_cast<QComboBox*>(control))
            return control;
    }
    return nullptr;
}

void layout_widget::show(bool shown) {
    for (const QPointer<QWidget>& control : controls_) {
        if (control) control->setVisible(shown);
    }
}

layout_widget* container_widget::find_widget(std::string_view id) {
    // The container itself comes before its children, so where an id occurs twice, the one that
    // opens first in the file wins.
    if (layout_widget* self = layout_widget::find_widget(id)) return self;
    for (const auto& child : children_) {
        if (layout_widget* found = child->find_widget(id)) return found;
    }
    return nullptr;
}

QWidget* container_widget::find_control(int control_id) const {
    if (QWidget* own = layout_widget::find_control(control_id)) return own;
    for (const auto& child : children_) {
        if (QWidget* found = child->find_control(control_id)) return found;
    }
    return nullptr;
}

// Its own group box never takes the focus.
QWidget* container_widget::first_focusable() const {
    for (const auto& child : children_) {
        if (QWidget* control = child->first_focusable()) return control;
    }
    return nullptr;
}

void container_widget::show(bool shown) {
    layout_widget::show(shown);
    // A group box is a sibling of the controls it frames, not their parent, so hiding it would not
    // hide them; each has to be told.
    for (const auto& child : children_) child->show(shown);
}

// ---- Controls ----

QWidget* layout_widget::add_control(QWidget* control, int x, int y, int width, int height, int& next_id) {
    control->setFont(tahoma8_font());
    control->setProperty(control_id_property, next_id++);
    // A negative "size" gives a negative width, which becomes 0 here.
    control->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
    // Hidden explicitly, because Qt would otherwise show the control together with its page before
    // it has been placed.
    control->hide();
    controls_.emplace_back(control);
    return control;
}

void layout_widget::add_static(QWidget& window, const std::string& text, int x, int y, int right, int bottom,
                               int& next_id) {
    auto* label = new QLabel(qt_text(text), &window);
    // A QLabel centres its text vertically by default; aligned to the top, the text follows the
    // label's own y and so the caption's `drop`.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    add_control(label, x, y, right - x + 1, bottom - y, next_id);
}

int container_widget::value_offset(const layout_widget& child) const {
    // In a row nothing has to line up, so the value follows its own caption after 4 pixels, or
    // starts at 0 when the caption is empty.
    if (!vertical_) {
        const std::string* own = child.caption();
        if (!own) return 4;
        return own->empty() ? 0 : shown_width(*own) + 4;
    }
    int widest = -1;
    for (const auto& each : children_) {
        // Children of another tab form a column of their own. With captions of 40 and 65 pixels at
        // one tab, both values start at 69, as does a sibling's whose caption is empty.
        if (each->tab_ == child.tab_ && each->caption()) widest = std::max(widest, shown_width(*each->caption()));
    }
    return widest < 0 ? 4 : widest + 4;
}

int container_widget::gap_after(const layout_widget& child, const layout_widget* next) const {
    // A gap from the file overrides all the rules below, even a negative one.
    if (childgap_ != 0) return pixels(childgap_);
    if (vertical_) return 5;
    // The kind is tested first because `caption()` is null for kinds that have none.
    if (next && next->kind() == "field" && next->caption()->empty()) return 3;
    const auto* left = dynamic_cast<const container_widget*>(&child);
    // `next` may be null, and the cast then gives null too.
    const auto* right = dynamic_cast<const container_widget*>(next);
    if (left && right && left->framed_ && right->framed_) return 6;
    return 20;
}

void container_widget::create_controls(QWidget& window, int first_id) {
    // The root has no parent to pass on. An empty container serves, since a container's
    // `make_controls` does not use that parameter.
    const container_widget context;
    int next_id = first_id;
    make_controls(context, window, next_id);
}

void container_widget::make_controls(const container_widget&, QWidget& window, int& next_id) {
    origin_ = {};
    QGroupBox* frame = nullptr;
    if (framed_) {
        // Made before the children, so it takes the lower id and lies beneath them; Qt stacks
        // later siblings on top. Its 10 x 10 is provisional, as the content has not been measured
        // yet.
        frame = new QGroupBox(qt_text(title_), &window);
        add_control(frame, 0, 0, 10, 10, next_id);
    }
    std::int64_t cx = 0;
    std::int64_t cy = 0;
    std::int64_t min_x = 0;
    std::int64_t min_y = 0;
    std::int64_t max_x = 0;
    std::int64_t max_y = 0;
    const auto widen = [&](std::int64_t x, std::int64_t y) {
        min_x = std::min(min_x, x);
        min_y = std::min(min_y, y);
        max_x = std::max(max_x, x);
        max_y = std::max(max_y, y);
    };
    for (std::size_t i = 0; i < children_.size(); ++i) {
        layout_widget& child = *children_[i];
        const layout_widget* next = i + 1 < children_.size() ? children_[i + 1].get() : nullptr;
        child.origin_ = {};
        child.make_controls(*this, window, next_id);
        // `place` has to use the same gaps, or the children would not fit the size worked out
        // here.
        const std::int64_t gap = next ? gap_after(child, next) : 0;
        if (vertical_) {
            cy += child.size_.height() + gap;
        } else {
            cx += child.size_.width() + gap;
        }
        widen(cx, cy);
        // The first call follows the stacking direction, this one covers the extent across it. In
        // a column, children of 50 x 16 and 80 x 19 with a gap of 5 bring cy to 40 and max_x to
        // 79, for a size of 80 x 41.
        widen(std::int64_t{indent_step} * pixels(child.tab_) + child.size_.width() - 1, child.size_.height() - 1);
    }
    if (frame) {
        // The children start 25 pixels in, so 39 and 37 leave 14 at the right and 12 at the
        // bottom. Content of 80 x 41 with a short title gives a box of 119 x 78.
        max_x = std::max<std::int64_t>(max_x, shown_width(title_)) + 39;
        max_y += 37;
        resize_control(*frame, pixels(max_x - min_x + 1), pixels(max_y - min_y + 1), placement::absolute);
    }
    size_ = {pixels(max_x - min_x + 1), pixels(max_y - min_y + 1)};
}

void layout_widget::place(QPoint origin) {
    origin_ = origin;
    // The indent goes into the controls' position but not into `origin_`. A tab of 2 at x = 12
    // moves them by 50.
    const int x = pixels(std::int64_t{origin.x()} + std::int64_t{indent_step} * pixels(tab_));
    for (const QPointer<QWidget>& control : controls_) {
        // A relative move keeps the offsets between caption, value and units that were set when
        // they were made.
        if (control) move_control(*control, x, origin.y(), placement::relative);
    }
}

// Its indent moves its group box, not what the box frames.
void container_widget::place(QPoint origin) {
    layout_widget::place(origin);
    QPoint cursor = origin + (framed_ ? QPoint(25, 25) : QPoint());
    for (std::size_t i = 0; i < children_.size(); ++i) {
        layout_widget& child = *children_[i];
        const layout_widget* next = i + 1 < children_.size() ? children_[i + 1].get() : nullptr;
        child.place(cursor);
        const int gap = next ? gap_after(child, next) : 0;
        if (vertical_) {
            // From y = 10, a child 16 high with a gap of 5 puts the next one at 31.
            cursor.ry() = pixels(std::int64_t{cursor.y()} + child.size_.height() + gap);
        } else {
            cursor.rx() = pixels(std::int64_t{cursor.x()} + child.size_.width() + gap);
        }
    }
}

// ---- Exchanges ----

void exchange_widget_int(bool to_value, int& value, layout_widget* widget) {
    if (to_value) {
        // For a choice, the number comes from the chosen entry's text, not from its tag.
        if (const auto text = number_text(widget, 30)) value = leading_number<int>(*text);
    } else {
        show_number_text(widget, format_text("%d", value));
    }
}

void exchange_widget_uint(bool to_value, unsigned& value, layout_widget* widget) {
    if (to_value) {
        if (const auto text = number_text(widget, 30)) value = leading_number<unsigned>(*text);
    } else {
        show_number_text(widget, format_text("%u", value));
    }
}

void exchange_widget_float(bool to_value, float& value, layout_widget* widget) {
    auto* field = as<field_widget>(widget);
    if (!field) return;
    if (!to_value) return field->show_text(qt_text(format_number(value, 3)));
    if (field->is_untouched()) return;
    // Text without a number gives 0, unlike a faulty attribute in the file, which keeps the old
    // value.
    const double number = std::atof(field->edit()->text().toStdString().substr(0, 46).c_str());
    // A text beyond what a float holds reads as infinite, which the page's checks refuse.
    value = static_cast<float>(number);
}

void exchange_widget_percent(bool to_value, float& value, layout_widget* widget) {
    auto* field = as<field_widget>(widget);
    if (!field) return;
    if (!to_value) return field->show_text(QString::number(round_to_int(static_cast<double>(value) * 100)));
    if (field->is_untouched()) return;
    // Just the leading whole number counts: "37.9" is stored as 0.37.
    value = static_cast<float>(leading_number<int>(field->edit()->text().toStdString().substr(0, 22)) * 0.01);
}

void exchange_widget_choice_index(bool to_value, int& value, layout_widget* widget) {
    auto* choice = as<choice_widget>(widget);
    if (!choice) return;
    if (to_value) {
        // This is -1 when nothing is chosen, so a caller that uses the value as an index has to
        // allow for it.
        value = choice->list()->currentIndex();
    } else {
        choice->list()->setCurrentIndex(value);
    }
}

void exchange_widget_bool(bool to_value, bool& value, layout_widget* widget) {
    auto* boolean = as<boolean_widget>(widget);
    if (!boolean) return;
    if (to_value) {
        value = boolean->box()->isChecked();
    } else {
        boolean->box()->setChecked(value);
    }
}

void exchange_widget_color(bool to_value, _RGBcolor& value, layout_widget* widget) {
    auto* color = as<color_widget>(widget);
    if (!color) return;
    if (to_value) {
        value = color->button()->color();
    } else {
        color->button()->set_color(value);
    }
}

}  // namespace quorin
