// The entries of one folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

// "*" stands for any characters and "?" for one; case does not count, and "*.*" takes names without a dot too.
bool matches_pattern(std::string_view name, std::string_view pattern);

// Whether one of the patterns of a file filter, such as "*.tif;*.tiff", names the extension (given without its dot).
bool filter_claims_extension(std::string_view patterns, std::string_view extension);

// Entries are sorted by name without regard to case, so that the order of menus and plug-ins is stable.
// Folders whose name begins with a dot are left out.
class dir {
public:
    struct entry {
        std::string name;
        bool is_file = true;
    };

    dir() = default;
    explicit dir(std::string_view folder, std::string_view pattern = "*") { scan(folder, pattern); }

    // Throws folder_not_found.
    void scan(std::string_view folder, std::string_view pattern = "*");
    void clear() { entries_.clear(); }

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    const entry& operator[](std::size_t index) const { return entries_[index]; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<entry> entries_;
};

}  // namespace quorin
