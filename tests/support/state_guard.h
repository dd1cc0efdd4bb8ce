// Gives a global of the program back after each test, as the test would have found it in a process of its own.
//
//     const bool installed = test::give_back_after_each_test<mesaform::prefs, mesaform::preferences>();
#pragma once

#include <gtest/gtest.h>

#include <optional>

namespace test {

template <typename State, State& (*global)()>
class state_guard : public testing::EmptyTestEventListener {
    void OnTestProgramStart(const testing::UnitTest&) override { fresh_ = global(); }
    void OnTestEnd(const testing::TestInfo&) override { global() = *fresh_; }

    std::optional<State> fresh_;
};

template <typename State, State& (*global)()>
bool give_back_after_each_test() {
    testing::UnitTest::GetInstance()->listeners().Append(new state_guard<State, global>);
    return true;
}

}  // namespace test
