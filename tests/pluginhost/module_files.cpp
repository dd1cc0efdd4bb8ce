/*
 * Puts built plug-in modules into the folders where the host looks for them, and registers them
 * there. Both install functions work out a folder and leave the copying and the permissions to
 * copy_into. A module has to be in place before register_plugins runs, so registered_testkit
 * installs first and its destructor ends the registration. registration_log ends the current
 * registration and makes a new one, which it leaves in force.
 */
#include "module_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/files/diskfile.h"
#include "foundation/files/folders.h"
#include "pluginhost/plugin_manager.h"

namespace test {
namespace {

namespace fs = std::filesystem;

// Mode 0755, set outright after each creation, so that the umask of the test run has no say in it.
constexpr auto owner_only_write = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec;

std::string copy_into(std::string_view built, const fs::path& folder) {
    fs::create_directories(folder);
    fs::permissions(folder, owner_only_write);
    const fs::path source = fs::path(MESAFORM_TEST_PLUGINS) / built;
    const fs::path target = folder / source.filename();
    // Without overwrite_existing a second installation of the same module would throw.
    fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    fs::permissions(target, owner_only_write);
    return target.string();
}

}  // namespace

std::string install_module(std::string_view built, std::string_view subfolder) {
    // copy_into sets the mode of the one folder it copies into, so the user folder above it gets
    // its own here.
    fs::path folder = fs::path(quorin::user_folder().native());
    fs::create_directories(folder);
    fs::permissions(folder, owner_only_write);
    folder /= "plugins";
    if (!subfolder.empty()) folder /= subfolder;
    return copy_into(built, folder);
}

std::string install_app_module(std::string_view built, const std::string& app_folder) {
    return copy_into(built, fs::path(app_folder) / "plugins");
}

registered_testkit::registered_testkit() {
    install_module("testkit.mtf");
    mesaform::register_plugins(nullptr, nullptr);
}

registered_testkit::~registered_testkit() {
    mesaform::unregister_plugins();
}

std::string registration_log() {
    const std::string path = quorin::user_file("registration.log").native();
    // As Reload does: the registry must not keep the formats of the plug-ins of an earlier registration.
    mesaform::unregister_plugins();
    {
        // The block ends the log's life before the file is read back.
        quorin::diskfile log(path, "wb");
        mesaform::register_plugins(&log, nullptr);
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace test
