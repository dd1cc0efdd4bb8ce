/*
 * Two listeners for the test framework: one adds type and text to the report of an escaped program
 * error, the other gives each test a private home and cleans up after it. The functions at the end
 * install them, and the framework then owns and deletes them.
 */
#include "support/test_listeners.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "foundation/errors/exceptions.h"
#include "foundation/files/folders.h"
#include "support/scratch_folder.h"

namespace test {
namespace {

std::string type_name(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it has to go back through free.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                           &std::free);
    return status == 0 && name ? name.get() : type.name();
}

// The framework reports an escaped exception from inside its catch block, so the exception is still current here.
class error_text_listener : public testing::EmptyTestEventListener {
    void OnTestPartResult(const testing::TestPartResult& result) override {
        // The framework uses these words for exceptions not derived from std::exception; for the
        // others it prints what() itself.
        if (!result.failed() || !std::string_view(result.message()).starts_with("Unknown C++ exception")) return;
        const std::exception_ptr current = std::current_exception();
        // Null when no exception is being handled, and rethrowing null is not allowed.
        if (!current) return;
        try {
            // Throwing it again is the way to get from the pointer to a typed object. Other types
            // end in the empty handler, so nothing escapes from the listener.
            std::rethrow_exception(current);
        } catch (const quorin::exception& error) {
            std::cout << "The exception is " << type_name(typeid(error)) << ": " << error.what() << "\n" << std::flush;
        } catch (...) {
        }
    }
};

class fresh_process_listener : public testing::EmptyTestEventListener {
    void OnTestProgramStart(const testing::UnitTest&) override { working_folder_ = std::filesystem::current_path(); }
    void OnTestStart(const testing::TestInfo&) override { home_.emplace(); }
    void OnTestEnd(const testing::TestInfo&) override {
        // Leaves the test's folder before home_.reset() deletes it, so that the process does not
        // stand in a folder that is gone.
        std::filesystem::current_path(working_folder_);
        quorin::set_app_folder({});
        home_.reset();
    }

    std::filesystem::path working_folder_;
    std::optional<private_home> home_;
};

}  // namespace

void run_each_test_afresh() {
    testing::UnitTest::GetInstance()->listeners().Append(new fresh_process_listener);
}

void report_error_texts() {
    testing::UnitTest::GetInstance()->listeners().Append(new error_text_listener);
}

}  // namespace test
