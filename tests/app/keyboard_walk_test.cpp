// A user who never touches the mouse: every menu opens from the keyboard, every item has its own letter and shows the
// key that really runs it, and every dialog works by Tab, Alt, Escape, Return and F1, giving the focus back afterwards.
#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "../pluginhost/module_files.h"
#include "app/frames/viewframe.h"
#include "images/textures/texdrape.h"
#include "platform/desktop/clipboard.h"
#include "platform/screen/message_dialog.h"
#include "pluginhost/plugin_manager.h"
#include "settings/prefs.h"
#include "support/running_app.h"
#include "tools/tool_manager.h"
#include "tools/tool_settings_panel.h"
#include "ui/controls/color_button.h"
#include "ui/dialogs/help_window.h"
#include "ui/dialogs/rugged_dialog.h"
#include "ui/ui_text.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

constexpr const char* render_with_plugin = "scene.render_with_plugin";

// The texts that the menus must show, with the key after a tab where one is shown. Items not named here choose their
// own letter.
const std::map<std::string, std::string, std::less<>> given_texts = {
    {"preferences.general", "&General..."},
    {"preferences.advanced", "&Advanced..."},
    {"preferences.default_scene_appearance", "&Default Scene Appearance..."},
    {"preferences.default_map_appearance", "&Default Map Appearance..."},
    {"preferences.folders", "&Folders..."},
    {"preferences.keyboard", "&Keyboard Controls..."},
    {"file.import", "&Import..."},
    {"file.export", "&Export..."},
    {"edit.test_undo_buffer", "Test &Undo Buffer"},
    {"help.gdal_drivers", "List &GDAL Drivers..."},
    {"view.test_opengl", "Test Open&GL Driver..."},
    {"edit.undo", "&Undo\tCtrl+Z"},
    {"edit.redo", "&Redo\tCtrl+Y"},
    {"edit.regress_to", "&Regress To...\tShift+Ctrl+Z"},
    {"file.new_from_clipboard", "New from Clipboard\tShift+Ctrl+N"},
    {"edit.cut", "Cu&t\tCtrl+X"},
    {"edit.copy", "&Copy\tCtrl+C"},
    {"edit.copy_text", "Copy to &Text"},
    {"scene.copy_bitmap", "Copy &Scene"},
    {"map.copy_image", "Copy Map Image"},
    {"map.copy_display", "Copy Pane Display"},
    {"view.copy_camera.renderman", "To &Renderman\tShift+F12"},
    {"view.copy_camera.povray", "To &POV-Ray\tF12"},
    {"view.copy_camera.polyray", "To Pol&yray"},
    {"view.copy_camera.vrml", "To &VRML"},
    {"edit.copy_selection_mask", "Copy Selection Mask"},
    {"edit.copy_projection", "Copy &Projection"},
    {"edit.paste", "&Paste\tCtrl+V"},
    {"edit.paste_raw", "Paste &Raw\tShift+Ctrl+V"},
    {"edit.paste_positionally", "Pas&te Positionally"},
    {"edit.empty_clipboard", "&Empty Clipboard"},
    {"edit.water_level", "&Water Level..."},
    {"scene.output_bitmap", "&Scene to Bitmap..."},
    {"map.output_image", "&Map to Bitmap..."},
    {"map.export_bitmap", "&Export to Bitmap..."},
    {"edit.clear_undo_buffer", "C&lear Undo Buffer"},
    {"edit.clear", "C&lear\tDel"},
    {"edit.crop", "Crop\tShift+R"},
    {"edit.elevation_limits", "Ele&vation Limits..."},
    {"edit.pad", "Pa&d...\tShift+E"},
    {"edit.resample", "Cu&stom...\tShift+S"},
    {"view.refresh", "&Refresh\tF5"},
    {"view.set_render_area", "Remove R&ender Area\tF11"},  // while nothing is selected
    {"view.colormap", "&Colormap...\tF7"},
    {"scene.base_shape", "&Base Shape..."},
    {"view.scene_appearance", "Scene Appearance...\tShift+F"},
    {"view.shapes.attach", "&Attach..."},
    {"view.shapes.detach", "&Detach"},
    {"view.texture", "&Texture...\tCtrl+T"},
    {"view.water_texture", "&Water Texture...\tShift+Ctrl+T"},
    {"view.lightsources", "&Lightsources..."},
    {"view.light_to_camera", "Move Scene L&ight to Camera\tCtrl+L"},
    {"view.save", "&Save\tShift+Ctrl+S"},
    {"view.save_as", "Save &As..."},
    {"view.set_to", "Set T&o...\tShift+Ctrl+O"},
    {"view.revert", "&Revert\tShift+Ctrl+R"},
    {"map.zoom_in", "Zoom Map In\tAlt+Num++"},
    {"map.zoom_out", "Zoom Map Out\tAlt+Num+-"},
    {"map.render", "&Render\tF10"},
    {"map.always_render", "Always Render"},
    {"view.map.show_panel", "&Show Panel"},
    {"view.map.navigate", "&Navigate...\tF9"},
    {"plugins.none_loaded", "None loaded"},
    {"selection.all", "Select &All\tCtrl+A"},
    {"selection.none", "Select &None\tCtrl+D"},
    {"selection.invert", "&Invert\tCtrl+I"},
    {"selection.area", "S&elect Area..."},
    {"selection.elevations", "Select &Elevations..."},
    {"selection.visible", "Select Visible..."},
    {"selection.lit", "Select Lit..."},
    {"selection.float", "Fl&oat"},
    {"selection.defloat.replace", "&Replace"},
    {"selection.defloat.add", "&Add"},
    {"selection.defloat.subtract", "&Subtract"},
    {"selection.defloat.union", "&Union"},
    {"selection.defloat.intersect", "&Intersect"},
    {"selection.defloat.difference", "&Difference"},
    {"selection.defloat.average", "A&verage"},
    {"selection.floating_options", "Floa&ting Options..."},
    {"selection.relative_defloat", "&Use Relative Defloating"},
    {"selection.step_and_repeat", "Step and &Repeat..."},
    {"selection.opacity", "Set &Opacity..."},
    {"selection.stroke", "&Stroke..."},
    {"selection.feather", "&Feather..."},
    {"selection.blur", "&Blur"},
    {"selection.equalize", "E&qualize"},
    {"selection.rectify", "&Rectify"},
    {"selection.pad", "&Pad"},
    {"selection.shrink", "S&hrink"},
    {"selection.grow", "&Grow\tCtrl+G"},
    {"selection.save", "Sa&ve Selection..."},
    {"selection.load", "&Load Selection..."},
    {"filter.invert", "&Invert..."},
    {"filter.flip_horizontal", "&East-west"},
    {"filter.flip_vertical", "&North-south"},
    {"filter.sharpen", "S&harpen\tF4"},
    {"filter.unsharp_mask", "&Unsharp Mask...\tShift+F4"},
    {"filter.terrace", "&Terrace..."},
    {"filter.smooth", "&Smooth\tF3"},
    {"filter.smooth_more", "Smooth &More\tShift+F3"},
    {"filter.gaussian_blur", "&Gaussian Blur..."},
    {"filter.motion_blur", "&Motion Blur..."},
    {"filter.zoom_blur", "&Zoomed Blur..."},
    {"filter.radial_blur", "&Radial Blur..."},
    {"filter.elevate", "&Elevate..."},
    {"filter.slide", "Sli&de..."},
    {"filter.interpolate", "&Interpolate..."},
    {"filter.combine", "&Combine..."},
    {"filter.clip", "&Clip..."},
    {"filter.replace", "&Replace..."},
    {"filter.resize", "Resi&ze..."},
    {"filter.rotate_clockwise", "90° Clockwise"},
    {"filter.rotate_counterclockwise", "90° Counterclockwise"},
    {"filter.rotate_180", "180°"},
    {"filter.rotate", "&Other Angle..."},
    {"filter.span", "&Span..."},
    {"navigate.move_to_ground", "Move to &Ground"},
    {"navigate.set_viewpoint.1", "&1"},
    {"navigate.set_viewpoint.2", "&2"},
    {"navigate.set_viewpoint.3", "&3"},
    {"navigate.set_viewpoint.4", "&4"},
    {"navigate.go_to_viewpoint.1", "&1\tCtrl+1"},
    {"navigate.go_to_viewpoint.2", "&2\tCtrl+2"},
    {"navigate.go_to_viewpoint.3", "&3\tCtrl+3"},
    {"navigate.go_to_viewpoint.4", "&4\tCtrl+4"},
    {"navigate.fit_scene", "Fit Scene\tShift+Esc"},
    {"navigate.return_to_scene", "Return to Scene\tF2"},
    {"navigate.go_to_marker", "Go to &Marker...\tShift+Ctrl+G"},
    {"map.navigate", "&Navigate Map...\tF9"},
    {"navigate.camera", "Camera...\tAlt+C"},
    {"navigate.straighten_pitch", "Straighten &Pitch"},
    {"navigate.straighten_roll", "Straighten &Roll"},
    {"navigate.straighten_both", "&Straighten Pitch and Roll\tAlt+5"},
    {"navigate.coordinate_system.raster", "&Raster"},
    {"navigate.coordinate_system.local", "&Local"},
    {"navigate.coordinate_system.geographic", "&Geographic"},
    {"navigate.ground_extents", "Ground E&xtents..."},
    {"navigate.datum_projection", "&Datum/Projection..."},
    {"navigate.elevation_mapping", "&Elevation Mapping..."},
    {"navigate.gridlines", "Grid&lines..."},
    {"navigate.stay_above_ground", "Stay &Above Ground..."},
    {"navigate.navigation_options", "&Navigation Options..."},
    {"file.revert", "&Revert...\tCtrl+R"},
    {"file.open_containing_folder", "Open Containing Folder\tShift+O"},
    {"file.file_info", "Fi&le Info..."},
    {"preferences.default_navigation_options", "&Default Navigation Options..."},
    {"tools.toggle_zoom_pan", "&Toggle Zoom/Pan\tSpace"},
    {"tools.toggle_pan", "Toggle Pan Tool\tCtrl+Space"},
    {"tools.previous_tool", "Select Previous Tool\tAlt+1"},
    {"tools.next_tool", "Select Next Tool\tAlt+2"},
    {"tools.previous_brush", "Select Previous Brush\tAlt+3"},
    {"tools.next_brush", "Select Next Brush\tAlt+4"},
    {"tools.brush_continuously", "Brush Continuously"},
    {"tools.affect_unbrushed_only", "Affect &Unbrushed Areas Only"},
    {"tools.brush_settings", "Brush Tool Settings..."},
    {"tools.run_macro", "Run Macr&o..."},
    {"window.switch_panes", "S&witch Panes\tCtrl+Alt+9"},
    {"window.rotate_split", "R&otate Pane Split\tCtrl+9"},
    {"window.show_scene_panel", "Show &Scene Panel\tCtrl+7"},
    {"window.show_map_panel", "Show &Map Panel\tCtrl+8"},
    {"window.resize_scene.custom", "&Custom..."},
    {"window.properties", "&Properties...\tShift+I"},
};
const std::set<std::string, std::less<>> given_submenus = {"Re&sample", "Pl&ug-ins", "&Defloat", "F&lip", "&Blur",
                                                           "&Rotate", "&Input",
                                                           // The letter groups of the filter plug-ins.
                                                           "&A - F", "&G - L", "&M - R", "&S - Z"};
