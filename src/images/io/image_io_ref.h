// References to image files: a path, its format and, for output, that format's write parameters.
#pragma once

#include "foundation/datasets/io_ref.h"

namespace quorin {

class image_write_params;

class image_io_ref : public io_ref {
public:
    image_io_ref() = default;
    image_io_ref(const pathspec& path, data_format_id format) : io_ref(path, format) {}

    // A copy has parameters of its own.
    image_io_ref(const image_io_ref& other) : io_ref() { *this = other; }
    image_io_ref& operator=(const image_io_ref& other);
    image_io_ref(image_io_ref&&) = default;
    image_io_ref& operator=(image_io_ref&&) = default;

    // Takes the format from the extension. An unknown one throws general_error, leaving the new path and the old
    // format.
    void set_pathspec(const pathspec& path) override;

    image_write_params* write_params() const;  // null when there are none
};

class image_input_ref : public image_io_ref {
public:
    using image_io_ref::image_io_ref;
    image_input_ref() = default;
    explicit image_input_ref(const pathspec& path) { set_pathspec(path); }
};

// Whatever chooses its format here also gives it that format's default parameters.
class image_output_ref : public image_io_ref {
public:
    image_output_ref() = default;
    explicit image_output_ref(const pathspec& path) { image_output_ref::set_pathspec(path); }
    image_output_ref(const pathspec& path, data_format_id format) : image_io_ref(path, format) { reset_params(); }

    void set_pathspec(const pathspec& path) override;
    void select_format(data_format_id format);
    void reset_params();

    bool is_usable() const override;  // the parameters must be the format's too
};

}  // namespace quorin
