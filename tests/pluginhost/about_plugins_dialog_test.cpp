// Help > About Plug-ins: the tree of the plug-ins and shaders by kind, and what the one chosen says of itself.
#include <gmock/gmock.h>

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "module_files.h"
#include "pluginhost/plugin.h"
#include "pluginhost/plugin_commands.h"
#include "pluginhost/plugin_manager.h"
#include "pluginhost/shaders/shader_plugins.h"
#include "support/dialog_user.h"

namespace {

using ::testing::ElementsAre;

// Each item as "parent/text", in the tree's order.
std::vector<std::string> tree_items(QTreeWidget& tree) {
    std::vector<std::string> items;
    const auto walk = [&](auto& self, QTreeWidgetItem* item, const std::string& path) -> void {
        const std::string here = path + item->text(0).toStdString();
        items.push_back(here);
        for (int i = 0; i < item->childCount(); ++i) self(self, item->child(i), here + "/");
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i) walk(walk, tree.topLevelItem(i), "");
    return items;
}

QTreeWidgetItem* find_item(QTreeWidget& tree, const char* text) {
    const QList<QTreeWidgetItem*> found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

class about_plugins : public ::testing::Test {
protected:
    about_plugins() {
        test::install_module("testkit.mtf");
        mesaform::register_plugins(nullptr, nullptr);
    }
    ~about_plugins() override { mesaform::unregister_plugins(); }

    test::dialog_user user;
};

TEST_F(about_plugins, lists_each_plugin_under_its_kind_and_shows_what_the_chosen_one_says) {
    dynamic_cast<mesaform::hf_format_plugin&>(*mesaform::plugins()->find("testkit.mtf", 10)).query_format();
    user.expect("About Mesaform Plug-ins", [](test::dialog_driver& dialog) {
        auto& tree = dynamic_cast<QTreeWidget&>(dialog.control("Plug-ins"));
        EXPECT_THAT(
            tree_items(tree),
            ElementsAre("Heightfield formats", "Heightfield formats/Test grid 1.4 (read/write)", "Inputters",
                        "Inputters/Ramp 1.0", "Outputters", "Outputters/Sum 1.0", "Reporters",
                        "Reporters/Gauge Report 1.0", "Filters and generators", "Filters and generators/Add One 1.0",
                        "Filters and generators/Bump 1.0", "Filters and generators/Mishap 1.0", "Tools",
                        "Tools/Etch 1.0", "Tools/Stamp 1.0", "Selectors", "Selectors/Left Half 1.2", "Viewers",
                        "Viewers/Peek 1.0", "Renderers", "Renderers/Flat Render 1.0", "Shaders", "Shaders/Bumpmappers",
                        "Shaders/Colorizers", "Shaders/Backgrounders"));
        // The first item is a root, which shows nothing and leaves nothing to ask.
        EXPECT_EQ(dialog.text("Function"), "");
        for (const char* button : {"About", "Help", "Support"}) EXPECT_FALSE(dialog.enabled(button)) << button;

        tree.setCurrentItem(find_item(tree, "Bump 1.0"));
        for (const char* button : {"About", "Help", "Support"}) EXPECT_TRUE(dialog.enabled(button)) << button;
        EXPECT_EQ(dialog.text("Function"), "Raises every post by the height chosen");
        EXPECT_EQ(dialog.text("Vendor"), "Mesaform");
        EXPECT_EQ(dialog.text("Author"), "The Mesaform developers");
        EXPECT_EQ(dialog.text("Copyright"), "Copyright the Mesaform developers");
        EXPECT_EQ(dialog.text("DLL"), "plugins/testkit.mtf");

        // A category of the shaders empties them again, and leaves the buttons off.
        tree.setCurrentItem(find_item(tree, "Colorizers"));
        EXPECT_EQ(dialog.text("Vendor"), "");
        EXPECT_FALSE(dialog.enabled("Support"));

        // A plug-in without a support page says so, and the dialog stays.
        tree.setCurrentItem(find_item(tree, "Add One 1.0"));
        dialog.press("Support");
        EXPECT_TRUE(dialog.is_open());

        // Return from the tree asks the plug-in for its About box, and leaves the dialog open.
        int about_presses = 0;
        QObject::connect(&dynamic_cast<QPushButton&>(dialog.control("About")), &QPushButton::clicked,
                         [&] { ++about_presses; });
        QTest::keyClick(&tree, Qt::Key_Return);
        EXPECT_EQ(about_presses, 1);
        EXPECT_TRUE(dialog.is_open());
        dialog.ok();
    });
    mesaform::on_about_plugins();
    EXPECT_THAT(user.texts(), ElementsAre("Error occurred: The plug-in does not have a support URL"));
}

// " Input" goes from an inputter's name only as a word of its own, as "Ramp import" loses " import".
TEST_F(about_plugins, keeps_a_word_of_the_kind_inside_a_longer_word) {
    test::install_module("rebuilt/first/rebuilt.mtf");
    mesaform::reload_plugins();
    user.expect("About Mesaform Plug-ins", [](test::dialog_driver& dialog) {
        auto& tree = dynamic_cast<QTreeWidget&>(dialog.control("Plug-ins"));
        const std::vector<std::string> items = tree_items(tree);
        EXPECT_THAT(items, ::testing::Contains("Inputters/Probe Inputter 1.0"));
        EXPECT_THAT(items, ::testing::Contains("Inputters/Ramp 1.0"));
        dialog.ok();
    });
    mesaform::on_about_plugins();
}

// The shaders go under their category in alphabetical order, and say of themselves what a plug-in does.
TEST_F(about_plugins, lists_each_shader_under_its_category_and_shows_what_the_chosen_one_says) {
    test::install_module("shaders/plainshade.mtf", "shaders");
    mesaform::load_shader_libraries(nullptr);
    user.expect("About Mesaform Plug-ins", [](test::dialog_driver& dialog) {
        auto& tree = dynamic_cast<QTreeWidget&>(dialog.control("Plug-ins"));
        const std::vector<std::string> items = tree_items(tree);
        const auto shaders = std::find(items.begin(), items.end(), "Shaders");
        EXPECT_THAT(std::vector<std::string>(shaders, items.end()),
                    ElementsAre("Shaders", "Shaders/Bumpmappers", "Shaders/Bumpmappers/Tilt 1.0", "Shaders/Colorizers",
                                "Shaders/Colorizers/Red 1.0", "Shaders/Backgrounders"));

        tree.setCurrentItem(find_item(tree, "Red 1.0"));
        EXPECT_EQ(dialog.text("Function"), "Paints the surface red");
        EXPECT_EQ(dialog.text("Author"), "The Mesaform developers");
        EXPECT_EQ(dialog.text("DLL"), "plugins/shaders/plainshade.mtf");
        tree.setCurrentItem(find_item(tree, "Tilt 1.0"));
        EXPECT_EQ(dialog.text("Function"), "Tilts the surface");

        // The buttons reach the shader: it has no support page, and says so.
        dialog.press("Support");
        EXPECT_TRUE(dialog.is_open());
        dialog.ok();
    });
    mesaform::on_about_plugins();
    mesaform::unload_shader_libraries();
    EXPECT_THAT(user.texts(), ElementsAre("Error occurred: The shader does not have a support URL"));
}

// Across two modules the shaders still go under their categories by name, not in the order that the modules gave them.
TEST_F(about_plugins, sorts_the_shaders_of_two_modules_together_under_each_category) {
    test::install_module("shaders/plainshade.mtf", "shaders");
    test::install_module("shaders/skyshade.mtf", "shaders");
    mesaform::load_shader_libraries(nullptr);
    user.expect("About Mesaform Plug-ins", [](test::dialog_driver& dialog) {
        auto& tree = dynamic_cast<QTreeWidget&>(dialog.control("Plug-ins"));
        const std::vector<std::string> items = tree_items(tree);
        const auto shaders = std::find(items.begin(), items.end(), "Shaders");
        EXPECT_THAT(std::vector<std::string>(shaders, items.end()),
                    ElementsAre("Shaders", "Shaders/Bumpmappers", "Shaders/Bumpmappers/Ripple 1.0",
                                "Shaders/Bumpmappers/Tilt 1.0", "Shaders/Colorizers", "Shaders/Colorizers/Amber 1.0",
                                "Shaders/Colorizers/Red 1.0", "Shaders/Colorizers/Sky Blend 1.0",
                                "Shaders/Backgrounders", "Shaders/Backgrounders/Dusk 1.0"));
        tree.setCurrentItem(find_item(tree, "Amber 1.0"));
        EXPECT_EQ(dialog.text("DLL"), "plugins/shaders/skyshade.mtf");
        dialog.ok();
    });
    mesaform::on_about_plugins();
    mesaform::unload_shader_libraries();
}

}  // namespace
