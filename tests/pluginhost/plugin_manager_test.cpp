// The scan of the plugins folders: what the start-up log says, the command ids and the order of the list, the menus'
// places, and the modules that are refused or fail.
#include <gmock/gmock.h>

#include <QAction>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "formats/io/hf_formats.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/folders.h"
#include "module_files.h"
#include "plugin_calls.h"
#include "pluginhost/plugin.h"
#include "pluginhost/plugin_manager.h"
#include "pluginhost/plugin_menus.h"
#include "pluginhost/plugin_module.h"
#include "pluginhost/services/host_binding.h"
#include "support/dialog_user.h"
#include "support/scratch_folder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

struct unregister_at_end {
    ~unregister_at_end() { mesaform::unregister_plugins(); }
};

TEST(plugin_manager, logs_each_plugin_of_the_module_in_registration_order_and_the_counts_by_kind) {
    test::install_module("testkit.mtf");
    const unregister_at_end cleanup;
    EXPECT_EQ(test::registration_log(),
              "\r\nRegistering plug-ins...\r\n\r\n"
              "    testkit.mtf, 12 plug-ins:\r\n"
              "        Add One 1.0 (filter)\r\n"
              "        Bump 1.0 (filter)\r\n"
              "        Gauge Report 1.0 (reporter)\r\n"
              "        Sum output 1.0 (outputter)\r\n"
              "        Ramp import 1.0 (inputter)\r\n"
              "        Left Half 1.2 (selector)\r\n"
              "        Peek 1.0 (viewer)\r\n"
              "        Etch 1.0 (tool)\r\n"
              "        Stamp 1.0 (tool)\r\n"
              "        Test grid 1.4 (heightfield format)\r\n"
              "        Mishap 1.0 (filter)\r\n"
              "        Flat Render 1.0 (renderer)\r\n"
              "\r\n"
              "\r\nNumber of plug-ins registered:\r\n"
              "    Filters:       3\r\n"
              "    Outputters:    1\r\n"
              "    Inputters:     1\r\n"
              "    Reporters:     1\r\n"
              "    Selectors:     1\r\n"
              "    Renderers:     1\r\n"
              "    Viewers:       1\r\n"
              "    Tools:         2\r\n"
              "    Dataformats:   1\r\n"
              "    Total:        12\r\n"
              "\r\n"
              "Loading shader libraries:\r\n\r\n"
              "Itemizing shaders:\r\n\r\n"
              "Total shaders loaded: 0\r\n\r\n");
    // Registration leaves every module unloaded.
    EXPECT_EQ(plugin_calls_count("testkit", "load"), plugin_calls_count("testkit", "unload"));
}

TEST(plugin_manager, without_modules_logs_that_there_are_none_and_no_count) {
    const unregister_at_end cleanup;
    EXPECT_EQ(test::registration_log(),
              "\r\nRegistering plug-ins...\r\n\r\n"
              "  No plug-ins, or plugins folder inaccessible.\r\n"
              "\r\nNumber of plug-ins registered:\r\n\r\n"
              "Loading shader libraries:\r\n\r\n"
              "Itemizing shaders:\r\n\r\n"
              "Total shaders loaded: 0\r\n\r\n");
    EXPECT_EQ(mesaform::plugins()->size(), 0U);
}

