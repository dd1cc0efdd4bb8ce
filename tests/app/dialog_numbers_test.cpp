// Every number and measure that a user can type into a dialog, typed wrong: a value that fails its check keeps the
// dialog open on its field with a message, and nothing is stored or done; a value that passes works, with no error
// after the dialog has closed.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>
#include <utility>

#include "../pluginhost/module_files.h"
#include "document/doc.h"
#include "formats/dialogs/hf_io_ref_dialog.h"
#include "formats/export/export_commands.h"
#include "formats/io/hf_formats.h"
#include "formats/io/msfdoc_dataset.h"
#include "pluginhost/plugin_manager.h"
#include "settings/prefs.h"
#include "support/running_app.h"
#include "ui/dialogs/rugged_dialog.h"
#include "views/map/map_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

// What a user may type where a number or a measure belongs. The 41-digit ones are finite as doubles, but no float or
// int holds them. The empty text comes last: a box that takes it is empty the next time, and no longer looks like one
// that reads a number.
constexpr const char* bad_texts[] = {"NaN",
                                     "inf",
                                     "1e308",
                                     "-5",
                                     "abc",
                                     "10000000000000000000000000000000000000000",
                                     "10000000000000000000000000000000000000000 m",
                                     ""};

// Dialogs whose message may be about another field: limits checked against each other, and a picture to render
// into that no walk chooses, which Raytrace to Disk refuses before it reads its scanlines.
const std::set<std::string, std::less<>> relates_fields = {"edit.elevation_limits",
                                                           "scene.raytrace_to_disk with Render subsection only"};

// The profile that a lathe is turned from: a straight line, which makes a tube.
constexpr std::string_view tube_profile = "%!PS-Adobe-3.0\n%%EndSetup\n10 40 m\n10 -40 L\nS\n";

// How the user comes to a dialog: by a command, or by something else that asks, and then perhaps by one of its "..."
// buttons.
struct way_in {
    std::string name;
    std::function<void()> opens;
    std::string button;  // none for the first dialog itself
    bool edits = false;  // OK with a value that passes always makes an edit
    std::string toggle;  // a check box or radio button that the user clicks first, for the boxes that it enables
    std::set<std::string> walked = {};      // the boxes that the dialog offers without the toggle or the choice
    std::pair<int, int> choice = {-1, -1};  // a drop-down list, by its place in the dialog, and the item chosen in it
    // Filled in and confirmed by the user on the way, before the first dialog: the one that leads to it.
    test::dialog_user::script leads_in = {};
    std::string path = {};                           // typed into the box named "Path"
    std::pair<std::string, std::string> loads = {};  // a button that opens a file chooser, and the file chosen there
    bool asks = false;  // OK with a value that passes asks whether to go on, which the user answers yes
};

// A box and the page of tabs that it lies on, if any.
struct box_place {
    QLineEdit* box;
    QTabWidget* tabs = nullptr;
    QWidget* page = nullptr;
};

std::string plain_text(const QAbstractButton& button) {
    return button.text().remove('&').toStdString();
}

struct dialog_numbers : test::running_app {
    std::set<std::string> walked_ways;  // those that gave a box of their own a bad text