// Commands that stand in two menus show another text in the second.
const std::map<std::string, std::vector<std::string>, std::less<>> texts_within = {
    {"View > Map Pane", {"&Show Panel", "&Navigate...\tF9"}},
    {"Filter", {"&Rotate"}},
};

// Items whose shown key belongs to another command that does the same, or to the panes, which take it themselves.
const std::map<std::string, std::string, std::less<>> key_owners = {
    {"view.map.navigate", "map.navigate"},
    {"view.map.show_panel", "window.show_map_panel"},
    {"tools.toggle_zoom_pan", "the panes"},
};

// The sizes of Resample and Resize Scene, such as "32 x 32" and "320 x 240\t(4:3)", have no letters.
bool is_size(const QAction& item) {
    return item.text().contains(QRegularExpression(R"(^[0-9]+ x [0-9]+(\t\([0-9]+:[0-9]+\))?$)"));
}

// Commands whose OK may go on to a further dialog, as the selection in hand asks.
const std::set<std::string, std::less<>> after_ok = {"selection.area", "selection.elevations", "selection.visible",
                                                     "selection.lit"};

bool is_given(const QAction& item) {
    return item.menu() ? given_submenus.contains(item.text().toStdString())
                       : given_texts.contains(item.objectName().toStdString()) || is_size(item);
}

