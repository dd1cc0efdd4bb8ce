// The accessors and selection helpers over the host's heightfield slots.
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "fake_host.h"
#include "sdk/core/heightfield_access.h"
#include "sdk/core/host_table.h"
#include "sdk/core/measurements.h"
#include "sdk/core/selection_helpers.h"

using namespace mesaform::sdk;

namespace {

// Turns a thrown host code into a value that EXPECT_EQ can compare. MSF_OK means nothing was
// thrown; exceptions of other types pass through and fail the test.
MSF_ERRCODE thrown_code(auto&& work) {
    try {
        work();
    } catch (MSF_ERRCODE code) {
        return code;
    }
    return MSF_OK;
}

// Each post holds column + 10 x row, so a value names its place: 12 is the post at (2, 1), and the
// whole range is 0 to 23.
class accessors : public testing::Test {
protected:
    accessors() {
        for (int32_t row = 0; row < 3; ++row)
            for (int32_t column = 0; column < 4; ++column) host.document.at(column, row) = float(column + 10 * row);
    }
    // As a fixture member the host exists before a test body creates its accessors and outlives
    // them, so a scratch accessor can still free its slot in its destructor.
    test::fake_host host{4, 3};
};

}  // namespace

TEST_F(accessors, refusals_of_the_host_are_thrown) {
    doc_heightfield document;
    EXPECT_EQ(document.elevation(2, 1), 12);
    EXPECT_EQ(thrown_code([&] { document.elevation(4, 0); }), MSF_OUTSIDE_HEIGHTFIELD);
    EXPECT_EQ(thrown_code([&] { document.set_elevation(0, 0, 1); }), MSF_NOT_MODIFYING);
    EXPECT_EQ(thrown_code([&] { document.allocate(5, 5); }), MSF_NOT_AVAILABLE);
    // The accessor already exists, so this shows that the entry is looked up at the call and not
    // when the accessor is made.
    host.table.get_elevation = nullptr;
    EXPECT_EQ(thrown_code([&] { document.elevation(0, 0); }), MSF_NOT_AVAILABLE);
}

TEST_F(accessors, the_range_is_read_again_after_a_change) {
    doc_heightfield document;
    document.refresh();
    EXPECT_EQ(document.low(), 0);
    EXPECT_EQ(document.high(), 23);
    EXPECT_EQ(document.region_width(), 4);
    EXPECT_EQ(document.region_height(), 3);
    document.begin_modify();
    document.set_elevation(0, 0, -7);
    document.end_modify();
    // No refresh() comes between the write and this read: the accessor has to notice its own
    // change. With the new low, normalizing 23 gives (23 + 7) / 30 = 1.
    EXPECT_EQ(document.low(), -7);
    EXPECT_FLOAT_EQ(document.normalize(23), 1);

    // A flat heightfield spans nothing, and normalizing then only takes the low away.
    host.document.posts.assign(12, 5);
    // The posts were changed behind the accessor's back, so it has to be told.
    document.refresh();
    EXPECT_EQ(document.inverse_span(), 1);
    EXPECT_EQ(document.normalize(8), 3);
}

TEST_F(accessors, the_document_region_is_the_selection_within_the_extent) {
    host.select(0);
    // One heixel of weight 0.5 among zeros, so the region shrinks to {2, 1, 2, 1}.
    host.selection[1 * 4 + 2] = 0.5;  // (2, 1)
    doc_heightfield document;
    document.refresh();
    EXPECT_EQ(document.region().left, 2);
    EXPECT_EQ(document.region().bottom, 1);
    EXPECT_TRUE(document.contains(2, 1));
    EXPECT_FALSE(document.contains(1, 1));
}

TEST_F(accessors, a_scratch_heightfield_gives_back_only_the_slot_it_holds) {
    {
        scratch_heightfield scratch;
        scratch.allocate(2, 2);
        const int32_t first = scratch.slot();
        EXPECT_GE(first, MSF_FIRST_SCRATCH_SLOT);
        // One free now and one at release() make the two counted below.
        scratch.allocate(3, 3);  // gives the first slot back before it asks again
        EXPECT_EQ(host.scratch_frees, 1);
        EXPECT_EQ(scratch.width(), 3);

        scratch.release();
        EXPECT_EQ(scratch.slot(), 0);
        EXPECT_EQ(host.scratch_frees, 2);

        // Every slot taken by others: the request fails, and the accessor still holds none.
        for (auto& slot : host.scratch) slot = test::fake_grid{1, 1, {0}, 0};
        // The host answers 0 when no slot is left; the accessor must turn that into an exception
        // and not keep it as a slot.
        EXPECT_EQ(thrown_code([&] { scratch.allocate(2, 2); }), MSF_HOST_REFUSED);
        EXPECT_EQ(scratch.slot(), 0);
        EXPECT_FALSE(scratch.is_valid());
        // With no slot held this must not reach the host, or the count would leave 2.
        scratch.release();
    }
    EXPECT_EQ(host.scratch_frees, 2);  // its destructor frees nobody's slot
}

