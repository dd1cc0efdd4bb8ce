// The few settings that live outside the preferences: the application folder, the recent files, the next tip.
// They are kept in one INI file, $XDG_CONFIG_HOME/mesaform/mesaform.ini. Sections nest with "/" or "\".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorin {

std::string registry_path();

// The section of that name which belongs to this version of the program alone, such as "v1.0/Tip".
std::string versioned_section(std::string_view name);

// Nothing when the value is not stored.
std::optional<std::string> profile_text(std::string_view section, std::string_view name);
int profile_int(std::string_view section, std::string_view name, int fallback = 0);

// Each writes the file at once, and returns whether it could.
bool write_profile_text(std::string_view section, std::string_view name, std::string_view text);
bool write_profile_int(std::string_view section, std::string_view name, int value);
bool remove_profile_section(std::string_view section);

enum class registry_result { success = 0, not_found = 2, unreadable = 5 };

// One section, for a reader that must tell a missing section from a damaged file.
class registry_key {
public:
    // A failure leaves the key as it was.
    registry_result open(std::string_view section);
    void close() { section_.reset(); }
    bool is_open() const { return section_.has_value(); }

    std::optional<std::string> query(std::string_view name) const;

private:
    std::optional<std::string> section_;
};

}  // namespace quorin
