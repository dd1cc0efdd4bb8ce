// Loading a module of code and calling into it.
#include "foundation/system/dynamic_code_library.h"

#include <gmock/gmock.h>

#include <dlfcn.h>

#include <string>

#include "foundation/errors/exceptions.h"
#include "foundation/files/pathspec.h"
#include "support/run_shell.h"
#include "support/scratch_folder.h"
#include "support/throws_text.h"

namespace quorin {
namespace {

TEST(dynamic_code_library, calls_a_module_and_says_why_another_would_not_load) {
    const test::scratch_folder folder;
    folder.write("base.c", "int answer(void) { return 42; }");
    folder.write("user.c", "int answer(void); int twice(void) { return 2 * answer(); }");
    folder.write("text.so", std::string(200, 'x'));
    folder.write("empty.so", "");
    test::shell_output("cd " + folder.path() +
                       " && cc -shared -fPIC base.c -o libbase.so && cc -shared -fPIC user.c -o unbound.so"
                       " && cc -shared -fPIC user.c -o orphan.so -L. -lbase && mv libbase.so base.so"
                       " && head -c 5000 base.so >cut.so");

    dynamic_code_library library;
    EXPECT_THROW(library.get_function("answer"), library_not_loaded);
    library.load(folder.path("base.so"));

    // That unbound.so fails also shows that the loaded module's symbols are private.
    const std::pair<const char*, const char*> failures[] = {
        {"none.so", "Requested DLL file \"none.so\" non-existant."},
        // The system loader's own reasons, without the path that it puts first: the caller names the file.
        {"text.so", "invalid ELF header"},
        {"empty.so", "file too short"},
        // A copy that stopped halfway: its last segments lie past its end, which the loader finds only by faulting.
        {"cut.so", "file too short"},
        {"orphan.so", "libbase.so: cannot open shared object file: No such file or directory"},
        {"unbound.so", "undefined symbol: answer"},
    };
    for (const auto& failure : failures) {
        EXPECT_THAT([&] { library.load(folder.path(failure.first)); }, test::throws_text<text_error>(failure.second));
    }

    EXPECT_EQ(library.get_function<int()>("answer")(), 42);
    EXPECT_THROW(library.get_function("question"), function_not_found);
    library.unload();
    EXPECT_THROW(library.get_function("answer"), library_not_loaded);
}

// A module's author copies each new build over the file that the program has loaded. The first build is larger, so
// code that ran from the rewritten file itself would fault past its new end.
TEST(dynamic_code_library, a_module_rewritten_in_place_runs_on_and_the_next_load_takes_the_new_build) {
    const test::scratch_folder folder;
    folder.write("first.c", "const char padding[1 << 20] = {1}; int answer(void) { return padding[0]; }");
    folder.write("second.c", "int answer(void) { return 2; }");
    test::shell_output("cd " + folder.path() +
                       " && cc -shared -fPIC first.c -o first.so && cc -shared -fPIC second.c -o second.so"
                       " && cc -shared -fPIC -Wl,-z,nodelete first.c -o first_kept.so"
                       " && cc -shared -fPIC -Wl,-z,nodelete second.c -o second_kept.so");

    // A module that may not be unloaded stays mapped after its unload, and would be handed back by the next load.
    for (const std::string kept : {"", "_kept"}) {
        SCOPED_TRACE("module" + kept);
        const std::string path = folder.path("module" + kept + ".so");
        test::shell_output("cp " + folder.path("first" + kept + ".so") + " " + path);
        dynamic_code_library running;
        running.load(path);
        const auto first_answer = running.get_function<int()>("answer");
        if (!kept.empty()) running.unload();
        test::shell_output("cat " + folder.path("second" + kept + ".so") + " >" + path);

        if (kept.empty()) {
            EXPECT_EQ(first_answer(), 1);
        }
        dynamic_code_library rebuilt;
        rebuilt.load(path);
        EXPECT_EQ(rebuilt.get_function<int()>("answer")(), 2);
        // The module finds its own file name as it was installed.
        Dl_info info{};
        ASSERT_NE(dladdr(rebuilt.get_function("answer"), &info), 0);
        EXPECT_EQ(pathspec(info.dli_fname).file_name(), "module" + kept + ".so");
    }
}

}  // namespace
}  // namespace quorin
