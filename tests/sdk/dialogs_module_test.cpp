// The test module that links Qt: its dialog runs on the program's application object, and the module stays mapped.
#include <gmock/gmock.h>

#include <dlfcn.h>

#include <string>

#include "fake_host.h"
#include "plugin_calls.h"
#include "support/dialog_user.h"

// Loads a plug-in module at run time and calls its exports through dlsym, in the order init,
// settings dialog, about box, shutdown. Each dialog's answers are registered before the call that
// opens it, because that call returns only when the dialog is closed. The end checks that the
// module is still mapped after dlclose.
TEST(dialogs_module, shows_its_dialogs_and_stays_loaded) {
    const std::string path = std::string(MESAFORM_TEST_PLUGINS) + "/dialogs.mtf";
    test::fake_host host(2, 2);
    void* const module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    int32_t count = 0;
    ASSERT_EQ(reinterpret_cast<MSF_PIDLL_INIT_FN>(::dlsym(module, MSF_EXPORT_PIDLL_INIT))(&host.table, &count), MSF_OK);
    EXPECT_EQ(count, 1);

    test::dialog_user user;
    user.expect("Raise", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Amount"), "2");
        dialog.set("Amount", 9).ok();
    });
    // Preset to a value that differs from the expected one, so the export has to write it.
    int32_t result = -1;
    EXPECT_EQ(reinterpret_cast<MSF_UI_FN>(::dlsym(module, MSF_EXPORT_UI))(1, &result), MSF_OK);
    EXPECT_EQ(result, MSF_DIALOG_RUN);
    // The 9 typed into the dialog reaches the host as four bytes, lowest first.
    EXPECT_EQ(host.settings, (std::vector<std::byte>{std::byte{9}, std::byte{0}, std::byte{0}, std::byte{0}}));

    user.expect("About Raise", [](test::dialog_driver& dialog) {
        EXPECT_TRUE(dialog.shows("Raise 1.0\nRaises every post by the amount chosen\nThe Mesaform developers"));
        dialog.ok();
    });
    EXPECT_EQ(
        reinterpret_cast<MSF_ABOUT_FN>(::dlsym(module, MSF_EXPORT_ABOUT))(1, MSF_ABOUT_SHOW_ABOUT_BOX, nullptr, 0),
        MSF_OK);

    // Shutdown is code inside the module, so it has to run before the handle is given up.
    reinterpret_cast<MSF_PIDLL_SHUTDOWN_FN>(::dlsym(module, MSF_EXPORT_PIDLL_SHUTDOWN))();
    ::dlclose(module);
    // RTLD_NOLOAD returns a handle only if the module is still in memory, and never loads it
    // afresh. A handle obtained this way counts as a reference and needs its own dlclose.
    void* const again = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    EXPECT_NE(again, nullptr);
    if (again) ::dlclose(again);
    EXPECT_EQ(plugin_calls_count("dialogs", "load"), 1);
}
