// The module's side of the host service table: the one pointer that MesaformPIDLL_Init keeps, and calls through it.
//
// An entry that the present binding did not set may be null. Calling one is then the same as the host refusing with
// MSF_NOT_AVAILABLE, so that a plug-in's code sees a result, never a jump to address 0.
#pragma once

#include <type_traits>

#include "foundation/plugin/plugin_api.h"

namespace mesaform::sdk {

// Null before the first MesaformPIDLL_Init.
const MSF_HOST_TABLE* host_table();
void set_host_table(const MSF_HOST_TABLE* table);

// Whether the table serves a module of that level: levels 0 to 13, whose last entry must lie inside `size`.
bool check_host_api_level(int level);

// The entry named by a member pointer, such as &MSF_HOST_TABLE::get_elevation, or null.
template <auto Member>
auto find_entry() noexcept -> std::remove_cvref_t<decltype(std::declval<MSF_HOST_TABLE>().*Member)> {
    const MSF_HOST_TABLE* const table = host_table();
    return table ? table->*Member : nullptr;
}

// Throws MSF_NOT_AVAILABLE for a missing entry.
template <auto Member>
auto require_entry() {
    const auto entry = find_entry<Member>();
    if (!entry) throw MSF_NOT_AVAILABLE;
    return entry;
}

// For the entries that answer a result code.
template <auto Member, class... Arguments>
MSF_ERRCODE call_entry(Arguments... arguments) noexcept {
    const auto entry = find_entry<Member>();
    return entry ? entry(arguments...) : MSF_NOT_AVAILABLE;
}

inline void throw_on_failure(MSF_ERRCODE result) {
    if (result != MSF_OK) throw result;
}

template <auto Member, class... Arguments>
void call_or_throw(Arguments... arguments) {
    throw_on_failure(call_entry<Member>(arguments...));
}

}  // namespace mesaform::sdk
