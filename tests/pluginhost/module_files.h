// The test modules in a test's own plugins folders, where the program looks for a user's.
#pragma once

#include <string>
#include <string_view>

namespace test {

// Copies a built test module ("testkit.mtf", "extra/x.mtf") into the user folder's plugins folder, or into its
// `subfolder` such as "shaders", as a user would install it: only its owner may change it. Returns the new path.
std::string install_module(std::string_view built, std::string_view subfolder = {});

// The same into the application folder's plugins, which the test then points at a scratch folder.
std::string install_app_module(std::string_view built, const std::string& app_folder);

// The test kit installed in the user's plugins folder and registered for as long as this lives. A fixture that has
// tools makes it before the tool manager starts and ends it after the manager stops, as the program does.
struct registered_testkit {
    registered_testkit();
    ~registered_testkit();
    registered_testkit(const registered_testkit&) = delete;
    registered_testkit& operator=(const registered_testkit&) = delete;
};

// What a start-up log holds after the plug-ins registered, with "\r\n" as the log writes it.
std::string registration_log();

}  // namespace test