    // The preferences as they would be stored now.
    static std::string stored_prefs() {
        write_prefs_file();
        std::ifstream file(
            std::filesystem::path(qEnvironmentVariable("XDG_DATA_HOME").toStdString()) / "mesaform/prefs.dat",
            std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    // The boxes of our own dialog that hold a number or a measure and that a user can type into, on any of its pages,
    // in the order of the dialog.
    static std::vector<box_place> typing_boxes(QWidget& dialog) {
        std::vector<box_place> boxes;
        if (!dynamic_cast<quorin::CRuggedDialog*>(&dialog)) return boxes;  // a chooser of Qt's own
        static const QRegularExpression quantity(R"(^\s*[-+]?[0-9.])");
        const auto pages = dialog.findChildren<QTabWidget*>();
        for (QLineEdit* box : dialog.findChildren<QLineEdit*>()) {
            box_place place{box};
            for (QTabWidget* tabs : pages) {
                for (int page = 0; page < tabs->count(); ++page) {
                    if (tabs->widget(page)->isAncestorOf(box)) place = {box, tabs, tabs->widget(page)};
                }
            }
            // A box on a page that is not in front is there for the user to type into once the page is.
            const bool shown = box->isVisibleTo(&dialog) ||
                               (place.page && box->isVisibleTo(place.page) && place.tabs->isVisibleTo(&dialog));
            const bool typable = shown && box->isEnabled() && !box->isReadOnly();
            // A box that starts empty says that it reads a quantity.
            const bool reads_quantity = box->text().isEmpty() ? box->inputMethodHints().testFlag(Qt::ImhPreferNumbers)
                                                              : quantity.match(box->text()).hasMatch();
            if (typable && reads_quantity) boxes.push_back(place);
        }
        return boxes;
    }

    // The buttons of a dialog that open another one of ours; those that choose files, colours or folders are left to
    // Qt's own choosers.
    static std::vector<std::string> dialog_buttons(QWidget& dialog) {
        std::vector<std::string> found;
        static const QRegularExpression chooser("Browse|Save|Load");
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            const std::string text = plain_text(*button);
            if (!button->isVisibleTo(&dialog) || !button->isEnabled() || button->menu()) continue;
            if (text.size() > 3 && text.ends_with("...") && !chooser.match(button->text()).hasMatch())
                found.push_back(text);
        }
        return found;
    }

    // The check boxes and radio buttons that the user could click.
    static std::vector<QAbstractButton*> toggle_buttons(QWidget& dialog) {
        std::vector<QAbstractButton*> found;
        if (!dynamic_cast<quorin::CRuggedDialog*>(&dialog)) return found;
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            const bool toggles = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
            if (toggles && button->isEnabled() && button->isVisibleTo(&dialog) && !button->text().isEmpty())
                found.push_back(button);
        }
        return found;
    }

    // The drop-down lists of our dialog that the user could open, in the order of the dialog.
    static std::vector<QComboBox*> choice_lists(QWidget& dialog) {
        std::vector<QComboBox*> found;
        if (!dynamic_cast<quorin::CRuggedDialog*>(&dialog)) return found;
        for (QComboBox* list : dialog.findChildren<QComboBox*>()) {
            if (list->isEnabled() && list->isVisibleTo(&dialog) && !list->isEditable()) found.push_back(list);
        }
        return found;
    }

    static std::vector<std::string> box_names(QWidget& dialog) {
        std::vector<std::string> names;
        for (const box_place& place : typing_boxes(dialog)) names.push_back(place.box->objectName().toStdString());
        return names;
    }

    // The items of those lists that show boxes which the dialog does not offer as it opens.
    static std::vector<std::pair<std::pair<int, int>, std::string>> revealing_choices(QWidget& dialog) {
        std::vector<std::pair<std::pair<int, int>, std::string>> found;
        const std::vector<std::string> before = box_names(dialog);
        const std::vector<QComboBox*> lists = choice_lists(dialog);
        for (int list = 0; list < static_cast<int>(lists.size()); ++list) {
            const int chosen = lists[list]->currentIndex();
            for (int item = 0; item < lists[list]->count(); ++item) {
                if (item == chosen) continue;
                lists[list]->setCurrentIndex(item);
                for (const std::string& name : box_names(dialog)) {
                    if (std::find(before.begin(), before.end(), name) != before.end()) continue;
                    found.push_back({{list, item}, lists[list]->itemText(item).toStdString()});
                    break;
                }
            }
            lists[list]->setCurrentIndex(chosen);
        }
        return found;
    }

    // Those that are off, which may enable or show more boxes when clicked.
    static std::vector<std::string> toggles(QWidget& dialog) {
        std::vector<std::string> found;
        for (QAbstractButton* button : toggle_buttons(dialog)) {
            if (!button->isChecked()) found.push_back(plain_text(*button));
        }
        return found;
    }

    // Turns the toggle on, unless an earlier OK kept it on.
    static bool turn_on(QWidget& dialog, const std::string& text) {
        for (QAbstractButton* button : toggle_buttons(dialog)) {
            if (plain_text(*button) != text) continue;
            if (!button->isChecked()) button->click();
            return true;
        }
        return false;
    }

