// A matcher for a callable that throws one of our errors, which gmock's own ThrowsMessage refuses.
#pragma once

#include <gmock/gmock.h>

#include <string>

namespace test {

template <class Error>
auto throws_text(const std::string& text) {
    const auto text_of = [](const Error& error) { return std::string(error.what()); };
    return testing::Throws<Error>(testing::ResultOf(text_of, text));
}

}  // namespace test
