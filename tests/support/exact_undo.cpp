/*
 * Runs steps on new documents and checks that moving through the journal gives back the states
 * recorded on the way. expect_exact_undo does this under three undo settings; for each,
 * go_back_and_forth or fold_each_step prepares a document, takes the steps, records checkpoints
 * and travels to them with expect_to_reach. The settings live in the shared preferences, so the
 * scope object that changes them has to be alive while the document is edited and moved. The
 * states are compared by differences, which adds bitwise checks to those of doc_state.
 */
#include "support/exact_undo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <deque>
#include <limits>
#include <utility>

#include "document/open_documents.h"
#include "georef/coordsys/simple_coordsys.h"
#include "settings/prefs.h"
#include "support/grids.h"

namespace test {
namespace {

using mesaform::doc;
using mesaform::doc_state;

constexpr int never = std::numeric_limits<int>::max();
constexpr float plenty_of_megabytes = 1024;
constexpr int plenty_of_kilobytes = 1024 * 1024;

class undo_settings_scope {
public:
    undo_settings_scope(int seconds_before_stores, float megabytes_before_folding) {
        mesaform::preferences().undo.max_undo_seconds = seconds_before_stores;
        mesaform::preferences().undo.undo_limit_mb = megabytes_before_folding;
        mesaform::preferences().undo.backing_store_limit_kb = plenty_of_kilobytes;
    }
    ~undo_settings_scope() { mesaform::preferences().undo = previous_; }

private:
    // Initialized before the constructor's body runs, so it copies the settings before they are
    // changed. The destructor puts them back even when an assertion returns early.
    mesaform::dsm_settings previous_ = mesaform::preferences().undo;
};

// Takes up a position in the journal without changing the state.
struct idle_edit : mesaform::doc_edit {
    void perform(doc_state&) override {}
};

void add_idle_edit(doc& document) {
    document.perform_edit(std::make_unique<idle_edit>());
}

void prepare(doc& document, const doc_step& set_up) {
    // An empty function counts as false, which selects make_rough.
    set_up ? set_up(document) : make_rough(document);
    document.clear_undo_buffer();
}

// The position is kept apart from the number of steps, because a step may journal several edits or
// none. The state is held by value, since the document moves on.
struct checkpoint {
    std::size_t steps_taken;
    int position;
    doc_state state;
};

// One edit at a time, so that an edit without a backing store does not keep the others from using theirs.
void expect_to_reach(doc& document, const checkpoint& wanted, const char* how) {
    const int direction = wanted.position < document.journal.position() ? -1 : 1;
    for (int at = document.journal.position(); at != wanted.position; at += direction) {
        document.regress_to(at + direction);
        // Stops the walk at the first wrong position; `at` would otherwise run on without matching
        // the journal.
        ASSERT_EQ(document.journal.position(), at + direction) << how << " failed, and cleared the journal";
    }
    EXPECT_EQ(differences(document, wanted.state), "") << how << " to the state after step " << wanted.steps_taken;
    EXPECT_EQ(slabs_unlike_a_scan(document.hf), "") << how << " to the state after step " << wanted.steps_taken;
}

void go_back_and_forth(const std::vector<doc_step>& steps, const doc_step& set_up) {
    doc document;
    const mesaform::forced_document_scope active(&document);
    prepare(document, set_up);

    // The initial state is always restored by a copy, so the first real edit has to come second.
    add_idle_edit(document);
    std::deque<checkpoint> passed;
    passed.push_back({0, document.journal.position(), document});
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i](document);
        EXPECT_EQ(slabs_unlike_a_scan(document.hf), "") << "after step " << i + 1;
        // A position before the last checkpoint shows that the journal was restarted: with the
        // last one at 5 and the step ending at 2, the recorded positions no longer lead to their
        // states. Checking starts afresh from this step.
        if (document.journal.position() < passed.back().position) {
            passed.clear();  // the step has reset the journal
            add_idle_edit(document);
        }
        passed.push_back({i + 1, document.journal.position(), document});
    }

    // Twice, because an edit may have used something up.
    for (int round = 0; round < 2; ++round) {
        // Newest first, so that each move goes backwards; the first checkpoint is where the
        // document already stands. The next loop takes them oldest first, which leaves the
        // document at the end for the second round.
        for (auto it = passed.rbegin(); it != passed.rend(); ++it) expect_to_reach(document, *it, "Undo");
        for (const checkpoint& each : passed) expect_to_reach(document, each, "Redo");
    }
}

