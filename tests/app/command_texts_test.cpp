// What the user reads about a command before choosing it: its prompt in the status bar, its tip on a button, and the
// picture of the button.
#include <gmock/gmock.h>

#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <map>

#include "app/frames/menu_layout.h"
#include "document/doc.h"
#include "support/running_app.h"
#include "ui/commands/command_menus.h"
#include "ui/status/status_text.h"
#include "ui/ui_text.h"
#include "views/map/map_commands.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

// `prompt` is compared with the action's status tip and `tip` with its tool tip. A null tip leaves
// the tool tip uncompared.
struct texts {
    const char* prompt;
    const char* tip = nullptr;  // for one that is on no toolbar, the menu text serves
};

// As the program has always written them.
const std::map<std::string, texts> known_texts = {
    {"edit.undo", {"Regress the document to an earlier state", "Undo"}},
    {"edit.redo", {"Unregress the document to a more recent state", "Redo"}},
    {"view.colormap", {"Set the current elevation colormap", "Colormap (F7)"}},
    {"view.scene_appearance", {"View/change rendition styles for active scene", "Scene appearance"}},
    {"view.texture", {"Attach a texture to the heightfield from a bitmap image file", "Texture"}},
    {"view.water_texture", {"Attach a texture to the water from a bitmap image file", "Water Texture"}},
    {"view.lightsources", {"Access the scene and map lightsource properties (position, etc.)", "Lightsources"}},
    {"window.properties", {"Show the properties of the active window", "Properties"}},
    {"navigate.camera", {"Access camera properties (position, FOV)", "Camera"}},
    {"map.navigate", {"Open the Map Navigator dialog", "Navigator (F9)"}},
    {"edit.regress_to", {"Regress the document to a specific state", "Regress To..."}},
    {"edit.clear_undo_buffer", {"Empty the Undo buffer of all stored actions"}},
    {"edit.test_undo_buffer", {"Verify that most recent edit can be journaled by the Undo system"}},
    {"file.import", {"Create a new document by importing external data"}},
    {"view.refresh", {"Render the current scene using its normal appearance (may take a while)"}},
    {"view.set_render_area",
     {"Limit rendering to the bounding box of the selected area (or to the entire heightfield if nothing is "
      "selected)"}},
    {"view.shapes.attach", {"Load reference shapes from disk file"}},
    {"view.shapes.detach", {"Take reference shapes out of scene"}},
    {"view.save", {"Save the active view to disk"}},
    {"view.save_as", {"Save the active view under a different filename"}},
    {"view.set_to", {"Set the active view to a previously saved one"}},
    {"view.revert", {"Restore the active view to its last saved version"}},
    {"view.light_to_camera", {"Move the scene light to where the camera is"}},
    {"navigate.move_to_ground", {"Place the camera immediately above the ground"}},
    {"navigate.go_to_marker", {"Make a chosen marker visible in the map and/or scene pane"}},
    {"navigate.set_viewpoint.1", {"Set viewpoint #1"}},
    {"navigate.go_to_viewpoint.4", {"Go to viewpoint #4"}},
    {"window.switch_panes", {"Make the scene and map panes switch positions"}},
    {"window.rotate_split", {"Split the view horizontally instead of vertically (or vice versa)"}},
    {"window.show_scene_panel", {"Show/hide the control panel above the scene pane"}},
    {"window.show_map_panel", {"Toggle the overlay manager panel above the map"}},

    {"tool.camera", {"Move the camera", "Camera tool"}},
    {"tool.light", {"Move the light source", "Lightsource tool"}},
    {"tool.zoom", {"Zoom into or out of the map", "Zoom"}},
    {"tool.pan", {"Pan the map around", "Pan"}},
    {"tool.sample", {"Set primary or secondary elevation", "Eyedropper"}},
    {"tool.select_rect", {"Select part of the heightfield for editing", "Select"}},
    {"tool.select_ellipse", {"Select an elliptical part of the heightfield for editing", "Elliptical select"}},
    {"tool.select_lasso", {"Select an arbitrary part of the heightfield for editing", "Arbitrary select"}},
    {"tool.select_polygon", {"Select polygonal area", "Polygonal select"}},
    {"tool.magic_wand", {"Magic wand", "Magic Wand"}},
    {"tool.texture_wand", {"Texture auto-select", "Texture auto-select"}},
    {"tool.select_brush", {"Edit selection mask by brushing", "Select by brushing"}},
    {"tool.move_marquee", {"Reposition the selection marquee", "Move selection marquee"}},
    {"tool.ramp", {"Draw elevation ramp", "Ramp"}},
    {"tool.water", {"Adjust water level", "Water"}},
    {"tool.dig", {"Dig away heightfield (create holes)", "Dig"}},
    {"tool.raise", {"Raise heightfield (heap dirt on it)", "Raise"}},
    {"tool.tween", {"Pressure-dependant flattening", "Tween"}},
    {"tool.flatten", {"Flatten the heightfield", "Flatten"}},
    {"tool.blur_sharpen", {"Smooth part of the heightfield", "Blur/Sharpen"}},
    {"tool.smudge", {"Smear or fingerpaint", "Smudge"}},
    {"tool.rubber_stamp", {"Copy heightfield by brushing (Ctrl-click to define source)", "Rubber Stamp"}},
    {"tool.crater", {"Make craters", "Crater"}},

    {"tools.brush_size.1", {"Set current brush to be one pixel wide", "1 px brush"}},
    {"tools.brush_size.2", {"Set current brush to be two pixels wide", "2 px brush"}},
    {"tools.brush_size.4", {"Set current brush to be 4 pixels wide", "4 px brush"}},
    {"tools.brush_size.7", {"Set current brush to be 7 pixels wide", "7 px brush"}},
    {"tools.brush_size.10", {"Set current brush to be 10 pixels wide", "10 px brush"}},
    {"tools.brush_size.15", {"Set current brush to be 15 pixels wide", "15 px brush"}},
    {"tools.brush_size.25", {"Set current brush to be 25 pixels wide", "25 px brush"}},
    {"tools.brush_size.37", {"Set current brush to be 37 pixels wide", "37 px brush"}},
    {"tools.brush_size.50", {"Set current brush to be 50 pixels wide", "50 px brush"}},
    {"tools.brush_size.75", {"Set current brush to be 75 pixels wide", "75 px brush"}},
    {"tools.brush_size.100", {"Set current brush to be 100 pixels wide", "100 px brush"}},
};