std::string shown_key(const QAction& item) {
    const qsizetype tab = is_size(item) ? -1 : item.text().indexOf('\t');
    const QKeySequence key = tab < 0 ? item.shortcut() : QKeySequence(item.text().mid(tab + 1));
    return key.toString().toStdString();
}

std::string key_owner(const std::string& key) {
    for (const std::string& id : quorin::commands().ids()) {
        for (const QKeySequence& each : quorin::commands().action(id)->shortcuts()) {
            if (each.toString().toStdString() == key) return id;
        }
    }
    return "the panes";
}

// Checks the items of one menu and its submenus; `path` names the menu in failures.
void check_menu(QMenu& menu, const std::string& path) {
    std::multimap<QString, const QAction*> letters;
    for (const QAction* item : menu.actions()) {
        if (item->isSeparator() || !item->isVisible()) continue;
        const std::string id = item->objectName().toStdString();
        const std::string where = path + " > " + quorin::without_mnemonics(item->text()).toStdString();
        const QString text = item->text().section('\t', 0, 0);
        const QKeySequence letter = QKeySequence::mnemonic(text);
        if (const auto given = given_texts.find(id); given != given_texts.end() && !item->menu()) {
            const std::string expected = given->second;
            EXPECT_EQ(text.toStdString(), expected.substr(0, expected.find('\t'))) << where;
            const std::string key =
                expected.find('\t') == std::string::npos
                    ? ""
                    : QKeySequence(expected.substr(expected.find('\t') + 1).c_str()).toString().toStdString();
            EXPECT_EQ(shown_key(*item), key) << where;
        } else if (!is_given(*item)) {
            EXPECT_FALSE(letter.isEmpty()) << where << " has no letter";
        }
        if (const std::string key = shown_key(*item); !key.empty()) {
            const auto twin = key_owners.find(id);
            EXPECT_EQ(key_owner(key), twin == key_owners.end() ? id : twin->second) << where << " shows " << key;
        }
        if (!letter.isEmpty()) letters.emplace(letter.toString(), item);
        if (item->menu()) check_menu(*item->menu(), where);
    }
    if (const auto within = texts_within.find(path); within != texts_within.end()) {
        std::vector<std::string> texts;
        for (const QAction* item : menu.actions()) texts.push_back(item->text().toStdString());
        for (const std::string& text : within->second) EXPECT_THAT(texts, testing::Contains(text)) << path;
    }
    for (auto each = letters.begin(); each != letters.end(); ++each) {
        for (auto other = std::next(each); other != letters.end() && other->first == each->first; ++other) {
            // Where the given texts share a letter, they keep it. Every letter of Status Bar and of Toolbar is taken in
            // the View menu.
            const auto out_of_letters = [](const QAction& item) {
                return item.objectName() == "window.status_bar" || item.objectName() == "window.main_toolbar";
            };
            const bool kept = (is_given(*each->second) && is_given(*other->second)) || out_of_letters(*each->second) ||
                              out_of_letters(*other->second);
            EXPECT_TRUE(kept) << path << ": " << each->second->text().toStdString() << " and "
                              << other->second->text().toStdString() << " share " << each->first.toStdString();
        }
    }
}

// The controls of a dialog by the Alt key that each answers to.
std::multimap<QString, QString> alt_keys(const QDialog& dialog) {
    std::multimap<QString, QString> keys;
    const auto add = [&](const QWidget& control, const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (control.isVisibleTo(&dialog) && !key.isEmpty()) keys.emplace(key.toString(), text);
    };
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->buddy()) add(*label, label->text());
    }
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) add(*button, button->text());
    return keys;
}

// What Tab should reach: the enabled controls that take the focus from it, as one each (a spin box, not its box of
// text), and of a group of radio buttons only the one that is chosen.
std::vector<QWidget*> tab_stops(const QDialog& dialog) {
    std::vector<QWidget*> stops;
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
        if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(&dialog) || !control->isEnabled())
            continue;
        if (control->focusProxy()) continue;
        if (qobject_cast<QAbstractSpinBox*>(control->parentWidget()) ||
            qobject_cast<QComboBox*>(control->parentWidget())) {
            continue;
        }
        if (const auto* area = qobject_cast<QAbstractScrollArea*>(control->parentWidget());
            area && area->viewport() == control)
            continue;
        if (auto* radio = qobject_cast<QRadioButton*>(control);
            radio && radio->autoExclusive() && !radio->isChecked()) {
            const auto siblings = radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
            if (std::ranges::any_of(siblings, [](const QRadioButton* each) { return each->isChecked(); })) continue;
        }
        stops.push_back(control);
    }
    return stops;
}

