// The registry of heightfield formats. A new built-in one takes one line in builtin/register_all.cpp.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "formats/io/hf_format.h"

namespace quorin {

class hf_formats {
public:
    hf_formats() = default;
    ~hf_formats();  // the last format goes first

    // The program's one registry. It has the built-in formats from the start; plug-ins add theirs.
    static hf_formats& instance();

    void register_all();
    void add(std::unique_ptr<hf_format> format);  // throws general_error "duplicate dataformat ID"
    // Takes every format of that kind out, last first. Their datasets must be closed.
    void remove_all(hf_format_kind kind);

    // All in the order of registration.
    const std::vector<std::unique_ptr<hf_format>>& all() const { return formats_; }
    std::vector<data_format_id> readable_ids() const;
    std::vector<data_format_id> writable_ids() const;

    const hf_format* find(data_format_id id) const;  // null when there is none
    const hf_format& get(data_format_id id) const;   // throws general_error "unknown format"

private:
    std::vector<std::unique_ptr<hf_format>> formats_;
};

}  // namespace quorin
