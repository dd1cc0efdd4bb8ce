// The document: its state, its place in the list of open documents, and what a selection forbids.
#include <gmock/gmock.h>

#include "document/document_hooks.h"
#include "document/hf_memory_size.h"
#include "document/open_documents.h"
#include "foundation/errors/exceptions.h"
#include "georef/coordsys/simple_coordsys.h"
#include "sample_edits.h"
#include "support/grids.h"
#include "support/message_recorder.h"

namespace {

using namespace mesaform;
using namespace test;
using testing::ElementsAre;
using testing::HasSubstr;

// A doc_state measures texts such as "10 m" with its own grid and mapping. The source is destroyed
// before the checks, so a copy still tied to it would read a document that is gone.
TEST(doc_state, a_copy_measures_against_its_own_grid_and_mapping) {
    doc_state copy;
    {
        doc document;
        make_rough(document);
        document.water.main_elev.text = document.elev_limits.vf.text = document.float_options.elev.text = "10 m";
        copy = document;
    }
    // Passes the copy its own coordinate system, which must survive being replaced by itself.
    copy.set_coordsys(*copy.coordsys());
    // One raw unit is now worth 2 m, so 10 m is 5 raw.
    copy.coordsys()->elevation()->set_scale(2);
    set_posts(copy.hf, {{100}});

    EXPECT_EQ(copy.water_level(), 5);
    EXPECT_EQ(copy.float_options.elev.to_raw(), 5);
    // The single post of 100 less the 5 raw of the vf text.
    EXPECT_EQ(copy.elev_limit_for_scene(), 95);
    EXPECT_EQ(copy.coordsys()->raster_size(), (quorin::int_size{2, 2}));
}

TEST(doc, starts_flat_and_in_metres) {
    doc document;
    EXPECT_TRUE(document.is_valid());
    EXPECT_FALSE(document.is_modified());
    EXPECT_EQ(document.hf.size(), (quorin::int_size{64, 64}));
    EXPECT_EQ(document.hf.limits(), (quorin::float_range{-4096, 4096}));
    EXPECT_EQ(document.coordsys()->extent_x(), 63);
    EXPECT_STREQ(std::get<const char*>(document.get_property_at("coordsys/units")), "m");
    EXPECT_THROW(document.find_child("Markers"), quorin::invalid_argument);
}

TEST(doc, is_listed_while_it_lives) {
    event_recorder events(open_documents());
    doc first;
    open_documents().set_active(&first);
    {
        doc second;
        // Declared after second, so it ends first and does not go on naming a destroyed document.
        const forced_document_scope forced(&second);
        EXPECT_EQ(get_active_document(), &second);
        EXPECT_EQ(open_documents().size(), 2u);
    }
    EXPECT_EQ(get_active_document(), &first);
    EXPECT_EQ(open_documents().size(), 1u);
    EXPECT_EQ(events.codes, codes_of(document_list_event::closing));
}

TEST(doc, refuses_what_a_selection_forbids) {
    message_recorder boxes;
    doc document;
    EXPECT_TRUE(document.refuse_if_selection("crop"));
    select({1, 1, 3, 3})(document);
    EXPECT_FALSE(document.refuse_if_selection("crop"));
    // A selection that does not float blocks the crop but neither this check nor the tools.
    EXPECT_TRUE(document.refuse_if_floating());
    EXPECT_TRUE(document.may_use_tool());
    // There is a single message, so the checks that passed showed none. The word given to
    // refuse_if_selection goes into its sentence.
    EXPECT_THAT(boxes.texts(), ElementsAre("There is a heightfield selection present. Please remove it before "
                                           "attempting to crop the heightfield."));

    document.selection.float_in_place();
    document.selection.update_selection();
    EXPECT_FALSE(document.refuse_if_floating());
    EXPECT_FALSE(document.may_use_tool());
    EXPECT_TRUE(document.may_use_tool(true));
}

TEST(doc, gridlines_follow_the_coordinate_system) {
    doc document;
    make_rough(document);
    document.gridlines.spacings = {"7 m"};
    document.gridlines.origin_x = document.gridlines.origin_z = "5 m";
    document.fit_gridlines_to_coordsys();
    EXPECT_EQ(document.gridlines.origin_x, "5 m");

    // Made as an edit, the change fits the gridlines without a call from here. The origin moves
    // with the system, while the spacing of 7 m can still be measured and stays.
    change<whole_hf_edit>([](doc_state& state) { state.coordsys()->set_origin_x(1000); })(document);
    EXPECT_EQ(document.gridlines.origin_x, "1000 m");
    EXPECT_THAT(document.gridlines.spacings, ElementsAre("7 m"));

    change<whole_hf_edit>([](doc_state& state) { state.set_coordsys(quorin::raster_hf_coordsys()); })(document);
    EXPECT_EQ(document.gridlines.origin_x, "0 px");
    EXPECT_EQ(document.gridlines.spacings.back(), "100 px");
}

TEST(doc, reports_its_properties) {
    doc document;
    // On a flat document all posts become 1,234.5, which makes the reported range 0.
    elevate(1234.5f)(document);
    // Both corners belong to the selection: columns 1 to 3 and rows 1 to 2 are 3 x 2 vertices, or
    // 6 pixels.
    select({1, 1, 3, 2})(document);
    add_marker(1)(document);
    std::string text;
    document.describe_properties(text);
    for (const char* part :
         {"Stored in:\t(not saved yet)\r\nLatest changes saved:\tFALSE\r\n", "Number of queue elements:\t3\r\n",
          "  Extents:\t63.000 x 63.000 m\r\n", "Selection size:\t3 x 2 vertices\r\nPixels selected:\t6\r\n",
          "within mask:\t1,234.5 to 1,234.5 (0) pixels\r\n", "_\r\nMARKER PROPERTIES\r\n\r\nNumber of markers:\t1\r\n",
          "_\r\nEDITING APPEARANCE SETTINGS\r\n\r\n"}) {
        EXPECT_THAT(text, HasSubstr(part));
    }
}

TEST(hf_memory_size, warns_above_the_safe_size) {
    // At four bytes a post this is 4 MB on disk, and 3 to 4.25 times as much in memory.
    const hf_memory_size small = format_hf_memory_size(1024, 1024);
    EXPECT_EQ(small.on_disk + "; " + small.in_memory, "4 MB; 12 MB to 17 MB");
    EXPECT_FALSE(small.too_large);

    // This is 2 GB on disk, or 2^31 bytes, one more than a signed 32-bit number holds, so the
    // sizes must be worked out in a wider type.
    const hf_memory_size large = format_hf_memory_size(32768, 16384);
    EXPECT_EQ(large.in_memory, "6 GB to 8.5 GB");
    EXPECT_TRUE(large.too_large);
}

}  // namespace
