#include "sdk/core/host_table.h"

#include <array>

namespace mesaform::sdk {
namespace {

const MSF_HOST_TABLE* table_ = nullptr;

// For each level, the number of 32-bit words of the table, less the size word, that a module of that level uses.
constexpr std::array<int, 14> words_by_level{0, 0, 0, 21, 23, 31, 35, 46, 48, 51, 52, 54, 74, 77};

}  // namespace

const MSF_HOST_TABLE* host_table() {
    return table_;
}

void set_host_table(const MSF_HOST_TABLE* table) {
    table_ = table;
}

bool check_host_api_level(int level) {
    if (level < 0 || level >= static_cast<int>(words_by_level.size()) || !table_) return false;
    return table_->size >= 4u * static_cast<unsigned>(words_by_level[static_cast<std::size_t>(level)]) + 4u;
}

}  // namespace mesaform::sdk
