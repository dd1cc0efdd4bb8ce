// Uses of plug-ins and of their module: one module record for all the plug-ins of a file, initialised on its first use
// and shut down and unloaded on its last, and each plug-in's own init and shutdown paired with its uses.
#include <gmock/gmock.h>

#include <array>
#include <cstring>
#include <filesystem>

#include "foundation/errors/exceptions.h"
#include "foundation/files/folders.h"
#include "foundation/memory/memory_manager.h"
#include "module_files.h"
#include "plugin_calls.h"
#include "pluginhost/plugin.h"
#include "pluginhost/plugin_manager.h"
#include "pluginhost/plugin_module.h"
#include "pluginhost/services/host_binding.h"
#include "support/dialog_user.h"
#include "support/message_recorder.h"

namespace {

// Drives plug-ins of real module files through the registered manager, and reads from counts kept
// by module and event name how often each was loaded, initialised, shut down and unloaded. The
// fixture installs the test kit, registers its plug-ins and clears the counts, so a test sees just
// what its own uses cause. Tests pick a plug-in by command id and then acquire and release it,
// hold it for a scope, or query it without a use. The memory test works without the fixture: it
// registers two modules itself and checks whose blocks go when a module's last use ends.
class plugin_uses : public ::testing::Test {
protected:
    plugin_uses() {
        test::install_module("testkit.mtf");
        mesaform::register_plugins(nullptr, nullptr);
        // Cleared only after registration, so that nothing the module was made to do while
        // registering counts towards the exact numbers below.
        plugin_calls_reset();
    }
    ~plugin_uses() override { mesaform::unregister_plugins(); }

