// A small host for the SDK's own tests: one document grid with a selection, scratch grids, a settings block and an
// error text, behind a service table that a test can thin out. It answers with the codes that the host's entries
// give, so that the SDK is tested against its caller's contract.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/plugin/plugin_api.h"

namespace test {

struct fake_grid {
    int32_t width = 0;
    int32_t breadth = 0;
    std::vector<float> posts;
    int modify_count = 0;

    float& at(int32_t column, int32_t row) { return posts[static_cast<std::size_t>(row * width + column)]; }
};

class fake_host {
public:
    fake_host(int32_t width, int32_t breadth);
    ~fake_host();
    fake_host(const fake_host&) = delete;
    fake_host& operator=(const fake_host&) = delete;

    MSF_HOST_TABLE table{};

    fake_grid document;
    std::vector<float> selection;  // empty: nothing selected, every weight 1
    int32_t plugin_kind = MSF_KIND_FILTER;
    std::array<std::optional<fake_grid>, MSF_LAST_SLOT + 1> scratch;
    int scratch_frees = 0;
    std::vector<std::byte> settings;
    bool has_settings = false;
    std::string error_text;
    std::vector<int32_t> help_requests;
    std::string measurement_text;  // what convert_measurement writes, and reads back as 4 units to a character

    static fake_host& current();
    fake_grid* grid(int32_t slot);
    float weight(int32_t column, int32_t row) const;
    void select(float weight);  // every heixel
};

}  // namespace test
