/*
 * Archives the favourite folders under numbered keys, "fldr0" to "fldr8" for paths and "fldrn0" to
 * "fldrn8" for names.
 */
#include "ui/folder_prefs.h"

#include "foundation/files/pathspec.h"

namespace quorin {
namespace {

const folder_prefs* linked_favorites = nullptr;

}  // namespace

void folder_prefs::archive(const archiver& ar) {
    for (std::size_t i = 0; i < folders.size(); ++i) {
        pathspec path(folders[i].path);
        if (ar.exchange_path("fldr" + std::to_string(i), path) && ar.loading()) folders[i].path = path.str();
        ar.exchange_text("fldrn" + std::to_string(i), folders[i].name, favorite_folder::max_name_length);
    }
}

const folder_prefs* favorite_folders() {
    return linked_favorites;
}

void set_favorite_folders(const folder_prefs* favorites) {
    // Only the pointer is kept, so the record must outlive its use here.
    linked_favorites = favorites;
}

}  // namespace quorin
