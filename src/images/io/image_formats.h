// The registry of image formats. A new one takes one line in register_all.cpp.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/datasets/data_format_id.h"
#include "images/io/image_format.h"

namespace quorin {

class image_formats {
public:
    // The program's one registry. It is filled when it is first asked for.
    static image_formats& instance();

    void register_all();

    // Takes its place in the order in which formats are listed; one that has none there comes last.
    void add(std::unique_ptr<image_format> format);
    void remove(data_format_id id);

    const std::vector<std::unique_ptr<image_format>>& all() const { return formats_; }
    std::vector<data_format_id> readable_ids() const;
    std::vector<data_format_id> writable_ids() const;

    const image_format* find(data_format_id id) const;  // null when there is none

    // By the id, and failing that by the extension. Both throw general_error when nothing fits.
    const image_format& find_for_file(std::string_view extension, data_format_id id) const;
    static data_format_id id_from_extension(std::string_view extension);

private:
    std::vector<std::unique_ptr<image_format>> formats_;
};

}  // namespace quorin