QWidget* focus_in(QDialog& dialog) {
    return dialog.focusWidget() ? dialog.focusWidget() : &dialog;
}

std::string name_of(const QWidget& control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) return button->text().toStdString();
    return control.metaObject()->className() + (" " + control.objectName().toStdString());
}

// Presses Tab until the focus comes back to where it started, at most `limit` times; what it met on the way, which
// holds the start only when it came back.
std::set<QWidget*> tab_round(QDialog& dialog, size_t limit) {
    std::set<QWidget*> met;
    QWidget* const start = focus_in(dialog);
    for (size_t press = 0; press < limit && !met.contains(start); ++press) {
        QTest::keyClick(focus_in(dialog), Qt::Key_Tab);
        met.insert(focus_in(dialog));
    }
    return met;
}

bool reached(const std::set<QWidget*>& met, QWidget* control) {
    return std::ranges::any_of(met, [&](QWidget* each) { return each == control || control->isAncestorOf(each); });
}

// The page in the help window that stands beside the dialog, and only that one: another window, such as the main
// window's, may show a page of its own at the same time.
std::string page_shown(const QDialog& dialog) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* browser = window->findChild<QTextBrowser*>();
        if (window->parentWidget() == &dialog && window->isVisible() && browser)
            return browser->source().path().toStdString();
    }
    return "";
}

// The page that F1 shows for a dialog; Qt's own choosers have theirs by kind.
std::string help_page_of(const QDialog& dialog) {
    if (const auto* ours = dynamic_cast<const quorin::CRuggedDialog*>(&dialog))
        return ours->help_page().substr(0, ours->help_page().find('#'));
    if (qobject_cast<const QColorDialog*>(&dialog)) return "dialogs/color.htm";
    const auto* files = qobject_cast<const QFileDialog*>(&dialog);
    return files && files->fileMode() == QFileDialog::Directory ? "dialogs/folder.htm" : "dialogs/file.htm";
}

// The buttons of a dialog that open another window: those whose text ends in "...", and the colour buttons.
std::vector<QPushButton*> openers(const QDialog& dialog) {
    std::vector<QPushButton*> found;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(&dialog) || !button->isEnabled()) continue;
        if (quorin::without_mnemonics(button->text()).endsWith("...") || dynamic_cast<quorin::color_button*>(button))
            found.push_back(button);
    }
    return found;
}

// Buttons whose text ends in "..." but that work within their dialog, as "title/text".
const std::set<std::string, std::less<>> opens_nothing = {"Customize Tools Menu/&Add..."};

std::string where_within(const QDialog& dialog, const QAbstractButton& button) {
    return (dialog.windowTitle() + '/' + button.text()).toStdString();
}

// Buttons that ask whether to go on before they open anything; No stops them.
const std::set<std::string, std::less<>> asks_first = {"Suggest..."};

// Catches the Return that a control lets go to its dialog, before the dialog presses its default button with it.
struct return_catcher : QObject {
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        caught = true;
        return true;
    }
    bool caught = false;
};

// Return in any single-line field of ours goes on to the dialog's default button, OK, unless that field takes the key
// itself: the focus on another button makes that one the default, which leaving it undoes.
void return_in_each_field(QDialog& dialog, const std::string& where) {
    auto* ours = dynamic_cast<quorin::CRuggedDialog*>(&dialog);
    if (!ours || where.starts_with("plugin.")) return;
    QWidget* const start = focus_in(dialog);
    QList<QTabWidget*> tabs = dialog.findChildren<QTabWidget*>();
    for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
        for (QTabWidget* pages : tabs) {
            for (int page = 0; page < pages->count(); ++page) {
                if (pages->widget(page)->isAncestorOf(field)) pages->setCurrentIndex(page);
            }
        }
        if (!field->isVisible() || !field->isEnabled() || field->isReadOnly()) continue;
        QWidget* const control =
            field->parentWidget() && field->parentWidget()->focusProxy() == field ? field->parentWidget() : field;
        control->setFocus(Qt::TabFocusReason);
        return_catcher catcher;
        dialog.installEventFilter(&catcher);
        QTest::keyClick(field, Qt::Key_Return);
        dialog.removeEventFilter(&catcher);
        EXPECT_TRUE(catcher.caught) << where << ": Return stays in " << name_of(*control);
        EXPECT_TRUE(ours->ok_button()->isDefault())
            << where << ": the default button is not OK with the focus in " << name_of(*control);
        if (!dialog.isVisible()) return;
    }
    if (dialog.isAncestorOf(start)) start->setFocus(Qt::TabFocusReason);
}

void walk_dialog(QDialog& dialog, const std::string& command, test::dialog_user& user, int depth = 0);

