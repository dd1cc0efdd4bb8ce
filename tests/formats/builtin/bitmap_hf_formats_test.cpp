// Heightfields kept in bitmaps: their depths, bands and spans.
#include <gmock/gmock.h>

#include "formats/builtin/bitmap_hf_formats.h"
#include "formats/gdal/gdal_fixture.h"
#include "formats/io/msfdoc_dataset.h"
#include "georef/coordsys/simple_coordsys.h"
#include "support/dialog_user.h"

namespace quorin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Holds a document of four posts from 0 to 100 on a plain raster, writes it as a bitmap into the
// scratch folder and lets the tests read it back with the helpers of gdal_fixture. Row 1 starts
// with the 40 that the depth test follows through the formats.
class bitmap_hf_formats : public test::gdal_fixture {
protected:
    bitmap_hf_formats() {
        test::set_posts(state.hf, {{0, 100}, {40, 25}});
        state.selection.reset_to_heightfield();
        state.set_coordsys(raster_hf_coordsys());
    }

    // Zero bits leaves the format's own depth and span in place.
    void export_as(data_format_id format, const std::string& name, int bits = 0) {
        hf_output_ref target(folder.path(name), format);
        target.reset_params();
        auto& params = *target.hf_params();
        if (bits) {
            // The cast is to a reference, so parameters of another kind throw std::bad_cast
            // instead of being ignored.
            auto& written = dynamic_cast<hf_write_params&>(params);
            written.bits_per_sample = bits;
            // The span has to follow the depth: 8 bits end at 255, 16 at 65535 and 24 at 16777215.
            // The cap at 24 also keeps the shift within the range of an int.
            written.span_high = (1 << std::min(bits, 24)) - 1;
        }
        mesaform::export_document_heightfield(state, target);
    }

    mesaform::doc_state state;
};

TEST_F(bitmap_hf_formats, describe_their_depth_and_span) {
    BMP_hf_write_params bmp;
    // A span that fills the depth is shown without a count. From 10 to 20 there are 11 levels,
    // because both ends belong to it.
    EXPECT_EQ(bmp.description(), "Quality: 24 bpp\nSpan: 0 to 16777215\n");
    bmp.span_low = 10;
    bmp.span_high = 20;
    EXPECT_EQ(bmp.description(), "Quality: 24 bpp\nSpan: 10 to 20 (11 levels)\n");
    EXPECT_EQ(GIF_hf_write_params().description(), "Quality: 8 bpp\nSpan: 0 to 255\n");
    PNG_hf_write_params png;
    EXPECT_EQ(png.description(), "Quality: 16 bpp\nSpan: 0 to 65535\n");
    png.bits_per_sample = 24;
    // At 24 bpp a PNG tells no span at all, while a BMP of the same depth does.
    EXPECT_EQ(png.description(), "Quality: 24 bpp\n");

    const hf_format& png_format = hf_formats::instance().get(data_format_id::png);
    EXPECT_TRUE(png_format.accepts_write_params(&png));
    // Acceptance does not go both ways: PNG refuses the parameters of a BMP, but BMP takes those
    // of a PNG.
    EXPECT_FALSE(png_format.accepts_write_params(&bmp));
    EXPECT_TRUE(hf_formats::instance().get(data_format_id::bmp).accepts_write_params(&png));
}

TEST_F(bitmap_hf_formats, take_their_bands_from_the_depth) {
    struct layout_case {
        data_format_id format;
        const char* name;
        int bits;
        const char* band;
        int bands;
    };
    const layout_case cases[] = {
        {data_format_id::bmp, "true.bmp", 24, "Type=Byte", 3},   {data_format_id::bmp, "grey.bmp", 8, "Type=Byte", 1},
        {data_format_id::png, "word.png", 16, "Type=UInt16", 1}, {data_format_id::png, "true.png", 24, "Type=Byte", 3},
        {data_format_id::png, "grey.png", 8, "Type=Byte", 1},    {data_format_id::gif, "grey.gif", 8, "Type=Byte", 1},
    };
    for (const auto& each : cases) {
        export_as(each.format, each.name, each.bits);
        const std::string described = info(each.name);
        EXPECT_THAT(described, HasSubstr(each.band)) << each.name;
        // The space after the number keeps "Band 1 " from matching a band 10. Looking for the next
        // number as well proves that there are no further bands.
        EXPECT_THAT(described, HasSubstr("Band " + std::to_string(each.bands) + " ")) << each.name;
        EXPECT_THAT(described, Not(HasSubstr("Band " + std::to_string(each.bands + 1) + " "))) << each.name;
    }
    // 40 of 0 to 100 is 40 % of the levels.
    EXPECT_EQ(values_at("true.bmp", 0, 1), "102 102 102");
    // At 24 bits, 0.4 * 16777215 is 6710886, or 666666 in hexadecimal, so the three bytes are
    // equal: 102 each.
    EXPECT_EQ(values_at("true.png", 0, 1), "102 102 102");
    // One word holds the same share: 0.4 * 65535 = 26214.
    EXPECT_EQ(values_at("word.png", 0, 1), "26214");
    // Grey files of 8 bits carry a colour table that runs from black at 0 to white at 255.
    EXPECT_THAT(info("grey.png"), HasSubstr("0: 0,0,0,255"));
    EXPECT_THAT(info("grey.gif"), HasSubstr("255: 255,255,255,255"));
}

TEST_F(bitmap_hf_formats, a_default_png_uses_every_level_of_one_word) {
    export_as(data_format_id::png, "default.png");
    const std::string described = run("gdalinfo -stats default.png");
    EXPECT_THAT(described, HasSubstr("Type=UInt16"));
    EXPECT_THAT(described, HasSubstr("Minimum=0.000, Maximum=65535.000"));
}

// BMP offers no 16 bpp entry, so the dialog falls back to 8, and confirming it unchanged writes
// that depth into the parameters.
TEST_F(bitmap_hf_formats, a_bmp_preset_to_16_bits_opens_at_8) {
    BMP_hf_write_params params;
    params.bits_per_sample = 16;
    params.span_high = 255;
    test::dialog_user user;
    user.expect("Elevation Bitmap Export Options", [](test::dialog_driver& dialog) {
        EXPECT_THAT(dialog.entries("Quality"), ElementsAre("8 bpp (256 levels)", "24 bpp (16 million levels)"));
        EXPECT_EQ(dialog.text("Quality"), "8 bpp (256 levels)");
        dialog.ok();
    });
    EXPECT_TRUE(params.edit(nullptr));
    EXPECT_EQ(params.bits_per_sample, 8);
}

}  // namespace
}  // namespace quorin
