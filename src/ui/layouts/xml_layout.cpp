#include "ui/layouts/xml_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>

#include "foundation/errors/exceptions.h"
#include "foundation/files/pathspec.h"
#include "foundation/numbers/to_int.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "ui/controls/color_button.h"

namespace quorin {
namespace {

constexpr int indent_step = 19;  // pixels a "tab" level
constexpr std::size_t id_capacity = 31;

std::string attribute(const QXmlStreamReader& xml, const char* name) {
    return xml.attributes().value(QLatin1String(name)).toString().toStdString();
}

bool has_attribute(const QXmlStreamReader& xml, const char* name) {
    return xml.attributes().hasAttribute(QLatin1String(name));
}

// A number that the text starts with, and that the value can hold; otherwise the value stays.
template <class Number>
void read_number(const QXmlStreamReader& xml, const char* name, Number& value) {
    if (!has_attribute(xml, name)) return;
    const std::string text = attribute(xml, name);
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return;
    if (number >= static_cast<double>(std::numeric_limits<Number>::lowest()) &&
        number <= static_cast<double>(std::numeric_limits<Number>::max()))
        value = static_cast<Number>(number);
}

// Lengths in pixels that a file's numbers make, as long as a widget may be.
int pixels(std::int64_t length) {
    return static_cast<int>(std::clamp<std::int64_t>(length, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

// The rest of an element that is not read: its end, with all it holds.
void skip_element(QXmlStreamReader& xml) {
    xml.skipCurrentElement();
}

QString qt_text(const std::string& text) {
    return QString::fromStdString(text);
}

// A row of its own for each leaf, so that its indent is a margin.
QWidget* make_row(QHBoxLayout*& row) {
    auto* widget = new QWidget;
    row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    return widget;
}

class spacer_widget : public layout_widget {
public:
    std::string_view kind() const override { return "spacer"; }

protected:
    void read(QXmlStreamReader& xml) override {
        layout_widget::read(xml);
        amount_ = 25;
        read_number(xml, "value", amount_);
        skip_element(xml);
    }
    QWidget* make_controls(const container_widget& parent) override {
        auto* gap = new QWidget;
        if (parent.is_vertical()) {
            gap->setFixedHeight(std::clamp(amount_, 0, QWIDGETSIZE_MAX));
        } else {
            gap->setFixedWidth(std::clamp(amount_, 0, QWIDGETSIZE_MAX));
        }
        return gap;
    }

private:
    int amount_ = 25;
};

class caption_widget : public layout_widget {
public:
    std::string_view kind() const override { return "caption"; }

protected:
    void read(QXmlStreamReader& xml) override {
        layout_widget::read(xml);
        content_ = attribute(xml, "content");
        skip_element(xml);
    }
    QWidget* make_controls(const container_widget&) override {
        QHBoxLayout* row = nullptr;
        QWidget* widget = make_row(row);
        row->addWidget(new QLabel(qt_text(content_)));
        row->addStretch();
        return widget;
    }

private:
    std::string content_;
};

class boolean_widget : public layout_widget {
public:
    std::string_view kind() const override { return "boolean"; }
    QWidget* value_control() const override { return box_; }
    QCheckBox* box() const { return box_; }

protected:
    void read(QXmlStreamReader& xml) override {
        layout_widget::read(xml);
        label_ = attribute(xml, "caption");
        checked_ = attribute(xml, "value") == "true";
        skip_element(xml);
    }
    QWidget* make_controls(const container_widget&) override {
        QHBoxLayout* row = nullptr;
        QWidget* widget = make_row(row);
        box_ = new QCheckBox(qt_text(label_));
        box_->setObjectName(qt_text(id_));
        box_->setChecked(checked_);
        row->addWidget(box_);
        row->addStretch();
        return widget;
    }

private:
    std::string label_;
    bool checked_ = false;
    QCheckBox* box_ = nullptr;
};

}  // namespace

// The kinds with a caption before their value and units after it.
class valued_widget : public layout_widget {
public:
    const std::string* caption() const override { return &label_; }
    QWidget* value_control() const override { return value_; }
    QLabel* label() const { return label_control_; }

protected:
    void read(QXmlStreamReader& xml) override {
        layout_widget::read(xml);
        label_ = attribute(xml, "caption");
        units_ = attribute(xml, "units");
    }
    QWidget* make_controls(const container_widget&) override {
        QHBoxLayout* row = nullptr;
        QWidget* widget = make_row(row);
        value_ = make_value();
        value_->setObjectName(qt_text(id_));
        if (!label_.empty()) {
            label_control_ = new QLabel(qt_text(label_));
            label_control_->setBuddy(value_);
            row->addWidget(label_control_);
        }
        row->addWidget(value_);
        if (!units_.empty()) row->addWidget(new QLabel(qt_text(units_)));
        row->addStretch();
        return widget;
    }
    virtual QWidget* make_value() = 0;

    std::string label_;
    std::string units_;
    int width_chars_ = 0;
    QWidget* value_ = nullptr;
    QLabel* label_control_ = nullptr;
};

namespace {

class field_widget : public valued_widget {
public:
    std::string_view kind() const override { return "field"; }
    QLineEdit* edit() const { return static_cast<QLineEdit*>(value_); }

protected:
    void read(QXmlStreamReader& xml) override {
        valued_widget::read(xml);
        content_ = attribute(xml, "content");
        width_chars_ = 5;
        read_number(xml, "size", width_chars_);
        skip_element(xml);
    }
    QWidget* make_value() override {
        auto* edit = new QLineEdit(qt_text(content_));
        const int letter = edit->fontMetrics().horizontalAdvance(QLatin1Char('W'));
        edit->setFixedWidth(pixels(std::int64_t{std::max(width_chars_, 1)} * letter + 10));
        return edit;
    }

private:
    std::string content_;
};

class choice_widget : public valued_widget {
public:
    std::string_view kind() const override { return "choice"; }
    QComboBox* list() const { return static_cast<QComboBox*>(value_); }

protected:
    void read(QXmlStreamReader& xml) override {
        valued_widget::read(xml);
        read_number(xml, "size", width_chars_);
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("item")) {
                item entry{attribute(xml, "name"), -1};
                read_number(xml, "tag", entry.tag);
                if (!entry.name.empty()) items_.push_back(std::move(entry));
            }
            skip_element(xml);
        }
    }
    QWidget* make_value() override {
        auto* list = new QComboBox;
        for (const item& entry : items_) {
            if (entry.tag == -1) {
                list->addItem(qt_text(entry.name));
            } else {
                list->addItem(qt_text(entry.name), entry.tag);
            }
        }
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        if (width_chars_ > 0) {
            list->setMinimumWidth(
                pixels(std::int64_t{width_chars_} * list->fontMetrics().horizontalAdvance(QLatin1Char('W'))));
        }
        return list;
    }

private:
    struct item {
        std::string name;
        int tag;
    };
    std::vector<item> items_;
};

class color_widget : public valued_widget {
public:
    std::string_view kind() const override { return "color"; }
    color_button* button() const { return static_cast<color_button*>(value_); }

protected:
    void read(QXmlStreamReader& xml) override {
        valued_widget::read(xml);
        read_number(xml, "red", color_.r);
        read_number(xml, "green", color_.g);
        read_number(xml, "blue", color_.b);
        skip_element(xml);
    }
    QWidget* make_value() override {
        auto* button = new color_button;
        button->set_color(color_);
        return button;
    }

private:
    _RGBcolor color_;
};

template <class Kind>
Kind* as(layout_widget* widget) {
    return dynamic_cast<Kind*>(widget);
}

// The text of a field, or of the chosen entry of a choice.
std::optional<std::string> number_text(layout_widget* widget) {
    if (auto* field = as<field_widget>(widget)) return field->edit()->text().toStdString();
    if (auto* choice = as<choice_widget>(widget)) return choice->list()->currentText().toStdString();
    return std::nullopt;
}

void show_number_text(layout_widget* widget, const std::string& text) {
    if (auto* field = as<field_widget>(widget)) field->edit()->setText(qt_text(text));
    if (auto* choice = as<choice_widget>(widget))
        choice->list()->setCurrentIndex(choice->list()->findText(qt_text(text)));
}

}  // namespace

// ---- Reading ----

void layout_widget::set_id(std::string_view id) {
    id_ = id.substr(0, id_capacity);
}

void layout_widget::read(QXmlStreamReader& xml) {
    set_id(attribute(xml, "id"));
    read_number(xml, "tab", tab_);
}

layout_widget* layout_widget::find_widget(std::string_view id) {
    return id_ == id ? this : nullptr;
}

void container_widget::read(QXmlStreamReader& xml) {
    layout_widget::read(xml);
    if (attribute(xml, "orient") == "horz") vertical_ = false;
    title_ = attribute(xml, "title");
    framed_ = attribute(xml, "frame") == "true";
    childgap_ = 0;
    read_number(xml, "childgap", childgap_);
    read_children(xml);
}

void container_widget::read_children(QXmlStreamReader& xml) {
    while (xml.readNextStartElement()) read_child(xml);
}

void container_widget::read_child(QXmlStreamReader& xml) {
    {
        const auto name = xml.name();
        std::unique_ptr<layout_widget> child;
        if (name == QLatin1String("container")) {
            child = std::make_unique<container_widget>();
        } else if (name == QLatin1String("space")) {
            child = std::make_unique<spacer_widget>();
        } else if (name == QLatin1String("caption")) {
            child = std::make_unique<caption_widget>();
        } else if (name == QLatin1String("field")) {
            child = std::make_unique<field_widget>();
        } else if (name == QLatin1String("boolean")) {
            child = std::make_unique<boolean_widget>();
        } else if (name == QLatin1String("choice")) {
            child = std::make_unique<choice_widget>();
        } else if (name == QLatin1String("color")) {
            child = std::make_unique<color_widget>();
        }
        if (!child) return skip_element(xml);
        child->read(xml);
        children_.push_back(std::move(child));
    }
}

void container_widget::load_layout(const pathspec& path) {
    QFile file(QString::fromStdString(path.native()));
    if (!file.open(QIODevice::ReadOnly)) {
        throw general_error(format_text("dialog resource failure: \"%s\" at line %d, column %d",
                                        file.errorString().toStdString().c_str(), 0, 0));
    }
    const QByteArray text = file.readAll();
    load_text(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

void container_widget::load_text(std::string_view text) {
    QXmlStreamReader xml(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    const std::size_t kept = children_.size();
    // At the document's level, its top-level elements are read as the children of this container, which has no
    // attributes of its own.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) read_child(xml);
    }
    if (!xml.hasError()) return;
    children_.resize(kept);
    throw general_error(format_text("dialog resource failure: \"%s\" at line %d, column %d",
                                    xml.errorString().toStdString().c_str(), static_cast<int>(xml.lineNumber()),
                                    static_cast<int>(xml.columnNumber())));
}

layout_widget* container_widget::find_widget(std::string_view id) {
    if (layout_widget* self = layout_widget::find_widget(id)) return self;
    for (const auto& child : children_) {
        if (layout_widget* found = child->find_widget(id)) return found;
    }
    return nullptr;
}

QWidget* container_widget::first_focusable() const {
    for (const auto& child : children_) {
        if (QWidget* control = child->first_focusable()) return control;
    }
    return nullptr;
}

// ---- Controls ----

int container_widget::gap_after(const layout_widget& child, const layout_widget* next) const {
    if (childgap_ != 0) return childgap_;
    if (vertical_) return 5;
    if (next && next->kind() == "field" && next->caption()->empty()) return 3;
    const auto* left = dynamic_cast<const container_widget*>(&child);
    const auto* right = dynamic_cast<const container_widget*>(next);
    if (left && right && left->framed_ && right->framed_) return 6;
    return 20;
}

QWidget* container_widget::create_controls(QWidget* parent) {
    const container_widget outer;
    QWidget* controls = make_controls(outer);
    controls->setParent(parent);
    return controls;
}

QWidget* container_widget::make_controls(const container_widget&) {
    QWidget* box = framed_ ? new QGroupBox(qt_text(title_)) : new QWidget;
    QBoxLayout* layout = vertical_ ? static_cast<QBoxLayout*>(new QVBoxLayout(box)) : new QHBoxLayout(box);
    if (!framed_) layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    std::map<int, std::vector<QLabel*>> columns;  // the captions of each indent
    for (std::size_t i = 0; i < children_.size(); ++i) {
        layout_widget& child = *children_[i];
        QWidget* controls = child.make_controls(*this);
        // A container fills its place, so that the frames of a row are as tall, and those of a column as wide.
        const bool is_container = child.kind() == "container";
        if (child.tab_ > 0 && !is_container) {
            controls->setContentsMargins(pixels(std::int64_t{indent_step} * child.tab_), 0, 0, 0);
        }
        layout->addWidget(controls, 0, is_container ? Qt::Alignment() : vertical_ ? Qt::AlignLeft : Qt::AlignTop);
        if (const auto* valued = dynamic_cast<const valued_widget*>(&child); valued && valued->label()) {
            columns[child.tab_].push_back(valued->label());
        }
        if (i + 1 < children_.size()) layout->addSpacing(gap_after(child, children_[i + 1].get()));
    }
    if (vertical_) {
        for (const auto& [tab, labels] : columns) {
            int widest = 0;
            for (const QLabel* label : labels) widest = std::max(widest, label->sizeHint().width());
            for (QLabel* label : labels) label->setMinimumWidth(widest);
        }
    }
    layout->addStretch();
    return box;
}

// ---- Exchanges ----

void exchange_widget_int(bool to_value, int& value, layout_widget* widget) {
    if (to_value) {
        if (const auto text = number_text(widget)) value = std::atoi(text->substr(0, 30).c_str());
    } else {
        show_number_text(widget, format_text("%d", value));
    }
}

void exchange_widget_uint(bool to_value, unsigned& value, layout_widget* widget) {
    if (to_value) {
        if (const auto text = number_text(widget)) {
            const long long number = std::atoll(text->substr(0, 30).c_str());
            value = number < 0 ? 0 : static_cast<unsigned>(number);
        }
    } else {
        show_number_text(widget, format_text("%u", value));
    }
}

void exchange_widget_float(bool to_value, float& value, layout_widget* widget) {
    auto* field = as<field_widget>(widget);
    if (!field) return;
    if (to_value) {
        value = static_cast<float>(std::atof(field->edit()->text().toStdString().substr(0, 46).c_str()));
    } else {
        field->edit()->setText(qt_text(format_number(value, 3)));
    }
}

void exchange_widget_percent(bool to_value, float& value, layout_widget* widget) {
    auto* field = as<field_widget>(widget);
    if (!field) return;
    if (to_value) {
        value = static_cast<float>(std::atoi(field->edit()->text().toStdString().substr(0, 22).c_str()) * 0.01);
    } else {
        field->edit()->setText(QString::number(round_to_int(static_cast<double>(value) * 100)));
    }
}

void exchange_widget_choice_index(bool to_value, int& value, layout_widget* widget) {
    auto* choice = as<choice_widget>(widget);
    if (!choice) return;
    if (to_value) {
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
