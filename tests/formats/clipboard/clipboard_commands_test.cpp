// The clipboard commands and the edits that cut and paste.
#include <gmock/gmock.h>

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <span>
#include <vector>

#include "document/open_documents.h"
#include "edits/macros/macro_keywords.h"
#include "formats/clipboard/clipboard_commands.h"
#include "formats/clipboard/clipboard_copy.h"
#include "formats/clipboard/cut_edits.h"
#include "formats/clipboard/paste_edits.h"
#include "foundation/errors/exceptions.h"
#include "foundation/system/strips.h"
#include "georef/coordsys/dem_coordsys.h"
#include "georef/coordsys/elevation_coordsys.h"
#include "georef/coordsys/simple_coordsys.h"
#include "images/io/picture_loading.h"
#include "settings/user_elevs.h"
#include "support/edits_fixture.h"
#include "support/message_recorder.h"
#include "support/throws_text.h"
#include "ui/commands/command_table.h"
#include "views/map/map_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::clipboard;
using testing::ElementsAre;

// The tests drive the clipboard commands, the edits behind them and the macro keywords, and check
// the clipboard, the document and the messages shown. The fixtures build on each other: this one
// registers commands and keywords and starts with an empty clipboard, text_paste adds a view to
// paste into, map_paste scrolls and magnifies it, and clipboard_commands_on_display lets xclip own
// the clipboard in place of another program. Data goes from a document or from offered bytes to
// the clipboard, and from there into a new document or a floating selection. The clipboard is
// shared, so what a test puts there stays until it is replaced or emptied.
class clipboard_commands : public test::edits_fixture {
protected:
    clipboard_commands() {
        // The command table outlives a single test, so the commands are added just when an earlier
        // test has not done so.
        if (!quorin::commands().contains("edit.copy")) add_clipboard_commands(quorin::commands());
        add_cut_macro_keywords();
        add_paste_macro_keywords();
        clipboard().empty();
    }

    static std::string clipboard_text() { return clipboard().get_text(); }

