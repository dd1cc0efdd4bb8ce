// One type of image file: its names, what it can hold, and the maker of its datasets and write parameters.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "foundation/datasets/data_format_id.h"
#include "foundation/files/pathspec.h"
#include "images/io/image_write_params.h"

namespace quorin {

class image_dataset;

struct image_format_info {
    data_format_id id = data_format_id::none;
    std::string extension;    // the usual one, in lower case and without the dot; may be empty
    std::string filter;       // "*.tif;*.tiff"
    std::string description;  // for lists
    std::string long_description;
    access_mode access = access_mode::read_only;
    bool is_folder = false;  // an image is a folder, not a file
    bool has_alpha = false;
    bool has_palette = false;
    bool is_hdr = false;        // keeps colours beyond 0..1
    bool is_grey_only = false;  // is handed the luminance as floats, whatever its parameters say

    bool can_read() const { return access != access_mode::write_only; }
    bool can_write() const { return access != access_mode::read_only; }
};

class image_format : public image_format_info {
public:
    explicit image_format(image_format_info info) : image_format_info(std::move(info)) {}
    virtual ~image_format() = default;
    image_format(const image_format&) = delete;
    image_format& operator=(const image_format&) = delete;

    // A dataset for the path, still closed.
    std::unique_ptr<image_dataset> open(const pathspec& path) const;

    // Null when the format has no write options.
    virtual std::unique_ptr<image_write_params> default_params() const { return nullptr; }
    virtual bool accepts_params(const persistable_blob* /*params*/) const { return true; }

protected:
    virtual std::unique_ptr<image_dataset> new_dataset() const = 0;
};

// A format that writes with `Params`.
template <class Params, class Base = image_format>
class format_with_params : public Base {
public:
    using Base::Base;

    std::unique_ptr<image_write_params> default_params() const override { return std::make_unique<Params>(); }
    bool accepts_params(const persistable_blob* params) const override {
        return dynamic_cast<const Params*>(params) != nullptr;
    }
};

// A format that is no more than its description, its dataset and its parameters.
template <class Dataset, class Params>
class codec_format : public format_with_params<Params> {
public:
    using format_with_params<Params>::format_with_params;

protected:
    std::unique_ptr<image_dataset> new_dataset() const override { return std::make_unique<Dataset>(); }
};

}  // namespace quorin