    static mesaform::plugin& named(int32_t command_id) { return *mesaform::plugins()->find_by_command(command_id); }
    static int calls(const char* event) { return plugin_calls_count("testkit", event); }
};

TEST_F(plugin_uses, plugins_of_one_module_share_its_load_and_its_initialisation) {
    mesaform::plugin& add_one = named(20000);
    mesaform::plugin& report = named(20002);
    add_one.acquire();
    report.acquire();
    EXPECT_EQ(calls("load"), 1);
    EXPECT_EQ(calls("init"), 1);
    EXPECT_EQ(calls("init Add One"), 1);
    EXPECT_EQ(calls("init Gauge Report"), 1);
    // Two plug-ins with one acquire each make 2 uses of the shared module, though it was loaded
    // once.
    EXPECT_EQ(add_one.module().use_count(), 2);

    // The module's uses fall from 2 to 1: this plug-in's own shutdown runs, but the module must
    // stay loaded for the other.
    add_one.release();
    EXPECT_EQ(calls("shutdown Add One"), 1);
    EXPECT_EQ(calls("shutdown"), 0);
    EXPECT_EQ(calls("unload"), 0);
    EXPECT_TRUE(report.module().is_loaded());

    report.release();
    EXPECT_EQ(calls("shutdown Gauge Report"), 1);
    EXPECT_EQ(calls("shutdown"), 1);
    EXPECT_EQ(calls("unload"), 1);
    EXPECT_FALSE(report.module().is_loaded());
}

TEST_F(plugin_uses, a_plugin_is_initialised_once_however_often_it_is_acquired) {
    mesaform::plugin& add_one = named(20000);
    add_one.acquire();
    add_one.acquire();
    EXPECT_EQ(calls("init Add One"), 1);
    add_one.release();
    EXPECT_EQ(calls("shutdown Add One"), 0);
    add_one.release();
    EXPECT_EQ(calls("shutdown Add One"), 1);

    // One forced release takes the count from 3 to 0 with a single shutdown. The totals reach 2
    // because the plain releases above had already shut down and unloaded once.
    for (int i = 0; i < 3; ++i) add_one.acquire();
    add_one.release(true);
    EXPECT_EQ(add_one.use_count(), 0);
    EXPECT_EQ(calls("shutdown Add One"), 2);
    EXPECT_EQ(calls("unload"), 2);
    add_one.release();  // nothing is left to give back
    EXPECT_EQ(calls("shutdown Add One"), 2);
}

TEST_F(plugin_uses, a_failed_use_is_given_back_without_the_shutdowns_of_what_never_started) {
    // The file changes under the program: the module now wants a newer table, and refuses to start.
    test::install_module("extra/newer.mtf");
    // Done after registration, so the records still name testkit.mtf and the next load finds the
    // other module there. That module logs under its own name, hence the counts for "newer" below.
    std::filesystem::rename(quorin::user_folder().native() + "/plugins/newer.mtf",
                            quorin::user_folder().native() + "/plugins/testkit.mtf");
    mesaform::plugin& add_one = named(20000);
    std::string refusal;
    try {
        // If the constructor throws, the destructor never runs, so the failed acquire has to give
        // back its own count.
        const mesaform::plugin_use use(add_one);
    } catch (const quorin::string_error& error) {
        refusal = error.text;
    }
    EXPECT_EQ(refusal, "MesaformPIDLL_Init() failed");
    EXPECT_EQ(add_one.use_count(), 0);
    EXPECT_FALSE(add_one.module().is_loaded());
    EXPECT_EQ(plugin_calls_count("newer", "shutdown"), 0);
    // Compared with each other, not with a number: however many loads were tried, each needs its
    // unload.
    EXPECT_EQ(plugin_calls_count("newer", "unload"), plugin_calls_count("newer", "load"));
}

TEST_F(plugin_uses, about_queries_load_the_module_for_their_length_and_terminate_every_text) {
    mesaform::plugin& add_one = named(20000);
    std::array<char, 8> short_text;
    // The filler shows that the query writes the terminator itself: "Adds it" takes the 7
    // characters allowed, and the zero must land in the eighth.
    short_text.fill('x');
    int32_t size = -5;
    int32_t unanswered = 77;
    const std::array<mesaform::about_request, 3> requests{{
        {MSF_ABOUT_DESCRIPTION, short_text.data(), 7},
        {MSF_ABOUT_SETTINGS_SIZE, &size, 4},
        {MSF_ABOUT_SERVES_BACKGROUND, &unanswered, 4},
    }};
    add_one.about_query(requests);
    EXPECT_STREQ(short_text.data(), "Adds it");
    EXPECT_EQ(size, 4);
    EXPECT_EQ(unanswered, 77);  // a filter does not answer it, and the preset stays
    // Nothing was acquired, so the query loads and unloads the module itself, once for all three
    // requests.
    EXPECT_EQ(calls("load"), 1);
    EXPECT_EQ(calls("unload"), 1);
    EXPECT_EQ(add_one.about_text(MSF_ABOUT_COMPANY, MSF_ABOUT_COMPANY_LENGTH), "Mesaform");
}

TEST_F(plugin_uses, names_with_a_dialog_are_shown_without_their_dots) {
    const mesaform::plugin& bump = named(20001);
    EXPECT_TRUE(bump.has_dialog());
    EXPECT_EQ(bump.display_name(), "Bump");
    EXPECT_EQ(bump.describe(), "Bump 1.0 (filter)");
    EXPECT_FALSE(named(20000).has_dialog());
    EXPECT_TRUE(bump.changes_heightfield());
    EXPECT_FALSE(named(20005).changes_heightfield());
}

TEST_F(plugin_uses, documentation_below_the_program_is_found_with_the_modules_backslashes_turned) {
    test::message_recorder boxes;
    // testkit answers ".filter\testkit\index.htm", which the program's documentation does not hold.
    std::string missing;
    // Without an exception the text stays empty and the check below fails. The leading dot stands
    // for the program's plug-in documentation folder, so the path comes out as
    // docs/plugins/filter/testkit/index.htm.
    try {
        named(20000).open_documentation();
    } catch (const quorin::text_error& error) {
        missing = error.what();
    }
    EXPECT_THAT(missing, ::testing::EndsWith("docs/plugins/filter/testkit/index.htm' could not be found"));
    std::string no_url;
    try {
        named(20000).open_support_url();
    } catch (const quorin::string_error& error) {
        no_url = error.text;
    }
    EXPECT_EQ(no_url, "The plug-in does not have a support URL");
}

TEST_F(plugin_uses, a_format_plugin_tells_its_direction_and_gets_blocks_of_the_sizes_it_names) {
    auto& grid = dynamic_cast<mesaform::hf_format_plugin&>(named(20009));
    grid.query_format();  // as the registry of formats asked it at registration
    EXPECT_EQ(grid.direction, MSF_FORMAT_READ_WRITE);
    EXPECT_EQ(grid.read_settings_size, 4);
    EXPECT_EQ(grid.write_settings_version, 1);
    ASSERT_NE(grid.read_block, nullptr);
    ASSERT_NE(grid.write_block, nullptr);

    // Keeps the module loaded and the plug-in initialised while its settings functions are called.
    const mesaform::plugin_use use(grid);
    grid.init_settings_writing(nullptr);
    char text[MSF_ABOUT_DESCRIPTION_LENGTH + 1];
    EXPECT_STREQ(grid.describe_settings_writing(text, MSF_ABOUT_DESCRIPTION_LENGTH), "Scale: 1");
    // Read as a little-endian float, the bytes give 0x40400000, which is 1.5 times 2.
    std::memcpy(grid.read_block, "\0\0\x40\x40", 4);  // 3.0f
    // The length leaves out the terminator: "Offset: 3" is exactly 9 characters.
    EXPECT_STREQ(grid.describe_settings_reading(text, 9), "Offset: 3");
}

}  // namespace