// The Main toolbar, left to right; what this build lacks is left out.
const std::vector<std::string> main_toolbar = {
    "file.new",           "file.open",          "file.save",
    "edit.cut",           "edit.copy",          "edit.paste",
    "edit.undo",          "edit.redo",          "view.scene_appearance",
    "map.appearance",     "view.lightsources",  "navigate.camera",
    "navigate.fit_scene", "map.navigate",       "view.colormap",
    "view.texture",       "view.water_texture", "edit.water_level",
    "window.properties",
};

using command_texts = test::running_app;

// A line for each letter that two items of one menu underline, "View: n: Re&nder..., Scanline Re&ndering", and the same
// for the menus below.
void add_mnemonic_clashes(const QList<QAction*>& items, const std::string& where, std::vector<std::string>& clashes) {
    // Local to one call, so letters are compared within one menu: a submenu may use a letter that
    // its parent uses too.
    std::map<QString, std::vector<std::string>> by_letter;
    for (const QAction* item : items) {
        if (!item->isVisible() || item->isSeparator()) continue;
        // What follows a tab belongs to the shortcut column: "300 x 150\t(2:1)" is cut to "300 x
        // 150".
        const QString text = item->text().section('\t', 0, 0);
        // For "&Save" Qt gives "Alt+S", which becomes "alt+s" and then "s". Text without a marked
        // letter gives an empty string and is passed over.
        const QString letter = QKeySequence::mnemonic(text).toString().toLower().remove("alt+");
        if (!letter.isEmpty()) by_letter[letter].push_back(text.toStdString());
        // The submenu's title has already been counted among the letters of this menu; its items
        // are now checked under the title's plain text. Their clashes come before this menu's own,
        // which are written after the loop.
        if (item->menu()) {
            add_mnemonic_clashes(item->menu()->actions(), quorin::without_mnemonics(text).toStdString(), clashes);
        }
    }
    for (const auto& [letter, named] : by_letter) {
        if (named.size() < 2) continue;
        std::string line = where + ": " + letter.toStdString() + ":";
        // The last name is recognised by its address, not its text, so the commas come out right
        // even when two items read the same.
        for (const std::string& name : named) line += " " + name + (&name == &named.back() ? "" : ",");
        clashes.push_back(line);
    }
}

