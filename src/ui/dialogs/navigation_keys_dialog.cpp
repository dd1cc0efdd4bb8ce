/*
 * Shows a picture of a keyboard on which the user gives scene navigation actions to keys. The
 * state being edited is the action number in each entry of the key table, -1 for none:
 * show_bindings and use_defaults fill it in, a click and the menu change it through choose,
 * paintEvent draws it, and bindings() turns it back into settings. Two kinds of index are in use:
 * action numbers index the settings, while positions in named_flight_actions index the names and
 * icons, and menu_position leads from the first to the second.
 */
#include "ui/dialogs/navigation_keys_dialog.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <string_view>

#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/folders.h"
#include "foundation/files/pathspec.h"
#include "ui/exception_relay.h"
#include "ui/navigation_key_settings.h"
#include "ui/pictures.h"
#include "ui/ui_text.h"

namespace quorin {
namespace {

// The icon of each action, in the order of named_flight_actions, which is the menu's.
constexpr std::array<std::string_view, named_flight_actions.size()> action_icon_names{
    "nav_turn_left",  "nav_turn_right",  "nav_pitch_up",     "nav_pitch_down", "nav_roll_left", "nav_roll_right",
    "nav_slide_left", "nav_slide_right", "nav_move_forward", "nav_move_back",  "nav_move_up",   "nav_move_down"};

constexpr int icon_cell = 19;  // white, with the icon at (2, 2)
constexpr QPoint case_corner{-10, -25};
constexpr QSize picture_area{432, 200};  // the case, less what lies left of and above the corner

// Letters and digits are their own codes. Punctuation counts on from keys::minus: ";" is at index
// 4 and gives keys::minus + 4, so the order of the string matters.
key_code code_of(char character) {
    constexpr std::string_view punctuation = "-=[];',./`\\";  // in the order of their codes
    const std::size_t index = punctuation.find(character);
    return index == std::string_view::npos ? static_cast<key_code>(character)
                                           : static_cast<key_code>(keys::minus + index);
}

// A key without an action, at -1, matches no entry, which is how painting and tips pass it over.
std::optional<std::size_t> menu_position(int action) {
    for (std::size_t i = 0; i < named_flight_actions.size(); ++i) {
        if (static_cast<int>(named_flight_actions[i].action) == action) return i;
    }
    return std::nullopt;
}

}  // namespace

// Positions count from the top left corner of the diagram. The table must have room for all keys
// added here, as add() does not check its index.
navigation_key_table make_navigation_key_table() {
    navigation_key_table table;
    std::size_t next = 0;
    const auto add = [&](key_code code, int left, int top, int right, int bottom) {
        // Right and bottom are the first pixels outside the key, but QRect includes both of its
        // corner points. A key from 0 to 20 thus covers 0 to 19 and does not overlap its neighbour
        // at 20.
        table[next++] = {-1, QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), code};
    };
    const auto add_row = [&](std::string_view characters, int x, int y) {
        for (const char character : characters) {
            add(code_of(character), x, y, x + 20, y + 20);
            x += 20;
        }
    };
    add_row("`1234567890-=", 0, 0);
    add(keys::backspace, 260, 0, 300, 20);
    add_row("QWERTYUIOP[]", 30, 20);
    add(keys::backslash, 270, 20, 300, 40);
    add_row("ASDFGHJKL;'", 37, 40);
    add(keys::enter, 257, 40, 300, 60);
    add_row("ZXCVBNM,./", 47, 60);
    add(keys::keypad_divide, 340, 0, 360, 20);
    add(keys::keypad_multiply, 360, 0, 380, 20);
    add(keys::keypad_subtract, 380, 0, 400, 20);
    for (int row = 0; row < 3; ++row) {
        // 7 8 9, then 4 5 6, then 1 2 3
        for (int column = 0; column < 3; ++column) {
            // Row 1, column 2 gives 7 - 3 + 2 = 6, in the cell that starts at x 360, y 40. The
            // codes of the keypad digits must follow one another from keypad_0.
            const auto digit = static_cast<key_code>(7 - 3 * row + column);
            add(static_cast<key_code>(keys::keypad_0 + digit), 320 + 20 * column, 20 + 20 * row, 340 + 20 * column,
                40 + 20 * row);
        }
        // This key is two rows high, so it is added just once, from its upper row.
        if (row == 0) add(keys::keypad_add, 380, 20, 400, 60);
    }
    add(keys::keypad_enter, 380, 60, 400, 100);
    add(keys::keypad_0, 320, 80, 360, 100);
    add(keys::keypad_decimal, 360, 80, 380, 100);
    return table;
}

