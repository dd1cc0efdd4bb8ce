// Each test finds the program's image formats alone in the registry: the formats that a test adds go with its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "images/io/image_formats.h"

namespace {

using quorin::data_format_id;
using quorin::image_formats;

class format_registry_guard : public testing::EmptyTestEventListener {
    void OnTestProgramStart(const testing::UnitTest&) override { program_formats_ = ids(); }
    void OnTestEnd(const testing::TestInfo&) override {
        for (const data_format_id id : ids()) {
            if (std::ranges::find(program_formats_, id) == program_formats_.end()) image_formats::instance().remove(id);
        }
    }

    static std::vector<data_format_id> ids() {
        std::vector<data_format_id> all;
        for (const auto& format : image_formats::instance().all()) all.push_back(format->id);
        return all;
    }

    std::vector<data_format_id> program_formats_;
};

const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new format_registry_guard);
    return true;
}();

}  // namespace
