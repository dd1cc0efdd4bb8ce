/*
 * Measures, stores and loads parameters through a single list of fields, exchange_fields, which
 * payload_fields goes over in one of three modes. As the same list serves them all, the payload's
 * size and layout stay in step. The order of the calls is the order in the file, with the base's
 * fields first.
 */
#include "formats/io/hf_io_params.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "foundation/files/byte_order.h"
#include "foundation/files/diskfile.h"
#include "foundation/text/format_text.h"

namespace quorin {

void payload_fields::exchange_number(void* value, std::size_t size) {
    // Counted in every mode, and before the test for a file, since counting is all that happens
    // without one.
    size_ += size;
    if (!file_) return;
    if (storing_) {
        file_->write_block(value, size);
        return;
    }
    file_->read_block(value, size);
    // Swapping applies to loading only; numbers are stored in the machine's own order.
    if (swapped_) swap_array(value, 1, static_cast<int>(8 * size));
}

void payload_fields::operator()(bool& value) {
    // Takes one byte in the file whatever the size of bool, and any byte but 0 loads as true.
    std::uint8_t stored = value ? 1 : 0;
    (*this)(stored);
    value = stored != 0;
}

void payload_fields::operator()(std::string& text, std::size_t stored_size) {
    size_ += stored_size;
    if (!file_) return;
    if (storing_) {
        // A text of exactly stored_size fits and is stored without a closing NUL.
        if (text.size() > stored_size) throw length_error();
        std::string padded = text;
        padded.resize(stored_size, '\0');
        file_->write_block(padded.data(), stored_size);
        return;
    }
    text = file_->read_bytes(stored_size).c_str();  // up to the first NUL
}

void hf_io_params::assign(const persistable_blob& other) {
    persistable_blob::assign(other);
    // Parameters of another kind still pass on these three fields, as from reading to writing
    // ones; any other blob leaves them alone.
    if (const auto* params = dynamic_cast<const hf_io_params*>(&other)) {
        span_low = params->span_low;
        span_high = params->span_high;
        span_option = params->span_option;
    }
}

void hf_io_params::exchange_fields(payload_fields& fields) {
    fields(span_low);
    fields(span_high);
    fields(span_option);
}

std::size_t hf_io_params::payload_size() const {
    payload_fields sizes;
    const_cast<hf_io_params*>(this)->exchange_fields(sizes);  // only counts
    return sizes.size();
}

void hf_io_params::read_payload(diskfile& file) {
    // Checked before a field is touched. The sizes add up without padding: hf_write_params takes 8
    // + 8 + 1 + 4 = 21 bytes.
    if (stored_size() != payload_size()) throw bad_fileitem();
    payload_fields fields(file, false);
    exchange_fields(fields);
}

void hf_io_params::write_payload(diskfile& file) const {
    payload_fields fields(file, true);
    const_cast<hf_io_params*>(this)->exchange_fields(fields);  // storing reads the fields only
}

void* hf_io_params::data() {
    throw code_error{0};
}

std::string hf_write_params::description() const {
    return format_text("Quality: %d bpp\n", bits_per_sample);
}

void hf_write_params::assign(const persistable_blob& other) {
    hf_io_params::assign(other);
    if (const auto* params = dynamic_cast<const hf_write_params*>(&other)) bits_per_sample = params->bits_per_sample;
}

void hf_write_params::exchange_fields(payload_fields& fields) {
    hf_io_params::exchange_fields(fields);
    fields(bits_per_sample);
}

}  // namespace quorin