namespace {

// What a module leaves allocated is shown and freed when its last use ends, and only that module's blocks.
TEST(plugin_memory, the_check_after_a_modules_last_use_frees_only_the_blocks_of_that_module) {
    test::install_module("testkit.mtf");
    test::install_module("dialogs.mtf");
    mesaform::register_plugins(nullptr, nullptr);
    mesaform::plugin& add_one = *mesaform::plugins()->find("testkit.mtf", 1);
    mesaform::plugin& raise = *mesaform::plugins()->find("dialogs.mtf", 1);

    // Each allocates as its module would, through the table, while it is the host's current plug-in.
    const auto allocate_as = [](mesaform::plugin& owner, uint32_t size, const char* tag) {
        // The scope makes the owner the current plug-in, which is how the host knows whose module
        // a block belongs to.
        mesaform::host_call_scope scope(nullptr, nullptr, owner);
        return mesaform::host_table().alloc_block(size, tag);
    };
    add_one.acquire();
    // Held throughout, so that the other module is still in use when the first one's blocks are
    // checked.
    raise.acquire();
    void* const leak = allocate_as(add_one, 16, "leak");
    void* const untagged = allocate_as(add_one, 3, "");
    void* const other = allocate_as(raise, 8, "kept");
    ASSERT_TRUE(leak && untagged && other);

    // Counted with all three blocks allocated, so freeing the two leaked ones must lower it by
    // exactly 2.
    const std::size_t blocks_before = quorin::memory_manager::instance().object_count();
    test::dialog_user user;
    std::string shown;
    // Set up before the release, because the dialog opens inside that call and has to be answered
    // there.
    user.expect("Plug-in Resource Usage Error", [&](test::dialog_driver& dialog) {
        shown = dialog.text("Blocks");
        dialog.ok();
    });
    add_one.release();
    EXPECT_EQ(shown, "Tag: \"leak\". Size: 16\nTag: \"\". Size: 3\n");  // the box shows lines, not their ends
    EXPECT_EQ(quorin::memory_manager::instance().object_count(), blocks_before - 2);
    EXPECT_FALSE(mesaform::host().blocks.contains(leak));
    EXPECT_FALSE(mesaform::host().blocks.contains(untagged));
    EXPECT_TRUE(mesaform::host().blocks.contains(other));

    {
        // The block is given back as its own module would do it, and before the last release,
        // whose check would otherwise report it.
        mesaform::host_call_scope scope(nullptr, nullptr, raise);
        EXPECT_EQ(mesaform::host_table().free_block(other), MSF_OK);
    }
    raise.release();  // nothing is left, and no dialog opens
    // There is no fixture destructor here to do this.
    mesaform::unregister_plugins();
}

}  // namespace
