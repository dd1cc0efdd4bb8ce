/*
 * Adds a listener to the test framework that answers a failure reported as an unknown C++
 * exception by rethrowing the current exception, to print its type and text. Exceptions of other
 * types are swallowed again, so nothing escapes into the framework.
 */
#include "support/error_texts.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "foundation/errors/exceptions.h"

namespace test {
namespace {

std::string type_name(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it has to be released with std::free.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                           &std::free);
    return status == 0 && name ? name.get() : type.name();
}

// The framework reports an escaped exception from inside its catch block, so the exception is still current here.
class error_text_listener : public testing::EmptyTestEventListener {
    void OnTestPartResult(const testing::TestPartResult& result) override {
        if (!result.failed() || !std::string_view(result.message()).starts_with("Unknown C++ exception")) return;
        const std::exception_ptr current = std::current_exception();
        if (!current) return;
        try {
            std::rethrow_exception(current);
        } catch (const quorin::exception& error) {
            std::cout << "The exception is " << type_name(typeid(error)) << ": " << error.what() << "\n" << std::flush;
        } catch (...) {
        }
    }
};

}  // namespace

void report_error_texts() {
    // The framework takes ownership of the listener and deletes it, hence the bare new.
    testing::UnitTest::GetInstance()->listeners().Append(new error_text_listener);
}

}  // namespace test
