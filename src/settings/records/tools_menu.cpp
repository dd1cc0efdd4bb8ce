/*
 * Holds the menu's commands in the order shown and checks each index before it is used. Commands
 * are exchanged as a count and then one nested object for each, named by its position, so moving
 * or removing one changes the names under which later ones are stored.
 */
#include "settings/records/tools_menu.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "foundation/text/encoding.h"

namespace mesaform {
namespace {

// The limit is in encoded bytes, not characters, so the text is encoded up to the limit and
// decoded again. A name of 70 plain letters comes back with its first 64.
void exchange_cut_text(const quorin::archiver& ar, std::string_view name, std::string& text, std::size_t limit) {
    if (ar.exchange_string(name, text)) text = quorin::decode_text(quorin::encode_text(text, limit));
}

}  // namespace

void tool_command::archive(const quorin::archiver& ar) {
    ar.exchange_bool("copy", copy);
    exchange_cut_text(ar, "name", name, max_name_length);
    ar.exchange_path("exe", exe, quorin::archiver::longer_path::cut);
    exchange_cut_text(ar, "args", args, max_args_length);
    ar.exchange_path("dir", dir, quorin::archiver::longer_path::cut);
}

void tools_menu::check_index(std::size_t index) const {
    if (index >= commands_.size()) throw quorin::range_error();
}

const tool_command& tools_menu::get(std::size_t index) const {
    check_index(index);
    return commands_[index];
}

void tools_menu::assign(std::size_t index, const tool_command& command) {
    check_index(index);
    commands_[index] = command;
}

void tools_menu::remove(std::size_t index) {
    check_index(index);
    commands_.erase(commands_.begin() + static_cast<std::ptrdiff_t>(index));
}

// With three commands, index 2 is valid but has no next one and throws invalid_argument. In an
// empty menu the index check throws first.
void tools_menu::swap_with_next(std::size_t index) {
    check_index(index);
    if (index + 1 == commands_.size()) throw quorin::invalid_argument();
    std::swap(commands_[index], commands_[index + 1]);
}

void tools_menu::swap_with_previous(std::size_t index) {
    check_index(index);
    // This must precede the subtraction, since an unsigned 0 less 1 would wrap round to the
    // largest index.
    if (index == 0) throw quorin::invalid_argument();
    swap_with_next(index - 1);
}

void tools_menu::archive(const quorin::archiver& ar) {
    auto count = static_cast<std::int32_t>(commands_.size());
    ar.exchange("count", count);
    // A count of -5 gives no commands and one of 5000 gives 1000. The negative is removed before
    // the cast, which would make it huge. Old commands are replaced by blank ones, so none of
    // their values survive the load.
    if (ar.loading()) commands_.assign(std::min(static_cast<std::size_t>(std::max(count, 0)), max_count), {});
    for (std::size_t i = 0; i < commands_.size(); ++i) ar.exchange_object(std::to_string(i) + '_', commands_[i]);
}

}  // namespace mesaform
