// The colour-map definition files that ship and that the user adds.
#include "settings/colormap_files.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "foundation/files/folders.h"
#include "foundation/files/safe_save.h"
#include "settings/prefs.h"
#include "support/scratch_folder.h"

namespace mesaform {
namespace {

using quorin::colormap_entry;
using testing::ElementsAre;

// Writes map definitions into a scratch file, has parse_colormap_file() read them into `maps`, and
// checks the maps or the error that comes out. error_of() turns the exception into a value, and
// `maps` keeps what was read before the mistake. The first test instead loads the shipped and the
// user's files through the folders of the program. ramp_named() gives the smallest complete map,
// black to white in five lines; the line number expected in the last test counts on those five.
std::string ramp_named(const std::string& name) {
    return "colormap_begin\nname \"" + name + "\"\nentry 0 0 0 0\nentry 1 1 1 1\ncolormap_end\n";
}

struct colormap_files_test : testing::Test {
    void parse(const std::string& text) { parse_colormap_file(folder.write("maps.txt", text), maps); }

    // When nothing is thrown, the result is a default-made error.
    colormap_file_error error_of(const std::string& text) {
        try {
            parse(text);
        } catch (const colormap_file_error& error) {
            return error;
        }
        return {};
    }

    test::scratch_folder folder;
    std::vector<quorin::colormap> maps;
};

TEST_F(colormap_files_test, the_shipped_maps_follow_the_default_and_the_users_join_them) {
    // Set before loading, because the default map is built from the preferred colours at that
    // time.
    preferences().colors.low_point = {0, 0, 1};
    maps = load_colormaps();
    ASSERT_GT(maps.size(), 5u);
    // The leading space sorts before the letters, which keeps this map first in a list ordered by
    // name.
    EXPECT_EQ(maps[0].name(), " Default");
    EXPECT_THAT(maps[0].entries(), ElementsAre(colormap_entry(0, {0, 0, 1}), colormap_entry(1, {1, 1, 1})));

    quorin::write_whole_file(quorin::user_file("colormaps_user.txt"), ramp_named("Basalt"));
    maps = load_colormaps();
    EXPECT_TRUE(std::ranges::is_sorted(maps, {}, &quorin::colormap::name));
    EXPECT_EQ(find_colormap("Basalt").name(), "Basalt");
    // Names are matched with their case, and an unknown name gives the default map.
    EXPECT_EQ(find_colormap("basalt").name(), " Default");

    // The scratch folder has no shipped definitions, and that is an error, not an empty list.
    quorin::set_app_folder(folder.path());
    EXPECT_THROW(load_colormaps(), quorin::file_not_found);
}

TEST_F(colormap_files_test, a_notation_holds_for_its_map_or_for_all_that_follow) {
    // The text begins with a byte order mark and mixes line endings. Bytes and kilometres are set
    // outside a map and hold for what follows; the first map overrides both for itself alone. Its
    // name lacks the closing quote, and commas or tabs may part the numbers of an entry.
    parse(
        "\xef\xbb\xbf//comment\r\ncolorformat byte\r\nunits \"km\"\r\r\n"
        "colormap_begin\n units \"normalized\"\n colorformat direct\n name \"b\n"
        " entry 0 0 0.5 0\n entry,1.0,\t1,1,1 ignored\ncolormap_end\n"
        "colormap_begin\n name \"a\"\n desc is \"In kilometres\" too\n entry -1 255 0 51\n entry 0.5 0 0 "
        "0\ncolormap_end");
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0].description(), "In kilometres");
    EXPECT_TRUE(maps[0].has_real_units());
    // Positions in kilometres become metres, so -1 gives -1000 and 0.5 gives 500. Colour bytes are
    // divided by 255, so 51 gives 0.2.
    EXPECT_THAT(maps[0].entries(), ElementsAre(colormap_entry(-1000, {1, 0, 0.2f}), colormap_entry(500, {0, 0, 0})));
    // This map came first in the text; the result is sorted by name.
    EXPECT_EQ(maps[1].name(), "b");
    EXPECT_FALSE(maps[1].has_real_units());
    EXPECT_THAT(maps[1].entries(), ElementsAre(colormap_entry(0, {0, 0.5f, 0}), colormap_entry(1, {1, 1, 1})));
}

TEST_F(colormap_files_test, a_long_name_is_cut) {
    parse(ramp_named(std::string(70, 'n')));
    EXPECT_EQ(maps.at(0).name(), std::string(62, 'n'));
}

TEST_F(colormap_files_test, a_mistake_is_named_with_its_line) {
    const std::string begin = "colormap_begin\n";
    // In each text the mistake shows on the last line, which the checks below rely on. "Entry" is
    // unknown because keywords are matched with their case.
    const std::pair<std::string, const char*> cases[] = {
        {"Entry", "unknown keyword encountered"},
        {"colormap_end", "a 'colormap_end' statement was encountered without a matching 'colormap_begin' statement"},
        {"entry 0 0 0 0", "entries can only be declared inside a color map"},
        {"name \"a\"", "names can only be declared inside a color map"},
        {"desc \"a\"", "descriptions can only be declared inside a color map"},
        {"colorformat", "argument expected after 'colorformat' keyword"},
        {"units m", "unit name or 'normalized' expected after 'units' keyword"},
        {begin + "colormap_begin", "a 'colormap_begin' statement was encountered while already processing a color map"},
        {begin + "name a", "expected string argument after 'name' keyword"},
        {begin + "desc", "expected string argument after 'desc' keyword"},
        {begin + "entry low 0 0 0", "expected position argument after keyword 'entry'"},
        {begin + "entry 0 0 0", "expected RGB color argument after keyword 'entry' and position value"},
        {begin + "entry 0.5 0 0 0", "First color map entry must have a position of zero."},
        {begin + "entry 0 0 0 0\nentry 0.999 1 1 1\ncolormap_end",
         "the color map's last entry did not have a position of 1.0"},
        {begin + "name \"\"\nentry 0 0 0 0\nentry 1 1 1 1\ncolormap_end", "The color map was not named"},
        {begin + "name \"a\"\nunits \"m\"\nentry 5 0 0 0\ncolormap_end", "a color map needs at least two entries"},
    };
    for (const auto& [text, message] : cases) {
        // A line follows the mistake, so a reader that merely reported the end of the file would
        // give the wrong number.
        const colormap_file_error error = error_of(text + "\n// the end\n");
        EXPECT_EQ(error.message, message);
        EXPECT_EQ(error.line, std::ranges::count(text, '\n') + 1) << message;
        // With no line break rfind() gives npos, and npos + 1 is 0, so a text of one line is
        // compared whole.
        EXPECT_EQ(error.line_text, text.substr(text.rfind('\n') + 1));
    }
    EXPECT_EQ(error_of(std::string(60, 'x')).line_text, std::string(47, 'x'));
}

TEST_F(colormap_files_test, an_unknown_unit_is_an_unknown_error_that_spares_the_earlier_maps) {
    EXPECT_EQ(error_of(ramp_named("good") + "units \"steps\"\n" + ramp_named("bad")).report(),
              "Read error encountered.\n\nFile: " + folder.path("maps.txt") +
                  "\nLine number: 9\nLine contents: N/A\nDetails: Unknown");
    EXPECT_EQ(maps.size(), 1u);
}

}  // namespace
}  // namespace mesaform