// Starts the recursion with an empty list. An empty result means that no letter is used twice in
// the menu or in a submenu of it.
std::vector<std::string> mnemonic_clashes(const QList<QAction*>& items, const std::string& where) {
    std::vector<std::string> clashes;
    add_mnemonic_clashes(items, where, clashes);
    return clashes;
}

// Passes over buttons that stand for no named command, such as the one that Qt itself adds to a
// toolbar for items that don't fit. The buttons come in the order of the bar's child list, which
// the test of the main toolbar's order compares with left to right.
std::vector<QToolButton*> buttons_of(const QToolBar& bar) {
    std::vector<QToolButton*> buttons;
    for (QToolButton* button : bar.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        if (button->defaultAction() && !button->defaultAction()->objectName().isEmpty()) buttons.push_back(button);
    }
    return buttons;
}

// The button must have a default action, which buttons_of has checked. The action's object name is
// the command's id.
std::string id_of(const QToolButton& button) {
    return button.defaultAction()->objectName().toStdString();
}

// Menus, context menus and toolbars name commands of this table only.
TEST_F(command_texts, every_command_has_a_prompt_and_a_tip) {
    new_document();
    for (const std::string& id : quorin::commands().ids()) {
        if (id == "plugins.none_loaded") continue;  // stands, always disabled, in a menu that has nothing to offer
        const QAction& action = *quorin::commands().action(id);
        // These are expectations rather than assertions, so one run names all the commands that
        // lack a text.
        EXPECT_FALSE(action.statusTip().isEmpty()) << id;
        // QAction falls back to its menu text when no tip was set, so this fails for an action
        // that has neither.
        EXPECT_FALSE(action.toolTip().isEmpty()) << id;
    }
}

// Flattens nested menus and appends to `ids`, so several menus can be gathered in one list. A
// submenu contributes its items but not its title, and "-" is a separator: {"view.colormap", "-",
// submenu("&Later", {"map.navigate"})} adds "view.colormap" and "map.navigate".
void add_leaves(const quorin::menu_items& items, std::vector<std::string>& ids) {
    for (const quorin::menu_item& item : items) {
        if (item.is_submenu) {
            add_leaves(item.items, ids);
        } else if (item.name != "-") {
            ids.push_back(item.name);
        }
    }
}

// A menu leaves out what the table lacks, so a name that no command has would be an item that silently goes missing.
TEST_F(command_texts, every_item_of_the_menus_the_toolbars_and_the_map_pane_menu_is_a_command) {
    doc& document = new_document();
    // The map's context menu is built from the document, so the document gets a marker and a
    // selection for the menu to work with.
    document.markers.from_text("mark { id 1 pos 1, 1, 0 }\n");
    document.selection.select_shape({2, 2, 5, 5});
    document.selection.update_selection();
    std::vector<std::string> ids;
    for (const quorin::menu_items& items : {start_menus(), document_menus(), main_toolbar_items(),
                                            tools_toolbar_items(), brush_toolbar_items(), map_context_menu(document)}) {
        add_leaves(items, ids);
    }
    // The menu is gathered a second time with the selection floating, in case that state brings
    // other items. Ids that come twice do no harm, as they are merely looked up again.
    document.selection.float_in_place();
    add_leaves(map_context_menu(document), ids);
    for (const std::string& id : ids) EXPECT_TRUE(quorin::commands().contains(id)) << id;
}

TEST_F(command_texts, prompts_and_tips_read_as_they_always_have) {
    for (const auto& [id, expected] : known_texts) {
        // An assertion, because the next line dereferences the action: a missing command ends the
        // test here with its id.
        ASSERT_TRUE(quorin::commands().contains(id)) << id;
        const QAction& action = *quorin::commands().action(id);
        EXPECT_EQ(action.statusTip().toStdString(), expected.prompt) << id;
        // Without this check a null tip would be compared as a string.
        if (expected.tip) {
            EXPECT_EQ(action.toolTip().toStdString(), expected.tip) << id;
        }
    }
}