// Opens each window that a button of the dialog opens, by Space on the button, on every page of its tabs; walks it,
// and sees that it gives the focus back to its button and leaves the dialog open.
void walk_openers(QDialog& dialog, const std::string& where, test::dialog_user& user, int depth) {
    QList<QTabWidget*> tabs = dialog.findChildren<QTabWidget*>();
    tabs.removeIf([&](const QTabWidget* each) { return !each->isVisibleTo(&dialog); });
    QTabWidget* const pages = tabs.empty() ? nullptr : tabs.front();
    const int shown = pages ? pages->currentIndex() : 0;
    std::set<QPushButton*> pressed;
    for (int page = 0; page < (pages ? pages->count() : 1); ++page) {
        if (pages) pages->setCurrentIndex(page);
        for (QPushButton* button : openers(dialog)) {
            if (!pressed.insert(button).second || opens_nothing.contains(where_within(dialog, *button))) continue;
            const std::string name = where + " > " + quorin::without_mnemonics(button->text()).toStdString() +
                                     (button->text().isEmpty() ? button->objectName().toStdString() : "");
            bool opened = false;
            user.expect("", [&](test::dialog_driver& nested) {
                opened = true;
                walk_dialog(static_cast<QDialog&>(nested.window()), name, user, depth + 1);
            });
            const size_t messages = user.messages().size();
            const bool asks = asks_first.contains(button->text().toStdString());
            if (asks) user.will_answer(quorin::answer::no);
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Space);
            QTest::qWait(0);
            if (!opened) user.withdraw_last();
            if (asks)
                EXPECT_EQ(user.messages().size(), messages + 1) << name << " asks nothing";
            else
                EXPECT_TRUE(opened) << name << " opens no window; messages: " << testing::PrintToString(user.texts());
            EXPECT_TRUE(dialog.isVisible()) << name << ": Escape closes the dialog beneath too";
            if (!dialog.isVisible()) return;
            // The focus comes back to the button, or to the box that it filled.
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isAncestorOf(QApplication::focusWidget()); }, 2000))
                << name << " leaves the focus on "
                << (QApplication::focusWidget() ? name_of(*QApplication::focusWidget()) : "nothing");
        }
    }
    if (pages) pages->setCurrentIndex(shown);
}

// Tab, Alt, F1 and Escape in the dialog that is open, and the same in the windows that its buttons open.
void walk_dialog(QDialog& dialog, const std::string& command, test::dialog_user& user, int depth) {
    const std::string where = command + ": " + dialog.windowTitle().toStdString();
    const std::vector<QWidget*> stops = tab_stops(dialog);
    QWidget* const start = focus_in(dialog);
    const std::set<QWidget*> met = tab_round(dialog, stops.size() * 2 + 2);
    EXPECT_TRUE(met.contains(start)) << where << ": Tab does not come back to " << name_of(*start);
    for (QWidget* stop : stops) EXPECT_TRUE(reached(met, stop)) << where << ": Tab skips " << name_of(*stop);

    const std::multimap<QString, QString> keys = alt_keys(dialog);
    for (auto each = keys.begin(); each != keys.end(); ++each) {
        EXPECT_EQ(keys.count(each->first), 1u) << where << ": " << each->second.toStdString();
    }

    if (depth < 3) walk_openers(dialog, where, user, depth);
    return_in_each_field(dialog, where);

    // A plug-in's dialogs and their choosers are its module's, and so is the box that a plug-in shows about itself: F1
    // shows the plug-in's own documentation.
    const auto* ours = dynamic_cast<const quorin::CRuggedDialog*>(&dialog);
    const bool qt_chooser = qobject_cast<const QColorDialog*>(&dialog) || qobject_cast<const QFileDialog*>(&dialog);
    if (where.starts_with("plugin.") || (!ours && !qt_chooser)) {
        QTest::keyClick(focus_in(dialog), Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible()) << where << ": Escape leaves it open";
        return;
    }
    const std::string page = help_page_of(dialog);
    // The F1 of a chooser is a shortcut of its window, which works once the window is active.
    EXPECT_TRUE(ours || QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }, 2000)) << where;
    QTest::keyClick(focus_in(dialog), Qt::Key_F1);
    EXPECT_THAT(page_shown(dialog), testing::EndsWith("/docs/" + page)) << where;
    quorin::close_help(&dialog);

    QTest::keyClick(focus_in(dialog), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible()) << where << ": Escape leaves it open";
}

// Menus close and windows take the focus as they do for a user only on a real display.
struct keyboard_walk_on_display : test::running_app {
    void SetUp() override {
        // A plug-in with a settings dialog of its own, which also enables About Plug-ins.
        test::install_module("dialogs.mtf");
        running_app::SetUp();
        preferences().browser.use_browser = false;
        window().show();
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }

    // Opens each menu of the bar by Alt and its letter, and each of its submenus by its letter.
    void walk_menu_bar() {
        for (QAction* top : window().menuBar()->actions()) {
            if (!top->menu() || !top->isVisible()) continue;
            const std::string name = quorin::without_mnemonics(top->text()).toStdString();
            const QKeySequence letter = QKeySequence::mnemonic(top->text());
            ASSERT_FALSE(letter.isEmpty()) << name;
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window(), letter[0].key(),
                            Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == top->menu(); }, 2000))
                << name;
            open_submenus(*top->menu(), name);
            check_menu(*top->menu(), name);
            while (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
            QTest::keyClick(window().menuBar(), Qt::Key_Escape);
            settle();
        }
    }

    void open_submenus(QMenu& menu, const std::string& path) {
        for (QAction* item : menu.actions()) {
            if (!item->menu() || !item->isVisible() || !item->isEnabled()) continue;
            const std::string where = path + " > " + quorin::without_mnemonics(item->text()).toStdString();
            const QKeySequence letter = QKeySequence::mnemonic(item->text());
            if (letter.isEmpty()) continue;  // check_menu reports it
            // A letter that two items share only moves between them, so press it until this one is current.
            for (int press = 0; press < 4 && QApplication::activePopupWidget() != item->menu(); ++press) {
                QTest::keyClick(&menu, letter[0].key());
                if (menu.activeAction() == item && QApplication::activePopupWidget() == &menu) {
                    QTest::keyClick(&menu, Qt::Key_Right);
                }
            }
            EXPECT_EQ(QApplication::activePopupWidget(), item->menu()) << where;
            if (QApplication::activePopupWidget() != item->menu()) continue;
            open_submenus(*item->menu(), where);
            QTest::keyClick(item->menu(), Qt::Key_Escape);
        }
    }

    view& shown() { return window().active_frame()->view(); }

    // The preferences as they would be stored now.
    static std::string stored_prefs() {
        write_prefs_file();
        std::ifstream file(
            std::filesystem::path(qEnvironmentVariable("XDG_DATA_HOME").toStdString()) / "mesaform/prefs.dat",
            std::ios::binary);
        EXPECT_TRUE(file.is_open());
        return {std::istreambuf_iterator<char>(file), {}};
    }

    // One raised post, so that the blurs do not refuse the heightfield.
    doc& hilly_document() {
        doc& document = new_document();
        document.hf.store_clamped(document.hf.post(16, 16), 10);
        return document;
    }
};

