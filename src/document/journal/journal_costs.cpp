// What a journal costs in time and in memory, and its report of both.
#include "document/journal/doc_state_manager.h"
#include "foundation/system/clocks.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"

namespace mesaform {
namespace {

std::string bytes_text(std::size_t count) {
    return quorin::format_byte_count(count, 0, 2, ',');
}

std::string duration_text(float seconds) {
    return quorin::format_duration(seconds, true);
}

}  // namespace

// Both ends count, and a range whose last lies before its first costs 0, as time_of(0, -1) does
// for the initial position.
float doc_state_manager::time_of(int first, int last) const {
    float seconds = 0;
    for (int index = first; index <= last; ++index) seconds += edit_at(index).duration;
    return seconds;
}

// Going back sums the edits from 0 again, going forward just those not yet applied. At position 5,
// target 3 sums edits 0 to 3, target 7 sums 6 and 7, and target 5 sums nothing.
float doc_state_manager::replay_estimate(int target) const {
    return time_of(target < position_ ? 0 : position_ + 1, target);
}

bool doc_state_manager::all_have_backing_store(int target) const {
    // The target's own edit stays applied, so it needs no store. For a target at or past the
    // position the loop never runs and the answer is true, so time_to has to ask about the
    // direction first.
    for (int index = position_; index > target; --index) {
        if (!edit_at(index).has_backing_store()) return false;
    }
    return true;
}

float doc_state_manager::time_to(int target) const {
    return target < position_ && all_have_backing_store(target) ? 0 : replay_estimate(target);
}

std::size_t doc_state_manager::journal_memory() const {
    // The object's size includes initial_, which comes off here so that initial_memory() alone
    // stands for it.
    std::size_t bytes = sizeof *this - sizeof initial_ + initial_memory();
    for (const auto& edit : edits_) bytes += edit->memory_used();
    for (const quorin::slab_ranges& slabs : slabs_after_) bytes += slabs.memory_usage();
    return bytes;
}

void doc_state_manager::describe(std::string& text) const {
    using quorin::format_text;
    text += format_text("Number of queue elements:\t%d\r\n", count());
    text += format_text("Current queue position:\t%d\r\n", position_);
    text += "Initial state memory usage:\t" + bytes_text(initial_memory()) + "\r\n";
    text += "Queue memory usage:\t" + bytes_text(journal_memory() - initial_memory()) + "\r\n";
    if (empty()) return;

    if (can_undo()) text += "Time required for an Undo:\t" + duration_text(undo_time()) + "\r\n\r\n";
    text += "Queue contents (newest to oldest):\r\n";
    // At the initial position no line gets the bullet, since the index stops at 0.
    for (int index = count() - 1; index >= 0; --index) {
        const doc_edit& edit = edit_at(index);
        text += format_text("    %s%s (%s, %s)\r\n", index == position_ ? "• " : "", edit.title.c_str(),
                            duration_text(edit.duration).c_str(), bytes_text(edit.memory_used()).c_str());
    }
}

}  // namespace mesaform