    static QPushButton* button_of(QWidget& dialog, const std::string& text) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (plain_text(*button) == text && button->isEnabled()) return button;
        }
        return nullptr;
    }

    // Opens the dialog; `steps` gets it and its boxes. A dialog that opens after it is cancelled.
    void open(const way_in& way, const std::function<void(QWidget&, std::vector<box_place>)>& steps) {
        bool led = false;
        bool opened = false;
        bool loaded = false;
        bool followed = false;
        const test::dialog_user::script leading = [&](test::dialog_driver& dialog) {
            led = true;
            way.leads_in(dialog);
        };
        const test::dialog_user::script reached = [&](test::dialog_driver& dialog) {
            opened = true;
            if (!way.toggle.empty()) {
                ASSERT_TRUE(turn_on(dialog.window(), way.toggle)) << way.name;
            }
            if (way.choice.first >= 0) {
                const std::vector<QComboBox*> lists = choice_lists(dialog.window());
                ASSERT_LT(way.choice.first, static_cast<int>(lists.size())) << way.name;
                lists[way.choice.first]->setCurrentIndex(way.choice.second);
            }
            if (!way.path.empty()) dialog.set("Path", way.path);
            if (!way.loads.first.empty()) {
                QPushButton* button = button_of(dialog.window(), way.loads.first);
                ASSERT_TRUE(button) << way.name;
                button->click();
                ASSERT_TRUE(loaded) << way.name;
            }
            steps(dialog.window(), typing_boxes(dialog.window()));
        };
        const test::dialog_user::script loading = [&](test::dialog_driver& chooser) {
            loaded = true;
            chooser.choose_file(way.loads.second);
        };
        const test::dialog_user::script follows = [&](test::dialog_driver& dialog) {
            followed = true;
            dialog.cancel();
        };
        const auto expect_reached = [&] {
            user.expect("", reached);
            if (!way.loads.first.empty()) user.expect("", loading);
            user.expect("", follows);
        };
        // Some commands refuse before their dialog: then what was not met is taken back, the last first.
        const auto withdraw_unmet = [&] {
            if (!followed) user.withdraw_last();
            if (!way.loads.first.empty() && !loaded) user.withdraw_last();
            if (!opened) user.withdraw_last();
        };
        if (way.leads_in) user.expect("", leading);
        if (way.button.empty()) {
            expect_reached();
            way.opens();
            settle();
            withdraw_unmet();
        } else {
            // The first dialog is cancelled once its button's dialog has closed, and nothing follows that.
            bool first_met = false;
            user.expect("", [&](test::dialog_driver& first) {
                first_met = true;
                QPushButton* button = button_of(first.window(), way.button);
                ASSERT_TRUE(button) << way.name;
                expect_reached();
                button->click();
                settle();
                withdraw_unmet();
            });
            way.opens();
            settle();
            if (!first_met) user.withdraw_last();
        }
        if (way.leads_in && !led) user.withdraw_last();
    }

    // The dialogs that ask for numbers without a command of their own.
    std::vector<way_in> other_ways(doc& document) {
        way_in large_import{"an import of a large file", [this] {
                                // Any source at least this wide is offered in parts.
                                int& threshold = preferences().hf_import.subarea_threshold;
                                const int usual = std::exchange(threshold, 16);
                                user.will_answer(quorin::answer::yes);  // to the question whether to go on
                                test::run_command("file.import");
                                threshold = usual;
                            }};
        large_import.leads_in = [path = folder.path("large.ter")](test::dialog_driver& dialog) {
            dialog.set("Format", "Mesaform (*.ter)").set("Path", path).ok();
        };
        return {{"a paste of text",
                 [] {
                     QGuiApplication::clipboard()->setText("1\t2\r\n4\t6");
                     test::run_command("edit.paste");
                 }},
                {"a click of the text tool", [this, &document] { click_text_tool(document); }, "", true},
                large_import};
    }

    // The file that write_sources wrote for the format of this entry in the list of formats.
    std::string source_of_format(const std::string& entry) const {
        for (const auto& format : quorin::hf_formats::instance().all()) {
            if (quorin::format_list_text(*format) == entry) return folder.path("source." + format->extension);
        }
        return {};
    }

    // Files for Import and Convert to read: the document in every format whose levels are laid onto a span that the
    // user chooses, as "source" with the format's extension, and as a Mesaform file "large.ter".
    void write_sources(const doc& document) {
        for (const auto& format : quorin::hf_formats::instance().all()) {
            if (format->has_elev_coordsys || !format->can_read() || format->path_is_folder) continue;
            const std::string path = folder.path("source." + format->extension);
            if (format->id == quorin::data_format_id::arcinfo_ascii) {
                std::ofstream(path) << "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2\n3 4\n";
            } else if (format->can_write()) {
                quorin::hf_output_ref target(quorin::pathspec(path), format->id);
                target.reset_params();
                export_document_heightfield(document, target);
            }
        }
        quorin::hf_output_ref large(quorin::pathspec(folder.path("large.ter")), quorin::data_format_id::mesaform);
        export_document_heightfield(document, large);
    }

    // Places a text at the middle of the heightfield, with the text tool's dialog, as the user would on the map.
    void click_text_tool(doc& document) {
        test::run_command("tool.text");
        map_pane& map = window().active_view()->map();
        const quorin::int_point corner = map.grid_to_pane({document.hf.width() / 2, document.hf.breadth() / 2});
        const QPoint point(corner.x + 1, corner.y + 1);
        for (const auto& [type, button, held] :
             {std::tuple{QEvent::MouseMove, Qt::NoButton, Qt::NoButton},
              std::tuple{QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton},
              std::tuple{QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton}}) {
            QMouseEvent event(type, point, map.surface().mapToGlobal(point), button, held, {});
            QCoreApplication::sendEvent(&map.surface(), &event);
        }
        settle();
        test::run_command("tool.camera");
    }

    // Types each bad text into each box of each dialog that the menus enable now, and of the dialogs that those open.
    void walk(doc& document) {
        settle();
        std::vector<way_in> ways;
        for (QAction* command : dialog_commands()) {
            const std::string id = command->objectName().toStdString();
            if (!command->isEnabled() || id == "file.new") continue;  // New would leave a flat document in front
            ways.push_back({id, [command] { command->trigger(); }});
            ways.back().asks = id == "file.import" || id == "file.convert";  // they may have kept a source of spans
        }
        std::vector<way_in> others = other_ways(document);
        ways.insert(ways.end(), others.begin(), others.end());
        for (size_t way = 0; way < ways.size(); ++way) {
            const way_in each = ways[way];  // a copy, since more ways are added behind it
            std::vector<std::string> names;
            std::vector<std::string> buttons;
            std::vector<std::string> clicks;
            std::vector<std::pair<std::pair<int, int>, std::string>> choices;
            open(each, [&](QWidget& dialog, const std::vector<box_place>& boxes) {
                for (const box_place& place : boxes) names.push_back(place.box->objectName().toStdString());
                if (!each.toggle.empty() || each.choice.first >= 0) return;
                choices = revealing_choices(dialog);
                if (!each.button.empty()) return;
                buttons = dialog_buttons(dialog);
                clicks = toggles(dialog);
            });
            const std::set<std::string> walked(names.begin(), names.end());
            for (const std::string& button : buttons) {
                way_in through = each;
                through.name += " > " + button;
                through.button = button;
                through.edits = false;
                through.asks = false;
                ways.push_back(through);
            }
            for (const std::string& click : clicks) {
                way_in clicked = each;
                clicked.name += " with " + click;
                clicked.toggle = click;
                clicked.walked = walked;
                ways.push_back(clicked);
            }
            for (const auto& [choice, item] : choices) {
                way_in chosen = each;
                chosen.name += " with \"" + item + "\"";
                chosen.walked = walked;
                chosen.choice = choice;
                // Import and Convert read the file first, which must be of the format chosen.
                if (each.asks) chosen.path = source_of_format(item);
                if (item == "Lathe (vertical)")
                    chosen.loads = {"Load Spline...", folder.write("tube.ai", tube_profile)};
                ways.push_back(chosen);
            }
            for (size_t index = 0; index < names.size(); ++index) {
                if (each.walked.contains(names[index])) continue;
                walked_ways.insert(each.name);
                for (const char* typed : bad_texts) try_text(each, document, index, typed);
            }
        }
    }

    void try_text(const way_in& way, doc& document, size_t index, const std::string& typed) {
        const std::string prefs = stored_prefs();
        const int position = document.journal.position();
        const bool had_selection = document.selection.has_selection();
        const size_t messages_before = user.messages().size();
        std::string where = way.name + ", box " + std::to_string(index + 1) + " given \"" + typed + "\"";
        SCOPED_TRACE(where);
        bool refused = false;
        if (way.asks) user.will_answer(quorin::answer::yes);
        open(way, [&](QWidget& dialog, const std::vector<box_place>& boxes) {
            ASSERT_LT(index, boxes.size()) << where << ": " << dialog.windowTitle().toStdString();
            QLineEdit& box = *boxes[index].box;
            if (boxes[index].page) boxes[index].tabs->setCurrentWidget(boxes[index].page);
            where += " (" + dialog.windowTitle().toStdString() + ": " + box.objectName().toStdString() + ")";
            // Boxes that start empty are given a plain value, so that the message can only be about this one.
            for (const box_place& other : boxes) {
                if (other.box != &box && other.box->text().isEmpty()) other.box->setText("1");
            }
            box.selectAll();
            box.insert(QString::fromStdString(typed));
            const size_t before = user.messages().size();
            static_cast<quorin::CRuggedDialog&>(dialog).ok_button()->click();
            if (!dialog.isVisible()) return;
            refused = true;
            ASSERT_GT(user.messages().size(), before) << where << ": refused without a word";
            // A limit that another one must respect may be the one that the message names.
            if (!relates_fields.contains(way.name)) {
                EXPECT_EQ(dialog.focusWidget(), &box)
                    << where << ": the focus is not on the box but on "
                    << (dialog.focusWidget() ? dialog.focusWidget()->objectName().toStdString() : "nothing")
                    << " after " << user.messages().back().text;
            }
            dialog.close();
        });
        user.forget_answers();  // of questions that a refusal kept from being asked
        if (refused) {
            EXPECT_EQ(stored_prefs(), prefs) << where << ": refused, but stored";
            EXPECT_EQ(document.journal.position(), position) << where << ": refused, but done";
            return;
        }
        // Accepted: then it works.
        if (way.edits) {
            EXPECT_GT(document.journal.position(), position) << where << ": accepted, and nothing done";
        }
        for (size_t message = messages_before; message < user.messages().size(); ++message) {
            EXPECT_THAT(user.messages()[message].text, testing::Not(testing::StartsWith("Error occurred")))
                << where << ": accepted, and then it failed";
        }
        // An import opens a document of its own, which goes again.
        for (int other = 0; other < 4 && get_active_document() != &document; ++other) test::run_command("file.close");
        ASSERT_EQ(get_active_document(), &document) << where;
        while (document.journal.position() > position) test::run_command("edit.undo", document);
        if (document.selection.has_selection() != had_selection)
            test::run_command(had_selection ? "selection.all" : "selection.none", document);
        settle();
    }
};