TEST_F(keyboard_walk_on_display, every_dialog_works_by_keys_and_gives_the_focus_back) {
    doc& document = hilly_document();
    std::set<std::string> walked;
    const auto walk_enabled_ones = [&] {
        settle();
        const int position = document.journal.position();
        const bool was_modified = document.is_modified();
        const std::string prefs = stored_prefs();
        for (QAction* item : dialog_commands()) {
            const std::string id = item->objectName().toStdString();
            if (!item->isEnabled() || walked.contains(id) || id == render_with_plugin) continue;
            walked.insert(id);
            shown().setFocus();
            bool opened = false;
            user.expect("", [&](test::dialog_driver& dialog) {
                opened = true;
                walk_dialog(static_cast<QDialog&>(dialog.window()), id, user);
            });
            item->trigger();
            settle();
            EXPECT_TRUE(opened) << id;
            // The window manager gives the main window back its activation in its own time.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &shown(); }, 2000))
                << id << " leaves the focus on "
                << (QApplication::focusWidget() ? name_of(*QApplication::focusWidget()) : "nothing");
            EXPECT_EQ(document.journal.position(), position) << id;
            EXPECT_EQ(document.is_modified(), was_modified) << id;
            EXPECT_EQ(stored_prefs(), prefs) << id << " changes the preferences";
        }
    };
    walk_enabled_ones();
    // Those that need a selection, a marker, an edit to go back from, or a raytrace to colour again.
    user.expect_ok("Raytrace Scene");
    test::run_command("scene.raytrace");
    walk_enabled_ones();
    test::run_command("selection.all");
    test::run_command("filter.smooth");
    document.markers.append(document.markers.new_marker());
    // And a texture to write out.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder.path("texture.bmp"))));
    shown().hf_vis.texture.load(quorin::image_input_ref(quorin::pathspec(folder.path("texture.bmp"))));
    ASSERT_NE(shown().hf_vis.texture.image(), nullptr);
    walk_enabled_ones();
    // Datum/Projection needs a place on the Earth.
    test::run_command("navigate.coordinate_system.geographic");
    walk_enabled_ones();
    // Render Document needs a renderer: it is walked below, with one installed. Revert asks its question only of a
    // saved document that has changed.
    for (QAction* item : dialog_commands()) {
        const std::string id = item->objectName().toStdString();
        if (id != render_with_plugin && id != "file.revert") {
            EXPECT_TRUE(walked.contains(id)) << id;
        }
    }
}

TEST_F(keyboard_walk_on_display, render_document_works_by_keys_once_a_renderer_is_installed) {
    new_document();
    test::install_module("testkit.mtf");
    reload_plugins();
    settle();
    bool opened = false;
    for (QAction* item : dialog_commands()) {
        if (item->objectName().toStdString() != render_with_plugin) continue;
        shown().setFocus();
        user.expect("Render Document", [&](test::dialog_driver& dialog) {
            opened = true;
            walk_dialog(static_cast<QDialog&>(dialog.window()), render_with_plugin, user);
        });
        item->trigger();
        settle();
    }
    EXPECT_TRUE(opened);
    unregister_plugins();
}

