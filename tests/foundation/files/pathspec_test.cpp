// Paths: their separators, their limit and their extensions.
#include "foundation/files/pathspec.h"

#include <gmock/gmock.h>

#include "foundation/errors/exceptions.h"

namespace quorin {
namespace {

// Checks path handling on text alone, with both kinds of separator and with drive letters. Paths
// are built, changed and compared as strings, and those that would grow too long throw instead of
// being cut. No file named here has to exist.
TEST(pathspec, drops_one_trailing_separator_but_keeps_the_root) {
    EXPECT_EQ(pathspec("C:\\data\\").str(), "C:\\data");
    EXPECT_EQ(pathspec("/data//").str(), "/data/");
    EXPECT_EQ(pathspec("/").str(), "/");
    EXPECT_EQ(pathspec("/a.ter").parent().str(), "/");
    EXPECT_EQ(pathspec("C:\\a.ter").parent().str(), "C:");
    EXPECT_THROW(pathspec("a.ter").to_parent(), filesystem_exception);
    EXPECT_EQ((pathspec("/") / "a" / "b").str(), "/a/b");
    EXPECT_EQ((pathspec() / "b").str(), "b");
}

TEST(pathspec, never_grows_past_its_limit) {
    // Gives a path of exactly this length, which must be at least 2 for the "a." in front.
    const auto of_length = [](std::size_t length) { return pathspec("a." + std::string(length - 2, 'b')); };
    EXPECT_NO_THROW(of_length(260));
    EXPECT_THROW(of_length(261), length_error);
    EXPECT_NO_THROW(of_length(256).append("c"));
    EXPECT_THROW(of_length(257).append("c"), filesystem_exception);
    // The check adds the dot and the new extension to the whole old path, before the old extension
    // goes: 256 + 4 = 260 fits and 257 + 4 does not, though the result would be short.
    EXPECT_NO_THROW(of_length(256).set_extension("ter"));
    EXPECT_THROW(of_length(257).set_extension("ter"), length_error);
    EXPECT_THROW(pathspec("a").set_extension(std::string(17, 'e')), length_error);
    // Folding turns the dot into "_dot_", four characters more, so 256 is again the longest that
    // fits.
    EXPECT_NO_THROW(of_length(256).fold_extension());
    EXPECT_THROW(of_length(257).fold_extension(), length_error);
    EXPECT_THROW(extension_of("a." + std::string(16, 'e')), length_error);
}

TEST(pathspec, validity) {
    for (const char* text : {"\"C:\\my maps\\a.ter\"", "aux", "/home/zoë/a.ter", "a:b"})
        EXPECT_TRUE(pathspec(text).is_valid()) << text;
    // A colon passes only as the second character, and quotes only as a pair around the whole
    // path. Names such as "x.Con" are refused for their extension in any case, while "aux" alone
    // is accepted above.
    for (const char* text :
         {"", "C:\\a:b", ":a", "\":a\"", "lpt1.prn", "x.Con", "a\tb", "a*", "a?", "a|b", "<a>", "a\"b"})
        EXPECT_FALSE(pathspec(text).is_valid()) << text;
}

TEST(pathspec, extensions_belong_to_the_file_name) {
    EXPECT_EQ(pathspec("C:\\maps.old\\name").extension(), "");
    EXPECT_EQ(pathspec("name.tar.gz").extension(), "gz");
    // Any of these separators may divide the list, and case is ignored; the next check shows that
    // an extension has to match as a whole.
    EXPECT_TRUE(pathspec("a.TIF").has_extension_in("png|tga;tif bmp"));
    EXPECT_FALSE(pathspec("a.tif").has_extension_in("tiff;ti"));
    EXPECT_FALSE(pathspec("a").has_extension_in("png; tga"));

    // An empty extension removes the last one with its dot, and the dot in the folder "x.y" is not
    // taken for one.
    const struct {
        const char *path, *extension, *result;
    } cases[] = {{"a.b.c", "", "a.b"},
                 {"a", "ter", "a.ter"},
                 {"x.y/a", "", "x.y/a"},
                 {"x.y/a", "z", "x.y/a.z"},
                 {"a.b", "cd", "a.cd"}};
    for (const auto& c : cases) EXPECT_EQ(pathspec(c.path).with_extension(c.extension).str(), c.result);

    pathspec folded = "x.y/map.png";
    folded.fold_extension();
    EXPECT_EQ(folded.str(), "x.y/map_dot_png");
}

TEST(pathspec, splits_at_either_separator) {
    EXPECT_EQ(file_name_part("a/b\\c.ter"), "c.ter");
    // After a separator at the end the file name is empty, so only that separator goes.
    EXPECT_EQ(strip_file_name("a\\b/"), "a\\b");
    EXPECT_EQ(strip_file_name("c.ter"), "");
}

TEST(pathspec, becomes_absolute_without_asking_the_disk) {
    const struct {
        // Steps above the root stay at the root, and a path with a drive letter is left as it is.
        const char *path, *result;
    } cases[] = {{"x.ter", "/no/base/x.ter"}, {"sub\\x.tga", "/no/base/sub/x.tga"},
                 {"./../x", "/no/x"},         {"../../../x", "/x"},
                 {"D:x.ter", "D:x.ter"},      {"/y/x", "/y/x"}};
    for (const auto& c : cases) {
        pathspec path = c.path;
        path.make_absolute("/no/base");
        EXPECT_EQ(path.str(), c.result);
    }
}

}  // namespace
}  // namespace quorin
