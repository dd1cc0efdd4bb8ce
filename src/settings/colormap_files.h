// The colour maps that the user can choose from, and the text files that define them:
//
//     colorformat byte
//     colormap_begin
//         name "Dunes"
//         entry 0.0   150 100  60
//         entry 1.0   250 230 190
//     colormap_end
//
// The head of colormaps.txt describes the keywords.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/files/pathspec.h"
#include "images/color_maps/colormap.h"

namespace mesaform {

inline constexpr std::string_view user_colormaps_file_name = "colormaps_user.txt";

struct colormap_file_error : quorin::text_parser_exception {
    quorin::pathspec file;
    std::string line_text;  // its beginning; may be empty

    std::string report() const;  // for a message box
};

// Appends the file's maps and sorts the list by name. After a colormap_file_error the list holds the maps that were
// complete.
void parse_colormap_file(const quorin::pathspec& path, std::vector<quorin::colormap>& maps);

// " Default", which runs between the two colours of the preferences.
quorin::colormap default_colormap();

// The default map, those of colormaps.txt and, if there is such a file, those of colormaps_user.txt.
std::vector<quorin::colormap> load_colormaps();

// The first of those that has exactly this name, or else the first of all.
quorin::colormap find_colormap(std::string_view name);

}  // namespace mesaform
