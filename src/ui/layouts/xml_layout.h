// Option pages whose controls are described in small XML files of the application folder. A page loads a file into a
// tree of widgets, lets the tree make its Qt controls, and moves values between its own record and the controls by
// looking widgets up by their id:
//
//     quorin::container_widget root;
//     root.load_layout(app_folder() / "dialog" / "va_map" / "va_0_and_1.xml");
//     body_layout->addWidget(root.create_controls(page));
//     quorin::exchange_widget_bool(false, style.shadows, root.find_widget("shadows"));
//
// The vocabulary: "container" (attributes "orient" = "horz", "title", "frame" = "true", "childgap"), "space"
// ("value"), "caption" ("content"), "field" ("content", "caption", "units", "size" in widths of "W"), "boolean"
// ("caption", "value" = "true"), "choice" ("caption", "units", "size", with "item" children of "name" and "tag") and
// "color" ("caption", "red", "green", "blue"). Every element may have an "id" and a "tab", an indent of 19 pixels a
// level. Other elements are skipped with all they hold.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/color/color.h"

class QWidget;
class QXmlStreamReader;

namespace quorin {

class pathspec;
class container_widget;

class layout_widget {
public:
    virtual ~layout_widget() = default;
    layout_widget(const layout_widget&) = delete;
    layout_widget& operator=(const layout_widget&) = delete;

    // The element's name, but "spacer" for "space".
    virtual std::string_view kind() const = 0;
    const std::string& id() const { return id_; }
    void set_id(std::string_view id);
    int tab() const { return tab_; }

    // The text that value controls line up behind, for the kinds that have one.
    virtual const std::string* caption() const { return nullptr; }

    // The first that has this id, depth first.
    virtual layout_widget* find_widget(std::string_view id);
    // The control that holds the value, or nothing before the controls are made.
    virtual QWidget* value_control() const { return nullptr; }
    // The first control that can take the focus.
    virtual QWidget* first_focusable() const { return value_control(); }

protected:
    friend class container_widget;
    layout_widget() = default;

    virtual void read(QXmlStreamReader& xml);
    // Makes the controls, without a parent: the container adopts them.
    virtual QWidget* make_controls(const container_widget& parent) = 0;

    std::string id_;
    int tab_ = 0;
};

class container_widget : public layout_widget {
public:
    container_widget() = default;

    std::string_view kind() const override { return "container"; }
    bool is_vertical() const { return vertical_; }
    bool is_framed() const { return framed_; }
    const std::string& title() const { return title_; }
    const std::vector<std::unique_ptr<layout_widget>>& children() const { return children_; }

    // Adds the file's top-level elements as children. Throws general_error "dialog resource failure: ..." with the
    // line and column of a fault.
    void load_layout(const pathspec& path);
    void load_text(std::string_view xml);
    void delete_children() { children_.clear(); }
    void add_child(std::unique_ptr<layout_widget> child) { children_.push_back(std::move(child)); }

    // The controls of the whole tree in one widget, which the caller places and owns.
    QWidget* create_controls(QWidget* parent);

    layout_widget* find_widget(std::string_view id) override;
    QWidget* first_focusable() const override;

    // The gap in pixels after a child, before the next one (null after the last).
    int gap_after(const layout_widget& child, const layout_widget* next) const;

protected:
    void read(QXmlStreamReader& xml) override;
    QWidget* make_controls(const container_widget& parent) override;

private:
    void read_children(QXmlStreamReader& xml);
    void read_child(QXmlStreamReader& xml);  // at its start
    // The width of the widest caption of the children at this indent, so that their values line up.
    int caption_column(const QWidget& measure, int tab) const;

    bool vertical_ = true;
    bool framed_ = false;
    std::string title_;
    int childgap_ = 0;
    std::vector<std::unique_ptr<layout_widget>> children_;
};

// The exchanges. `to_value` true takes the control's value, as when a dialog is saved; false shows the value. The
// widget must be of a kind that holds such a value (a field or choice for numbers; a choice for an index; a boolean; a
// color), or the call does nothing.
void exchange_widget_int(bool to_value, int& value, layout_widget* widget);
void exchange_widget_uint(bool to_value, unsigned& value, layout_widget* widget);
void exchange_widget_float(bool to_value, float& value, layout_widget* widget);
// A fraction shown as a whole percent.
void exchange_widget_percent(bool to_value, float& value, layout_widget* widget);
void exchange_widget_choice_index(bool to_value, int& value, layout_widget* widget);
void exchange_widget_bool(bool to_value, bool& value, layout_widget* widget);
void exchange_widget_color(bool to_value, _RGBcolor& value, layout_widget* widget);

}  // namespace quorin