    static void put_block(const quorin::root_tag& tree) {
        const auto bytes = tree.bytes();
        clipboard().put_data(elevation_clipboard_format(),
                             {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    }

    // The recorder collects the texts of message boxes. Tests clear it between two commands whose
    // messages they compare.
    test::message_recorder boxes;
};

TEST_F(clipboard_commands, copy_to_text_leaves_unselected_cells_empty) {
    test::set_terrain(document, {{1, 2}, {3, 4.25f}}, {{65535, 65535}, {65535, 0}});
    EXPECT_EQ(run("edit.copy_text"), quorin::command_result::done);
    // Cells are parted by tabs and rows by CR LF. The unselected last cell is empty, but the tab
    // before it stays, so the columns still line up.
    EXPECT_EQ(clipboard_text(), "1\t2\r\n3\t");

    test::set_terrain(document, {{-1.5f, 1.0f / 3}, {0, 0}}, {{65535, 65535}, {0, 0}});
    // The text spans the bounds of the selection, so the unselected second row is missing
    // altogether. A third is written with four decimals.
    EXPECT_EQ(selected_elevations_text(document), "-1.5\t0.3333");
}

// The high byte of each value, as a grey, row for row from the top.
TEST_F(clipboard_commands, copy_selection_mask_gives_the_mask_as_greys) {
    test::set_terrain(document, {{0, 0, 0}, {0, 0, 0}});
    // Terrain set without a mask has no selection, and so there is no mask to copy.
    EXPECT_FALSE(state_of("edit.copy_selection_mask").enabled);
    test::set_terrain(document, {{0, 0, 0}, {0, 0, 0}}, {{0, 0x8000, 0xFFFF}, {0x00FF, 0x12FF, 0x4000}});
    ASSERT_EQ(run("edit.copy_selection_mask"), quorin::command_result::done);
    const quorin::dib picture = clipboard().get_image();
    ASSERT_EQ(picture.size(), (quorin::int_size{3, 2}));
    // 0x8000 gives 0x80 or 128, and 0x12FF gives 0x12 or 18. The low byte is dropped without
    // rounding: 0x00FF gives 0.
    const int greys[2][3] = {{0, 128, 255}, {0, 18, 64}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const auto grey = static_cast<std::uint8_t>(greys[y][x]);
            EXPECT_EQ(picture.get_pixel24(x, y), (quorin::packed_color{grey, grey, grey})) << x << ", " << y;
        }
    }
}

TEST_F(clipboard_commands, new_from_clipboard_keeps_the_one_unselected_heixel) {
    test::set_terrain(document, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
    document.set_coordsys(quorin::raster_hf_coordsys());
    document.selection.fill_value(quorin::mask_map16::full_value);
    // Column 2 of row 1 holds the 7. It lies inside the bounds of the selection, so the copy has
    // to carry it as unselected.
    document.selection.set_value(2, 1, 0);
    document.selection.update_selection();
    copy_hf_to_clipboard(document);

    doc_state made;
    read_clipboard_into(made);
    // The 7 arrives with its elevation although it was not selected; just the mask tells it from
    // the others.
    EXPECT_EQ(test::rows_of(made.hf), (test::rows{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}));
    EXPECT_EQ(test::values_of(made.selection),
              (test::mask_rows{{65535, 65535, 65535, 65535}, {65535, 65535, 0, 65535}, {65535, 65535, 65535, 65535}}));
}

TEST_F(clipboard_commands, new_from_clipboard_of_an_opaque_copy_selects_nothing) {
    test::set_terrain(document, {{1, 2}, {3, 4}});
    copy_hf_to_clipboard(document);
    doc_state made;
    read_clipboard_into(made);
    // When each heixel carried an elevation, the mask would say nothing, so the new document
    // starts with no selection rather than with a full one.
    EXPECT_FALSE(made.selection.has_selection());
    EXPECT_EQ(made.coordsys()->kind(), quorin::coordsys_kind::local);
}

TEST_F(clipboard_commands, new_from_clipboard_of_text_selects_the_cells_that_it_gives) {
    clipboard().put_text("1\t\t3\r\n4\t5\t6");
    doc_state made;
    read_clipboard_into(made);
    // The empty cell becomes 0 and stays out of the selection, which tells it apart from a 0 that
    // was written.
    EXPECT_EQ(test::rows_of(made.hf), (test::rows{{1, 0, 3}, {4, 5, 6}}));
    EXPECT_EQ(test::values_of(made.selection), (test::mask_rows{{65535, 0, 65535}, {65535, 65535, 65535}}));
    EXPECT_EQ(made.coordsys()->kind(), quorin::coordsys_kind::raster);
}

// The new document's selection is the mask of the heixels that carried elevations, with its bounds, or nothing when
// all did.
TEST_F(clipboard_commands, new_from_clipboard_selects_what_carried_elevations) {
    test::set_terrain(document, {{1, 2, 3}, {4, 5, 6}}, {{65535, 65535, 65535}, {65535, 0, 65535}});
    document.set_coordsys(quorin::raster_hf_coordsys());
    copy_hf_to_clipboard(document);
    // The table below refers to the documents by reference, so these pointers have to keep them
    // open until the checks are done.
    const std::shared_ptr<doc> from_block = document_from_clipboard();

    clipboard().put_text("1\t\t3\r\n4\t5\t6");
    const std::shared_ptr<doc> from_text = document_from_clipboard();

    // The text has three rows of three cells with a 5 in the middle, so the bounds of the
    // selection shrink to the post at column 1, row 1.
    clipboard().put_text("\t\t\r\n\t5\t\r\n\t\t");
    const std::shared_ptr<doc> one_post = document_from_clipboard();

    test::set_terrain(document, {{1, 2}, {3, 4}});
    copy_hf_to_clipboard(document);
    const std::shared_ptr<doc> opaque = document_from_clipboard();

    // The last two columns hold whether there is a selection, and its bounds as first and last
    // column and row. Without a selection the bounds are those of the whole heightfield.
    const std::tuple<const char*, const doc&, test::mask_rows, bool, quorin::int_rect> cases[] = {
        {"block", *from_block, {{65535, 65535, 65535}, {65535, 0, 65535}}, true, {0, 0, 2, 1}},
        {"text", *from_text, {{65535, 0, 65535}, {65535, 65535, 65535}}, true, {0, 0, 2, 1}},
        {"one post of text", *one_post, {{0, 0}, {0, 65535}, {0, 0}}, true, {1, 1, 1, 1}},
        {"opaque block", *opaque, {{0, 0}, {0, 0}}, false, {0, 0, 1, 1}},
    };
    for (const auto& [name, made, mask, selected, bounds] : cases) {
        EXPECT_EQ(test::values_of(made.selection), mask) << name;
        EXPECT_EQ(made.selection.has_selection(), selected) << name;
        EXPECT_EQ(made.selection.selection_bounds(), bounds) << name;
        // The selection is part of how the document starts, not an edit, so there is nothing to
        // undo.
        EXPECT_TRUE(made.journal.empty() && !made.journal.can_undo()) << name;
    }
}

// A block from a document of wider limits takes those of the new one, -4096 to 4096.
TEST_F(clipboard_commands, new_from_clipboard_holds_a_block_to_the_limits) {
    // The limits are widened before the terrain is set, and the assertion below makes sure that
    // the source really holds 5000 and -6000. Otherwise they could have been cut in the source and
    // not on reading.
    document.hf.set_limits({-10000, 10000});
    test::set_terrain(document, {{5000, -1}, {-6000, 4096}});
    document.set_coordsys(quorin::raster_hf_coordsys());
    ASSERT_EQ(test::rows_of(document.hf), (test::rows{{5000, -1}, {-6000, 4096}}));
    copy_hf_to_clipboard(document);
    doc_state made;
    read_clipboard_into(made);
    EXPECT_EQ(test::rows_of(made.hf), (test::rows{{4096, -1}, {-4096, 4096}}));
}

TEST_F(clipboard_commands, new_from_clipboard_reads_before_it_makes_a_document) {
    // Other documents may be open already, so the count is compared with this one and not with
    // zero.
    const std::size_t open_before = open_documents().size();
    // A block that claims 30000 x 30000 posts and carries four.
    test::set_terrain(document, {{1, 2}, {3, 4}});
    quorin::root_tag forged = heightfield_clipboard_tree(document);
    const auto bytes = forged.bytes();
    std::vector<std::uint8_t> block(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                    reinterpret_cast<const std::uint8_t*>(bytes.data()) + bytes.size());
    const std::int32_t huge = 30000;
    for (const char* name : {"width", "breadth"}) {
        // The record is found by its name in the raw bytes, and its value is overwritten 36 bytes
        // after the start of the name. A change to how records are laid out would have to be
        // followed here.
        const auto at = std::search(block.begin(), block.end(), name, name + std::strlen(name));
        ASSERT_NE(at, block.end());
        // Copying bytes works at any address, where writing through a pointer to a 32-bit integer
        // would need an aligned one.
        std::memcpy(&*at + 36, &huge, sizeof huge);
    }
    clipboard().put_data(elevation_clipboard_format(), block);
    EXPECT_THAT([] { document_from_clipboard(); }, test::throws_text<quorin::text_error>("bad dimensions"));
    clipboard().put_text("no heightfield");
    EXPECT_THAT([] { document_from_clipboard(); },
                test::throws_text<quorin::general_error>("bad clipboard heightfield resolution"));
    // Neither the forged block nor the text without numbers may leave a half-made document open.
    EXPECT_EQ(open_documents().size(), open_before);
}

TEST_F(clipboard_commands, cut_fills_the_selection_and_writes_the_clipboard_once) {
    user_elevations().secondary = elev_measure("-5 px");
    test::set_terrain(document, {{1, 2}, {3, 4}}, {{65535, 32768}, {0, 0}});
    EXPECT_EQ(run("edit.cut"), quorin::command_result::done);
    EXPECT_EQ(last_edit().title, "Cut Heightfield");
    // A heixel moves towards -5 by its share of the mask: full gives -5, and half of the way from
    // 2 to -5 is -1.5. The unselected row is untouched.
    test::expect_elevations(document, {{-5, -1.5f}, {3, 4}});
    EXPECT_TRUE(clipboard().has_format(elevation_clipboard_format()));

    // Undo and Redo replay the journal, which must leave somebody else's clipboard alone.
    clipboard().put_text("kept");
    document.undo();
    document.redo();
    EXPECT_EQ(clipboard_text(), "kept");
    test::expect_elevations(document, {{-5, -1.5f}, {3, 4}});
}

TEST_F(clipboard_commands, cut_undoes_exactly_also_while_floating) {
    test::expect_exact_undo({test::edit<cut_hf_edit>(-3.0f)}, [](doc& fresh) {
        test::make_rough(fresh, 6, 5);
        test::select(fresh, {1, 1, 3, 2});
    });
    // In the second round the selected piece floats and has been moved by one heixel, so undo must
    // bring back the piece and its offset as well as the heightfield.
    test::expect_exact_undo({test::edit<cut_hf_edit>(-3.0f)}, [](doc& fresh) {
        test::make_rough(fresh, 6, 5);
        test::select_and_float(fresh, {1, 1, 3, 2});
        fresh.selection.move_float_offset({1, 1});
    });

    test::make_rough(document, 6, 5);
    test::select_and_float(document, {1, 1, 3, 2});
    // The rows are taken after the piece was floated, so they are those of the heightfield beneath
    // it.
    const test::rows before = test::rows_of(document.hf);
    document.perform_edit(std::make_unique<cut_hf_edit>(-3.0f));
    EXPECT_EQ(last_edit().title, "Cut Floating Selection");
    EXPECT_FALSE(document.selection.is_floating());
    // Cutting a floating piece removes the piece alone; the heightfield below is not filled with
    // -3.
    EXPECT_EQ(test::rows_of(document.hf), before);
    document.undo();
    EXPECT_TRUE(document.selection.is_floating());
}

TEST_F(clipboard_commands, cut_and_paste_of_markers_names_their_number) {
    document.markers.from_text("mark { id 1 pos 1, 1, 0 }\nmark { id 2 pos 2, 2, 0 }\nmark { id 3 pos 3, 3, 0 }\n");
    document.markers.select_all(true);
    // Loading and selecting the markers is preparation, and the history is cleared so that it
    // starts with the cut.
    document.clear_undo_buffer();
    document.perform_edit(std::make_unique<cut_markers_edit>());
    EXPECT_EQ(last_edit().title, "Cut Markers");
    EXPECT_TRUE(document.markers.empty());
    clipboard board;
    const std::span<const std::uint8_t> text = board.get_data(marker_clipboard_format());
    const std::string pasted(reinterpret_cast<const char*>(text.data()));
    ASSERT_THAT(pasted, testing::HasSubstr("id 3"));

    document.markers.from_text("mark { id 4 pos 4, 4, 0 }\n");
    document.markers.select_all(true);
    document.perform_edit(std::make_unique<paste_markers_edit>(pasted));
    EXPECT_EQ(last_edit().title, "Paste Markers");
    // The three pasted markers join the one that was there and become the selection in its place.
    ASSERT_EQ(document.markers.count(), 4);
    EXPECT_EQ(document.markers.count_selected(), 3);
    EXPECT_FALSE(document.markers.first()->is_selected());

    document.perform_edit(std::make_unique<paste_markers_edit>("mark { id 5 pos 5, 5, 0 }\n"));
    EXPECT_EQ(last_edit().title, "Paste Marker");
    // An empty text pastes nothing, but the edit still takes the selection off the markers, and
    // its title falls back to the singular.
    document.perform_edit(std::make_unique<paste_markers_edit>(""));
    EXPECT_EQ(last_edit().title, "Paste Marker");
    EXPECT_EQ(document.markers.count_selected(), 0);
}

// Markers from the clipboard are text from outside: valid UTF-8 as it is, anything else in the code page.
TEST_F(clipboard_commands, markers_from_the_clipboard_read_as_their_text) {
    // The byte e9 is followed by a quotation mark, which cannot continue a UTF-8 character, so the
    // first text is no UTF-8 and is read in the code page. Both must come out the same.
    for (const std::string& bytes :
         {std::string("mark { label \"Caf\xe9\" }"), std::string("mark { label \"Café\" }")}) {
        // The block includes the zero byte that ends the text, hence one byte more than its
        // length.
        clipboard().put_data(marker_clipboard_format(),
                             {reinterpret_cast<const std::uint8_t*>(bytes.c_str()), bytes.size() + 1});
        EXPECT_EQ(clipboard_marker_text(), "mark { label \"Café\" }");
    }
}

TEST_F(clipboard_commands, paste_raw_names_itself_without_a_blank) {
    test::set_terrain(document, {{1, 2}, {3, 4}});
    paste_binary_hf_edit raw;
    raw.setup(heightfield_clipboard_tree(document), {1, 1}, true);
    EXPECT_EQ(raw.title, "Paste RawHeightfield");
    paste_binary_hf_edit mapped;
    mapped.setup(heightfield_clipboard_tree(document), {1, 1}, false);
    EXPECT_EQ(mapped.title, "Paste Heightfield");
}

// UTM zone 33 north: posts `spacing` m apart from (500000, 4000000) southwards.
void give_utm(doc& document, int side, double spacing, double east = 500000) {
    test::make_rough(document, side, side);
    quorin::dem_coordsys utm;
    utm.set_raster_size(document.hf.size());
    utm.set_utm_zone(33);
    utm.set_origin_x(east);
    utm.set_origin_z(4000000);
    utm.set_spacing_x(spacing);
    // The spacing is negative because northings fall from row to row, going south from the origin.
    utm.set_spacing_z(-spacing);
    utm.enable_elevation_mapping(true);
    utm.elevation()->set_units(quorin::measurement::meter());
    document.set_coordsys(utm);
    // The history is cleared at the end, so that a test finds just its own edits there.
    document.clear_undo_buffer();
}

TEST_F(clipboard_commands, a_positioned_paste_lands_where_its_coordinates_say) {
    doc source;
    give_utm(source, 8, 10, 500040);  // four posts east of the document's corner
    test::select(source, {0, 0, 3, 3});
    copy_hf_to_clipboard(source);

    give_utm(document, 16, 10);
    positioned_paste_edit edit;
    // True says that the data falls on the heightfield. The point is a fallback for data that does
    // not, and plays no part here.
    EXPECT_TRUE(edit.place(document, {0, 0}));
    // The edit is made by a function because place() needs the very document that the edit is then
    // performed on, and the check supplies a fresh one.
    test::expect_exact_undo({[](doc& fresh) {
                                auto placed = std::make_unique<positioned_paste_edit>();
                                placed->place(fresh, {0, 0});
                                fresh.perform_edit(std::move(placed));
                            }},
                            [](doc& fresh) { give_utm(fresh, 16, 10); });

    auto placed = std::make_unique<positioned_paste_edit>();
    placed->place(document, {0, 0});
    document.perform_edit(std::move(placed));
    // The source starts 40 m east of the document, and at 10 m between posts that makes four
    // columns and no row.
    EXPECT_EQ(document.selection.float_offset(), (quorin::int_point{4, 0}));
    EXPECT_EQ(document.selection.width(), 4);
    // The elevation has been through a reprojection, so it is compared with a tolerance.
    EXPECT_NEAR(document.selection.linked_heightfield().elevation(0, 0), source.hf.elevation(0, 0), 1e-3);
}

TEST_F(clipboard_commands, a_positioned_paste_off_the_heightfield_is_centred) {
    doc source;
    // The source starts 100 km east of the document, whose 16 posts reach just 150 m.
    give_utm(source, 4, 10, 600000);
    copy_hf_to_clipboard(source);
    give_utm(document, 16, 10);
    positioned_paste_edit edit;
    // False says that the coordinates could not be kept and the piece goes about the given point
    // instead; paste_positioned() warns the user in such a case.
    EXPECT_FALSE(edit.place(document, {8, 8}));
}

TEST_F(clipboard_commands, a_positioned_paste_too_large_for_a_heightfield_is_refused) {
    doc source;
    give_utm(source, 4, 20000);  // 60 km, at 1 m
    copy_hf_to_clipboard(source);
    // With posts 1 m apart in the document, the 60 km of the source would need about 60000 posts
    // along each side.
    give_utm(document, 16, 1);
    // The copy is taken before the refusal, and equals() names in its second argument what
    // differs, so a failure shows which part was touched.
    const doc_state before = document;
    positioned_paste_edit edit;
    EXPECT_THROW(edit.place(document, {8, 8}), quorin::text_error);
    std::string differing;
    EXPECT_TRUE(document.equals(before, differing)) << differing;
}

TEST_F(clipboard_commands, the_enable_rules_follow_the_clipboard) {
    test::set_terrain(document, {{1, 2}, {3, 4}});
    EXPECT_FALSE(state_of("edit.empty_clipboard").enabled);
    EXPECT_FALSE(clipboard_offers_new_document());
    // A single row of numbers is enough for the text to be offered as a new document.
    clipboard().put_text("1\t2");
    EXPECT_TRUE(state_of("edit.empty_clipboard").enabled);
    EXPECT_TRUE(clipboard_offers_new_document());
    EXPECT_EQ(run("edit.empty_clipboard"), quorin::command_result::done);
    EXPECT_FALSE(clipboard_offers_new_document());
    EXPECT_FALSE(state_of("edit.empty_clipboard").enabled);

    // A local system has a text; a raster one has none.
    EXPECT_TRUE(state_of("edit.copy_projection").enabled);
    document.set_coordsys(quorin::raster_hf_coordsys());
    EXPECT_FALSE(state_of("edit.copy_projection").enabled);
}

TEST_F(clipboard_commands, the_clipboard_keywords_make_their_edits_with_their_texts) {
    struct made_by_keyword {
        const char* word;
        std::string title;
        std::string description;
        std::string progress_text;
        bool shows_progress;
    };
    // The clipboard is empty here, so these are the texts of edits that have not read anything
    // yet. Pasting a heightfield has no title until it is set up, since that depends on whether it
    // is raw.
    const made_by_keyword table[] = {
        {"cut_selected_hf", "Cut Heightfield", "Cut heightfield selection", "", false},
        {"cut_selected_markers", "Cut Markers", "Cut Markers", "", false},
        {"paste_hf", "", "", "", false},
        {"paste_markers", "Paste Marker", "Paste marker(s)", "", false},
        {"paste_positionally", "Positionally Paste Heightfield", "Positionally paste binary heightfield data",
         "Positionally pasting", true},
    };
    for (const made_by_keyword& row : table) {
        SCOPED_TRACE(row.word);
        const std::unique_ptr<action> made = find_macro_keyword(row.word).make();
        // The keyword makes an action; the cast checks that it is an edit of a document, which has
        // the fields compared below.
        const auto* edit = dynamic_cast<const doc_edit*>(made.get());
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->title, row.title);
        EXPECT_EQ(edit->description, row.description);
        EXPECT_EQ(edit->progress_text, row.progress_text);
        EXPECT_EQ(edit->flags.shows_progress, row.shows_progress);
    }
}

TEST_F(clipboard_commands, macros_cut_and_paste_through_the_clipboard) {
    user_elevations().secondary = elev_measure("-5 px");
    test::set_terrain(document, {{1, 2}, {3, 4}}, {{65535, 65535}, {0, 0}});
    document.markers.from_text("mark { id 1 pos 1, 1, 0 }\nmark { id 2 pos 2, 2, 0 }\n");
    // One of the two markers is selected, so the macro cuts that one and pastes it back, which
    // makes two markers again with one selected.
    document.markers.last()->set_selected(true);
    messages_of_macro("cut_selected_hf\ncut_selected_markers\npaste_markers");
    EXPECT_THAT(boxes.texts(), testing::IsEmpty());
    test::expect_elevations(document, {{-5, -5}, {3, 4}});
    ASSERT_EQ(document.markers.count(), 2);
    EXPECT_EQ(document.markers.count_selected(), 1);
    EXPECT_EQ(last_edit().title, "Paste Marker");

    copy_hf_to_clipboard(document);
    messages_of_macro("paste_hf raw true");
    EXPECT_THAT(boxes.texts(), testing::IsEmpty());
    EXPECT_EQ(last_edit().title, "Paste RawHeightfield");
    EXPECT_TRUE(document.selection.is_floating());

    // The keyword takes a heightfield block and not text, unlike the Paste command. The message of
    // the edit comes first, then the line on which the macro stopped.
    clipboard().put_text("1\t2");
    boxes.clear();
    messages_of_macro("paste_hf");
    EXPECT_THAT(boxes.texts(),
                ElementsAre("Error occurred: clipboard format unsupported.", "A macro error occurred on line 1."));
}

class text_paste : public clipboard_commands {
protected:
    // A flat heightfield of 4 by 3 posts lies below the pasted pieces.
    text_paste() { test::set_terrain(document, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}); }

