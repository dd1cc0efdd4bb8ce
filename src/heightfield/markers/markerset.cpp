/*
 * Keeps markers in an ordered vector that owns them, while each marker stores its own position.
 * That index makes membership tests and neighbour lookups possible without a search, so append and
 * the removals must keep it equal to the position. Text is written by to_text and read by a parser
 * context, which calls back into new_marker and append; assign uses the same two functions, and
 * archive uses the text form.
 */
#include "heightfield/markers/markerset.h"

#include <algorithm>
#include <utility>

#include "foundation/text/number_text.h"
#include "heightfield/markers/marker_parser.h"

namespace quorin {

// A marker of another set fails holds, because the address found at its index is not its own. For
// the last marker, at is asked for one past the end and gives null.
marker* markerset::next(const marker& member) const {
    return holds(member) ? at(member.index_in_set_ + 1) : nullptr;
}

marker* markerset::prev(const marker& member) const {
    return holds(member) && member.index_in_set_ > 0 ? at(member.index_in_set_ - 1) : nullptr;
}

int markerset::count_selected(bool selected) const {
    return static_cast<int>(std::ranges::count(markers_, selected, &marker::is_selected));
}

// Order counts: the same markers in another order are not equal.
bool markerset::equals(const markerset& other) const {
    return std::ranges::equal(markers_, other.markers_, [](const auto& a, const auto& b) { return a->equals(*b); });
}

bool markerset::is_consistent() const {
    return std::ranges::all_of(markers_, &marker::is_valid);
}

std::size_t markerset::memory_used() const {
    constexpr std::size_t own_bytes = 32;
    std::size_t bytes = own_bytes;
    for (const auto& each : markers_) bytes += each->memory_used();
    return bytes;
}

std::unique_ptr<marker> markerset::new_marker() const {
    return std::make_unique<marker>();
}

// The size before the insertion is the position that the marker is about to take. `added` must not
// be null.
marker& markerset::append(std::unique_ptr<marker> added) {
    added->index_in_set_ = markers_.size();
    return *markers_.emplace_back(std::move(added));
}

marker* markerset::remove(const marker& member) {
    if (!holds(member)) return nullptr;
    // Erasing destroys `member`, so its index is copied first. Removing index 1 of 4 turns the old
    // 2 and 3 into 1 and 2, and the old 2 is returned; removing the last gives null.
    const std::size_t index = member.index_in_set_;
    markers_.erase(markers_.begin() + static_cast<std::ptrdiff_t>(index));
    renumber_from(index);
    return at(index);
}

void markerset::remove_if(const std::function<bool(const marker&)>& unwanted) {
    std::erase_if(markers_, [&](const auto& each) { return unwanted(*each); });
    // Markers shift during the pass, so their stored indices are stale until this has run.
    renumber_from(0);
}

void markerset::renumber_from(std::size_t index) {
    for (; index < markers_.size(); ++index) markers_[index]->index_in_set_ = index;
}

void markerset::assign(const markerset& other) {
    // Without this test, clear would destroy the markers that are about to be copied.
    if (&other == this) return;
    clear();
    for (const auto& original : other) {
        std::unique_ptr<marker> copy = new_marker();
        copy->assign(*original);
        // Appending comes after the copying, so the index is set last and belongs to this set.
        append(std::move(copy));
    }
}

void markerset::select_all(bool selected) {
    for (const auto& each : markers_) each->set_selected(selected);
}

std::string markerset::to_text(bool only_selected) const {
    std::string text;
    for (const auto& each : markers_) {
        if (only_selected && !each->is_selected()) continue;
        text += "mark { \n";
        each->append_text(text);
        text += "}\n";
    }
    return text;
}

void markerset::from_text(std::string_view text) {
    new_parser_context()->run(text);
}

std::unique_ptr<markerset_parser_context> markerset::new_parser_context() {
    return std::make_unique<markerset_parser_context>(*this);
}

void markerset::archive(const archiver& ar) {
    std::string text = ar.storing() ? to_text() : std::string();
    ar.exchange_string("", text);
    if (ar.loading()) from_text(text);
}

property_value markerset::get_property(std::string_view name) const {
    return name == "count" ? count() : generic_object::get_property(name);
}

generic_object* markerset::find_child(std::string_view name) {
    // Text that is not a number becomes -1 and goes to the base class, as does an index past the
    // end: with 3 markers, "2" finds the last one and "3" does not.
    const int index = is_number_text(name) ? parse_int(name) : -1;
    return index >= 0 && index < count() ? at(index) : generic_object::find_child(name);
}

}  // namespace quorin
