// The user's nine favourite folders, which every file dialog offers.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "foundation/archive/archivable.h"

namespace quorin {

struct favorite_folder {
    static constexpr std::size_t max_name_length = 50;

    std::string name;
    std::string path;

    bool operator==(const favorite_folder&) const = default;
};

struct folder_prefs : archivable {
    void archive(const archiver& ar) override;
    bool operator==(const folder_prefs&) const = default;

    std::array<favorite_folder, 9> folders;
};

// The record that file dialogs use unless they are given another. Start-up links it to the preferences.
const folder_prefs* favorite_folders();
void set_favorite_folders(const folder_prefs* favorites);

}  // namespace quorin
