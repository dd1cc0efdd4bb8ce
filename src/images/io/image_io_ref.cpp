/*
 * Keeps the write parameters of an image reference in step with its format. The registry supplies
 * default parameters of the right class; a copy then assigns the other's values to them, while an
 * output reference starts afresh at each choice of format. A format that is not registered or has
 * no write options gives null parameters.
 */
#include "images/io/image_io_ref.h"

#include "images/io/image_formats.h"

namespace quorin {
namespace {

std::unique_ptr<image_write_params> default_params_of(data_format_id id) {
    const image_format* format = image_formats::instance().find(id);
    return format ? format->default_params() : nullptr;
}

}  // namespace

image_io_ref& image_io_ref::operator=(const image_io_ref& other) {
    // The parameters are copied before this reference changes, so assigning it to itself works and
    // a failed copy leaves it as it was.
    auto copied = other.params() ? default_params_of(other.format()) : nullptr;
    if (copied) copied->assign(*other.params());
    assign_location(other);
    set_params(std::move(copied));
    return *this;
}

void image_io_ref::set_pathspec(const pathspec& path) {
    io_ref::set_pathspec(path);
    set_format(image_formats::id_from_extension(path.extension()));
}

image_write_params* image_io_ref::write_params() const {
    return dynamic_cast<image_write_params*>(params());
}

void image_output_ref::set_pathspec(const pathspec& path) {
    // This throws on an unknown extension before the parameters are reset, so the old ones stay
    // with the old format.
    image_io_ref::set_pathspec(path);
    reset_params();
}

void image_output_ref::select_format(data_format_id format) {
    set_format(format);
    reset_params();
}

void image_output_ref::reset_params() {
    set_params(default_params_of(format()));
}

bool image_output_ref::is_usable() const {
    const image_format* own = image_formats::instance().find(format());
    if (!own || !image_io_ref::is_usable()) return false;
    // A format without options is asked for null here because the base accepts_params agrees to
    // anything.
    return own->default_params() ? own->accepts_params(params()) : params() == nullptr;
}

}  // namespace quorin
