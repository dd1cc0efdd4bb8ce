// The letter keys that select built-in tools while the map pane has the focus.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/archive/archivable.h"

namespace mesaform {

// Its memory is its stored form.
struct tool_key_binding {
    std::int32_t tool = 0;  // the index of a built-in tool
    std::int32_t key = 0;   // a character code

    bool operator==(const tool_key_binding&) const = default;
};

// A built-in tool's index and the name under which the user knows it.
struct tool_key_name {
    std::int32_t tool = 0;
    std::string name;
};

class tool_key_bindings : public quorin::archivable {
public:
    static constexpr int built_in_tool_count = 29;

    // The name that the list gives the tool, or null when it lists no such tool.
    static const std::string* find_name(std::span<const tool_key_name> names, int tool);

    const std::vector<tool_key_binding>& bindings() const { return bindings_; }
    std::optional<int> find_tool(int key) const;
    bool has_tool(int tool) const;

    void add_binding(tool_key_binding binding);  // takes the key from the tool that had it
    void remove_binding(int key);
    bool remove_invalid(const std::function<bool(int key)>& is_allowed);  // returns whether it removed any

    // A file without bindings leaves the list as it is.
    void archive(const quorin::archiver& ar) override;

private:
    void load_bindings(const quorin::archiver& ar, std::size_t count);

    std::vector<tool_key_binding> bindings_;
};

}  // namespace mesaform
