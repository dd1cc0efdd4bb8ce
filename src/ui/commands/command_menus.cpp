#include "ui/commands/command_menus.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <optional>

#include "ui/exception_relay.h"
#include "ui/status/status_text.h"
#include "ui/ui_text.h"

namespace quorin {
namespace {

// Shows its command's action, as the toolbar's own buttons do, but tells the table where the click came from.
class command_button : public QToolButton {
public:
    command_button(QToolBar& bar, const std::string& id, command_table& table) : id_(id), table_(table) {
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
        setIconSize(bar.iconSize());
        setToolButtonStyle(bar.toolButtonStyle());
        connect(&bar, &QToolBar::iconSizeChanged, this, &QToolButton::setIconSize);
        connect(&bar, &QToolBar::toolButtonStyleChanged, this, &QToolButton::setToolButtonStyle);
        setDefaultAction(table.action(id));
    }

protected:
    // Every click, by pointer or key, comes through here; the button's own version would trigger the action.
    void nextCheckState() override {
        relayed([this] { table_.trigger(id_, command_source::toolbar); })();
    }

private:
    std::string id_;
    command_table& table_;
};

// The prompts of a menu that no menu bar opened, and of its submenus, go nowhere by themselves. These go to the window
// that it was opened over, and when it closes, that window's status bar shows again what it showed before.
class status_tips_to_owner : public QObject {
public:
    status_tips_to_owner(QMenu& menu, QWidget& owner) : owner_(&owner), before_(mesaform::status_text()) {
        connect(&menu, &QMenu::hovered, this, [this](const QAction* item) {
            QStatusTipEvent tip(item->statusTip());
            if (owner_) QCoreApplication::sendEvent(owner_, &tip);
        });
        // Before the chosen command runs, which may set a text of its own.
        connect(&menu, &QMenu::aboutToHide, this, [this] { mesaform::set_status_text(before_); });
    }

private:
    QPointer<QWidget> owner_;
    std::string before_;
};

std::vector<QPointer<QMenu>>& open_menus() {
    static std::vector<QPointer<QMenu>> menus;
    return menus;
}

constexpr const char* held_back_property = "held_back";

// The action is shared by every menu, so a menu that shows it otherwise has a copy of its own, which runs the command
// when chosen unless it is held back, and follows the command's state whenever the menu opens.
QAction* menu_copy(const QAction& action, const menu_item& item, QWidget& holder, command_table& table) {
    auto* copy = new QAction(action.icon(), action.text(), &holder);
    if (!item.shown_text.empty()) {
        copy->setText(caption_text(item.shown_text));
    } else if (!action.shortcut().isEmpty()) {
        // Without a key of its own, which would compete with the shared action's; the menu shows it all the same.
        copy->setText(action.text() + '\t' + action.shortcut().toString(QKeySequence::NativeText));
    }
    copy->setObjectName(action.objectName());
    copy->setStatusTip(action.statusTip());
    copy->setCheckable(action.isCheckable());
    copy->setChecked(action.isChecked());
    copy->setEnabled(!item.is_held_back && action.isEnabled());
    copy->setProperty(held_back_property, item.is_held_back);
    if (!item.is_held_back) {
        const std::string id = item.name;
        QObject::connect(copy, &QAction::triggered, copy,
                         relayed([&table, id] { table.trigger(id, command_source::menu); }));
    }
    return copy;
}

void add_items(QWidget& holder, const menu_items& items, command_table& table) {
    bool separator_is_due = false;
    auto* const toolbar = qobject_cast<QToolBar*>(&holder);
    const auto append = [&](QAction* action, bool is_shared = true) {
        if (std::exchange(separator_is_due, false) && !holder.actions().isEmpty()) {
            // A separator before it is added: a toolbar that is handed a plain action makes a button of it, and
            // keeps that blank button when the action turns into a separator later.
            auto* separator = new QAction(&holder);
            separator->setSeparator(true);
            holder.addAction(separator);
        }
        if (toolbar && is_shared && !action->menu()) {
            toolbar->addWidget(new command_button(*toolbar, action->objectName().toStdString(), table));
        } else {
            holder.addAction(action);
        }
    };
    for (const menu_item& item : items) {
        if (item.is_submenu) {
            auto menu = std::make_unique<QMenu>(caption_text(item.name), &holder);
            menu->setObjectName(without_mnemonics(menu->title()));
            fill_menu(*menu, item.items, table);
            // One that is declared empty is filled later by its owner.
            if (!menu->isEmpty() || item.items.empty()) append(menu.release()->menuAction());
        } else if (item.name == "-") {
            separator_is_due = true;
        } else if ((item.is_held_back || !item.shown_text.empty()) && table.contains(item.name)) {
            table.update_action(item.name);
            append(menu_copy(*table.action(item.name), item, holder, table), false);
        } else if (table.contains(item.name)) {
            append(table.action(item.name));
        }
    }
}

std::optional<QString> path_from_menu_bar(const QAction& action) {
    const QString text = without_mnemonics(action.text());
    for (const QObject* holder : action.associatedObjects()) {
        if (qobject_cast<const QMenuBar*>(holder)) return text;
        if (const auto* menu = qobject_cast<const QMenu*>(holder)) {
            if (const auto path = path_from_menu_bar(*menu->menuAction())) return *path + ", " + text;
        }
    }
    return std::nullopt;
}

}  // namespace

menu_item submenu(std::string title, menu_items items) {
    menu_item menu(std::move(title));
    menu.items = std::move(items);
    menu.is_submenu = true;
    return menu;
}

menu_item enabled_if(bool condition, menu_item command) {
    command.is_held_back = !condition;
    return command;
}

menu_item shown_as(std::string text, menu_item command) {
    command.shown_text = std::move(text);
    return command;
}

void fill_menu(QMenu& menu, const menu_items& items, command_table& table) {
    add_items(menu, items, table);
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, relayed([&menu, &table] {
        if (std::count(open_menus().begin(), open_menus().end(), &menu) == 0) open_menus().emplace_back(&menu);
        for (QAction* action : menu.actions()) {
            const std::string id = action->objectName().toStdString();
            if (!table.contains(id)) continue;
            table.update_action(id);
            if (const QAction* shared = table.action(id); shared != action) {
                action->setEnabled(!action->property(held_back_property).toBool() && shared->isEnabled());
                action->setChecked(shared->isChecked());
            }
        }
    }));
    QObject::connect(&menu, &QMenu::aboutToHide, &menu, [&menu] { std::erase(open_menus(), &menu); });
}

void fill_menu_bar(QMenuBar& bar, const menu_items& menus, command_table& table) {
    add_items(bar, menus, table);
}

void fill_toolbar(QToolBar& bar, const menu_items& items, command_table& table) {
    add_items(bar, items, table);
}

void show_context_menu(QWidget& owner, const QPoint& screen_position, const menu_items& items, command_table& table) {
    // The command may close the owner, so the menu is no child of it and dies by itself.
    QMenu menu;
    menu.winId();
    if (QWindow* window = owner.window()->windowHandle()) menu.windowHandle()->setTransientParent(window);
    fill_menu(menu, items, table);
    status_tips_to_owner forwarding(menu, *owner.window());
    menu.exec(screen_position);
}

bool menu_loop_active() {
    std::erase_if(open_menus(), [](const QPointer<QMenu>& menu) { return !menu || !menu->isVisible(); });
    return !open_menus().empty();
}

std::string main_menu_item_path(const QAction& action) {
    return path_from_menu_bar(action).value_or(without_mnemonics(action.text())).toStdString();
}

}  // namespace quorin
