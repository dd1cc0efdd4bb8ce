// The colour with named channels, as a file stores it.
#include "foundation/color/crgb_color.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/archive/chunkfile.h"
#include "foundation/errors/exceptions.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

using namespace std::string_literals;

// A colour is stored through a chunk file under a prefix, compared byte by byte with the expected
// item, and loaded again; its channels are also read by name.
TEST(crgb_color, is_stored_as_one_item_of_three_floats) {
    const test::scratch_folder folder;
    const pathspec path(folder.path("colours"));
    const CRGBColor sky(1, 0.5f, 0);
    chunkfile out(path, "wb");
    out.write_header("demo", 1);
    sky.store(out, "sky_");
    out.close();
    // The lengths are octal: \10 is 8, the characters of "sky_crgb", and \14 is 12, the bytes of
    // three floats.
    EXPECT_EQ(folder.read("colours"), "demo\1\10sky_crgb\14\0\0\0\0\0\x80\x3f\0\0\0\x3f\0\0\0\0"s);

    chunkfile in(path, "rb");
    in.read_header("demo");
    CRGBColor loaded(0, 0, 1);
    // No item has this prefix, so the blue set beforehand must survive the load.
    loaded.load(in, "sea_");
    EXPECT_TRUE(loaded == (_RGBcolor{0, 0, 1}));
    EXPECT_TRUE(loaded != sky);
    loaded.load(in, "sky_");
    EXPECT_TRUE(loaded == sky);
}

TEST(crgb_color, channels_are_read_by_their_exact_names) {
    CRGBColor color(1, 0.5f, 0.25f);
    EXPECT_EQ(color.get_float_at("red"), 1);
    EXPECT_EQ(color.get_float_at("green"), 0.5);
    EXPECT_EQ(color.get_float_at("blue"), 0.25);
    // The lookup is case-sensitive, and an unknown name throws instead of giving a default.
    EXPECT_THROW(color.get_float_at("Red"), unfindable_object);
}

}  // namespace
}  // namespace quorin
