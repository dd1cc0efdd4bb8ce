/*
 * Keeps a list of pairs of tool and key, searched from the front, and stores it as a count
 * followed by one block of raw memory. Adding goes through removal, so a key never gains a second
 * tool that way, though a tool may have several keys. Loading reads into a separate list and
 * replaces the old one only at the end.
 */
#include "settings/records/tool_key_bindings.h"

#include <algorithm>
#include <utility>

#include "foundation/archive/chunkfile.h"

namespace mesaform {

// The pairs are written byte for byte, so padding or another field would make existing files
// unreadable.
static_assert(sizeof(tool_key_binding) == 8);

// The result points into the caller's list and is valid only as long as that is.
const std::string* tool_key_bindings::find_name(std::span<const tool_key_name> names, int tool) {
    const auto found = std::ranges::find(names, tool, &tool_key_name::tool);
    return found != names.end() ? &found->name : nullptr;
}

std::optional<int> tool_key_bindings::find_tool(int key) const {
    const auto found = std::ranges::find(bindings_, key, &tool_key_binding::key);
    return found != bindings_.end() ? std::optional(found->tool) : std::nullopt;
}

bool tool_key_bindings::has_tool(int tool) const {
    return std::ranges::find(bindings_, tool, &tool_key_binding::tool) != bindings_.end();
}

// If a key belongs to tool 3 and is added for tool 7, the pair of tool 3 goes and the new one is
// put last.
void tool_key_bindings::add_binding(tool_key_binding binding) {
    remove_binding(binding.key);
    bindings_.push_back(binding);
}

void tool_key_bindings::remove_binding(int key) {
    const auto found = std::ranges::find(bindings_, key, &tool_key_binding::key);
    if (found != bindings_.end()) bindings_.erase(found);
}

bool tool_key_bindings::remove_invalid(const std::function<bool(int key)>& is_allowed) {
    return std::erase_if(bindings_, [&](tool_key_binding binding) { return !is_allowed(binding.key); }) > 0;
}

void tool_key_bindings::archive(const quorin::archiver& ar) {
    auto count = static_cast<std::int32_t>(bindings_.size());
    if (!ar.exchange("size", count) || count <= 0) return;
    if (ar.storing())
        ar.exchange_bytes("data", bindings_.data(), bindings_.size() * sizeof(tool_key_binding));
    else
        load_bindings(ar, static_cast<std::size_t>(count));
}

// The block is sought with its full size before memory is taken for it. If the read throws, the
// old bindings remain. Pairs whose tool is not within 0 to 28 are dropped, while keys are left for
// remove_invalid to judge.
void tool_key_bindings::load_bindings(const quorin::archiver& ar, std::size_t count) {
    const std::size_t byte_count = count * sizeof(tool_key_binding);
    if (!ar.file().seek_whole_item(ar.key("data"), byte_count)) return;
    std::vector<tool_key_binding> loaded(count);
    ar.file().read_block(loaded.data(), byte_count);
    std::erase_if(loaded, [](tool_key_binding each) { return each.tool < 0 || each.tool >= built_in_tool_count; });
    bindings_ = std::move(loaded);
}

}  // namespace mesaform
