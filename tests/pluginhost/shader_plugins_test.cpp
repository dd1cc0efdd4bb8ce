// The shader modules of the shaders folder: their itemizing and log lines, duplicates, loading only while a shader is
// in use, the request bytes of a start, the lent settings block of a dialog, and attachments resolved by name.
#include <gmock/gmock.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/folders.h"
#include "module_files.h"
#include "plugin_calls.h"
#include "pluginhost/plugin_manager.h"
#include "pluginhost/services/host_binding.h"
#include "pluginhost/shaders/shader_plugins.h"
#include "support/dialog_user.h"
#include "support/message_recorder.h"

namespace {

using mesaform::shader_kind;
using mesaform::shader_slot;
using ::testing::ElementsAre;

// Each test installs its own modules and loads the shader list itself. What the module did is then
// read from the shared call record, which a test resets just before the steps that it counts.
class shader_plugins : public ::testing::Test {
protected:
    // The shader list outlives a test object, so it is emptied here, also when an assertion has
    // ended the test early.
    ~shader_plugins() override { mesaform::unload_shader_libraries(); }

    static std::string load_with_log() {
        const std::string path = quorin::user_file("shaders.log").native();
        {
            // The inner block closes the log before it is read back, so buffered lines are not
            // missed. Both sides open the file as binary, which keeps the \r\n line ends as they
            // were written.
            quorin::diskfile log(path, "wb");
            mesaform::load_shader_libraries(&log);
        }
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static std::vector<std::string> names() {
        std::vector<std::string> listed;
        // describe() adds the kind, as in "Red 1.0 (colorizer)", whereas find_shader takes the
        // name and version alone.
        for (const auto& shader : mesaform::shader_list()) listed.push_back(shader->describe());
        return listed;
    }

    static int calls(const char* event) { return plugin_calls_count("plainshade", event); }
};

TEST_F(shader_plugins, itemizes_the_shaders_folder_with_names_and_versions_and_unloads_the_module_after) {
    test::install_module("shaders/plainshade.mtf", "shaders");
    plugin_calls_reset();
    EXPECT_EQ(load_with_log(),
              "Loading shader libraries:\r\n    plainshade.mtf\r\n\r\n"
              "Itemizing shaders:\r\n    Red 1.0 (colorizer)\r\n    Tilt 1.0 (bumpmapper)\r\n\r\n"
              "Total shaders loaded: 2\r\n\r\n");
    mesaform::shader_plugin* tilt = mesaform::find_shader("Tilt 1.0");
    ASSERT_NE(tilt, nullptr);
    EXPECT_TRUE(tilt->has_dialog());
    EXPECT_FALSE(mesaform::find_shader("Red 1.0")->has_dialog());
    EXPECT_EQ(mesaform::find_shader("tilt 1.0"), nullptr);  // names are exact
    EXPECT_EQ(tilt->settings_size(), 4u);
    // Itemizing needs the module in memory once: one load and one init, matched by one shutdown
    // and one unload. The name, dialog flag and settings size asked for above are still answered
    // after that.
    EXPECT_EQ(calls("load"), 1);
    EXPECT_EQ(calls("init"), 1);
    EXPECT_EQ(calls("shutdown"), 1);
    EXPECT_EQ(calls("unload"), 1);
    EXPECT_FALSE(tilt->library().is_loaded());
}

TEST_F(shader_plugins, a_second_shader_of_the_same_name_is_shown_once_and_ends_the_itemizing) {
    test::install_module("shaders/plainshade.mtf", "shaders");
    test::install_module("extra/redtwin.mtf", "shaders");
    test::message_recorder boxes;
    mesaform::load_shader_libraries(nullptr);
    // "Red 1.0" of redtwin.mtf clashes with the one that plainshade.mtf has already listed. There
    // is one message, and the two shaders found before the clash stay in the list.
    EXPECT_THAT(boxes.texts(), ElementsAre("Error occurred: There are duplicates of the shader \"Red 1.0\"."));
    EXPECT_THAT(names(), ElementsAre("Red 1.0 (colorizer)", "Tilt 1.0 (bumpmapper)"));
}

TEST_F(shader_plugins, a_render_pass_loads_the_module_once_and_starts_each_attachment_with_its_own_record) {
    test::install_module("shaders/plainshade.mtf", "shaders");
    mesaform::load_shader_libraries(nullptr);
    mesaform::shader_plugin& tilt = *mesaform::find_shader("Tilt 1.0");
    mesaform::shader_attachment tilted{"Tilt 1.0", tilt.create_settings()};
    float angle = 0;
    std::memcpy(&angle, tilted.settings.data(), sizeof angle);
    EXPECT_EQ(angle, 45.0f);  // its defaults

    // The second pass begins after the first has unloaded the module, and must give the same
    // counts. The record is reset at the top of each pass, so the numbers below are those of one
    // pass.
    for (int pass = 1; pass <= 2; ++pass) {
        plugin_calls_reset();
        {
            // Red has no settings, so its attachment carries an empty block.
            auto red =
                mesaform::started_shader::start(shader_kind::colorizer, shader_slot::heightfield, {"Red 1.0", {}});
            auto bump = mesaform::started_shader::start(shader_kind::bumpmapper, shader_slot::water, tilted);
            auto bump_too = mesaform::started_shader::start(shader_kind::bumpmapper, shader_slot::heightfield, tilted);
            ASSERT_TRUE(red && bump && bump_too);
            // "Red" leaves request 21 set, which asks for the surface coordinates as well; "Tilt" clears both.
            EXPECT_EQ(red->instance().wants_surface_coordinates, 1);
            EXPECT_EQ(red->instance().wants_light_direction, 0);
            EXPECT_EQ(bump->instance().wants_surface_coordinates, 0);
            EXPECT_EQ(bump->instance().slot, 3);
            // The instance points at the attachment's own bytes and not at a copy, so tilted has
            // to outlive the shaders started from it.
            EXPECT_EQ(bump->instance().settings, tilted.settings.data());
            // Three starts share one loaded module, and the two of Tilt share one initialisation
            // of that shader; the start itself is made per attachment.
            EXPECT_EQ(calls("init"), 1);
            EXPECT_EQ(calls("init Tilt"), 1);
            EXPECT_EQ(calls("start"), 3);

            MSF_SHADER_SAMPLE sample{};
            bump->shade(sample);
            // The default angle of 45 degrees gives equal parts: sine and cosine of 45 are both
            // about 0.70711.
            EXPECT_NEAR(sample.normal.x, 0.70711, 1e-5);
            EXPECT_NEAR(sample.normal.y, 0.70711, 1e-5);
            EXPECT_EQ(sample.instance_data, 2u);
            // A shader called from inside another's call, as a traced sample is, leaves the host as it found it.
            mesaform::host_client& proxy = mesaform::shader_proxy();
            // Saved before the second call, since shading through red uses the same host and
            // proxy; both values must be back afterwards.
            const MSF_PLUGIN_KIND kind_before = proxy.kind;
            mesaform::host_client* const client_before = mesaform::host().client;
            red->shade(sample);
            EXPECT_EQ(sample.color.red, 1.0f);
            EXPECT_EQ(proxy.kind, kind_before);
            EXPECT_EQ(mesaform::host().client, client_before);
            EXPECT_EQ(sample.settings, nullptr);
        }
        // Leaving the block destroyed the three started shaders. Each was stopped, and the end of
        // the last use shut the module down and unloaded it.
        EXPECT_EQ(calls("stop"), 3);
        EXPECT_EQ(calls("shutdown Tilt"), 1);
        EXPECT_EQ(calls("shutdown"), 1);
        EXPECT_EQ(calls("unload"), 1);
    }
}

TEST_F(shader_plugins, a_start_that_fails_gives_its_use_back_and_only_the_started_ones_are_stopped) {
    test::install_module("shaders/plainshade.mtf", "shaders");
    mesaform::load_shader_libraries(nullptr);
    mesaform::shader_plugin& tilt = *mesaform::find_shader("Tilt 1.0");
    mesaform::shader_attachment fine{"Tilt 1.0", tilt.create_settings()};
    // A copy with its own settings bytes: writing 200 into it leaves the 45 in fine, so one
    // attachment starts and the other is refused.
    mesaform::shader_attachment refused = fine;
    const float too_far = 200;
    std::memcpy(refused.settings.data(), &too_far, sizeof too_far);
    plugin_calls_reset();
    {
        auto started = mesaform::started_shader::start(shader_kind::bumpmapper, shader_slot::heightfield, fine);
        ASSERT_NE(started, nullptr);
        // A start that the module refuses throws, unlike an attachment that does not resolve, for
        // which start returns null.
        try {
            mesaform::started_shader::start(shader_kind::bumpmapper, shader_slot::water, refused);
            ADD_FAILURE() << "the start was refused";
        } catch (const quorin::text_error& error) {
            EXPECT_STREQ(error.what(), "Shader \"Tilt 1.0\" did not initialize.");
        }
        // One use is left, that of started. The refused start took a use and gave it back, and
        // without that the module would stay loaded after the block.
        EXPECT_EQ(tilt.use_count(), 1);
        EXPECT_EQ(calls("stop"), 0);
    }
    // One stop for two attempts: the refused one never counted as started, so there was nothing to
    // stop.
    EXPECT_EQ(calls("stop"), 1);
    EXPECT_EQ(tilt.use_count(), 0);
    EXPECT_EQ(calls("shutdown Tilt"), 1);
    EXPECT_EQ(calls("unload"), 1);
}

// What a module allocated in an initialisation that failed is shown and freed, each time a use fails so.
TEST_F(shader_plugins, a_library_that_fails_its_initialisation_at_a_use_leaves_no_block_behind) {
    test::install_module("shaders/plainshade.mtf", "shaders");
    mesaform::load_shader_libraries(nullptr);
    mesaform::shader_plugin& tilt = *mesaform::find_shader("Tilt 1.0");
    plugin_calls_reset();
    // Has to follow the reset, which would drop the value together with the counts.
    plugin_calls_set_value("plainshade", "fail", 1);
    // The second attempt shows that the first left the library in a state from which it can be
    // loaded, fail and be unloaded again.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        test::dialog_user user;
        std::string shown;
        // The answer to the dialog is set up before begin_use, because the box comes up during
        // that call. It is closed with OK once its list of blocks has been read.
        user.expect("Plug-in Resource Usage Error", [&](test::dialog_driver& dialog) {
            shown = dialog.text("Blocks");
            dialog.ok();
        });
        EXPECT_ANY_THROW(tilt.begin_use()) << attempt;
        EXPECT_EQ(shown, "Tag: \"later\". Size: 16\n") << attempt;
        EXPECT_TRUE(mesaform::host().blocks.empty()) << attempt;
        EXPECT_EQ(tilt.use_count(), 0) << attempt;
        EXPECT_FALSE(tilt.library().is_loaded()) << attempt;
    }
    EXPECT_EQ(calls("unload"), 2);
    plugin_calls_set_value("plainshade", "fail", 0);  // the module is well again for the tests after this one
}

TEST_F(shader_plugins, attachments_of_a_missing_shader_another_kind_or_another_settings_size_do_not_resolve) {
    test::install_module("shaders/plainshade.mtf", "shaders");
    mesaform::load_shader_libraries(nullptr);
    // Each case misses for one reason: no shader is named Blue 1.0; Red is a colorizer, not a
    // bumpmapper; Tilt is a bumpmapper, not a colorizer, though its 4 bytes fit; and Tilt is asked
    // for rightly but with 8 bytes in place of 4.
    const struct {
        shader_kind kind;
        mesaform::shader_attachment attached;
    } cases[] = {
        {shader_kind::colorizer, {"Blue 1.0", {}}},
        {shader_kind::bumpmapper, {"Red 1.0", {}}},
        {shader_kind::colorizer, {"Tilt 1.0", mesaform::shader_settings(4, "")}},
        {shader_kind::bumpmapper, {"Tilt 1.0", mesaform::shader_settings(8, "")}},
    };
    plugin_calls_reset();
    for (const auto& c : cases) {
        EXPECT_EQ(mesaform::started_shader::start(c.kind, shader_slot::heightfield, c.attached), nullptr)
            << c.attached.name;
    }
    // The mismatch is found from the itemized list, without loading the module.
    EXPECT_EQ(calls("load"), 0);
}

TEST_F(shader_plugins, the_settings_dialog_edits_the_lent_block_which_the_proxy_then_forgets) {
    test::install_module("shaders/plainshade.mtf", "shaders");
    mesaform::load_shader_libraries(nullptr);
    mesaform::shader_plugin& tilt = *mesaform::find_shader("Tilt 1.0");
    mesaform::shader_settings block = tilt.create_settings();
    EXPECT_TRUE(tilt.settings_dialog(block));
    float angle = 0;
    std::memcpy(&angle, block.data(), sizeof angle);
    EXPECT_EQ(angle, 60.0f);  // 45 and the dialog's 15
    // The proxy held the block for the length of the dialog. A pointer kept longer would dangle
    // once block is gone.
    EXPECT_EQ(mesaform::shader_proxy().settings_block, nullptr);
    EXPECT_FALSE(tilt.library().is_loaded());

    mesaform::shader_settings none;
    EXPECT_FALSE(mesaform::find_shader("Red 1.0")->settings_dialog(none));  // it has none
}

// Here the shaders come in through registration, with no call of load_shader_libraries in the
// test, and unregister_plugins empties their list as well. The fixture's destructor then unloads a
// list that is already empty.
TEST_F(shader_plugins, start_up_loads_the_shaders_after_the_plugins_and_exit_unloads_them) {
    test::install_module("shaders/plainshade.mtf", "shaders");
    const std::string log = test::registration_log();
    EXPECT_NE(log.find("Number of plug-ins registered:"), std::string::npos);
    EXPECT_GT(log.find("Loading shader libraries:\r\n    plainshade.mtf\r\n"),
              log.find("Number of plug-ins registered:"));
    EXPECT_EQ(mesaform::shader_list().size(), 2u);
    mesaform::unregister_plugins();
    EXPECT_TRUE(mesaform::shader_list().empty());
}

}  // namespace
