// The options with which a heightfield format reads or writes. A format derives its own through hf_params_kind:
//
//     struct demo_write_params : hf_params_kind<demo_write_params> {
//         std::string_view type_name() const override { return "demo_write_params"; }
//         void exchange_fields(payload_fields& fields) override {
//             hf_write_params::exchange_fields(fields);
//             fields(n);
//         }
//         std::int32_t n = 0;
//     };
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/archive/persistable_blob.h"

namespace quorin {

class hf_dataset;

// Goes over the fields of a payload, to load them, to store them, or without a file only to add up their sizes.
class payload_fields {
public:
    payload_fields() = default;
    payload_fields(diskfile& file, bool storing, bool swapped = false)
        : file_(&file), storing_(storing), swapped_(swapped) {}

    template <class Number>
    requires std::is_arithmetic_v<Number>
    void operator()(Number& value) { exchange_number(&value, sizeof value); }
    void operator()(bool& value);
    void operator()(std::string& text, std::size_t stored_size);  // padded with NULs

    std::size_t size() const { return size_; }

private:
    void exchange_number(void* value, std::size_t size);

    diskfile* file_ = nullptr;
    bool storing_ = true;
    bool swapped_ = false;
    std::size_t size_ = 0;
};

class hf_io_params : public persistable_blob {
public:
    // The levels that elevations are mapped onto, in a format that has no elevations of its own.
    double span_low = 0;
    double span_high = 0;
    std::uint8_t span_option = 0;  // carried along; nothing interprets it

    virtual bool is_valid() const { return true; }
    void assign(const persistable_blob& other) override;

    // Shows the options dialog. False, with nothing changed, when it is cancelled. `dataset` is the source, or null.
    virtual bool edit(hf_dataset* /*dataset*/) { return true; }

    // The payload is what exchange_fields names, so there is no block for data() to give: it throws code_error.
    virtual void exchange_fields(payload_fields& fields);
    std::size_t payload_size() const override;
    void read_payload(diskfile& file) override;
    void write_payload(diskfile& file) const override;
    void* data() override;
};

class hf_read_params : public hf_io_params {
public:
    std::string_view type_name() const override { return "hf_read_params"; }
};

class hf_write_params : public hf_io_params {
public:
    std::int32_t bits_per_sample = 0;

    std::string_view type_name() const override { return "hf_write_params"; }
    std::string description() const override;
    bool is_valid() const override { return bits_per_sample >= 1 && bits_per_sample <= 64; }
    void assign(const persistable_blob& other) override;
    void exchange_fields(payload_fields& fields) override;
};

// Gives a format's parameters their copying.
template <class Params, class Base = hf_write_params>
class hf_params_kind : public Base {
public:
    using Base::Base;

    void assign(const persistable_blob& other) override {
        if (const auto* same_kind = dynamic_cast<const Params*>(&other))
            static_cast<Params&>(*this) = *same_kind;
        else
            Base::assign(other);
    }
};

}  // namespace quorin