// The three walks are three tests, each a few minutes long on a slow build, in the states that open more dialogs.
class dialog_numbers_walk : public dialog_numbers {
protected:
    doc& plain_document() {
        forget_earlier_conversions();
        doc& document = new_document();
        // The text tool places nothing without a text, which it then remembers.
        user.expect("Text Tool", [](test::dialog_driver& dialog) { dialog.set("Text", "Hi").ok(); });
        click_text_tool(document);
        EXPECT_TRUE(document.selection.is_floating());
        test::run_command("edit.undo", document);
        // A hill, so that neither the blurs nor Export refuse the heightfield.
        document.hf.store_clamped(document.hf.post(16, 16), 10);
        document.hf.update_range();
        document.clear_undo_buffer();  // which Undo then goes back to
        write_sources(document);
        return document;
    }

    // Convert keeps the files that it was last given for the rest of the run, and those of an earlier test went with
    // its folder: it starts from the ones of the preferences, as in a process of its own.
    static void forget_earlier_conversions() {
        const conversion_prefs& stored = preferences().conversion;
        convert_source_reference().set_location(stored.source.path, stored.source.format);
        convert_source_reference().reset_params();
        convert_destination_reference().set_location(stored.destination.path, stored.destination.format);
        convert_destination_reference().reset_params();
    }

