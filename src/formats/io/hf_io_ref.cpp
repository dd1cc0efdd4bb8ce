/*
 * Ties a location and a format id to parameters that the registered format makes. A copy has its
 * own parameter object made and filled by assign, instead of sharing the other's. An output
 * reference also remakes its parameters each time its path is set, so they are back at the
 * defaults even if the format stays the same.
 */
#include "formats/io/hf_io_ref.h"

#include <utility>

#include "formats/io/hf_formats.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/text_utilities.h"

namespace quorin {
namespace {

// Only the picture formats have extensions of their own; the others share theirs, or have none.
constexpr std::pair<std::string_view, data_format_id> extensions[] = {
    {"tga", data_format_id::tga}, {"tif", data_format_id::tiff}, {"tiff", data_format_id::tiff},
    {"gif", data_format_id::gif}, {"png", data_format_id::png},  {"bmp", data_format_id::bmp}};

const hf_format* format_of(data_format_id id) {
    return hf_formats::instance().find(id);
}

}  // namespace

void hf_io_ref::set_pathspec(const pathspec& path) {
    io_ref::set_pathspec(path);
    const std::string_view extension = path.extension();
    for (const auto& [known, id] : extensions) {
        // Case is ignored, so "TIF" and "tiff" both give the TIFF format.
        if (equals_nocase(extension, known)) return set_format(id);
    }
    throw general_error("cannot determine filetype");
}

void hf_io_ref::copy_from(const hf_io_ref& other) {
    assign_location(other);
    // The location has to be taken over first, because reset_params asks its format for the new
    // object. If that format is unknown or has no options, the parameters stay null.
    set_params(nullptr);
    if (!other.params()) return;
    reset_params();
    if (params()) params()->assign(*other.params());
}

hf_input_ref& hf_input_ref::operator=(const hf_input_ref& other) {
    if (&other != this) copy_from(other);
    return *this;
}

void hf_input_ref::reset_params() {
    // An unknown id leaves null parameters here instead of throwing.
    const hf_format* format = format_of(this->format());
    set_params(format ? format->new_read_params() : nullptr);
}

hf_output_ref& hf_output_ref::operator=(const hf_output_ref& other) {
    if (&other != this) copy_from(other);
    return *this;
}

void hf_output_ref::set_pathspec(const pathspec& path) {
    // The parameters follow the format even when the extension tells none.
    try {
        hf_io_ref::set_pathspec(path);
    } catch (...) {
        // Makes them for whichever format the reference has at this point, then lets the exception
        // go on.
        reset_params();
        throw;
    }
    reset_params();
}

void hf_output_ref::reset_params() {
    const hf_format* format = format_of(this->format());
    set_params(format ? format->new_write_params() : nullptr);
}

bool hf_output_ref::is_usable() const {
    const hf_format* format = format_of(this->format());
    if (!format || !hf_io_ref::is_usable()) return false;
    // The object is made only to learn whether the format has options, and dropped at once. A
    // format with options judges the parameters itself; one without them must have been given
    // none.
    if (format->new_write_params()) return format->accepts_write_params(params());
    return params() == nullptr;
}

}  // namespace quorin
