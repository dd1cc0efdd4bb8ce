// Backing stores, the copies that edits keep as a shortcut for Undo, and the budget they must fit.
#include <gtest/gtest.h>

#include "sample_edits.h"

namespace {

using namespace mesaform;
using namespace test;

template <class Base>
bool saves_within(int budget_kb, doc_state& state) {
    function_edit<Base> edit(nullptr);
    edit.save_backing_store(state, budget_kb);
    return edit.has_backing_store();
}

TEST(backing_store, a_whole_edit_saves_only_a_grid_that_fits_and_has_no_selection) {
    doc document;  // of 16 K
    EXPECT_TRUE(saves_within<whole_hf_edit>(16, document));
    EXPECT_FALSE(saves_within<whole_hf_edit>(15, document));
    select({1, 1, 2, 2})(document);
    EXPECT_FALSE(saves_within<whole_hf_edit>(16, document));
}

TEST(backing_store, a_floating_selection_counts_its_posts_too) {
    doc document;
    select({0, 0, 31, 15})(document);  // 2 K of posts, and a mask of one run
    EXPECT_TRUE(saves_within<sel_edit>(1, document));
    EXPECT_FALSE(saves_within<sel_edit>(0, document));
    document.selection.float_in_place();
    EXPECT_FALSE(saves_within<sel_edit>(2, document));
    EXPECT_TRUE(saves_within<sel_edit>(3, document));
}

TEST(backing_store, too_many_markers_are_not_saved) {
    doc document;
    add_marker(0)(document);
    EXPECT_TRUE(saves_within<marker_edit>(1, document));
    for (int x = 1; x < 20; ++x) add_marker(x)(document);
    EXPECT_FALSE(saves_within<marker_edit>(1, document));
}

}  // namespace
