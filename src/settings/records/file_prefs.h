// Preferences about files: reloading them, and the formats and folders last used to import and export.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/archive/archivable.h"
#include "foundation/datasets/data_format_id.h"
#include "foundation/files/pathspec.h"

namespace mesaform {

// What happens when another program changes a file that is in use.
struct file_prefs : quorin::archivable {
    bool reload_documents = true;
    bool reload_textures = true;
    bool confirm_reloads = true;

    void archive(const quorin::archiver& ar) override;
};

struct bitmap_prefs : quorin::archivable {
    quorin::data_format_id format = quorin::data_format_id::bmp;
    bool sort_grey_palettes = true;

    void archive(const quorin::archiver& ar) override;
};

// The program that opens HTML files in place of the desktop's own.
struct browser_settings : quorin::archivable {
    static constexpr std::size_t max_arguments_length = 80;  // in stored bytes

    bool use_browser = false;
    quorin::pathspec program;
    std::string arguments;

    void archive(const quorin::archiver& ar) override;
};

// A heightfield file that was last read or written. The preferences store its format alone.
struct remembered_hf_ref {
    quorin::data_format_id format = quorin::data_format_id::binary_terrain;
    quorin::pathspec path;
};

struct import_prefs : quorin::archivable {
    static constexpr std::size_t max_colormap_name_length = 63;

    std::string colormap_name;
    std::int32_t unit_category = 0;
    std::int32_t subarea_threshold = 1024;  // an import of more pixels offers to take a part
    remembered_hf_ref source;

    void archive(const quorin::archiver& ar) override;
};

struct hf_export_prefs : quorin::archivable {
    remembered_hf_ref destination;

    void archive(const quorin::archiver& ar) override;
};

struct conversion_prefs : quorin::archivable {
    remembered_hf_ref source;
    remembered_hf_ref destination{quorin::data_format_id::mesaform, {}};

    void archive(const quorin::archiver& ar) override;
};

struct scene_export_prefs : quorin::archivable {
    std::int32_t large_scene_bytes = 4 * 1024 * 1024;  // the user is asked before a larger one is exported
    quorin::pathspec povray_folder;
    quorin::pathspec rib_folder;
    quorin::pathspec vrml_folder;
    quorin::pathspec polyray_folder;

    void archive(const quorin::archiver& ar) override;
};

}  // namespace mesaform
