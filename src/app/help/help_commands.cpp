/*
 * Adds the Help menu's commands and decides where pages and links open. Both the program's own
 * pages and web links go to the browser program from the preferences if one is switched on and
 * named. Otherwise pages go to the built-in help window and links to the desktop. Web links come
 * from the application's identity, so their commands are made in a loop and their ids returned for
 * the menu.
 */
#include "app/help/help_commands.h"

#include "app/identity/about_dialog.h"
#include "foundation/app_identity.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/folders.h"
#include "foundation/network/url.h"
#include "foundation/text/format_text.h"
#include "platform/desktop/launcher.h"
#include "settings/prefs.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/help_window.h"
#include "ui/dialogs/tip_of_the_day_dialog.h"

namespace mesaform {
namespace {

// The documentation is our own pages: they go to the browser that the user chose, else to the program's help window,
// which needs no browser.
void open_page(std::string_view page) {
    const browser_settings& browser = preferences().browser;
    // The switch alone is not enough: with no program named, the page still goes to the help
    // window.
    if (browser.use_browser && !browser.program.empty()) return open_url(quorin::path_to_url(quorin::help_file(page)));
    quorin::show_help(page, nullptr);
}

void on_documentation() {
    // Checked first, so that a missing index ends in an error message of our own rather than in a
    // browser or help window with nothing to show.
    if (!quorin::help_file("index.htm").exists()) throw quorin::text_error("documentation file missing");
    open_page("index.htm");
}

void on_tip_of_the_day() {
    quorin::tip_of_the_day_dialog(quorin::app_folder()).DoModal();
}

std::string about_text() {
    return quorin::format_text("&About %s...", get_app_identity().text(quorin::identity_text::app_title_long).c_str());
}

}  // namespace

void open_url(const quorin::url& location) {
    // Holds its own copy of the text, so the callback does not depend on location still existing
    // when it is called.
    const auto unopenable = [text = location.text()] {
        quorin::report_error(quorin::format_text(
            "unopenable URL:\n\n%s\n\nPossible reasons include: Resources are low, the default Web browser is "
            "unavailable, or the URL may be inaccessible.",
            text.c_str()));
    };
    const browser_settings& browser = preferences().browser;
    const bool opened = browser.use_browser && !browser.program.empty()
                            ? quorin::open_with_program(browser.program, browser.arguments, location.text())
                            : quorin::open_with_desktop(location.text(), unopenable);
    if (!opened) unopenable();
}

void add_help_commands(quorin::command_table& table) {
    table.add({
        {"help.tip", "&Tip of the Day...", "", "Show a tip about using the program", on_tip_of_the_day},
        {"help.documentation", "&Documentation", "F1", "Open the documentation", on_documentation},
        {"help.quick_start", "&Quick Start", "", "Open a short tour of the program",
         [] { open_page("intro/quickstart/index.htm"); }},
        {"help.troubleshooting", "Troubleshooting &Guide", "", "Display help on common problems",
         [] { open_page("howdoi.htm"); }},
        {"help.about",
         about_text(),
         "",
         "Show the program's version and credits",
         [] { about_dialog().DoModal(); },
         {.icon = "program"}},
    });
}

std::vector<std::string> add_web_link_commands(quorin::command_table& table) {
    auto& identity = get_app_identity();
    std::vector<std::string> ids;
    for (std::size_t link = 0; link < identity.link_count(); ++link) {
        const std::string name = identity.link_name(link);
        const std::string address = identity.link_url(link);
        // A name that starts with '-' becomes a separator. Ids keep the link's own position, so if
        // link 1 is a separator, its neighbours are help.link_0 and help.link_2.
        ids.push_back(name.starts_with('-') ? "-" : "help.link_" + std::to_string(link));
        // A separator needs no command. An id already in the table is not added twice but is still
        // returned, so a repeated call gives the full list.
        if (ids.back() == "-" || table.contains(ids.back())) continue;
        // The address doubles as the status bar prompt, and the callback keeps its own copy of it.
        table.add({{ids.back(), name, "", address, [address] { open_url(quorin::url(address)); }}});
    }
    return ids;
}

void show_tip_at_startup() {
    if (quorin::tip_of_the_day_dialog::show_at_startup()) on_tip_of_the_day();
}

}  // namespace mesaform
