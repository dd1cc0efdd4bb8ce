// Render masks read from a file, which need not have the document's size.
#include "render/raytracer/render_masks.h"

#include <gtest/gtest.h>

#include "heightfield/masks/intensity_map.h"
#include "images/io/image_io_ref.h"
#include "images/masks/intensity_map_files.h"
#include "support/scratch_folder.h"

namespace mesaform {
namespace {

class render_masks : public testing::Test {
protected:
    // A mask picture whose heixel (x, y) weighs (10 x + y) / 255.
    void write_mask(int width, int height) {
        quorin::intensity_map16 picture;
        picture.allocate(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) picture.set(x, y, static_cast<float>(10 * x + y) / 255);
        }
        quorin::save(picture, quorin::image_output_ref(quorin::pathspec(folder.path("mask.png"))));
        mask.in_use = true;
        mask.follows_selection = false;
        mask.file = quorin::image_input_ref(quorin::pathspec(folder.path("mask.png")));
    }

    test::scratch_folder folder;
    rendermask mask;
};

TEST_F(render_masks, a_mask_file_is_read_from_its_top_left_corner_and_no_further_than_its_edges) {
    quorin::intensity_map8 document;  // the selection, which gives the document's size
    document.allocate(8, 6);
    const struct {
        int width, height;
        int column, row;
        int weight;  // times 255
    } cases[] = {
        {4, 3, 1, 2, 12},  {4, 3, 7, 5, 32},   // smaller: its last heixel stands for all beyond
        {4, 3, -1, 9, 2},  {12, 9, 7, 5, 75},  // larger: read from the corner, to the document's size only
        {12, 9, 9, 8, 75},
    };
    for (const auto& c : cases) {
        write_mask(c.width, c.height);
        rendermask_usage usage(mask, document);
        ASSERT_TRUE(usage.begin());
        EXPECT_NEAR(usage.weight_at(c.column, c.row) * 255, c.weight, 1e-3)
            << c.width << " x " << c.height << " at " << c.column << ", " << c.row;
    }
}

}  // namespace
}  // namespace mesaform