    // Members are built in the order in which they stand, so the picture loader is installed
    // before the view that follows it.
    struct picture_loader {
        picture_loader() { quorin::install_picture_loader(); }
    } loader_;
    view window{document};
    // It points to the view and stands after it, so it is also destroyed before it.
    pinned_view_scope pinned{&window};
};

TEST_F(text_paste, elevations_with_units_are_scaled_as_the_user_says_and_the_number_is_kept) {
    // The answers have to be laid ready first, because the dialog opens inside paste_text() and is
    // filled in there.
    user.expect("Paste Text Elevations",
                [](test::dialog_driver& dialog) { dialog.set("Text elevation", 2).set("Elevation", "10 m").ok(); });
    // The number 2 stands for 10 m, so each value is multiplied by 5: 1, 2, 4 and 6 become 5, 10,
    // 20 and 30.
    paste_text(window.map(), "1\t2\r\n4\t6", true);
    EXPECT_EQ(last_edit().title, "Paste Heightfield from Text");
    test::expect_posts(document.selection.linked_heightfield(), {{5, 10}, {20, 30}});

    // Both values are remembered; Cancel pastes nothing.
    const int steps = document.journal.count();
    user.expect("Paste Text Elevations", [](test::dialog_driver& dialog) {
        EXPECT_THAT(dialog.text("Text elevation"), testing::StartsWith("2"));
        EXPECT_EQ(dialog.text("Elevation"), "10 m");
        dialog.cancel();
    });
    EXPECT_THROW(paste_text(window.map(), "7", true), quorin::dialog_cancelled);
    // Cancelling leaves paste_text() by an exception, before an edit reaches the journal.
    EXPECT_EQ(document.journal.count(), steps);
}

