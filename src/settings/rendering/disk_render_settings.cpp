/*
 * Exchanges the settings of the last raytrace to disk with an archive, and rebuilds the image
 * reference from its path, the only part of it that is stored.
 */
#include "settings/rendering/disk_render_settings.h"

#include "foundation/errors/exceptions.h"

namespace mesaform {
namespace {

// A path that names no format must not keep its document from opening.
quorin::image_output_ref output_for(const quorin::pathspec& path) {
    try {
        return quorin::image_output_ref(path);
    } catch (const quorin::general_error&) {
        return {path, quorin::data_format_id::none};
    }
}

}  // namespace

void disk_render_settings::archive(const quorin::archiver& ar) {
    quorin::pathspec path = output.path();
    ar.exchange_path("f", path);
    // An unchanged path leaves output alone, so a format that it already carries is not derived
    // anew.
    if (path != output.path()) output = output_for(path);

    ar.exchange("w", width);
    ar.exchange("h", height);
    ar.exchange_bool("bu", bottom_up);
    ar.exchange_bool("part", partial);
    ar.exchange("y1", first_row);
    ar.exchange("y2", last_row);
    ar.exchange_bool("min", minimize);
}

}  // namespace mesaform
