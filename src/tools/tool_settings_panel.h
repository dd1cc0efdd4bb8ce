// The strip in which the current tool shows its settings. A tool adds controls from left to right, and afterwards
// finds the fields and the lists by the order in which it added them:
//
//     panel.add_list("Style:", {"Round", "Sharp"});     // in build_settings_panel
//     panel.add_field("Strength:", read_strength);
//
//     panel.select(0, style_);                           // in show_settings
//     strength_ = panel.text(0);                         // in settings_text_changed
//
// A field may say how its tool reads it. A text that does not read is refused when the user commits it, as a dialog
// refuses it: with what the reading said, the tool's own value shown again and the focus back in the field.
//
// The controls come from one fixed pool, because plug-in tools take them from it directly and place them by pixel.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "views/input/pointer_tool.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mesaform {

class tool;

class tool_settings_panel : public QWidget {
public:
    struct control_pool {
        std::array<QLabel*, 4> labels;
        std::array<QLineEdit*, 3> fields;
        std::array<QComboBox*, 4> lists;
        QPushButton* button;
        QCheckBox* check_box;
    };

    // Throws what reading the text says, as the tool would when it uses it.
    using field_reading = std::function<void(const std::string& text)>;

    explicit tool_settings_panel(QWidget* parent = nullptr);
    ~tool_settings_panel() override;

    // ---- For the main window and the tool manager ----

    // Has the current tool build the panel, unless that has been done. Without a document it says so.
    void rebuild();
    void refresh_tool_ui();  // has the tool show its values again
    void commit_edit();      // has the tool read them
    void commit_typing();    // the same, if the user is in the middle of a field
    // From the pane that has the focus, which Escape gives it back to.
    void focus_first_control();

    // The tool that it was built for, if that can work now.
    tool* shown_tool() const;

    // ---- Building. An empty label is left out. ----

    void set_title(std::string_view title);  // the window title, for the bar to show
    void add_label(std::string_view text);
    void add_field(std::string_view label, field_reading reading = {});
    void add_list(std::string_view label, const std::vector<std::string>& items);
    void add_blend_mode_picker();  // a list in the order of the merge styles
    void add_check_box(std::string_view text);
    void add_button(std::string_view text);

    // ---- Values. Setting one is not reported to the tool. ----

    void set_label(int label, std::string_view text);  // and moves what follows it

    std::string text(int field) const;
    void set_text(int field, std::string_view text);  // an equal text leaves the caret alone
    void set_number_field(int field, double value);   // with up to three decimals
    void enable_field(int field, bool enabled);

    int selection(int list) const;  // -1 for none
    void select(int list, int item);

    bool checked() const;
    void set_checked(bool on);

    const control_pool& controls() const { return pool_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct placed_control {
        QWidget* widget;
        int gap_before;
    };

    template <class Control, std::size_t Count>
    Control& next_free(const std::array<Control*, Count>& kind) const;
    void append(QWidget& control, std::string_view label);
    void lay_out();
    void hide_controls();
    void tell_tool(void (tool::*operation)(tool_settings_panel&));
    bool refuse_unread_text();
    QList<QWidget*> shown_controls() const;
    int row_height() const;

    control_pool pool_;
    std::array<field_reading, std::tuple_size_v<decltype(control_pool::fields)>> readings_;
    bool refusing_ = false;  // while the message is up, the field that loses the focus to it reports nothing
    std::vector<placed_control> row_;
    bool built_ = false;
    bool rebuilding_ = false;
    std::optional<tool_id> built_for_;  // nothing while no document is open
    QPointer<QWidget> came_from_;
};

}  // namespace mesaform