TEST_F(command_texts, each_button_shows_its_tip_and_a_picture_of_its_own) {
    const auto& bars = window().toolbars();
    for (const QToolBar* bar : {bars.main, bars.tools, bars.brushes}) {
        // A new map for each bar, so a picture has to be unique within its bar but may appear
        // again on another.
        std::map<QByteArray, std::string> pictures;
        for (const QToolButton* button : buttons_of(*bar)) {
            const std::string id = id_of(*button);
            EXPECT_EQ(button->toolTip(), quorin::commands().action(id)->toolTip()) << id;
            const QImage picture = button->icon().pixmap(24).toImage();
            // An assertion, since the bytes of a null image can't be compared with those of the
            // others.
            ASSERT_FALSE(picture.isNull()) << id << " has no picture";
            // QByteArray copies the bytes here, so the key stays valid after the image goes out of
            // scope at the end of the round.
            const QByteArray bits(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
            // When the same bytes are already there, try_emplace leaves the map alone and returns
            // the earlier entry, so the message can name both buttons.
            const auto [other, is_new] = pictures.try_emplace(bits, id);
            EXPECT_TRUE(is_new) << id << " has the picture of " << other->second;
        }
    }
}

TEST_F(command_texts, the_main_toolbar_holds_its_commands_in_order) {
    std::vector<std::string> expected;
    for (const std::string& id : main_toolbar) {
        // Filters the expected list by the command table, so the comparison covers the commands
        // that this build has.
        if (quorin::commands().contains(id)) expected.push_back(id);
    }
    std::vector<std::string> shown;
    for (const QToolButton* button : buttons_of(*window().toolbars().main)) shown.push_back(id_of(*button));
    // Compares whole lists, so an extra, a missing or a misplaced button fails, and the message
    // shows both orders.
    EXPECT_EQ(shown, expected);
}

// Finds the menu by its object name, which doesn't depend on the mnemonic in its title. Making the
// title active opens the menu, as a click would. It returns a reference, so a missing menu is
// reported by throwing, which fails the test; gtest's assertions need a function that returns
// void.
QMenu& open_menu_of_the_bar(QMenuBar& bar, const QString& name) {
    for (QAction* title : bar.actions()) {
        if (title->menu() && title->menu()->objectName() == name) {
            bar.setActiveAction(title);
            return *title->menu();
        }
    }
    throw std::runtime_error("no menu " + name.toStdString());
}

// Looks among the menu's own items, not in its submenus, and returns the menu's action, which may
// be worded differently from the command's. Throws if the id isn't there.
QAction& item(QMenu& menu, const char* id) {
    for (QAction* action : menu.actions()) {
        if (action->objectName() == id) return *action;
    }
    throw std::runtime_error(std::string("no item ") + id);
}

// The keyboard walk checks the letters of the menu bar; these are the menus that the panes open, which name their items
// more plainly.
TEST_F(command_texts, no_two_items_of_a_pane_menu_underline_one_letter) {
    doc& document = new_document();
    // A marker and a selection, so that the map's menu is checked with both present.
    document.markers.from_text("mark { id 1 pos 1, 1, 0 }\n");
    document.selection.select_shape({2, 2, 5, 5});
    document.selection.update_selection();
    const auto clashes_in_menu_of = [](heightfield_display& pane) {
        std::vector<std::string> clashes;
        // Queued before the menu opens, because the right click below returns only after the menu
        // has closed. The timer fires while the menu is up, reads it and then closes all popups.
        // That last step runs even if the popup isn't a QMenu; otherwise the test would hang.
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                // An empty menu would have no clashes and would pass unnoticed.
                EXPECT_FALSE(menu->actions().empty());
                clashes = mnemonic_clashes(menu->actions(), "Menu");
            }
            while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        });
        pane.right_click_without_tool({10, 10});
        return clashes;
    };
    view& shown = *window().active_view();
    EXPECT_THAT(clashes_in_menu_of(shown.map()), testing::IsEmpty());
    // The map's menu is checked again with the selection floating. The scene's menu is checked
    // once, in this state.
    document.selection.float_in_place();
    EXPECT_THAT(clashes_in_menu_of(shown.map()), testing::IsEmpty()) << "floating";
    EXPECT_THAT(clashes_in_menu_of(shown.scene()), testing::IsEmpty());

    // An item that the menu names otherwise shows the command's mark, and runs it.
    const bool panel_shown = quorin::commands().state("view.map.show_panel").checked;
    // Uses the same way in as above: the timer runs inside the open menu. The check mark is
    // compared with the state that was read before the menu opened.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            QAction& panel = item(*menu, "view.map.show_panel");
            // QAction::text keeps the ampersand, and the command's own text is "&Show Panel", so
            // this shows that the item has the menu's wording.
            EXPECT_EQ(panel.text(), "Show Panel");
            EXPECT_EQ(panel.isChecked(), panel_shown);
            // The item is triggered after the menu has closed, so the command doesn't rearrange
            // the panes underneath an open popup.
            menu->close();
            panel.trigger();
        }
    });
    shown.map().right_click_without_tool({10, 10});
    settle();
    // The command is a toggle, so the test asks for a change rather than a fixed value, and it
    // holds whether the panel was shown or hidden at first.
    EXPECT_NE(quorin::commands().state("view.map.show_panel").checked, panel_shown);
}