    // Those that need a selection, a marker, or an edit to go back from.
    static void select_smooth_and_mark(doc& document) {
        test::run_command("selection.all");
        test::run_command("filter.smooth");
        document.markers.append(document.markers.new_marker());
    }
};

TEST_F(dialog_numbers_walk, a_bad_number_is_refused_on_its_field_or_works) {
    doc& document = plain_document();
    walk(document);
    // What only a profile, a file of the format or a large source opens.
    EXPECT_THAT(walked_ways, testing::IsSupersetOf({"scene.base_shape with \"Lathe (vertical)\"",
                                                    "file.import with \"PNG bitmap (*.png)\"",
                                                    "file.convert with \"Arc/Info ASCII Grid (*.asc;*.grd)\"",
                                                    "an import of a large file > Edit..."}));
}

TEST_F(dialog_numbers_walk, a_bad_number_is_refused_also_with_a_selection_a_marker_and_an_edit_behind) {
    doc& document = plain_document();
    select_smooth_and_mark(document);
    walk(document);
}

// Datum/Projection, which needs a place on the Earth, and Render Document, which needs a renderer.
TEST_F(dialog_numbers_walk, a_bad_number_is_refused_also_on_the_earth_and_in_the_dialogs_of_plugins) {
    doc& document = plain_document();
    select_smooth_and_mark(document);
    test::run_command("navigate.coordinate_system.geographic");
    test::install_module("testkit.mtf");
    reload_plugins();
    write_sources(document);  // for the formats of plug-ins too
    walk(document);
    EXPECT_THAT(walked_ways, testing::Contains("file.import with \"Test grid (*.tgd)\""));
    unregister_plugins();
}

}  // namespace
}  // namespace mesaform