TEST_F(accessors, a_scratch_window_reads_the_document_outside_its_copy) {
    scratch_window window;
    // Without a copy, reads fall through to the document. The option still opens the document, as
    // the modify_count of 1 shows.
    window.copy_from_document(scratch_window::then_modify_document);  // nothing selected: no copy is made
    EXPECT_FALSE(window.is_valid());
    EXPECT_EQ(window.elevation(3, 2), 23);
    EXPECT_EQ(host.document.modify_count, 1);
    // Closes by hand what the option opened, so that the 0 expected at the end speaks for
    // copy_to_document alone.
    host.document.modify_count = 0;

    host.select(0);
    // Two neighbours, (1, 1) and (2, 1), make a window 2 wide and 1 high.
    host.selection[1 * 4 + 1] = 1;
    host.selection[1 * 4 + 2] = 1;
    window.copy_from_document(scratch_window::window_is_selection);
    ASSERT_TRUE(window.is_valid());
    EXPECT_EQ(window.window().left, 1);
    EXPECT_EQ(window.width(), 2);
    // The base class call counts from the window's corner, so (1, 0) here is (2, 1) in the
    // document. The window's own elevation() takes document positions.
    EXPECT_EQ(window.scratch_heightfield::elevation(1, 0), 12);

    window.begin_modify();
    window.scratch_heightfield::set_elevation(0, 0, 100);
    window.end_modify();
    EXPECT_EQ(window.elevation(1, 1), 100);  // inside the window, from the copy
    EXPECT_EQ(window.elevation(0, 0), 0);    // outside, from the document
    // The host refuses a copy into a closed document, so this call has to open it and close it
    // again.
    window.copy_to_document();
    EXPECT_EQ(host.document.at(1, 1), 100);
    EXPECT_EQ(host.document.at(2, 1), 12);
    EXPECT_EQ(host.document.modify_count, 0);
}

TEST_F(accessors, blending_moves_by_the_selection_weight) {
    host.select(0.25);
    // Opened directly, because the host refuses elevation writes while the count is 0.
    host.document.modify_count = 1;
    // 10 + 0.25 x (30 - 10) = 15; the 11 stored at (1, 1) plays no part.
    EXPECT_EQ(blend_by_selection(MSF_DOCUMENT_SLOT, 10, 30, 1, 1), MSF_OK);
    EXPECT_EQ(host.document.at(1, 1), 15);
    // At weight 0 the post keeps its stored 0. Had the blend been written, it would hold the 10
    // passed as the starting value.
    host.selection[0] = 0;
    EXPECT_EQ(blend_by_selection(MSF_DOCUMENT_SLOT, 10, 30, 0, 0), MSF_OK);
    EXPECT_EQ(host.document.at(0, 0), 0);
    EXPECT_EQ(blend_by_selection(MSF_DOCUMENT_SLOT, 10, 30, 9, 0), MSF_OUTSIDE_HEIGHTFIELD);
}

TEST_F(accessors, setting_the_selection_in_a_rectangle) {
    host.plugin_kind = MSF_KIND_SELECTOR;
    // NaN is neither below 0 nor above 1, so a check made of those two comparisons would let it
    // through.
    for (const float bad : {1.5f, -0.1f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_FALSE(set_selection_in_rect(MSF_DOCUMENT_SLOT, nullptr, bad)) << bad;
    // A single write would have filled the vector, so emptiness proves that the refusal came
    // first.
    EXPECT_TRUE(host.selection.empty());
    const MSF_RECT upside_down{2, 2, 1, 2};
    EXPECT_FALSE(set_selection_in_rect(MSF_DOCUMENT_SLOT, &upside_down, 1));

    // Columns 3 to 5 and rows 2 to 4 share just (3, 2) with the 4 by 3 grid. Writing it sets the
    // other weights to 0, which the check at (2, 2) sees.
    const MSF_RECT overhanging{3, 2, 5, 4};  // heixels off the heightfield are skipped
    EXPECT_TRUE(set_selection_in_rect(MSF_DOCUMENT_SLOT, &overhanging, 0.5));
    EXPECT_EQ(host.weight(3, 2), 0.5);
    EXPECT_EQ(host.weight(2, 2), 0);

    // A plug-in that may not select is refused for every weight.
    host.plugin_kind = MSF_KIND_FILTER;
    EXPECT_FALSE(set_selection_in_rect(MSF_DOCUMENT_SLOT, nullptr, 1));
}

TEST_F(accessors, rectangles_overlap_with_all_their_edges) {
    const MSF_RECT a{0, 0, 3, 3};
    // Shares the single corner (3, 3) with a, which counts because edges are inclusive; apart
    // begins one column further on.
    const MSF_RECT touching{3, 3, 5, 5};
    const MSF_RECT apart{4, 0, 5, 3};
    MSF_RECT out{};
    EXPECT_TRUE(intersect_rects(&out, &a, &touching));
    EXPECT_EQ(out.left, 3);
    EXPECT_EQ(out.right, 3);
    EXPECT_FALSE(intersect_rects(&out, &a, &apart));
    EXPECT_EQ(out.right, 3);  // a, unchanged
    EXPECT_FALSE(intersect_rects(nullptr, &apart, &a));
}

TEST_F(accessors, measurements_go_through_the_document_coordinate_system) {
    // The fake gives 4 for each character and adds nothing on the elevation axis: 3 x 4 = 12.
    EXPECT_EQ(measure_text_to_value("abc", MSF_AXIS_ELEVATION), 12);
    EXPECT_EQ(measure_text_to_ground_value("ab"), 8.5);  // (8 + 9) / 2
    host.measurement_text = " 12.5 ft";
    // The fake ignores the 3 and writes the stored text, so what is tested is the parsing: a
    // leading space, a sign and a unit after the number.
    EXPECT_EQ(value_in_measure_units(3, MSF_AXIS_ELEVATION), 12.5);
    host.measurement_text = "-0.25m";
    EXPECT_EQ(value_in_measure_units(3, MSF_AXIS_ELEVATION), -0.25);
    EXPECT_EQ(thrown_code([] { measure_text_to_value("abc", 3); }), MSF_BAD_LENGTH);
}
