// The documents last opened or saved, newest first, as the File menu lists them. They are kept in the profile.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mesaform {

inline constexpr std::size_t recent_file_count = 9;

// Reads the list from the profile again, as the main window does when it opens; the other functions keep to what was
// read.
void read_recent_files();
std::vector<std::string> recent_files();
void remember_recent_file(const std::string& path);
void forget_recent_file(const std::string& path);

// For the menu: at most 30 characters, unless the file's name alone has more. Folders give way from the top.
std::string abbreviated_path(std::string_view path);

// There is a command for each place in the list, which shows only while that place is taken.
std::vector<std::string> recent_file_command_ids();
void show_recent_files();

}  // namespace mesaform