TEST_F(text_paste, values_stand_as_they_are_without_units_or_without_mapping) {
    paste_text(window.map(), "1\t2", false);  // no dialog is expected
    test::expect_posts(document.selection.linked_heightfield(), {{1, 2}});
    document.undo();

    // A raster system has no elevation mapping to convert with, so no dialog appears although the
    // last argument asks for units.
    document.set_coordsys(quorin::raster_hf_coordsys());
    document.clear_undo_buffer();
    paste_text(window.map(), "3\t4", true);
    test::expect_posts(document.selection.linked_heightfield(), {{3, 4}});
}

// A map of a larger heightfield in UTM, shown magnified and scrolled away from its corner.
class map_paste : public text_paste {
protected:
    map_paste() {
        give_utm(document, 256, 10);
        window.resize(900, 500);
        window.initial_update();
        window.show();
        // The pane gets its size from the event loop after show(), so the test waits for it before
        // it sets the pan and computes the centre from that size.
        EXPECT_TRUE(QTest::qWaitFor([this] { return window.map().pane_size().width > 100; }));
        window.map().set_zoom_and_pan({2, 1}, {130, 70});
    }

    // Where the centre of the pane lies: its pixel (integer halves) plus the scroll, in heixels of two pixels.
    quorin::int_point centre_pixel() const {
        const map_pane& map = window.map();
        return {map.pane_size().width / 2 + map.pan().x, map.pane_size().height / 2 + map.pan().y};
    }
    // The heixel whose area holds it, which the text and the fallback of the positioned paste take.
    quorin::int_point heixel_at_centre() const { return {centre_pixel().x / 2, centre_pixel().y / 2}; }
    // The nearest heixel centre, which the binary paste takes: (pixel - 0.5 * 2) / 2, rounded half away from zero.
    quorin::int_point nearest_heixel_at_centre() const {
        // Pixel 500 gives 249.5 and so 250, and pixel 501 gives 250 exactly.
        const auto nearest = [](int pixel) { return static_cast<int>(std::round((pixel - 1.0) / 2)); };
        return {nearest(centre_pixel().x), nearest(centre_pixel().y)};
    }
    static quorin::int_point centred(quorin::int_point centre, quorin::int_size size) {
        // The halves are rounded down: a piece of 9 by 6 starts 4 columns and 3 rows before the
        // centre, one of 5 by 3 starts 2 and 1 before it.
        return centre - quorin::int_point{size.width / 2, size.height / 2};
    }
};

