// The outside programs that the user has put on the Tools menu.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "foundation/archive/archivable.h"
#include "foundation/files/pathspec.h"

namespace mesaform {

struct tool_command : quorin::archivable {
    // In stored bytes. Loading cuts a longer text.
    static constexpr std::size_t max_name_length = 64;
    static constexpr std::size_t max_args_length = 260;

    std::string name;  // as the menu shows it
    quorin::pathspec exe;
    std::string args;
    quorin::pathspec dir;  // where the program starts
    bool copy = false;     // the selection goes to the clipboard first

    void archive(const quorin::archiver& ar) override;
    bool operator==(const tool_command&) const = default;
};

// An index past the end throws range_error.
class tools_menu : public quorin::archivable {
public:
    static constexpr std::size_t max_count = 1000;  // no more are loaded

    const std::vector<tool_command>& commands() const { return commands_; }
    std::size_t size() const { return commands_.size(); }
    const tool_command& get(std::size_t index) const;

    void append(const tool_command& command) { commands_.push_back(command); }
    void assign(std::size_t index, const tool_command& command);
    void remove(std::size_t index);
    void clear() { commands_.clear(); }

    // Both throw invalid_argument when there is no such neighbour.
    void swap_with_next(std::size_t index);
    void swap_with_previous(std::size_t index);

    void archive(const quorin::archiver& ar) override;
    bool operator==(const tools_menu&) const = default;

private:
    void check_index(std::size_t index) const;

    std::vector<tool_command> commands_;
};

}  // namespace mesaform