TEST(plugin_manager, keeps_the_ids_of_registration_order_when_it_sorts_by_name) {
    test::install_module("testkit.mtf");
    const unregister_at_end cleanup;
    mesaform::register_plugins(nullptr, nullptr);
    const mesaform::plugin_manager& manager = *mesaform::plugins();

    std::vector<std::string> listed;
    for (std::size_t i = 0; i < manager.size(); ++i) {
        listed.push_back(manager.plugin_at(i)->name() + " " + std::to_string(manager.plugin_at(i)->command_id()));
    }
    EXPECT_THAT(listed, ElementsAre("Add One 20000", "Bump... 20001", "Etch 20007", "Flat Render 20011",
                                    "Gauge Report 20002", "Left Half 20005", "Mishap 20010", "Peek 20006",
                                    "Ramp import 20004", "Stamp 20008", "Sum output 20003", "Test grid 20009"));
    EXPECT_EQ(manager.plugin_at(12), nullptr);
    EXPECT_EQ(manager.find_by_command(20005)->name(), "Left Half");
    EXPECT_EQ(manager.find_by_command(20012), nullptr);
    EXPECT_EQ(manager.find("testkit.mtf", 11)->name(), "Mishap");

    // The tools, in list order.
    EXPECT_EQ(manager.tool_plugin_at(0)->name(), "Etch");
    EXPECT_EQ(manager.next_tool_plugin(manager.tool_plugin_at(0))->name(), "Stamp");
    EXPECT_EQ(manager.next_tool_plugin(manager.tool_plugin_at(1)), nullptr);
    EXPECT_EQ(manager.tool_plugin_at(2), nullptr);
    EXPECT_NE(dynamic_cast<mesaform::brush_tool_plugin*>(manager.tool_plugin_at(1)), nullptr);

    // What registration asked of them: the filter's settings and replay, the tool's settings made and filled.
    const mesaform::plugin& add_one = *manager.find_by_command(20000);
    EXPECT_EQ(add_one.settings_size(), 4U);
    EXPECT_TRUE(add_one.replayable);
    EXPECT_EQ(add_one.settings_block, nullptr);  // until it asks for one
    const mesaform::plugin& etch = *manager.tool_plugin_at(0);
    ASSERT_NE(etch.settings_block, nullptr);
    EXPECT_EQ(etch.settings_block_size, etch.settings_size());
}

std::vector<std::string> names_and_ids() {
    std::vector<std::string> listed;
    for (std::size_t i = 0; i < mesaform::plugins()->size(); ++i) {
        const mesaform::plugin& each = *mesaform::plugins()->plugin_at(i);
        listed.push_back(each.name() + " " + std::to_string(each.command_id()));
    }
    return listed;
}

struct reload_listener : quorin::listener {
    std::vector<int> codes;
    void on_notify(int code, void*) override { codes.push_back(code); }
};

TEST(plugin_manager, reloading_twice_gives_the_list_and_ids_of_a_fresh_start_and_tells_the_holders) {
    test::install_module("testkit.mtf");
    const unregister_at_end cleanup;
    mesaform::register_plugins(nullptr, nullptr);
    const std::vector<std::string> fresh = names_and_ids();
    reload_listener holder;
    mesaform::plugin_host_notifier().add_listener(&holder);
    mesaform::reload_plugins();
    mesaform::reload_plugins();
    mesaform::plugin_host_notifier().remove_listener(&holder);
    EXPECT_EQ(names_and_ids(), fresh);
    EXPECT_TRUE(mesaform::plugins()->menus_stale);
    using mesaform::plugin_host_event;
    using quorin::event_code;
    EXPECT_THAT(holder.codes,
                ElementsAre(event_code(plugin_host_event::reloading), event_code(plugin_host_event::reloaded),
                            event_code(plugin_host_event::reloading), event_code(plugin_host_event::reloaded)));
}