// A paste lands at the centre of the pane, also when one pasted before still floats there and is replaced.
TEST_F(map_paste, each_paste_lands_about_the_centre_of_the_scrolled_map) {
    // If the view had held the pan to other values, the map would not be scrolled as the test
    // means it to be.
    ASSERT_EQ(window.map().pan(), (quorin::int_point{130, 70}));
    doc source;
    test::make_rough(source, 9, 6);
    source.set_coordsys(quorin::raster_hf_coordsys());
    // In the second round the piece of the first still floats. The new one must replace it and
    // land by the centre of the pane, not by the old piece.
    for (int pasted = 0; pasted < 2; ++pasted) {
        SCOPED_TRACE(pasted == 0 ? "first paste" : "while the first floats");
        paste_binary(window.map(), heightfield_clipboard_tree(source), true);
        EXPECT_EQ(document.selection.float_offset(), centred(nearest_heixel_at_centre(), {9, 6}));
    }
    for (int pasted = 0; pasted < 2; ++pasted) {
        SCOPED_TRACE(pasted == 0 ? "text after the binary paste" : "text while text floats");
        paste_text(window.map(), "1\t2\t3\t4\t5\r\n6\t7\t8\t9\t10\r\n1\t1\t1\t1\t1", false);
        EXPECT_EQ(document.selection.float_offset(), centred(heixel_at_centre(), {5, 3}));
    }

    // Data that lies far from the heightfield is moved to the centre, and the user is told.
    doc far;
    // The document still has its UTM system, so the positions can be compared, and they lie 100 km
    // apart.
    give_utm(far, 4, 10, 600000);
    copy_hf_to_clipboard(far);
    paste_positioned(window.map());
    EXPECT_THAT(boxes.texts(), ElementsAre(testing::StartsWith("The pasted data has been reprojected, but moved")));
    EXPECT_EQ(document.selection.float_offset(), centred(heixel_at_centre(), {4, 4}));
}