// The dialogs that no menu item opens: the Text tool's and a marker's, which a click on the map opens, the mapping of
// pasted text, and the box that a plug-in chosen in About Plug-ins shows about itself.
TEST_F(keyboard_walk_on_display, the_dialogs_of_the_tools_pastes_and_plugins_work_by_keys) {
    doc& document = hilly_document();
    settle();
    map_pane& map = shown().map();
    const auto click = [&](quorin::int_point heixel, QEvent::Type type, Qt::KeyboardModifiers keys = {}) {
        const quorin::int_point corner = map.grid_to_pane(heixel);
        const QPoint at(corner.x + map.zoom().numerator / 2, corner.y + map.zoom().numerator / 2);
        QWidget& surface = map.surface();
        QMouseEvent press(type, at, surface.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(&surface, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, surface.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            keys);
        QCoreApplication::sendEvent(&surface, &release);
        settle();
    };
    std::set<std::string> walked;
    const auto walk = [&](const std::string& title, const std::string& where) {
        user.expect(title, [&, title, where](test::dialog_driver& dialog) {
            walked.insert(title);
            walk_dialog(static_cast<QDialog&>(dialog.window()), where, user);
        });
    };

    test::run_command("tool.text");
    walk("Text Tool", "tool.text");
    click({16, 16}, QEvent::MouseButtonPress);

    test::run_command("tool.marker");
    click({8, 8}, QEvent::MouseButtonPress, Qt::ControlModifier);
    ASSERT_EQ(document.markers.all().size(), 1u);
    walk("Marker Properties", "tool.marker");
    click({8, 8}, QEvent::MouseButtonPress);
    click({8, 8}, QEvent::MouseButtonDblClick);

    // Numbers pasted into a document whose elevations have a unit of length.
    ASSERT_TRUE(document.elevation_mapping() && document.elevation_mapping()->units().is_length());
    quorin::clipboard().put_text("1\t2\n3\t4\n");
    walk("Paste Text Elevations", "edit.paste");
    shown().setFocus();
    test::run_command("edit.paste");
    settle();

    // About... of a plug-in, which opens the module's own box.
    user.expect("About Mesaform Plug-ins", [&](test::dialog_driver& dialog) {
        auto& tree = dynamic_cast<QTreeWidget&>(dialog.control("Plug-ins"));
        const QList<QTreeWidgetItem*> raise = tree.findItems("Raise 1.0", Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(raise.size(), 1);
        tree.setCurrentItem(raise.front());
        // Its About... is pressed and the box walked as the button of any dialog.
        walk_dialog(static_cast<QDialog&>(dialog.window()), "help.about_plugins", user);
        walked.insert("About Mesaform Plug-ins");
    });
    shown().setFocus();
    test::run_command("help.about_plugins");
    settle();

    EXPECT_THAT(walked, testing::UnorderedElementsAre("Text Tool", "Marker Properties", "Paste Text Elevations",
                                                      "About Mesaform Plug-ins"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &shown(); }, 2000));
}

// Return presses OK from the control that has the focus when the dialog opens.
TEST_F(keyboard_walk_on_display, return_presses_the_default_button) {
    // What the dialogs save under the names they suggest lands in the scratch folder.
    std::filesystem::current_path(folder.path());
    hilly_document();
    std::vector<std::string> ids;
    for (QAction* item : dialog_commands()) {
        // Without a renderer, Render Document only says that there is none.
        if (item->isEnabled() && item->objectName() != render_with_plugin)
            ids.push_back(item->objectName().toStdString());
    }
    // New makes a flat document the active one, which the blurs would refuse.
    std::stable_partition(ids.begin(), ids.end(), [](const std::string& id) { return id != "file.new"; });
    for (const std::string& id : ids) {
        if (after_ok.contains(id)) continue;
        // About Plug-ins' default button is About..., which asks a plug-in about itself and leaves the dialog open.
        if (id == "help.about_plugins") continue;
        user.expect("", [&](test::dialog_driver& dialog) {
            auto* ours = dynamic_cast<quorin::CRuggedDialog*>(&dialog.window());
            if (!ours) return;  // a chooser of Qt's own
            int presses = 0;
            QObject::connect(ours->ok_button(), &QPushButton::clicked, [&] { ++presses; });
            QTest::keyClick(focus_in(*ours), Qt::Key_Return);
            EXPECT_EQ(presses, 1) << id;
        });
        quorin::commands().action(id)->trigger();
        settle();
    }
}

// With a selection in hand, making another asks in Integrate Selection how to treat the old one, after the command's
// own dialog where it has one (whose Return goes on to it). It works by keys too: first walked and left by Escape, then
// answered by Return.
TEST_F(keyboard_walk_on_display, return_in_a_selection_dialog_goes_on_to_integrate_selection) {
    hilly_document();
    for (const std::string& id : after_ok) {
        for (const bool walk : {true, false}) {
            test::run_command("selection.all");
            settle();
            shown().setFocus();
            // Select Visible and Select Lit have no dialog of their own before it.
            const bool own_dialog = id == "selection.area" || id == "selection.elevations";
            const int expected = (own_dialog ? 1 : 0) + (walk ? 0 : 1);
            int presses = 0;
            const auto press_return = [&](test::dialog_driver& dialog) {
                auto& ours = dynamic_cast<quorin::CRuggedDialog&>(dialog.window());
                QObject::connect(ours.ok_button(), &QPushButton::clicked, [&] { ++presses; });
                QTest::keyClick(focus_in(ours), Qt::Key_Return);
            };
            if (own_dialog) user.expect("", press_return);
            if (walk) {
                user.expect("Integrate Selection", [&](test::dialog_driver& dialog) {
                    walk_dialog(static_cast<QDialog&>(dialog.window()), id, user);
                });
            } else {
                user.expect("Integrate Selection", press_return);
            }
            quorin::commands().action(id)->trigger();
            settle();
            EXPECT_EQ(presses, expected) << id;
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &shown(); }, 2000)) << id;
        }
    }
}

// Elevation Limits that the terrain overreaches ask Clip or Scale?, whose Escape gives up the whole change and whose
// Return clips.
TEST_F(keyboard_walk_on_display, clip_or_scale_works_by_keys) {
    doc& document = hilly_document();
    for (const bool walk : {true, false}) {
        shown().setFocus();
        const int position = document.journal.position();
        user.expect("", [&](test::dialog_driver& dialog) {
            dialog.set("Max. elevation", "5").set("Max. editing elevation", "5");
            QTest::keyClick(focus_in(static_cast<QDialog&>(dialog.window())), Qt::Key_Return);
        });
        user.expect("Clip or Scale?", [&](test::dialog_driver& dialog) {
            auto& shown_dialog = static_cast<QDialog&>(dialog.window());
            if (walk) {
                walk_dialog(shown_dialog, "edit.elevation_limits", user);
            } else {
                EXPECT_TRUE(dialog.checked("Fit/Clip the heightfield to make it fit"));
                QTest::keyClick(focus_in(shown_dialog), Qt::Key_Return);
                EXPECT_FALSE(shown_dialog.isVisible());
            }
        });
        quorin::commands().action("edit.elevation_limits")->trigger();
        settle();
        EXPECT_EQ(document.journal.position(), walk ? position : position + 1);
        EXPECT_EQ(document.hf.elevation_range_of()->max, walk ? 10 : 5);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &shown(); }, 2000));
    }
}

// The controls of a panel that Tab should reach, as in a dialog.
std::vector<QWidget*> panel_stops(QWidget& panel) {
    std::vector<QWidget*> stops;
    for (QWidget* control : panel.findChildren<QWidget*>()) {
        if ((control->focusPolicy() & Qt::TabFocus) && control->isVisibleTo(&panel) && control->isEnabled() &&
            !control->focusProxy() && !qobject_cast<QComboBox*>(control->parentWidget()))
            stops.push_back(control);
    }
    return stops;
}

