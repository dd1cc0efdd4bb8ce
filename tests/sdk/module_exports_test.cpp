// What the built test modules show the program: exactly the names of the plug-in interface.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "support/run_shell.h"

namespace {

// The names that nm lists as defined in the dynamic symbol table.
std::vector<std::string> exported_names(const std::string& module) {
    // The dynamic table is the one dlsym searches, so this lists what a program loading the module
    // can find. nm prints address, type and name, and awk keeps the third. The single quotes let
    // the path contain spaces.
    const auto run = test::run_shell("nm -D --defined-only '" + module + "' | awk '{ print $3 }'");
    std::vector<std::string> names;
    std::string name;
    // Splits the output at line ends. A name is stored only when its newline arrives, which awk
    // prints after every name.
    for (const char c : run.output) {
        if (c != '\n') {
            name += c;
        } else if (!name.empty()) {
            // Empty lines are passed over, so they never become empty names that would upset the
            // comparison.
            names.push_back(name);
            name.clear();
        }
    }
    return names;
}

// One list serves every SDK module tested here, whichever kinds of plug-in it holds, so the tool,
// shader and file format entries are expected throughout. Adding or removing an entry in the SDK's
// interface means changing this list too. The order is free, since the matcher ignores it.
const std::vector<std::string> sdk_exports{"MesaformPIDLL_Init",
                                           "MesaformPIDLL_Shutdown",
                                           "MesaformPlugin_Register",
                                           "MesaformPlugin_Init",
                                           "MesaformPlugin_About",
                                           "MesaformPlugin_UI",
                                           "MesaformPlugin_Run",
                                           "MesaformPlugin_Shutdown",
                                           "MesaformPlugin_InitSettings",
                                           "MesaformPlugin_ToolEvent",
                                           "MesaformPlugin_ShaderStart",
                                           "MesaformPlugin_ShaderStop",
                                           "MesaformPlugin_DescribeReadSettings",
                                           "MesaformPlugin_DescribeWriteSettings",
                                           "MesaformPlugin_InitReadSettings",
                                           "MesaformPlugin_InitWriteSettings",
                                           "MesaformPlugin_UI_Read",
                                           "MesaformPlugin_UI_Write",
                                           "MesaformPlugin_StartReadSession",
                                           "MesaformPlugin_StartWriteSession",
                                           "MesaformPlugin_ReadHeader",
                                           "MesaformPlugin_WriteHeader",
                                           "MesaformPlugin_DefineNextTileRead",
                                           "MesaformPlugin_ReadTile",
                                           "MesaformPlugin_WriteNextTile",
                                           "MesaformPlugin_StopReadSession",
                                           "MesaformPlugin_StopWriteSession",
                                           "MesaformPlugin_ValidateReadSettings",
                                           "MesaformPlugin_ValidateWriteSettings",
                                           "MesaformPlugin_ByteswapReadSettings",
                                           "MesaformPlugin_ByteswapWriteSettings"};

}  // namespace

// The comparison works both ways: a missing entry fails, and so does a helper or library symbol
// that leaks out of the module. The module's name is streamed so that a failure tells which of the
// two it was.
TEST(module_exports, an_sdk_module_exports_the_interface_and_nothing_else) {
    for (const char* module : {"testkit.mtf", "dialogs.mtf"})
        EXPECT_THAT(exported_names(std::string(MESAFORM_TEST_PLUGINS) + "/" + module),
                    testing::UnorderedElementsAreArray(sdk_exports))
            << module;
}

// This module has no tool event or file format entries. Its shader procedures are found by name,
// with the plug-in's number at the end: 1 and 2 for the two shaders it registers. A third shader
// would bring a further name to this list.
TEST(module_exports, a_plain_c_shader_module_exports_its_own_entries) {
    EXPECT_THAT(exported_names(std::string(MESAFORM_TEST_PLUGINS) + "/shaders/plainshade.mtf"),
                testing::UnorderedElementsAre(
                    "MesaformPIDLL_Init", "MesaformPIDLL_Shutdown", "MesaformPlugin_Register", "MesaformPlugin_Init",
                    "MesaformPlugin_About", "MesaformPlugin_UI", "MesaformPlugin_Run", "MesaformPlugin_Shutdown",
                    "MesaformPlugin_InitSettings", "MesaformPlugin_ShaderStart", "MesaformPlugin_ShaderStop",
                    "MesaformPlugin_ShaderProc1", "MesaformPlugin_ShaderProc2"));
}