// What another program offers, with xclip owning the clipboard while we read it.
class clipboard_commands_on_display : public text_paste {
protected:
    // Xclip would otherwise stay the owner of the clipboard and reach into the tests that follow.
    ~clipboard_commands_on_display() override {
        owner_.kill();
        owner_.waitForFinished();
    }

    // Until the news of the new owner arrives, the clipboard may still seem to hold what an earlier one offered; so an
    // earlier offer is ended, and the clipboard emptied, first.
    void offer(const QStringList& arguments, const QByteArray& bytes, const quorin::clipboard_format& format) {
        owner_.kill();
        owner_.waitForFinished();
        clipboard().empty();
        // The wait runs the event loop, through which the news of a change of owner arrives. A
        // failed assertion ends just this function, and the test that called it goes on.
        ASSERT_TRUE(QTest::qWaitFor([&format] { return !quorin::clipboard_offers(format); }));
        // With -quiet xclip stays in the foreground, so the process started here is the owner of
        // the clipboard and can be killed to end its offer.
        owner_.start("xclip", QStringList{"-quiet", "-selection", "clipboard"} + arguments);
        owner_.write(bytes);
        // Xclip reads its input to the end before it offers it, so the channel has to be closed or
        // the wait below would run out.
        owner_.closeWriteChannel();
        ASSERT_TRUE(QTest::qWaitFor([&format] { return quorin::clipboard_offers(format); }));
    }

    // Commands are run by name and find the view they act on through this scope, for as long as
    // the test lasts.
    const quorin::target_scope current_view_{quorin::commands().targets(), window};

private:
    QProcess owner_;
};

TEST_F(clipboard_commands_on_display, another_programs_text_is_pasted_as_elevations) {
    document.set_coordsys(quorin::raster_hf_coordsys());
    document.clear_undo_buffer();
    // Rows end in a bare line feed here, and the one after the last row must not add an empty row.
    offer({}, "1\t2\n3\t4\n", clipboard::text_format());
    EXPECT_TRUE(state_of("edit.paste").enabled);
    EXPECT_EQ(run("edit.paste"), quorin::command_result::done);
    ASSERT_TRUE(document.selection.is_floating());
    test::expect_posts(document.selection.linked_heightfield(), {{1, 2}, {3, 4}});
}

// Numbers past the limits take the limit, in a new document and in a paste; one that is no finite number is refused
// with what it is, and nothing changes.
TEST_F(clipboard_commands_on_display, another_programs_text_is_held_to_the_limits_and_no_number_is_refused) {
    document.set_coordsys(quorin::raster_hf_coordsys());
    document.clear_undo_buffer();
    // 1e400 is too large even for a double, -1e39 is too large for a float, and 3e38 fits a float
    // but not the limits. Each must end at a limit of its own sign.
    offer({}, "1e400\t1\n-1e39\t3e38\n-3e38\t2\n", clipboard::text_format());
    doc_state made;
    read_clipboard_into(made);
    EXPECT_EQ(test::rows_of(made.hf), (test::rows{{4096, 1}, {-4096, 4096}, {-4096, 2}}));
    EXPECT_EQ(made.hf.range(), (quorin::float_range{-4096, 4096}));
    EXPECT_EQ(run("edit.paste"), quorin::command_result::done);
    // Text is held to the limits as it is pasted, so the floating piece already has 4096 where a
    // block of numbers would keep the largest float.
    test::expect_posts(document.selection.linked_heightfield(), {{4096, 1}, {-4096, 4096}, {-4096, 2}});

    document.clear_undo_buffer();
    document.clear_modified();
    const doc_state before = document;
    // Rows and columns count from 1 in the message, so the nan in the second cell is in row 1,
    // column 2.
    offer({}, "1\tnan\n3\t4\n", clipboard::text_format());
    const char* refusal = "the value nan in row 1, column 2 of the text heightfield is not a finite number";
    EXPECT_THAT([] { document_from_clipboard(); }, test::throws_text<quorin::general_error>(refusal));
    // The same refusal reaches the user in two ways: document_from_clipboard() throws it, and the
    // command shows it in a message box and reports failure.
    EXPECT_EQ(run("edit.paste"), quorin::command_result::failed);
    EXPECT_THAT(boxes.texts(), ElementsAre(std::string("Error occurred: ") + refusal));
    EXPECT_FALSE(document.journal.can_undo());
    EXPECT_FALSE(document.is_modified());
    std::string differing;
    EXPECT_TRUE(document.equals(before, differing)) << differing;
}

// Another program's text that stops at a blank gives what comes before it, as it always has, and both commands say
// where it stopped.
TEST_F(clipboard_commands_on_display, another_programs_text_that_stops_early_says_where) {
    document.set_coordsys(quorin::raster_hf_coordsys());
    document.clear_undo_buffer();
    // The blank after the 1 is no separator of cells, so reading stops there: one cell remains,
    // and the whole second row is left out too.
    offer({}, "1 2 3\n4 5 6", clipboard::text_format());
    const std::string warning =
        "Reading the text stopped at row 1, column 2, at a blank: the cells from there on were left out.";
    doc_state made;
    read_clipboard_into(made);
    EXPECT_EQ(test::rows_of(made.hf), (test::rows{{1}}));
    EXPECT_THAT(boxes.texts(), ElementsAre(warning));

    // The recorder is cleared so that the warning below must come from Paste itself.
    boxes.clear();
    EXPECT_EQ(run("edit.paste"), quorin::command_result::done);
    test::expect_posts(document.selection.linked_heightfield(), {{1}});
    EXPECT_THAT(boxes.texts(), ElementsAre(warning));
}

