// Names an outside source or destination of data: a path, the format that reads or writes it, and that format's
// parameters. The image and heightfield kinds derive from it, and know how to tell a format from a path.
#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "foundation/archive/persistable_blob.h"
#include "foundation/datasets/data_format_id.h"
#include "foundation/files/pathspec.h"

namespace quorin {

class io_ref : public persistable_blob {
public:
    io_ref() = default;
    io_ref(pathspec path, data_format_id format) : path_(std::move(path)), format_(format) {}

    // Only a kind can copy parameters, by asking the format for new ones.
    io_ref(io_ref&&) = default;
    io_ref& operator=(io_ref&&) = default;

    const pathspec& path() const { return path_; }
    data_format_id format() const { return format_; }
    virtual bool is_usable() const { return path_.is_valid() && format_ != data_format_id::none; }

    // The kinds also derive the format from the path.
    virtual void set_pathspec(const pathspec& path) { path_ = path; }

    // These leave the parameters alone.
    void set_format(data_format_id format) { format_ = format; }
    void set_location(const pathspec& path, data_format_id format);
    void assign_location(const io_ref& other) { set_location(other.path_, other.format_); }
    void assign(const persistable_blob& other) override;

    persistable_blob* params() const { return params_.get(); }
    void set_params(std::unique_ptr<persistable_blob> params) { params_ = std::move(params); }

    // The stored payload is the format, a 0 byte, the path's length and bytes, and the parameters' blob if there is
    // one. That is read only into parameters attached beforehand.
    std::string_view type_name() const override { return "quorin_io_ref"; }
    void read_payload(diskfile& file) override;
    void write_payload(diskfile& file) const override;

    // Less than what is written, and stored files have it so: never skip a reference by its size.
    std::size_t payload_size() const override;

    void* data() override;  // there is no such block: throws code_error

private:
    pathspec path_;
    data_format_id format_ = data_format_id::none;
    std::unique_ptr<persistable_blob> params_;
};

}  // namespace quorin
