// Text made into a floating selection by macro. The glyphs depend on the fonts installed, so the checks are about
// where the piece lies and what values its mask can take, not about its shape.
#include <QFont>
#include <set>
#include <string>

#include "platform/screen/text_picture.h"
#include "support/edits_fixture.h"
#include "support/exact_undo.h"

namespace {

using mesaform::hf_selection;
using test::full;
using text_selection = test::edits_fixture;

// On a plain 64 x 64 document.
std::string text_line(const std::string& text, const std::string& more = {}, const std::string& size = "16 px") {
    return "selection_create_from_text \"" + text + R"(" at "5 px" "5 px" elev "3 px" fontname "DejaVu Sans" )" +
           "fontsize \"" + size + "\"" + more;
}

void make_plain(mesaform::doc& document) {
    test::set_terrain(document, test::rows(64, std::vector<float>(64, 0)));
}

std::set<std::uint16_t> mask_values(const mesaform::doc& document) {
    const auto values = document.selection.values();
    return {values.begin(), values.end()};
}

std::size_t selected_count(const mesaform::doc& document) {
    return static_cast<std::size_t>(std::ranges::count(document.selection.values(), full));
}

// A shrunk pixel is the truncated mean of `factor` x `factor` pixels that are black or white, and the mask inverts it.
std::set<std::uint16_t> values_of_means(int factor) {
    std::set<std::uint16_t> values;
    const int pixels = factor * factor;
    for (int white = 0; white <= pixels; ++white)
        values.insert(static_cast<std::uint16_t>((255 - 255 * white / pixels) * 257));
    return values;
}

TEST_F(text_selection, the_text_floats_with_its_top_left_corner_at_the_point) {
    make_plain(document);
    test::macro(text_line("Hi"))(document);
    const hf_selection& selection = document.selection;
    ASSERT_TRUE(selection.is_floating());
    EXPECT_TRUE(selection.floats_over_other());
    EXPECT_EQ(selection.float_offset(), (quorin::int_point{5, 5}));
    EXPECT_EQ(mask_values(document), (std::set<std::uint16_t>{0, full}));
    const quorin::float_range piece = selection.linked_heightfield().range();
    EXPECT_EQ(std::pair(piece.min, piece.max), std::pair(3.0f, 3.0f));
    EXPECT_EQ(last_edit().title, "Create Text");
    EXPECT_EQ(last_edit().description, "Create text selection at 5 px, 5 px, text = \"Hi\"");

    // The blank after the text adds to the width, and it is all unselected.
    const int width = selection.width();
    const int blank = quorin::measure_text({"DejaVu Sans", -16}, " ").width;
    int last_selected_column = 0;
    for (int row = 0; row < selection.height(); ++row) {
        for (int column = 0; column < width; ++column) {
            if (selection.get_value(column, row) != 0) last_selected_column = std::max(last_selected_column, column);
        }
    }
    EXPECT_LT(last_selected_column, width - blank);

    test::expect_exact_undo({test::macro(text_line("Hi")), test::macro(text_line("Ho", " antialias true"))},
                            make_plain);
}

// The face is one that the system maps to another, and the mapping changes between the edit and its Redo, as when fonts
// are installed or removed meanwhile.
TEST_F(text_selection, redo_gives_back_the_piece_that_was_drawn_whatever_the_fonts_do_meanwhile) {
    make_plain(document);
    document.clear_undo_buffer();
    const char* face = "Mesaform Test Face";
    QFont::insertSubstitution(face, "DejaVu Sans");
    test::macro(R"(selection_create_from_text "Wq" at "5 px" "5 px" fontname ")" + std::string(face) +
                R"(" fontsize "20 px" antialias true)")(document);
    const mesaform::doc_state drawn = document;
    QFont::removeSubstitutions(face);
    QFont::insertSubstitution(face, "DejaVu Serif");

    document.regress_to(document.journal.position() - 1);
    document.redo();
    QFont::removeSubstitutions(face);
    EXPECT_EQ(test::differences(document, drawn), "");
}

TEST_F(text_selection, antialiasing_averages_four_by_four_or_for_large_text_three_by_three) {
    make_plain(document);
    test::macro(text_line("Hi", " antialias true"))(document);
    const std::set<std::uint16_t> smooth = mask_values(document);
    EXPECT_GT(smooth.size(), 2u) << "the edges are partly selected";
    EXPECT_TRUE(std::ranges::includes(values_of_means(4), smooth));

    // The largest text that is drawn four times its size, and the smallest that is drawn three times.
    const quorin::text_font font{"DejaVu Sans", -60};
    std::string text = "M";
    while (quorin::measure_text(font, text + "M ").width <= 4096) text += "M";
    for (const auto& [letters, factor] : {std::pair(text, 4), std::pair(text + "M", 3)}) {
        SCOPED_TRACE(factor);
        test::macro("selection_create_from_text \"" + letters +
                    R"(" at "0 px" "0 px" fontname "DejaVu Sans" fontsize "60 px" antialias true)")(document);
        const std::set<std::uint16_t> values = mask_values(document);
        EXPECT_GT(values.size(), 2u);
        EXPECT_TRUE(std::ranges::includes(values_of_means(factor), values));
    }
}

TEST_F(text_selection, the_weight_and_the_slant) {
    const auto selected_with = [this](const std::string& more) {
        make_plain(document);
        test::macro(text_line("Hello", more))(document);
        return selected_count(document);
    };
    const std::size_t plain = selected_with(" fontweight plain");
    EXPECT_EQ(selected_with(""), plain) << "without a weight the font has its own";
    EXPECT_GT(selected_with(" fontweight ultra"), plain);
    EXPECT_EQ(selected_with(" fontweight ultra"), selected_with(" fontweight extra"));
    EXPECT_NE(selected_with(" italic true"), plain);
}

TEST_F(text_selection, what_cannot_be_drawn_changes_nothing) {
    expect_rejected({
        {R"(selection_create_from_text "Hi" at "5 px" "5 px" fontname "DejaVu Sans")", "argument not found"},
        {R"(selection_create_from_text "Hi" at "5 px" "5 px" fontname "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef" )"
         R"(fontsize "9 px")",
         "rangecheck error"},
        {R"(selection_create_from_text "Hi" at "5 px" "5 px" fontname "DejaVu Sans" fontsize "9 px" fontweight fat)",
         "symbolic constant (enum) error"},
    });

    // A face that nobody has falls back to another; its name may have 31 characters.
    EXPECT_THAT(messages_of_macro(R"(selection_create_from_text "Hi" at "5 px" "5 px" )"
                                  R"(fontname "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde" fontsize "9 px")"),
                testing::IsEmpty());
    document.selection.clear();
    document.clear_undo_buffer();

    // Blanks draw nothing; and no text is drawn larger than 32767 pixels either way, smoothed or not.
    for (const std::string& line :
         {text_line("   "), text_line("Hi", "", "40000 px"), text_line("Hi", " antialias true", "30000 px"),
          text_line(std::string(3000, 'W'))}) {
        const std::vector<std::string> boxes = messages_of_macro(line);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.front(), "Error occurred: range error") << line;
        EXPECT_EQ(boxes.back(), "Macro execution stopped at line 1.");
    }
    EXPECT_FALSE(document.selection.is_floating());
    EXPECT_FALSE(document.journal.can_undo());
}

}  // namespace