// Another program's block that is cut short, or whose record has a name that no record may have, is refused in words
// that say so, by New from Clipboard and by Paste alike.
TEST_F(clipboard_commands_on_display, another_programs_damaged_block_is_refused_as_such) {
    give_utm(document, 2, 10);
    const quorin::root_tag tree = heightfield_clipboard_tree(document);
    // The bytes are copied out of the tree, so that they can be cut and changed while the tree
    // stays whole.
    const QByteArray copied(reinterpret_cast<const char*>(tree.bytes().data()), std::ssize(tree.bytes()));
    QByteArray misnamed = copied;
    misnamed[4] = '\x01';  // in the name of the first record, after the signature
    const std::pair<QByteArray, std::string> cases[] = {
        {copied.first(copied.size() / 2),
         "The data on the clipboard is cut short: a record runs past the end of its block."},
        {misnamed, "The data on the clipboard is damaged: the name of a record has characters that no name may have."},
    };
    for (const auto& [block, refusal] : cases) {
        offer({"-t", "application/x-quorin_elev"}, block, elevation_clipboard_format());
        EXPECT_THAT([] { document_from_clipboard(); }, test::throws_text<quorin::general_error>(refusal));
        boxes.clear();
        EXPECT_EQ(run("edit.paste"), quorin::command_result::failed);
        EXPECT_THAT(boxes.texts(), ElementsAre("Error occurred: " + refusal));
    }
}

// Samples of 64 bits, row by row, as another program may offer them; two by two unless said.
QByteArray float64_block(const std::vector<double>& samples, int width = 2) {
    using enum quorin::tag_position;
    quorin::root_tag tree(1024 + sizeof(double) * samples.size());
    tree.begin(quorin::tag_mode::writing);
    tree.write("hf10", more, quorin::value_type::none);
    // The words more and last say whether another record follows beside this one. They have to
    // agree with the order of the calls: version is the last in the header, body the last beside
    // it, and extents and format are each followed by another.
    tree.write_branch("header", more);
    tree.write_int32("version", 0, last);
    tree.write_branch("body", last);
    tree.write_branch("heixels", last);
    tree.write_branch("extents", more);
    tree.write_int32("width", width, more);
    // The breadth follows from the number of samples, which has to be a multiple of the width:
    // four samples at the usual width of 2 make two rows.
    tree.write_int32("breadth", static_cast<int>(samples.size()) / width, last);
    tree.write_branch("format", more);
    tree.write_int32("depth", 64, more);
    tree.write_int32("fp", 1, last);
    tree.write("data", last, quorin::value_type::binary, std::as_bytes(std::span(samples)));
    tree.end();
    // QByteArray copies the bytes, so the result outlives the local tree.
    return {reinterpret_cast<const char*>(tree.bytes().data()), std::ssize(tree.bytes())};
}

