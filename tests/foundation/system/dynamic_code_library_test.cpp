// Loading a module of code and calling into it.
#include "foundation/system/dynamic_code_library.h"

#include <gmock/gmock.h>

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
    test::shell_output("cd " + folder.path() +
                       " && cc -shared -fPIC base.c -o libbase.so && cc -shared -fPIC user.c -o unbound.so"
                       " && cc -shared -fPIC user.c -o orphan.so -L. -lbase && mv libbase.so base.so");

    dynamic_code_library library;
    EXPECT_THROW(library.get_function("answer"), library_not_loaded);
    library.load(folder.path("base.so"));

    // That unbound.so fails also shows that the loaded module's symbols are private.
    const std::pair<const char*, const char*> failures[] = {
        {"none.so", "Requested DLL file \"none.so\" non-existant."},
        {"text.so", "LoadLibrary call failed, error code 193, DLL considered unexecutable (not Win32 format)"},
        {"orphan.so", "LoadLibrary call failed, error code 126, dependant submodule not found (debug linkage?)"},
        {"unbound.so", "LoadLibrary call failed, error code 127, details unavailable"},
    };
    for (const auto& failure : failures) {
        EXPECT_THAT([&] { library.load(folder.path(failure.first)); }, test::throws_text<text_error>(failure.second));
    }

    EXPECT_EQ(library.get_function<int()>("answer")(), 42);
    EXPECT_THROW(library.get_function("question"), function_not_found);
    library.unload();
    EXPECT_THROW(library.get_function("answer"), library_not_loaded);
}

}  // namespace
}  // namespace quorin