// A module's author copies each new build over the installed file, while the program runs.
void overwrite_in_place(const std::string& installed, std::string_view built) {
    std::ifstream in(std::filesystem::path(MESAFORM_TEST_PLUGINS) / built, std::ios::binary);
    std::ofstream out(installed, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
}

TEST(plugin_manager, a_module_rebuilt_over_its_file_runs_on_until_the_reload_registers_the_new_build) {
    // The module with dialogs links Qt and stays mapped once loaded; the test kit is held by a plug-in in use.
    for (const char* installed_first : {"dialogs.mtf", "testkit.mtf"}) {
        SCOPED_TRACE(installed_first);
        const std::string installed = test::install_module(installed_first);
        const unregister_at_end cleanup;
        mesaform::register_plugins(nullptr, nullptr);
        mesaform::plugin& first = *mesaform::plugins()->plugin_at(0);
        const std::string first_name = first.name();
        {
            const mesaform::plugin_use in_use(first);
            overwrite_in_place(installed, "secondrender.mtf");
            EXPECT_EQ(first.about_text(MSF_ABOUT_NAME, 40), first_name);
        }
        mesaform::reload_plugins();
        ASSERT_EQ(mesaform::plugins()->size(), 1U);
        EXPECT_EQ(mesaform::plugins()->plugin_at(0)->name(), "Plain Render...");
        EXPECT_EQ(mesaform::plugins()->plugin_at(0)->module_file_name(), installed_first);
        std::filesystem::remove(installed);
    }
}

TEST(plugin_manager, places_each_kind_in_its_menu) {
    test::install_module("testkit.mtf");
    const unregister_at_end cleanup;
    mesaform::register_plugins(nullptr, nullptr);
    const mesaform::plugin_menu_layout menus = mesaform::layout_plugin_menus(mesaform::plugins());

    // Add One sorts first, so its group comes first: A to F holds Add One, Bump... and Flat Render's neighbours.
    ASSERT_EQ(menus.filter.size(), 4U);
    EXPECT_EQ(menus.filter[0].name, "-");
    EXPECT_EQ(menus.filter[1].name, "&A - F");
    EXPECT_THAT(menus.filter[1].items[0].name, "plugin.20000");
    std::vector<std::string> groups;
    for (std::size_t i = 1; i < menus.filter.size(); ++i) {
        std::string group = menus.filter[i].name + ":";
        for (const quorin::menu_item& item : menus.filter[i].items) group += " " + item.name;
        groups.push_back(group);
    }
    EXPECT_THAT(groups,
                ElementsAre("&A - F: plugin.20000 plugin.20001", "&G - L: plugin.20002", "&M - R: plugin.20010"));
    ASSERT_EQ(menus.selection.size(), 1U);
    EXPECT_EQ(menus.selection[0].name, "plugin.20005");
    ASSERT_EQ(menus.view.size(), 1U);
    EXPECT_EQ(menus.view[0].name, "plugin.20006");
    ASSERT_EQ(menus.output.size(), 1U);
    EXPECT_EQ(menus.output[0].name, "plugin.20003");
    ASSERT_EQ(menus.input.size(), 1U);
    EXPECT_EQ(menus.input[0].name, "plugin.20004");

    mesaform::add_plugin_commands(mesaform::plugins());
    EXPECT_EQ(quorin::commands().state("plugin.20000").text, "&Add One");
    EXPECT_EQ(quorin::commands().state("plugin.20005").text, "&Left Half");
    EXPECT_EQ(quorin::commands().state("plugin.20003").text, "&Sum");
    EXPECT_EQ(quorin::commands().state("plugin.20004").text, "&Ramp");
    // The status bar's prompt is the plug-in's one-line description.
    EXPECT_EQ(quorin::commands().action("plugin.20000")->statusTip(), "Adds its amount to every post");
}

TEST(plugin_manager, without_selectors_or_viewers_the_menus_say_none_loaded) {
    const unregister_at_end cleanup;
    mesaform::register_plugins(nullptr, nullptr);
    const mesaform::plugin_menu_layout menus = mesaform::layout_plugin_menus(mesaform::plugins());
    EXPECT_TRUE(menus.filter.empty());
    ASSERT_EQ(menus.selection.size(), 1U);
    EXPECT_EQ(menus.selection[0].name, "plugins.none_loaded");
    EXPECT_EQ(menus.view[0].name, "plugins.none_loaded");
}

TEST(plugin_menus, texts_double_the_ampersands_of_names_and_lose_a_trailing_word) {
    EXPECT_EQ(mesaform::plugin_menu_text("Rock & Roll"), "&Rock && Roll");
    struct case_ {
        const char* name;
        const char* word;
        const char* expected;
    };
    for (const case_& c : {case_{"Resampled export...", "export", "Resampled..."}, case_{"BMP Export", "export", "BMP"},
                           case_{"Sum output", "output", "Sum"}, case_{"Output", "output", ""},
                           case_{"Outputs", "output", "Outputs"}, case_{"Terrain...", "import", "Terrain..."}}) {
        EXPECT_EQ(mesaform::without_trailing_word(c.name, c.word), c.expected) << c.name;
    }
}

// A file of `bytes` in the user's plugins folder, as only its owner may change it.
void write_module_file(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = std::filesystem::path(quorin::user_folder().native()) / "plugins" / name;
    std::ofstream(path, std::ios::binary) << bytes;
    ::chmod(path.c_str(), 0644);
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each of `reasons` begins with its module's file name: that module's log line ends in it, and the one warning box
// lists them all, in this order.
void expect_left_out(const std::string& log, const test::message_recorder& boxes,
                     const std::vector<std::string>& reasons) {
    std::string trouble = "The following plug-ins had trouble loading:\r\n";
    for (const std::string& reason : reasons) {
        const std::string file = reason.substr(0, reason.find(':'));
        EXPECT_THAT(log, HasSubstr("    " + file + ", ERROR (" + reason + ")\r\n"));
        trouble += "\r\n" + reason;
    }
    ASSERT_EQ(boxes.messages().size(), 1U);
    EXPECT_EQ(boxes.messages()[0].kind, quorin::message_kind::warning);
    EXPECT_EQ(boxes.messages()[0].text, trouble);
}

TEST(plugin_manager, a_file_that_is_no_module_is_reported_with_the_loaders_reason_and_the_others_still_register) {
    test::install_module("testkit.mtf");
    test::install_module("extra/x.mtf");
    test::install_module("extra/versioned.mtf");
    std::mt19937 random(40);
    std::string noise(4096, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    write_module_file("noise.mtf", noise);
    write_module_file("empty.mtf", "");
    // A copy that stopped halfway: its header is whole, its segments lie past its end.
    write_module_file("cut.mtf",
                      read_file(std::filesystem::path(MESAFORM_TEST_PLUGINS) / "testkit.mtf").substr(0, 5000));
    const unregister_at_end cleanup;
    test::message_recorder boxes;
    const std::string log = test::registration_log();

    // The reasons are the system loader's own, after the name of the file, which also stands for the path of the
    // copy that was loaded.
    const std::string library = std::string(MESAFORM_TEST_PLUGINS) + "/extra/found/libverdep.so";
    expect_left_out(log, boxes,
                    {"cut.mtf: file too short", "empty.mtf: file too short", "noise.mtf: invalid ELF header",
                     "versioned.mtf: " + library + ": version `VERDEP_1' not found (required by versioned.mtf)",
                     "x.mtf: invalid ELF header"});
    EXPECT_THAT(log, HasSubstr("    testkit.mtf, 12 plug-ins:\r\n"));
    EXPECT_EQ(mesaform::plugins()->size(), 12U);
}

TEST(plugin_manager, a_module_that_throws_or_answers_wrongly_is_left_out_whole_and_the_scan_goes_on) {
    // Each sorts before testkit.mtf, and each but boominit has a fine filter before its faulty plug-in. What is
    // thrown, of any type and from any export, is met the same way.
    const std::vector<std::string> reasons = {
        "boomabout.mtf: MesaformPlugin_About() threw \"module threw\".",
        "boomclass.mtf: MesaformPlugin_Register() threw an exception.",
        "boomdefaults.mtf: MesaformPlugin_InitSettings() threw \"module threw\".",
        "boominit.mtf: can't initialize.",
        "boominittext.mtf: module threw",
        "boomint.mtf: MesaformPlugin_Register() threw an exception.",
        "boomreg.mtf: MesaformPlugin_Register() threw \"module threw\".",
        "boomshut.mtf: MesaformPIDLL_Shutdown() threw \"module threw\".",
        "boomstring.mtf: MesaformPlugin_Register() threw an exception.",
        "boomtext.mtf: module threw",
        "huge.mtf: MesaformPlugin_About() returned the settings size 2147483647, which is not from 0 to 16711679.",
        "kind999.mtf: Unknown plug-in type 999",
        "minusone.mtf: MesaformPlugin_About() returned the settings size -1, which is not from 0 to 16711679.",
        "noabout.mtf: function 'MesaformPlugin_About' not found",
    };
    std::vector<std::string> faulty;
    for (const std::string& reason : reasons) {
        faulty.push_back(reason.substr(0, reason.find('.')));
        test::install_module("faulty/" + faulty.back() + ".mtf");
    }
    test::install_module("testkit.mtf");
    const unregister_at_end cleanup;
    const auto expect_none_of_them = [&](const char* when) {
        // None of the faulty modules' fine filters stays, so the test kit's ids and order are those of a folder
        // without them, and its menus are sorted.
        EXPECT_THAT(names_and_ids(),
                    ElementsAre("Add One 20000", "Bump... 20001", "Etch 20007", "Flat Render 20011",
                                "Gauge Report 20002", "Left Half 20005", "Mishap 20010", "Peek 20006",
                                "Ramp import 20004", "Stamp 20008", "Sum output 20003", "Test grid 20009"))
            << when;
        const mesaform::plugin_menu_layout menus = mesaform::layout_plugin_menus(mesaform::plugins());
        std::vector<std::string> groups;
        for (std::size_t i = 1; i < menus.filter.size(); ++i) groups.push_back(menus.filter[i].name);
        EXPECT_THAT(groups, ElementsAre("&A - F", "&G - L", "&M - R")) << when;
        // And none stays loaded: the system unmapped each as often as it mapped it.
        for (const std::string& name : faulty) {
            EXPECT_GT(plugin_calls_count(name.c_str(), "load"), 0) << name << " " << when;
            EXPECT_EQ(plugin_calls_count(name.c_str(), "unload"), plugin_calls_count(name.c_str(), "load"))
                << name << " " << when;
        }
    };

    {
        test::message_recorder boxes;
        const std::string log = test::registration_log();
        expect_left_out(log, boxes, reasons);
        EXPECT_THAT(log, HasSubstr("    testkit.mtf, 12 plug-ins:\r\n"));
        EXPECT_THAT(log, HasSubstr("    Total:        12\r\n"));
        expect_none_of_them("at start-up");
    }
    // Reload Plug-ins meets them the same way.
    test::message_recorder boxes;
    mesaform::reload_plugins();
    ASSERT_EQ(boxes.messages().size(), 1U);
    EXPECT_EQ(boxes.messages()[0].text, mesaform::plugins()->trouble());
    for (const std::string& reason : reasons) EXPECT_THAT(mesaform::plugins()->trouble(), HasSubstr("\r\n" + reason));
    expect_none_of_them("after a reload");
}

TEST(plugin_manager, a_module_in_use_at_exit_or_reload_goes_without_a_word_whatever_its_shutdown_throws) {
    // lateshut registers cleanly; its MesaformPIDLL_Shutdown throws once a plug-in of that load was initialised.
    // lateshuttext does the same with a string, which is its own message.
    test::install_module("faulty/lateshut.mtf");
    test::install_module("faulty/lateshuttext.mtf");
    const unregister_at_end cleanup;
    mesaform::register_plugins(nullptr, nullptr);
    const auto in_use = [](const char* module = "lateshut.mtf") {
        mesaform::plugin& first = *mesaform::plugins()->find(module, 1);
        first.acquire();
        return &first;
    };

    // A use that ends reports the failure, and the module goes all the same.
    for (const auto& [module, reported] : {std::pair{"lateshut", "MesaformPIDLL_Shutdown() threw \"module threw\"."},
                                           std::pair{"lateshuttext", "module threw"}}) {
        test::message_recorder boxes;
        in_use((std::string(module) + ".mtf").c_str())->release(false);
        EXPECT_THAT(boxes.texts(), ElementsAre(std::string("Error occurred: ") + reported)) << module;
        EXPECT_EQ(plugin_calls_count(module, "unload"), plugin_calls_count(module, "load")) << module;
    }
    // A reload and the exit leave a module in use behind without a box, and unmap it.
    for (const auto& [when, leave] :
         {std::pair{"reload", &mesaform::reload_plugins}, std::pair{"exit", &mesaform::unregister_plugins}}) {
        in_use();
        test::message_recorder boxes;
        leave();
        EXPECT_THAT(boxes.texts(), ElementsAre()) << when;
        EXPECT_EQ(plugin_calls_count("lateshut", "unload"), plugin_calls_count("lateshut", "load")) << when;
        if (mesaform::plugins()) {
            EXPECT_EQ(mesaform::plugins()->size(), 4U) << when;
        }
    }
}

// The formats are asked what they are once all modules have registered. One that fails then is left out alone, and
// the user reads why; the other plug-ins of its module stay.
TEST(plugin_manager, a_format_whose_module_throws_when_asked_what_it_is_is_left_out_alone_and_the_program_goes_on) {
    test::install_module("faulty/boomformat.mtf");
    test::install_module("testkit.mtf");
    const unregister_at_end cleanup;
    test::message_recorder boxes;
    const std::string log = test::registration_log();
    const std::string reason =
        "boomformat.mtf: the heightfield format \"Faulty boomformat\" is left out: MesaformPlugin_About() threw "
        "\"module threw\".";
    // Its module's line has the format, as it registered; the line of the format follows the modules' lines.
    EXPECT_THAT(log, HasSubstr("    boomformat.mtf, 2 plug-ins:\r\n"));
    EXPECT_THAT(log, HasSubstr("\r\n    ERROR (" + reason + ")\r\n\r\nNumber of plug-ins registered:"));
    EXPECT_THAT(boxes.texts(), ElementsAre("The following plug-ins had trouble loading:\r\n\r\n" + reason));
    const quorin::hf_formats& formats = quorin::hf_formats::instance();
    EXPECT_NE(formats.find(static_cast<quorin::data_format_id>(4101)), nullptr);  // the test kit's Test grid
    // Nothing shows the format that is not there: not the list, which About Plug-ins shows, nor the counts.
    const std::vector<std::string> listed = names_and_ids();
    EXPECT_THAT(listed, testing::Contains("Fine boomformat 20000"));
    EXPECT_THAT(listed, testing::Not(testing::Contains(testing::StartsWith("Faulty boomformat"))));
    EXPECT_EQ(mesaform::plugins()->count_of_kind(MSF_KIND_HEIGHTFIELD_FORMAT), 1U);
    EXPECT_THAT(log, HasSubstr("    Dataformats:   1\r\n"));
    EXPECT_EQ(plugin_calls_count("boomformat", "unload"), plugin_calls_count("boomformat", "load"));
}

// What a module that is left out allocated is shown and freed as after any registration.
TEST(plugin_manager, a_module_that_fails_its_initialisation_leaves_no_block_behind) {
    test::install_module("faulty/leakinit.mtf");
    const unregister_at_end cleanup;
    test::dialog_user user;
    std::string shown;
    user.expect("Plug-in Resource Usage Error", [&](test::dialog_driver& dialog) {
        shown = dialog.text("Blocks");
        dialog.ok();
    });
    mesaform::register_plugins(nullptr, nullptr);
    EXPECT_EQ(shown, "Tag: \"kept\". Size: 16\n");
    EXPECT_TRUE(mesaform::host().blocks.empty());
    EXPECT_THAT(user.texts(), ElementsAre("The following plug-ins had trouble loading:\r\n\r\n"
                                          "leakinit.mtf: can't initialize."));
}

// So is what a registered module allocated in an initialisation that fails when a plug-in of it is used, every time.
TEST(plugin_manager, a_module_that_fails_its_initialisation_at_a_use_leaves_no_block_behind) {
    test::install_module("faulty/leaklater.mtf");
    const unregister_at_end cleanup;
    mesaform::register_plugins(nullptr, nullptr);
    ASSERT_EQ(mesaform::plugins()->size(), 2U);
    plugin_calls_set_value("leaklater", "fail", 1);
    mesaform::plugin& first = *mesaform::plugins()->plugin_at(0);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        test::dialog_user user;
        std::string shown;
        user.expect("Plug-in Resource Usage Error", [&](test::dialog_driver& dialog) {
            shown = dialog.text("Blocks");
            dialog.ok();
        });
        EXPECT_THROW(mesaform::plugin_use{first}, quorin::text_error) << attempt;
        EXPECT_EQ(shown, "Tag: \"later\". Size: 16\n") << attempt;
        EXPECT_TRUE(mesaform::host().blocks.empty()) << attempt;
        EXPECT_EQ(first.use_count(), 0) << attempt;
        EXPECT_FALSE(first.module().is_loaded()) << attempt;
    }
}

TEST(plugin_manager, a_module_without_plugins_or_for_a_newer_program_is_reported_and_the_others_register) {
    test::install_module("extra/count0.mtf");
    test::install_module("extra/newer.mtf");
    test::install_module("testkit.mtf");
    const unregister_at_end cleanup;
    test::message_recorder boxes;
    const std::string log = test::registration_log();
    EXPECT_THAT(log, HasSubstr("    count0.mtf, ERROR (count0.mtf: bad plug-in count returned.)\r\n"));
    EXPECT_THAT(log, HasSubstr("    newer.mtf, ERROR (newer.mtf: newer version of program required.)\r\n"));
    // Each reason names its module, or the user could not tell which of them to mend.
    EXPECT_THAT(boxes.texts(), ElementsAre("The following plug-ins had trouble loading:\r\n\r\ncount0.mtf: bad plug-in "
                                           "count returned.\r\nnewer.mtf: newer version of program required."));
    EXPECT_EQ(mesaform::plugins()->size(), 12U);
    // Neither was initialised, so neither is shut down.
    EXPECT_EQ(plugin_calls_count("newer", "shutdown"), 0);
    EXPECT_EQ(plugin_calls_count("count0", "unload"), plugin_calls_count("count0", "load"));
}

// A module has at most 20 plug-ins. One that declares more is refused as a whole, as one that declares none is.
TEST(plugin_manager, a_module_of_more_than_twenty_plugins_is_refused_and_the_others_register) {
    test::install_module("faulty/count20.mtf");
    test::install_module("faulty/count21.mtf");
    test::install_module("testkit.mtf");
    const unregister_at_end cleanup;
    test::message_recorder boxes;
    const std::string log = test::registration_log();
    EXPECT_THAT(log, HasSubstr("    count20.mtf, 20 plug-ins:\r\n"));
    EXPECT_THAT(log, HasSubstr("    count21.mtf, ERROR (count21.mtf: bad plug-in count returned.)\r\n"));
    EXPECT_THAT(boxes.texts(),
                ElementsAre("The following plug-ins had trouble loading:\r\n\r\ncount21.mtf: bad plug-in "
                            "count returned."));
    ASSERT_EQ(mesaform::plugins()->size(), 20U + 12U);
    for (std::size_t i = 0; i < mesaform::plugins()->size(); ++i)
        EXPECT_EQ(mesaform::plugins()->plugin_at(i)->module_file_name().find("count21"), std::string::npos);
}

TEST(plugin_manager, loads_only_files_that_nobody_but_their_owner_may_change) {
    const unregister_at_end cleanup;
    struct case_ {
        const char* what;
        mode_t file_mode;
        mode_t folder_mode;
        bool loads;
    };
    for (const case_& c :
         {case_{"protected", 0755, 0755, true}, case_{"group-writable", 0775, 0755, false},
          case_{"world-writable", 0757, 0755, false}, case_{"in a world-writable folder", 0755, 0777, false}}) {
        const std::string path = test::install_module("testkit.mtf");
        ::chmod(path.c_str(), c.file_mode);
        ::chmod(std::filesystem::path(path).parent_path().c_str(), c.folder_mode);
        test::message_recorder boxes;
        const std::string log = test::registration_log();
        EXPECT_EQ(mesaform::plugins()->size(), c.loads ? 12U : 0U) << c.what;
        EXPECT_EQ(log.find("    testkit.mtf, ERROR (testkit.mtf: not loaded") != std::string::npos, !c.loads) << c.what;
        ::chmod(std::filesystem::path(path).parent_path().c_str(), 0755);
    }
}

TEST(plugin_manager, loads_only_from_below_folders_that_nobody_else_may_change_up_to_the_root) {
    const test::scratch_folder scratch;
    const unregister_at_end cleanup;
    const quorin::pathspec installed = quorin::app_folder();
    // The application's modules lie in open/program/plugins; "open" is the folder whose mode each case sets.
    const std::filesystem::path open = std::filesystem::path(scratch.path()) / "open";
    const std::filesystem::path program = open / "program";
    std::filesystem::create_directories(program);
    test::install_app_module("testkit.mtf", program.string());
    ::chmod(program.c_str(), 0755);
    quorin::set_app_folder(program.string());
    struct case_ {
        const char* what;
        mode_t mode;
        bool loads;
    };
    for (const case_& c : {case_{"protected", 0755, true}, case_{"group-writable", 0775, false},
                           case_{"world-writable", 0777, false}, case_{"world-writable and sticky", 01777, true}}) {
        ::chmod(open.c_str(), c.mode);
        test::message_recorder boxes;
        const std::string log = test::registration_log();
        EXPECT_EQ(mesaform::plugins()->size(), c.loads ? 12U : 0U) << c.what;
        const std::string refusal = "    testkit.mtf, ERROR (testkit.mtf: not loaded: the folder \"" + open.string() +
                                    "\" above its own may be changed by others than its owner and the system.)";
        EXPECT_EQ(log.find(refusal) != std::string::npos, !c.loads) << c.what << "\n" << log;
    }
    ::chmod(open.c_str(), 0755);
    quorin::set_app_folder(installed);
}

TEST(plugin_manager, a_plugins_folder_that_cannot_be_listed_is_reported_and_the_others_are_scanned) {
    const test::scratch_folder app;
    const unregister_at_end cleanup;
    const quorin::pathspec installed = quorin::app_folder();
    quorin::set_app_folder(app.path());
    test::install_app_module("testkit.mtf", app.path());
    // The user's plugins folder is a link to itself, which no one can list, whoever the test runs as.
    const std::filesystem::path plugins = std::filesystem::path(quorin::user_folder().native()) / "plugins";
    std::filesystem::create_directories(plugins.parent_path());
    std::filesystem::create_symlink(plugins, plugins);

    test::message_recorder boxes;
    const std::string log = test::registration_log();
    const std::string reason = plugins.string() + ": the plugins folder cannot be read (" + std::strerror(ELOOP) + ").";
    EXPECT_THAT(log, HasSubstr("    ERROR (" + reason + ")\r\n"));
    EXPECT_THAT(boxes.texts(), ElementsAre("The following plug-ins had trouble loading:\r\n\r\n" + reason));
    EXPECT_EQ(mesaform::plugins()->size(), 12U);
    std::filesystem::remove(plugins);
    quorin::set_app_folder(installed);
}

TEST(plugin_manager, a_link_is_followed_to_a_file_and_folder_that_must_be_protected_too) {
    const unregister_at_end cleanup;
    const test::scratch_folder elsewhere;
    const std::string target = test::install_app_module("testkit.mtf", elsewhere.path());
    const std::filesystem::path plugins = std::filesystem::path(quorin::user_folder().native()) / "plugins";
    std::filesystem::create_directories(plugins);
    ::chmod(plugins.c_str(), 0755);
    std::filesystem::create_symlink(target, plugins / "linked.mtf");

    test::message_recorder boxes;
    mesaform::register_plugins(nullptr, nullptr);
    EXPECT_EQ(mesaform::plugins()->size(), 12U);

    // The folder that holds the file, and each folder above it, however the link's own folders are.
    const std::filesystem::path held = std::filesystem::path(target).parent_path();
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {held, "its folder \"" + held.string() + "\""},
        {held.parent_path(), "the folder \"" + held.parent_path().string() + "\" above its own"},
    };
    for (const auto& [open, named] : cases) {
        ::chmod(open.c_str(), 0777);
        const std::string log = test::registration_log();
        EXPECT_THAT(log, HasSubstr("    linked.mtf, ERROR (linked.mtf: not loaded: " + named +
                                   " may be changed by others than its owner and the system.)"));
        EXPECT_EQ(mesaform::plugins()->size(), 0U) << open;
        ::chmod(open.c_str(), 0755);
    }
}

TEST(plugin_manager, a_users_module_shadows_the_programs_of_the_same_name) {
    const test::scratch_folder app;
    const unregister_at_end cleanup;
    const quorin::pathspec installed = quorin::app_folder();
    quorin::set_app_folder(app.path());
    test::install_app_module("testkit.mtf", app.path());
    test::install_app_module("extra/outside.mtf", app.path());  // a colorizer, which belongs among the shaders
    test::install_module("testkit.mtf");

    const std::vector<mesaform::module_file> files = mesaform::list_module_files({});
    ASSERT_EQ(files.size(), 2U);
    EXPECT_EQ(files[0].name, "outside.mtf");
    EXPECT_EQ(files[0].folder.str(), (quorin::pathspec(app.path()) / "plugins").str());
    EXPECT_EQ(files[1].name, "testkit.mtf");
    EXPECT_EQ(files[1].folder.str(), (quorin::user_folder() / "plugins").str());

    // The shader outside its folder is left out, and the scan goes on to testkit.mtf.
    test::message_recorder boxes;
    mesaform::register_plugins(nullptr, nullptr);
    EXPECT_THAT(boxes.texts(), ElementsAre("The following plug-ins had trouble loading:\r\n\r\n"
                                           "outside.mtf: Shader plug-in placed outside of 'shaders' subfolder."));
    EXPECT_EQ(mesaform::plugins()->size(), 12U);
    quorin::set_app_folder(installed);
}

}  // namespace