TEST_F(command_texts, a_menu_item_shows_its_prompt_until_the_menu_closes) {
    new_document();
    // A text other than "Ready", so the last check can tell that closing the menu has reset the
    // status bar and not just left it alone.
    set_status_text("Click on map to pick an elevation");
    QMenu& views = open_menu_of_the_bar(*window().menuBar(), "View");
    ASSERT_TRUE(views.isVisible());
    // Making an item active has the effect of moving the mouse onto it, which is what brings up
    // its prompt. A second item follows, to see that one prompt replaces the other.
    views.setActiveAction(&item(views, "view.refresh"));
    EXPECT_EQ(status_text(), known_texts.at("view.refresh").prompt);
    views.setActiveAction(&item(views, "view.colormap"));
    EXPECT_EQ(status_text(), known_texts.at("view.colormap").prompt);

    // The first Escape closes the menu. The bar can still have its title highlighted after that,
    // and the second Escape ends this.
    QTest::keyClick(&views, Qt::Key_Escape);
    QTest::keyClick(window().menuBar(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(views.isVisible());
    EXPECT_EQ(status_text(), "Ready");
}

// One opened over a pane: its prompts reach the status bar all the same, and it leaves that as it found it.
TEST_F(command_texts, a_context_menu_shows_its_prompts_and_then_what_was_there) {
    new_document();
    // This text must be back once the menu has closed, unlike with the menu bar, after which the
    // status bar says "Ready".
    set_status_text("Click and drag on the map to pan it.");
    // Filled while the menu is open and checked after it has closed, because the code in between
    // runs from the timer.
    std::vector<std::string> seen;
    QTimer::singleShot(0, [&] {
        // Reads the status text straight after the item becomes active, before another item can
        // replace it.
        const auto hover = [&](QMenu& menu, QAction& action) {
            menu.setActiveAction(&action);
            seen.push_back(status_text());
        };
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            hover(*menu, *menu->actions().front());
            // The submenu goes by its title without the ampersand, so "&Later" is looked up as
            // "Later".
            if (auto* below = menu->findChild<QMenu*>("Later")) {
                menu->setActiveAction(below->menuAction());
                // Making the title active opens the submenu. If it stayed closed, its prompt would
                // not be recorded and the list below would be one entry short. The title itself is
                // not recorded.
                if (below->isVisible()) hover(*below, *below->actions().front());
            }
        }
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    // Returns when the timer has closed the popups, so `seen` is complete from here on.
    quorin::show_context_menu(window(), window().geometry().center(),
                              {"view.colormap", quorin::submenu("&Later", {"map.navigate"})});
    // Asks for exactly these two prompts in this order: the item of the menu itself, then the one
    // in its submenu.
    EXPECT_THAT(seen,
                testing::ElementsAre(known_texts.at("view.colormap").prompt, known_texts.at("map.navigate").prompt));
    EXPECT_EQ(status_text(), "Click and drag on the map to pan it.");
}

}  // namespace
}  // namespace mesaform
