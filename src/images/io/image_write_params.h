// The options with which an image format writes. A format derives its own from write_params_kind:
//
//     struct demo_write_params : write_params_kind<demo_write_params> {
//         demo_write_params() { bpp = 24; }
//         std::string_view type_name() const override { return "demo_write_params"; }
//         bool interlaced = false;
//     };
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "foundation/archive/persistable_blob.h"

namespace quorin {

class image_write_params : public persistable_blob {
public:
    static constexpr std::size_t base_payload_size = 5;

    virtual bool is_valid() const { return bpp >= 1 && bpp <= 64; }
    std::string description() const override;
    void assign(const persistable_blob& other) override;

    // Whether there is an options dialog worth a button.
    virtual bool has_options() const { return true; }

    // Shows that dialog. False, with nothing changed, when it is cancelled. An empty list allows every depth.
    virtual bool edit_options(std::span<const int> /*allowed_depths*/) { return true; }

    // Stored parameters are a header and no more, so reading them keeps the options as they are. The payload's size
    // still counts in the header of a reference that owns them.
    std::size_t payload_size() const override { return base_payload_size; }
    void* data() final { return &bpp; }
    void read_payload(diskfile& file) final;
    void write_header(diskfile& file) const final { write_header_for(file, 0); }
    void write_payload(diskfile&) const final {}

    int bpp = 0;  // of the written file
    bool grayscale = false;
};

// Gives a format's parameters their copying.
template <class Params>
class write_params_kind : public image_write_params {
public:
    void assign(const persistable_blob& other) override {
        if (const auto* same_kind = dynamic_cast<const Params*>(&other))
            static_cast<Params&>(*this) = *same_kind;
        else
            image_write_params::assign(other);
    }
};

}  // namespace quorin
