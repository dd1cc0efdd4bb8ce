#include "ui/dialogs/navigation_keys_dialog.h"

#include <QMenu>
#include <QToolButton>
#include <algorithm>

#include "ui/navigation_key_settings.h"
#include "ui/ui_text.h"

namespace quorin {
namespace {

// In the order of named_flight_actions.
constexpr std::array<const char*, named_flight_actions.size()> action_symbols{"↰", "↱", "↗", "↘", "↺", "↻",
                                                                              "←", "→", "▲", "▼", "↑", "↓"};

// In units of which a letter key is 20 square.
struct key_cap {
    QString label;
    key_code code;
    QRect place;
};

key_code code_of(char character) {
    constexpr std::string_view punctuation = "-=[];',./`\\";  // in the order of their codes
    const std::size_t index = punctuation.find(character);
    return index == punctuation.npos ? character : keys::minus + index;
}

std::vector<key_cap> keyboard_layout() {
    std::vector<key_cap> caps{
        {"Back", keys::backspace, {260, 0, 40, 20}},    {"\\", keys::backslash, {270, 20, 30, 20}},
        {"Enter", keys::enter, {257, 40, 43, 20}},      {"/", keys::keypad_divide, {340, 0, 20, 20}},
        {"*", keys::keypad_multiply, {360, 0, 20, 20}}, {"-", keys::keypad_subtract, {380, 0, 20, 20}},
        {"+", keys::keypad_add, {380, 20, 20, 40}},     {"↵", keys::keypad_enter, {380, 60, 20, 40}},
        {"0", keys::keypad_0, {320, 80, 40, 20}},       {".", keys::keypad_decimal, {360, 80, 20, 20}},
    };
    const std::pair<std::string_view, int> rows[] = {
        {"`1234567890-=", 0}, {"QWERTYUIOP[]", 30}, {"ASDFGHJKL;'", 37}, {"ZXCVBNM,./", 47}};
    for (int y = 0; auto [characters, x] : rows) {
        for (const char character : characters)
            caps.push_back({QChar(character), code_of(character), {std::exchange(x, x + 20), y, 20, 20}});
        y += 20;
    }
    for (int digit = 1; digit <= 9; ++digit) {
        caps.push_back({QString::number(digit),
                        static_cast<key_code>(keys::keypad_0 + digit),
                        {320 + (digit - 1) % 3 * 20, 60 - (digit - 1) / 3 * 20, 20, 20}});
    }
    return caps;
}

class keyboard_diagram : public QWidget {
public:
    keyboard_diagram() {
        const int scale = std::max(2, (fontMetrics().height() * 2 + 29) / 20);  // room for two lines
        for (const key_cap& cap : keyboard_layout()) {
            auto* button = new QToolButton(this);
            button->setObjectName(QString("Key %1").arg(cap.code));
            button->setGeometry({cap.place.topLeft() * scale, cap.place.size() * scale});
            button->setCheckable(true);
            connect(button, &QToolButton::clicked, this,
                    [this, button, code = cap.code] { choose_action(*button, code); });
            keys_.emplace_back(cap, button);
        }
        setFixedSize(childrenRect().size());
    }

    const navigation_key_settings& bindings() const { return bindings_; }

    void show_bindings(const navigation_key_settings& bindings) {
        bindings_ = bindings;
        for (const auto& [cap, button] : keys_) {
            const auto named =
                std::ranges::find(named_flight_actions, bindings_.find_action(cap.code), &named_flight_action::action);
            const bool is_bound = named != named_flight_actions.end();
            button->setChecked(is_bound);
            button->setText(is_bound ? cap.label + '\n' + action_symbols[named - named_flight_actions.begin()]
                                     : cap.label);
            button->setToolTip(is_bound ? to_qt(named->name) : QString());
        }
    }

private:
    void choose_action(QToolButton& button, key_code code) {
        show_bindings(bindings_);  // the click has toggled the button
        auto* menu = new QMenu(&button);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (std::size_t index = 0; const auto& [action, name] : named_flight_actions) {
            if (action == flight_action::slide_left) menu->addSeparator();
            menu->addAction(QString(action_symbols[index++]) + "  " + to_qt(name), this, [this, code, chosen = action] {
                std::ranges::replace(bindings_.key, code, keys::none);
                bindings_.key_of(chosen) = code;
                show_bindings(bindings_);
            });
        }
        menu->popup(button.mapToGlobal(button.rect().center()));
    }

    navigation_key_settings bindings_;
    std::vector<std::pair<key_cap, QToolButton*>> keys_;
};

}  // namespace

navigation_keys_dialog::navigation_keys_dialog(navigation_key_settings& bindings)
    : CRuggedDialog("Scene Navigation Keys", "preferences/keyboard.htm") {
    form().add_note(
        "You can customize which keys perform which scene navigation actions. Click down on a key to assign an "
        "action to it. Note that some keys cannot be used.");
    auto* keyboard = new keyboard_diagram;
    form()
        .add_widget("", keyboard)
        .exchanges(
            bindings, [keyboard](const auto& given) { keyboard->show_bindings(given); },
            [keyboard] { return keyboard->bindings(); });
    add_button("Use &Defaults", [keyboard] { keyboard->show_bindings({}); });
}

}  // namespace quorin
