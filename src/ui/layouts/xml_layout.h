// Option pages whose controls are described in small XML files of the application folder. A page loads a file into a
// tree of widgets, lets the tree make its controls on the page, places them, and moves values between its own record
// and the controls by looking widgets up by their id:
//
//     quorin::container_widget root;
//     root.load_layout(app_folder() / "dialog" / "va_map" / "va_0_and_1.xml");
//     root.create_controls(page);
//     root.place({12, 10});
//     root.show(true);
//     quorin::exchange_widget_bool(false, style.shadows, root.find_widget("shadows"));
//
// The vocabulary: "container" (attributes "orient" = "horz", "title", "frame" = "true", "childgap"), "space"
// ("value"), "caption" ("content"), "field" ("content", "caption", "units", "size" in widths of "W"), "boolean"
// ("caption", "value" = "true"), "choice" ("caption", "units", "size", with "item" children of "name" and "tag") and
// "color" ("caption", "red", "green", "blue"). Every element may have an "id" and a "tab", an indent of 19 pixels a
// level. Other elements are skipped with all they hold, and a file may hold several elements at its top.
//
// The file gives no coordinates: each widget measures its texts in the small UI font, makes its controls at its own
// origin and reports its size; a container stacks its children with fixed gaps, lines up the value controls of a
// column behind its widest caption and may frame them with a group box. Every control is a child of the page, so a
// group box never holds the controls that it frames. Controls take ids, and their place in the Tab order, in the
// order in which they are made.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/color/color.h"

class QWidget;
class TiXmlNode;

namespace quorin {

class pathspec;
class container_widget;

class layout_widget {
public:
    virtual ~layout_widget();
    layout_widget(const layout_widget&) = delete;
    layout_widget& operator=(const layout_widget&) = delete;

    // The element's name, but "spacer" for "space".
    virtual std::string_view kind() const = 0;
    const std::string& id() const { return id_; }
    // Keeps at most 31 bytes.
    void set_id(std::string_view id);
    int tab() const { return tab_; }

    QPoint origin() const { return origin_; }
    QSize size() const { return size_; }
    // The controls that this widget made, in the order in which it made them.
    const std::vector<QPointer<QWidget>>& controls() const { return controls_; }

    // The text that value controls line up behind: for fields, choices and colours, perhaps empty.
    virtual const std::string* caption() const { return nullptr; }

    // The first that has this id, depth first.
    virtual layout_widget* find_widget(std::string_view id);
    // The control that holds the value, or nothing before the controls are made.
    QWidget* value_control() const;
    // The control with this id, of this widget or, for a container, of the widgets that it holds.
    virtual QWidget* find_control(int control_id) const;
    // The first edit box, button or list, which a container looks for in its children only.
    virtual QWidget* first_focusable() const;
    virtual void show(bool shown);

    // Moves the controls from where they were made to their place on the page; do it once.
    virtual void place(QPoint origin);

protected:
    friend class container_widget;
    layout_widget() = default;

    // The attributes of an element; the document itself has none.
    virtual void read(const TiXmlNode& node);
    // Makes the controls relative to (0, 0), each with the next id, and sets the size. `parent` holds this widget.
    virtual void make_controls(const container_widget& parent, QWidget& window, int& next_id) = 0;

    // A control of the small UI font at (x, y, width, height), hidden until `show`.
    QWidget* add_control(QWidget* control, int x, int y, int width, int height, int& next_id);
    // A text one pixel wider than its rectangle from x to `right`.
    void add_static(QWidget& window, const std::string& text, int x, int y, int right, int bottom, int& next_id);

    std::string id_;
    int tab_ = 0;
    QPoint origin_;
    QSize size_;
    std::vector<QPointer<QWidget>> controls_;
    std::size_t value_index_ = 0;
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
    // parser's description and the line and column of a fault, and then adds nothing.
    void load_layout(const pathspec& path);
    void load_text(std::string_view xml);
    void delete_children();
    void add_child(std::unique_ptr<layout_widget> child) { children_.push_back(std::move(child)); }

    // Makes the controls of the whole tree on the page, with ids counting from `first_id`.
    void create_controls(QWidget& window, int first_id = 1000);

    layout_widget* find_widget(std::string_view id) override;
    QWidget* find_control(int control_id) const override;
    QWidget* first_focusable() const override;
    void show(bool shown) override;
    void place(QPoint origin) override;

    // Where a child's value control starts, relative to the child's origin.
    int value_offset(const layout_widget& child) const;
    // The gap in pixels after a child, before the next one (null after the last).
    int gap_after(const layout_widget& child, const layout_widget* next) const;

protected:
    void read(const TiXmlNode& node) override;
    void make_controls(const container_widget& parent, QWidget& window, int& next_id) override;

private:
    void read_children(const TiXmlNode& node);

    bool vertical_ = true;
    bool framed_ = false;
    std::string title_;
    int childgap_ = 0;
    std::vector<std::unique_ptr<layout_widget>> children_;
};

// The exchanges. `to_value` true takes the control's value, as when a dialog is saved; false shows the value. The
// widget must be of a kind that holds such a value (a field or choice for numbers; a field for a real or a percent; a
// choice for an index; a boolean; a color), or the call does nothing. A real or a percent whose text the user left as
// it was shown keeps its value, which the text may show rounded.
void exchange_widget_int(bool to_value, int& value, layout_widget* widget);
void exchange_widget_uint(bool to_value, unsigned& value, layout_widget* widget);
void exchange_widget_float(bool to_value, float& value, layout_widget* widget);
// A fraction shown as a whole percent.
void exchange_widget_percent(bool to_value, float& value, layout_widget* widget);
void exchange_widget_choice_index(bool to_value, int& value, layout_widget* widget);
void exchange_widget_bool(bool to_value, bool& value, layout_widget* widget);
void exchange_widget_color(bool to_value, _RGBcolor& value, layout_widget* widget);

}  // namespace quorin