void fold_each_step(const std::vector<doc_step>& steps, const doc_step& set_up) {
    doc document;
    const mesaform::forced_document_scope active(&document);
    prepare(document, set_up);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i](document);
        // Recorded at the initial position although the step has just been journaled further on,
        // because the two idle edits below are to push its edits into the initial state. They
        // change nothing, so that state must equal this one.
        const checkpoint folded{i + 1, mesaform::doc_state_manager::initial_position, document};

        // The journal keeps its two newest edits.
        add_idle_edit(document);
        add_idle_edit(document);
        // A count of two means that only the idle edits are left and the step itself has been
        // folded.
        ASSERT_EQ(document.journal.count(), 2) << "folding step " << i + 1 << " failed";
        expect_to_reach(document, folded, "Undo");
    }
}

bool same_bits(std::span<const float> a, std::span<const float> b) {
    // Comparing floats directly would take 0.0 and -0.0 as equal and a NaN as unlike itself; their
    // bits tell the first two apart and match a NaN with its copy.
    const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
    return std::ranges::equal(a, b, {}, bits, bits);
}

bool same_piece(const doc_state& a, const doc_state& b) {
    if (a.selection.floats_over_other() != b.selection.floats_over_other()) return false;
    // The linked heightfields are read only when both selections float over another one.
    return !a.selection.floats_over_other() ||
           same_bits(a.selection.linked_heightfield().elevations(), b.selection.linked_heightfield().elevations());
}

// With the sign of a zero and any NaN: the renderers skip whole slabs by them.
bool same_slabs(const quorin::heightfield& a, const quorin::heightfield& b) {
    const auto bits = [](quorin::float_range range) {
        return std::pair{std::bit_cast<std::uint32_t>(range.min), std::bit_cast<std::uint32_t>(range.max)};
    };
    if (bits(a.range()) != bits(b.range()) || a.slabs().size() != b.slabs().size()) return false;
    for (std::size_t slab = 0; slab < a.slabs().size(); ++slab) {
        if (bits(a.slabs().get(slab)) != bits(b.slabs().get(slab))) return false;
    }
    return true;
}

std::string limit_texts(const mesaform::hf_elevlimits& limits) {
    // The separators keep neighbouring texts apart: without them "12" and "3" would join to the
    // same string as "1" and "23".
    return limits.max.text + '|' + limits.min.text + '|' + limits.emax.text + '|' + limits.emin.text + '|' +
           limits.vf.text + (limits.vfr ? "|relative" : "|absolute");
}

std::string definition_of(const quorin::heightfield_coordsys& cs) {
    return cs.name + '|' + cs.kind_name() + (cs.has_ground_coordinates() ? cs.wkt() : "");
}

}  // namespace

void make_rough(doc& document, int width, int breadth) {
    quorin::local_hf_coordsys cs;
    // The raster is at least 2 x 2, while the heightfield below keeps the size asked for: a 4 x 1
    // terrain gets a 4 x 2 raster.
    cs.set_raster_size({std::max(width, 2), std::max(breadth, 2)});
    cs.set_spacing_x(1);
    cs.set_spacing_z(1);
    cs.enable_elevation_mapping(true);
    cs.elevation()->set_units(quorin::measurement::meter());

    doc_state content;
    set_posts(content.hf, width, breadth, rough);
    content.set_coordsys(cs);
    document.replace_content(content);
}

std::string differences(const doc_state& a, const doc_state& b) {
    std::string found;
    a.equals(b, found);
    const std::pair<bool, const char*> more_parts[] = {
        {a.hf.work_area() == b.hf.work_area(), "Work area\n"},
        {same_slabs(a.hf, b.hf), "Slabs and range\n"},
        {same_piece(a, b), "Floating piece\n"},
        {a.float_options.elev.text == b.float_options.elev.text, "Floating elevation\n"},
        {limit_texts(a.elev_limits) == limit_texts(b.elev_limits), "Elevation limits\n"},
        {a.water.main_elev.text == b.water.main_elev.text, "Water level\n"},
        {definition_of(*a.coordsys()) == definition_of(*b.coordsys()), "Definition of the coordinate system\n"},
    };
    // Goes through all the parts instead of stopping at the first, so that a failure lists
    // everything that differs.
    for (const auto& [same, line] : more_parts) {
        if (!same) found += line;
    }
    return found;
}

void expect_exact_undo(const std::vector<doc_step>& steps, const doc_step& set_up) {
    {
        SCOPED_TRACE("by replay");
        // No edit takes as long as the largest int in seconds, so none earns a backing store by
        // its duration.
        const undo_settings_scope settings(never, plenty_of_megabytes);
        go_back_and_forth(steps, set_up);
    }
    {
        SCOPED_TRACE("from backing stores");
        // A limit of zero seconds lets even the quickest edit have a backing store.
        const undo_settings_scope settings(0, plenty_of_megabytes);
        go_back_and_forth(steps, set_up);
    }
    SCOPED_TRACE("after folding");
    // A limit of zero megabytes makes the journal fold whatever it may.
    const undo_settings_scope settings(never, 0);
    fold_each_step(steps, set_up);
}

}  // namespace test
