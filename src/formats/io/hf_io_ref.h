// References to heightfield files: a path, its format, and that format's read or write parameters.
#pragma once

#include "formats/io/hf_io_params.h"
#include "foundation/datasets/io_ref.h"

namespace quorin {

class hf_io_ref : public io_ref {
public:
    using io_ref::io_ref;

    // Takes the format from the extension, which tells only the picture formats. Any other throws general_error
    // "cannot determine filetype", leaving the new path and the old format. set_location names the format itself.
    void set_pathspec(const pathspec& path) override;

    hf_io_params* hf_params() const { return dynamic_cast<hf_io_params*>(params()); }  // null when there are none

    // Takes the format's default parameters, or none.
    virtual void reset_params() = 0;

protected:
    void copy_from(const hf_io_ref& other);
};

// Both kinds start without parameters. A copy has parameters of its own.

class hf_input_ref : public hf_io_ref {
public:
    using hf_io_ref::hf_io_ref;
    hf_input_ref() = default;
    hf_input_ref(const hf_input_ref& other) : hf_io_ref() { copy_from(other); }
    hf_input_ref& operator=(const hf_input_ref& other);

    void reset_params() final;
};

class hf_output_ref : public hf_io_ref {
public:
    using hf_io_ref::hf_io_ref;
    hf_output_ref() = default;
    hf_output_ref(const hf_output_ref& other) : hf_io_ref() { copy_from(other); }
    hf_output_ref& operator=(const hf_output_ref& other);

    void set_pathspec(const pathspec& path) override;  // also resets the parameters
    void reset_params() final;
    bool is_usable() const override;  // the parameters must suit the format too
};

// Remembers each format's parameters while the user tries others.
class hf_io_refs_interface {
public:
    virtual ~hf_io_refs_interface() = default;

    // With the format's defaults until others are remembered. They throw general_error "unknown format".
    virtual const hf_input_ref& input_ref_for(data_format_id format) = 0;
    virtual const hf_output_ref& output_ref_for(data_format_id format) = 0;

    virtual void remember_input_ref(const hf_input_ref& reference) = 0;
    virtual void remember_output_ref(const hf_output_ref& reference) = 0;
};

}  // namespace quorin
