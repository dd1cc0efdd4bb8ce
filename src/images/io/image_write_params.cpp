/*
 * Describes and copies the options that image formats share, and checks their stored form.
 */
#include "images/io/image_write_params.h"

#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"

namespace quorin {

std::string image_write_params::description() const {
    return format_text("Quality: %d bpp%s\n", bpp, grayscale ? " (grayscale)" : "");
}

void image_write_params::assign(const persistable_blob& other) {
    persistable_blob::assign(other);
    // Parameters of another format still pass on these two options; other blobs give only what the
    // base class takes.
    if (const auto* params = dynamic_cast<const image_write_params*>(&other)) {
        bpp = params->bpp;
        grayscale = params->grayscale;
    }
}

void image_write_params::read_payload(diskfile&) {
    // write_header stores a size of 0, so anything else is rejected.
    if (stored_size() != 0) throw bad_fileitem();
}

}  // namespace quorin