// Another program's block of floats may hold a NaN or an infinity, of either sign and any payload: New from Clipboard
// and each paste, into the selection that there is, refuse it with where it stands, Paste Positionally is not offered,
// and nothing changes.
TEST_F(clipboard_commands_on_display, another_programs_block_with_no_finite_number_is_refused) {
    give_utm(document, 2, 10);
    const quorin::root_tag tree = heightfield_clipboard_tree(document);
    const auto tree_bytes = tree.bytes();
    const QByteArray copied(reinterpret_cast<const char*>(tree_bytes.data()), std::ssize(tree_bytes));
    const std::span<const float> posts = document.hf.elevations();
    // The four posts are searched for as raw bytes, so the place of the samples need not be known
    // from the layout of the records. The assertion below stops the test if they are not found.
    const qsizetype data_at =
        copied.indexOf(QByteArray(reinterpret_cast<const char*>(posts.data()), 4 * sizeof(float)));
    ASSERT_GE(data_at, 0);
    // The block was taken before this selection was made, so it holds all four posts, and the
    // pastes below meet a document that has a selection.
    test::select(document, {0, 0, 0, 1});
    document.clear_undo_buffer();
    document.clear_modified();
    const doc_state before = document;

    offer({"-t", "application/x-quorin_elev"}, copied, elevation_clipboard_format());
    // The undamaged block is offered for a positional paste, so the number alone is what takes the
    // offer away in the cases made from it.
    EXPECT_TRUE(state_of("edit.paste_positionally").enabled);

    // The value is handed over as bits and copied bytewise, so the sign and payload of a NaN reach
    // the block unchanged.
    const auto float32_block = [&copied, data_at](std::uint32_t bits) {
        QByteArray block = copied;
        std::memcpy(block.data() + data_at + 3 * sizeof(float), &bits, sizeof bits);  // row 2, column 2
        return block;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const std::pair<QByteArray, const char*> cases[] = {
        {float32_block(0x7fc00000), "nan"},   // quiet
        {float32_block(0xffc00000), "-nan"},  // what 0 / 0 gives
        {float32_block(0x7f800001), "nan"},   // signalling
        {float32_block(0x7f800000), "inf"},   // of either sign
        {float32_block(0xff800000), "-inf"},
        {float64_block({1, 2, 3, nan}), "nan"},  // and in 64 bits
        {float64_block({1, 2, 3, -infinity}), "-inf"},
    };
    for (const auto& [block, written] : cases) {
        SCOPED_TRACE(written);
        offer({"-t", "application/x-quorin_elev"}, block, elevation_clipboard_format());
        const std::string refusal = std::string("the value ") + written +
                                    " in row 2, column 2 of the clipboard heightfield is not a finite number";
        EXPECT_THAT([] { document_from_clipboard(); }, test::throws_text<quorin::general_error>(refusal));
        for (const char* command : {"edit.paste", "edit.paste_raw"}) {
            boxes.clear();
            EXPECT_EQ(run(command), quorin::command_result::failed) << command;
            EXPECT_THAT(boxes.texts(), ElementsAre("Error occurred: " + refusal));
        }
        // The command is already disabled by the block on offer, before anyone tries to run it.
        EXPECT_FALSE(state_of("edit.paste_positionally").enabled);
        EXPECT_FALSE(document.journal.can_undo());
        EXPECT_FALSE(document.is_modified());
        std::string differing;
        EXPECT_TRUE(document.equals(before, differing)) << differing;
    }
}

// Of several values that are no finite number, the first by rows and then columns is named, however many strips the
// rows are shared by.
TEST_F(clipboard_commands_on_display, the_first_value_with_no_finite_number_is_named) {
    constexpr int width = 9;
    constexpr int breadth = 40;
    std::vector<double> samples(width * breadth, 1.0);
    // Rows and columns count from 1 here, as in the message: row 23, column 3 is sample 22 * 9 + 2
    // = 200.
    const auto at = [&](int row, int column) -> double& { return samples[(row - 1) * width + column - 1]; };
    // The four values are planted out of order, and two share row 23. The one to be named is
    // neither the first planted nor the first in its column.
    at(38, 1) = std::numeric_limits<double>::quiet_NaN();
    at(23, 8) = std::numeric_limits<double>::infinity();
    at(23, 3) = -std::numeric_limits<double>::infinity();
    at(30, 2) = std::numeric_limits<double>::quiet_NaN();
    offer({"-t", "application/x-quorin_elev"}, float64_block(samples, width), elevation_clipboard_format());
    // One strip reads the 40 rows in order, while with 32 the planted rows can fall to different
    // strips, and a later one may be found sooner. The answer must not depend on that.
    for (const int strips : {1, 2, 5, 32}) {
        const quorin::forced_strip_count count(strips);
        EXPECT_THAT([] { document_from_clipboard(); },
                    test::throws_text<quorin::general_error>(
                        "the value -inf in row 23, column 3 of the clipboard heightfield is not a finite number"))
            << strips << " strips";
    }
}

// A number of 64 bits too large for a float is finite: it takes the limit in a new document, and the largest float in
// the piece that a paste floats, which the limits hold once it is dropped.
TEST_F(clipboard_commands_on_display, another_programs_block_of_numbers_too_large_for_floats_is_held) {
    document.set_coordsys(quorin::raster_hf_coordsys());
    document.clear_undo_buffer();
    offer({"-t", "application/x-quorin_elev"}, float64_block({1e300, -1e300, 1, 2}), elevation_clipboard_format());
    doc_state made;
    read_clipboard_into(made);
    EXPECT_EQ(test::rows_of(made.hf), (test::rows{{4096, -4096}, {1, 2}}));

    // The raw piece is not held to the limits of the document while it floats. 1e300 is beyond a
    // float, so it stands there as the largest one instead of as an infinity.
    EXPECT_EQ(run("edit.paste_raw"), quorin::command_result::done);
    const float largest = std::numeric_limits<float>::max();
    test::expect_posts(document.selection.linked_heightfield(), {{largest, -largest}, {1, 2}});
}

// Whatever another program offers as markers must give one at least, or it is refused and changes nothing.
TEST_F(clipboard_commands_on_display, another_programs_markers_block_without_a_marker_is_refused) {
    // The seed is fixed and the standard defines the generator's sequence, so the noise is the
    // same in each run.
    std::mt19937 bytes_from(40);
    QByteArray noise(5000, '\0');
    for (char& byte : noise) byte = static_cast<char>(bytes_from() & 0xff);
    document.markers.from_text("mark { id 1 pos 1, 1, 0 }\n");
    document.markers.select_all(true);
    document.clear_undo_buffer();
    document.clear_modified();
    const doc_state before = document;
    // The second block is readable text with the fields of a marker but without the mark and
    // braces around them, so it gives no marker either.
    for (const QByteArray& block : {noise, QByteArray("id 5 pos 1 2 3\n")}) {
        boxes.clear();
        offer({"-t", "application/x-quorin_markers"}, block, marker_clipboard_format());
        // The format on offer is enough to enable Paste. Whether the block holds a marker comes
        // out when the command runs, so the refusal is a failure and not a disabled command.
        EXPECT_TRUE(state_of("edit.paste").enabled);
        EXPECT_EQ(run("edit.paste"), quorin::command_result::failed);
        EXPECT_THAT(boxes.texts(), ElementsAre("Error occurred: the clipboard holds no markers that can be pasted"));
        EXPECT_FALSE(document.journal.can_undo());
        EXPECT_FALSE(document.is_modified());
        std::string differing;
        EXPECT_TRUE(document.equals(before, differing)) << differing;
    }
    // The bytes end with the line feed, without the zero byte that other marker blocks here carry,
    // and must still be read.
    offer({"-t", "application/x-quorin_markers"}, "mark { id 5 pos 1 2 3 }\n", marker_clipboard_format());
    EXPECT_EQ(run("edit.paste"), quorin::command_result::done);
    // The marker of the document stays and the pasted one joins it.
    EXPECT_EQ(document.markers.count(), 2);
}

// A picture is no heightfield: nothing offers to paste it.
TEST_F(clipboard_commands_on_display, another_programs_picture_is_offered_to_nothing_but_emptying) {
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    picture.save(&buffer, "PNG");
    // The picture is offered as PNG bytes, and offer() returns once the clipboard reports an
    // image.
    offer({"-t", "image/png"}, png, clipboard::image_format());
    EXPECT_FALSE(state_of("edit.paste").enabled);
    EXPECT_FALSE(state_of("edit.paste_raw").enabled);
    EXPECT_FALSE(clipboard_offers_new_document());
    EXPECT_TRUE(state_of("edit.empty_clipboard").enabled);
    // A disabled command is not run at all, which is a different result from the failure that a
    // damaged block gives.
    EXPECT_EQ(run("edit.paste"), quorin::command_result::disabled);
    EXPECT_FALSE(document.journal.can_undo());
}

}  // namespace
}  // namespace mesaform