// The keyboard with its key table. It works on the table even before the pictures are there; only
// drawing and clicking depend on them.
class keyboard_picture : public QWidget {
public:
    keyboard_picture() : keys_(make_navigation_key_table()) {
        setObjectName("Keyboard");
        setFixedSize(picture_area);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 8, 10, 0);
        layout->addWidget(new QLabel(
            "You can customize which keys perform which scene\nnavigation actions. Click down on a key to assign an\n"
            "action to it. Note that some keys cannot be used."));
        layout->addStretch();
    }

    // Throws when a picture is missing; those read so far stay.
    void load_pictures() {
        const double ratio = devicePixelRatioF();
        case_ = load_picture("icons/kybd.tga", app_folder(), ratio);
        const pathspec diagram = app_folder() / "_kybd.tga";
        if (!diagram.exists()) throw general_error("bitmap resource file missing");
        diagram_ = read_picture(diagram, ratio).convertToFormat(QImage::Format_RGB32);
        for (std::size_t i = 0; i < icons_.size(); ++i) {
            const pathspec file = app_folder() / "icons" / (std::string(action_icon_names[i]) + ".tga");
            if (!file.exists()) throw general_error("can't load bitmap resource.");
            const QImage drawing = read_picture(file, ratio);
            // At a ratio of 2 this is 38 by 38 pixels. With the ratio set on the image, the
            // painter still sees 19 by 19, so the offset of (2, 2) holds on any screen.
            QImage icon(QSize(icon_cell, icon_cell) * ratio, QImage::Format_RGB32);
            icon.setDevicePixelRatio(ratio);
            icon.fill(Qt::white);
            // The unnamed painter ends with this statement, so the icon is finished before it is
            // copied.
            QPainter(&icon).drawImage(QPoint(2, 2), drawing);
            icons_[i] = icon;
            menu_icons_[i] = QIcon(QPixmap::fromImage(icon));
        }
        update();
    }

    void show_bindings(const navigation_key_settings& bindings) {
        // Kept for bindings(), which needs to know the keys that the picture cannot show.
        given_ = bindings;
        clear_actions();
        for (std::size_t action = 0; action < bindings.key.size(); ++action) {
            // When two actions have the same code, the later one takes the key.
            if (bindings.key[action] != keys::none) put_on_code(static_cast<int>(action), bindings.key[action]);
        }
        update();
    }

    // An action that sits on a key gets that key's code. One that sits on none is set to none if
    // its given key is in the picture, since it must have lost it there. If its given key is not
    // in the picture, the user could not see or change it, and it stays as given.
    navigation_key_settings bindings() const {
        navigation_key_settings taken = given_;
        for (std::size_t action = 0; action < taken.key.size(); ++action) {
            if (const navigation_key* key = key_with_action(static_cast<int>(action))) {
                taken.key[action] = key->code;
            } else if (key_with_code(given_.key[action])) {
                taken.key[action] = keys::none;  // its key went to another action
            }
        }
        return taken;
    }

    // given_ is left alone: it holds what the dialog was given, not what is shown now.
    void use_defaults() {
        const navigation_key_settings defaults;
        clear_actions();
        for (std::size_t action = 0; action < defaults.key.size(); ++action) {
            if (defaults.key[action] != keys::none) put_on_code(static_cast<int>(action), defaults.key[action]);
        }
        update();
    }

    const navigation_key_table& keys() const { return keys_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(case_corner, case_);
        if (diagram_.isNull()) return;
        // Painting on the copy leaves diagram_ unmarked, so a key that has lost its action is
        // plain again at the next paint.
        QImage shown = diagram_;
        {
            // The inner block ends this painter before the finished image is drawn on the widget.
            QPainter keys(&shown);
            for (const navigation_key& key : keys_) {
                const auto position = menu_position(key.action);
                if (!position) continue;
                // The top and left pixel lines of the key stay visible as its border. A key of 20
                // by 20 leaves 19 by 19, exactly one icon cell.
                const QRect inside(key.rect.topLeft() + QPoint(1, 1), key.rect.size() - QSize(1, 1));
                keys.setClipRect(inside);
                keys.fillRect(inside, Qt::white);
                if (!icons_[*position].isNull()) keys.drawImage(inside.topLeft(), icons_[*position]);
                // This mode inverts the pixels already there, whatever the fill colour, so the
                // white cell turns black and a dark icon light.
                keys.setCompositionMode(QPainter::RasterOp_NotDestination);
                keys.fillRect(inside, Qt::black);
                // Without this the next key's white fill and icon would be drawn in the inverting
                // mode too.
                keys.setCompositionMode(QPainter::CompositionMode_SourceOver);
            }
        }
        painter.drawImage(keyboard_diagram_corner, shown);
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            if (const auto index = key_at(event->position().toPoint())) {
                // The menu answers only after this handler has returned, so the key is remembered
                // for choose().
                clicked_key_ = static_cast<int>(*index);
                open_menu(event->globalPosition().toPoint());
            }
        }
        QWidget::mousePressEvent(event);
    }

    // The tip depends on the key under the pointer, not on the widget as a whole, so it is handled
    // here.
    bool event(QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return QWidget::event(event);
        const auto* help = static_cast<QHelpEvent*>(event);
        const auto index = key_at(help->pos());
        const auto position = index ? menu_position(keys_[*index].action) : std::nullopt;
        if (position) {
            QToolTip::showText(help->globalPos(), to_qt(named_flight_actions[*position].name), this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }

private:
    QSize diagram_size() const { return diagram_.isNull() ? QSize() : diagram_.deviceIndependentSize().toSize(); }

    // The key under a point of this widget, which must lie on the picture of the keys.
    std::optional<std::size_t> key_at(QPoint point) const {
        if (!QRect(keyboard_diagram_corner, diagram_size()).contains(point)) return std::nullopt;
        // The table's rectangles start at the diagram's corner, not the widget's.
        const QPoint on_picture = point - keyboard_diagram_corner;
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            if (keys_[i].contains(on_picture)) return i;
        }
        return std::nullopt;
    }

    // popup() returns at once, so the menu lives on the heap and deletes itself when it closes.
    void open_menu(QPoint where) {
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (std::size_t i = 0; i < named_flight_actions.size(); ++i) {
            menu->addAction(menu_icons_[i], to_qt(named_flight_actions[i].name), this,
                            relayed([this, i] { choose(named_flight_actions[i].action); }));
            if (named_flight_actions[i].action == flight_action::roll_right) menu->addSeparator();
        }
        menu->popup(where);
    }

    // Moves the action to the clicked key. Clearing comes first: if the action is already on that
    // key, the other order would wipe it out. An action that the key had before is overwritten and
    // is then on no key, which bindings() reports as none.
    void choose(flight_action chosen) {
        if (clicked_key_ < 0) return;
        const int action = static_cast<int>(chosen);
        for (navigation_key& key : keys_) {
            if (key.action == action) key.action = -1;
        }
        keys_[static_cast<std::size_t>(clicked_key_)].action = action;
        update();
    }

    void clear_actions() {
        for (navigation_key& key : keys_) key.action = -1;
    }

    // A code that no key has shows on none.
    void put_on_code(int action, key_code code) {
        for (navigation_key& key : keys_) {
            if (key.code == code) key.action = action;
        }
    }

    // Points into keys_, or is null when the action is on no key.
    const navigation_key* key_with_action(int action) const {
        const auto found = std::ranges::find(keys_, action, &navigation_key::action);
        return found == keys_.end() ? nullptr : &*found;
    }

    const navigation_key* key_with_code(key_code code) const {
        const auto found = std::ranges::find(keys_, code, &navigation_key::code);
        return found == keys_.end() ? nullptr : &*found;
    }

    navigation_key_table keys_;
    navigation_key_settings given_;
    QImage case_;
    QImage diagram_;
    // Both arrays go by position in the menu, not by action number.
    std::array<QImage, named_flight_actions.size()> icons_;
    std::array<QIcon, named_flight_actions.size()> menu_icons_;
    // Index into keys_, or -1 until the first click on a key; it stays set when the menu is
    // dismissed.
    int clicked_key_ = -1;
};

navigation_keys_dialog::navigation_keys_dialog(navigation_key_settings& bindings)
    : CRuggedDialog("Scene Navigation Keys", "preferences/keyboard.htm"), keyboard_(new keyboard_picture) {
    set_log_name("navigation_keys_dialog");
    // The first function puts the given bindings on the picture, the second reads the edited ones
    // back.
    form()
        .add_widget("", keyboard_)
        .exchanges(
            bindings, [this](const auto& given) { keyboard_->show_bindings(given); },
            [this] { return keyboard_->bindings(); });
    add_button("Use &Defaults", [this] { keyboard_->use_defaults(); });
}

// Without its pictures the dialog stays open, and OK still keeps the bindings as they were.
void navigation_keys_dialog::OnInitDialog() {
    run_guarded([this] { keyboard_->load_pictures(); });
}

}  // namespace quorin