// Tab in a pane gives the focus to the current tool's settings, where Tab goes round their controls, and Escape gives
// it back to the view.
TEST_F(keyboard_walk_on_display, tab_reaches_the_tool_settings_and_escape_comes_back) {
    new_document();
    QWidget* const panel = toolbox().settings_panel;
    ASSERT_NE(panel, nullptr);
    std::set<std::string> walked;
    for (int id = 0; id < static_cast<int>(tool_id::first_plugin); ++id) {
        if (!toolbox().tool_at(static_cast<tool_id>(id))) continue;
        toolbox().select_tool(static_cast<tool_id>(id));
        settle();
        const std::vector<QWidget*> stops = panel_stops(*panel);
        if (stops.empty()) continue;
        const std::string where = panel->windowTitle().toStdString();
        walked.insert(where);
        shown().setFocus();
        QTest::keyClick(&shown(), Qt::Key_Tab);
        ASSERT_TRUE(panel->isAncestorOf(QApplication::focusWidget())) << where << ": Tab stays in the view";
        QWidget* const start = QApplication::focusWidget();
        std::set<QWidget*> met;
        for (size_t press = 0; press < stops.size() * 2 + 2 && !met.contains(start); ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            met.insert(QApplication::focusWidget());
        }
        EXPECT_TRUE(met.contains(start)) << where << ": Tab does not come back to " << name_of(*start);
        for (QWidget* stop : stops) EXPECT_TRUE(reached(met, stop)) << where << ": Tab skips " << name_of(*stop);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), &shown())
            << where << ": Escape leaves the focus on "
            << (QApplication::focusWidget() ? name_of(*QApplication::focusWidget()) : "nothing");
    }
    EXPECT_THAT(walked, testing::IsSupersetOf({"Dig Tool Settings", "Smudge Tool Settings"}));
}

// The chooser of a program in Customize Tools Menu, which works once there is an entry to choose it for; Escape gives
// up the entry too.
TEST_F(keyboard_walk_on_display, the_program_chooser_of_customize_tools_menu_works_by_keys) {
    new_document();
    const std::string prefs = stored_prefs();
    user.expect("Customize Tools Menu", [&](test::dialog_driver& dialog) {
        dialog.press("Add");
        ASSERT_TRUE(dialog.enabled("Browse"));
        walk_dialog(static_cast<QDialog&>(dialog.window()), "tools.customize", user);  // and the chooser of Browse
    });
    shown().setFocus();
    test::run_command("tools.customize");
    settle();
    EXPECT_EQ(stored_prefs(), prefs);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &shown(); }, 2000));
}

// The question on closing a changed document, in the box that the program shows: Tab goes round Yes, No and Cancel,
// which have letters of their own; Escape cancels, and the letter of No closes without saving.
TEST_F(keyboard_walk_on_display, the_save_changes_question_works_by_keys) {
    doc& document = hilly_document();
    test::run_command("filter.smooth");
    const quorin::message_presenter recorder = quorin::set_message_presenter(quorin::show_message_dialog);
    struct restore {
        const quorin::message_presenter& recorder;
        ~restore() { quorin::set_message_presenter(recorder); }
    } restored{recorder};
    for (const Qt::Key answer : {Qt::Key_Escape, Qt::Key_N}) {
        shown().setFocus();
        user.expect("", [&](test::dialog_driver& question) {
            auto& box = static_cast<QDialog&>(question.window());
            EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
            std::vector<std::string> buttons;
            for (QWidget* met : tab_round(box, 8)) buttons.push_back(name_of(*met));
            EXPECT_THAT(buttons, testing::UnorderedElementsAre("&Yes", "&No", "Cancel"));
            const std::multimap<QString, QString> keys = alt_keys(box);
            EXPECT_EQ(keys.count("Alt+Y"), 1u);
            EXPECT_EQ(keys.count("Alt+N"), 1u);
            QTest::keyClick(focus_in(box), answer);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !box.isVisible(); }, 2000));
        });
        test::run_command("file.close");
        settle();
        if (answer == Qt::Key_Escape) {
            ASSERT_EQ(get_active_document(), &document);
            EXPECT_TRUE(document.is_modified());
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &shown(); }, 2000));
        }
    }
    EXPECT_EQ(open_documents().size(), 0u);
}

// After a dialog the view has the focus again, and takes the scene's flight keys and Space.
TEST_F(keyboard_walk_on_display, the_view_takes_its_keys_after_a_dialog) {
    new_document();
    shown().setFocus();
    user.expect("", [](test::dialog_driver& dialog) {
        QTest::keyClick(focus_in(static_cast<QDialog&>(dialog.window())), Qt::Key_Escape);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);  // Colormap
    settle();
    ASSERT_EQ(QApplication::focusWidget(), &shown());

    struct key_release : quorin::listener {
        QWindow* window = nullptr;
        int steps = 0;
        void on_notify(int, void*) override {
            if (++steps == 5) QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, {}));
        }
    } release;
    release.window = window().windowHandle();
    const quorin::FVector before = shown().camera.position;
    shown().scene().add_listener(&release);
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_A);
    shown().scene().remove_listener(&release);
    EXPECT_GT(dot(shown().camera.position - before, shown().camera.orientation.forward), 0);

    const auto tool_before = toolbox().current_tool_id();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_NE(toolbox().current_tool_id(), tool_before);
}

TEST_F(keyboard_walk_on_display, every_menu_opens_by_its_letter_and_shows_its_own_letters_and_keys) {
    walk_menu_bar();
    new_document();
    walk_menu_bar();
}

}  // namespace
}  // namespace mesaform
