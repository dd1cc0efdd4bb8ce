/*
 * Keeps the formats in a vector and finds one by a linear search for its id. As add refuses an id
 * that is taken, a search has one answer at most. The pointers and references handed out last
 * until the format is removed.
 */
#include "formats/io/hf_formats.h"

#include <algorithm>
#include <cstddef>

#include "foundation/errors/exceptions.h"

namespace quorin {
namespace {

std::vector<data_format_id> ids_that(const hf_formats& registry, bool (hf_format_info::*can)() const) {
    std::vector<data_format_id> ids;
    for (const auto& format : registry.all())
        if ((*format.*can)()) ids.push_back(format->id);
    return ids;
}

}  // namespace

// The order in which a vector destroys its elements is not specified, so they are popped one by
// one.
hf_formats::~hf_formats() {
    while (!formats_.empty()) formats_.pop_back();
}

hf_formats& hf_formats::instance() {
    static hf_formats registry;
    // Runs once, at the first call. register_all must not call instance() itself, which would
    // enter this initialisation again.
    [[maybe_unused]] static const bool filled = [] {
        registry.register_all();
        return true;
    }();
    return registry;
}

void hf_formats::add(std::unique_ptr<hf_format> format) {
    if (find(format->id)) throw general_error("duplicate dataformat ID");
    formats_.push_back(std::move(format));
}

void hf_formats::remove_all(hf_format_kind kind) {
    // Going down from the end, an erase moves only formats that have been looked at already, so
    // none is skipped.
    for (auto at = formats_.size(); at-- > 0;)
        if (formats_[at]->kind() == kind) formats_.erase(formats_.begin() + static_cast<std::ptrdiff_t>(at));
}

std::vector<data_format_id> hf_formats::readable_ids() const {
    return ids_that(*this, &hf_format_info::can_read);
}

std::vector<data_format_id> hf_formats::writable_ids() const {
    return ids_that(*this, &hf_format_info::can_write);
}

const hf_format* hf_formats::find(data_format_id id) const {
    const auto found = std::ranges::find(formats_, id, &hf_format_info::id);
    return found == formats_.end() ? nullptr : found->get();
}

const hf_format& hf_formats::get(data_format_id id) const {
    const hf_format* format = find(id);
    if (!format) throw general_error("unknown format");
    return *format;
}

}  // namespace quorin
