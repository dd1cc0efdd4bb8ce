// The File menu's Output pop-up: the pictures of the panes, then, set apart, the outputters of the plug-ins.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "../pluginhost/module_files.h"
#include "app/frames/menu_layout.h"
#include "pluginhost/plugin_manager.h"
#include "ui/commands/command_menus.h"

namespace mesaform {
namespace {

std::vector<std::string> output_items() {
    const quorin::menu_items menus = document_menus();
    for (const quorin::menu_item& item : menus.at(0).items) {
        if (item.name != "O&utput") continue;
        std::vector<std::string> names;
        for (const quorin::menu_item& each : item.items) names.push_back(each.name);
        return names;
    }
    ADD_FAILURE() << "no Output pop-up in the File menu";
    return {};
}

TEST(output_menu, sets_the_plugin_outputters_apart_from_the_pictures_of_the_panes) {
    const std::vector<std::string> pictures = {"scene.output_bitmap", "map.output_image", "file.output_texture"};
    register_plugins(nullptr, nullptr);
    EXPECT_EQ(output_items(), pictures);  // no plug-ins, no separator after the last picture
    unregister_plugins();

    test::install_module("testkit.mtf");
    register_plugins(nullptr, nullptr);
    std::vector<std::string> with_outputter = pictures;
    with_outputter.insert(with_outputter.end(), {"-", "plugin.20003"});  // the test kit's "Sum output"
    EXPECT_EQ(output_items(), with_outputter);
    unregister_plugins();
}

}  // namespace
}  // namespace mesaform
