// Datasets made of others: a window onto a source, and a downsampled source.
#include "formats/virtual/virtual_datasets.h"

#include <gmock/gmock.h>

#include <numeric>

#include "document/doc_state.h"
#include "formats/builtin/tga_hf_format.h"
#include "formats/io/dataset_transfer.h"
#include "formats/io/memory_dataset.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// Position-coded sources held in memory are wrapped in a sub-area or a downsampled dataset, and
// the size, samples, georeference and tiling of the result are checked. numbered and holding make
// the sources; part_of and shrunk wrap one, open it for reading and read its info, so what they
// return is ready for read. A wrapper takes over the unique_ptr of its source, so a test that
// looks at the source later keeps a reference to it or goes through inner().
const hf_format_info with_voids = test::format_with_voids(true);
constexpr float void_sample = -9999;

// Each sample is 1000 × its row + its column.
std::unique_ptr<test::memory_dataset> numbered(int width, int height, int block = 0) {
    std::vector<float> values(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) values[y * width + x] = 1000.0f * y + x;
    auto dataset = std::make_unique<test::memory_dataset>(width, height, std::move(values), with_voids);
    // With 0 the source delivers rows, with another value square blocks of that side.
    dataset->block = block;
    dataset->void_value = void_sample;
    return dataset;
}

// The samples run row by row from the top, width × height of them, and -9999 among them counts as
// a void.
std::unique_ptr<test::memory_dataset> holding(int width, int height, std::vector<float> values) {
    auto dataset = std::make_unique<test::memory_dataset>(width, height, std::move(values), with_voids);
    dataset->void_value = void_sample;
    return dataset;
}

// Rectangles include both corners, so {3, 4, 5, 5} needs room for 3 × 2 samples; the buffer is
// sized to match before the read.
std::vector<float> read(hf_dataset& dataset, const int_rect& area) {
    std::vector<float> samples(area.cell_count());
    dataset.read_area(area, std::span(samples));
    return samples;
}

std::unique_ptr<subarea_hf_dataset> part_of(std::unique_ptr<hf_dataset> source, const int_rect& window) {
    // The sub-area takes its rectangle from the source's window, so this has to be set before the
    // source is moved away.
    source->window = window;
    auto part = subarea_hf_format::instance().open(std::move(source));
    part->open(false);
    part->read_info();
    return part;
}

std::unique_ptr<downsampled_hf_dataset> shrunk(std::unique_ptr<hf_dataset> source, float factor) {
    auto smaller = downsampled_hf_format::instance().open(std::move(source), factor);
    smaller->open(false);
    smaller->read_info();
    return smaller;
}

TEST(subarea_hf_dataset, is_the_window_of_its_source_whatever_shape_the_source_tiles_have) {
    for (const int block : {0, 4}) {
        SCOPED_TRACE(block);
        auto part = part_of(numbered(30, 40, block), {10, 20, 19, 29});
        EXPECT_EQ(part->size(), (int_size{10, 10}));
        EXPECT_EQ(part->delivers_rows(), block == 0);  // a square block counts as a column
        EXPECT_EQ(part->format->id, with_voids.id);
        EXPECT_EQ(part->void_value, void_sample);
        EXPECT_EQ(read(*part, {0, 0, 0, 0}).front(), 20010);
        // A request away from the part's own corner lands at its own place.
        EXPECT_THAT(read(*part, {3, 4, 5, 5}), ElementsAre(24013, 24014, 24015, 25013, 25014, 25015));
        // The part's window counts from its own corner, 0 to 9 both ways; its last sample (9, 9)
        // is the source's (19, 29).
        EXPECT_EQ(read(*part, part->window).back(), 29019);
    }
}

TEST(subarea_hf_dataset, reads_each_block_of_its_source_once) {
    // Rows of 64 and blocks of 8 x 8, 48 of them.
    for (const int block : {0, 8}) {
        auto source = numbered(64, 48, block);
        // Taken before the move; it stays valid because the part owns the source and lives until
        // the end of the loop body.
        const test::memory_dataset& counted = *source;
        auto part = part_of(std::move(source), {0, 0, 63, 47});
        mesaform::doc_state state;
        read_hf_dataset(*part, state);
        // Both shapes give the same count: 48 rows, or 64 / 8 × 48 / 8 = 48 blocks. A block
        // fetched twice would raise it.
        EXPECT_EQ(counted.fetches, 48) << block;
        EXPECT_EQ(state.hf.elevation(63, 47), 47063) << block;
    }
}

TEST(subarea_hf_dataset, takes_the_georeference_of_its_rectangle) {
    auto part = part_of(numbered(30, 40), {10, 20, 19, 29});
    // The source starts at (1000, 2000) with posts 10 apart. Ten columns to the right add 100 to
    // x; twenty rows down take 200 from z.
    EXPECT_DOUBLE_EQ(part->coordsys->origin_x(), 1000 + 10 * 10);
    EXPECT_DOUBLE_EQ(part->coordsys->origin_z(), 2000 - 20 * 10);
    EXPECT_DOUBLE_EQ(part->coordsys->spacing_x(), 10);
    EXPECT_EQ(part->coordsys->raster_size(), (int_size{10, 10}));
    part->close();
    EXPECT_FALSE(part->inner()->is_open());

    // The narrowest window: left equals right, which still makes one column, as the bounds are
    // inclusive.
    const auto column = part_of(numbered(30, 40), {5, 5, 5, 9});
    EXPECT_EQ(column->size(), (int_size{1, 5}));
    EXPECT_EQ(read(*column, column->window).back(), 9005);
}

TEST(downsampled_hf_dataset, averages_by_area_and_leaves_voids_out) {
    std::vector<float> values(16);
    std::iota(values.begin(), values.end(), 1.0f);
    auto half = shrunk(holding(4, 4, values), 0.5f);
    EXPECT_EQ(half->size(), (int_size{2, 2}));
    // The first output pixel is (1 + 2 + 5 + 6) / 4 = 3.5, the last (11 + 12 + 15 + 16) / 4 =
    // 13.5.
    EXPECT_THAT(read(*half, half->window), ElementsAre(3.5, 5.5, 11.5, 13.5));

    // One void among four leaves the mean of the others; four give a void.
    values = {1, 2, void_sample, void_sample, void_sample, 6, void_sample, void_sample};
    half = shrunk(holding(4, 2, values), 0.5f);
    // The left block holds 1, 2, a void and 6, so the sum 9 is divided by 3 and not by 4.
    EXPECT_THAT(read(*half, half->window), ElementsAre(3, void_sample));

    // Two thirds: an output pixel covers one input pixel wholly, two by half and one by a quarter.
    half = shrunk(holding(3, 3, {0, 0, 9, 0, 0, 9, 9, 9, 9}), 2.0f / 3);
    EXPECT_EQ(half->size(), (int_size{2, 2}));
    // The weights add up to 1 + 0.5 + 0.5 + 0.25 = 2.25. At the top right, nines weigh 1.5, giving
    // 13.5 / 2.25 = 6; at the bottom right the single zero weighs 0.25, giving 18 / 2.25 = 8.
    EXPECT_THAT(read(*half, half->window), ElementsAre(0, 6, 6, 8));
}

TEST(downsampled_hf_dataset, rounds_its_size_and_reads_floats_of_any_source) {
    // 1001 × 0.5 = 500.5 is rounded up to 501.
    EXPECT_EQ(shrunk(numbered(1001, 1001), 0.5f)->size(), (int_size{501, 501}));
    EXPECT_EQ(shrunk(numbered(100, 100), 0.33f)->size(), (int_size{33, 33}));
    EXPECT_EQ(shrunk(numbered(30, 4), 0.1f)->size(), (int_size{3, 1}));  // never less than one

    const test::scratch_folder folder;
    // The explicit lengths keep the zero bytes; a string built from the bare literal would end at
    // the first of them.
    const std::string path = folder.write(
        "levels.tga", std::string("\0\0\3\0\0\0\0\0\0\0\0\0\2\0\2\0\x8\x20", 18) + std::string("\x10\x20\x30\x40", 4));
    TGA_hf_format format;
    auto levels = format.open(path);
    levels->open(false);
    levels->read_info();
    ASSERT_EQ(levels->sample_type, value_type::uint8);
    auto one = shrunk(std::move(levels), 0.5f);
    EXPECT_EQ(one->sample_type, value_type::float32);
    // The four levels 16, 32, 48 and 64 have the mean 40.
    EXPECT_THAT(read(*one, one->window), ElementsAre(40));
}

// What the import stacks and Convert reads in columns of a block-tiled source.
TEST(downsampled_hf_dataset, reads_any_part_of_a_sub_area) {
    auto half = shrunk(part_of(numbered(64, 48, 8), {8, 4, 39, 27}), 0.5f);
    // The window is 32 × 24 posts, halved to 16 × 12. Output (5, 7) therefore starts at the
    // source's column 8 + 2 × 5 = 18 and row 4 + 2 × 7 = 18.
    EXPECT_EQ(half->size(), (int_size{16, 12}));
    EXPECT_FALSE(half->delivers_rows());
    // The pixel (5, 7) is the mean of the source's (18..19, 18..19).
    EXPECT_THAT(read(*half, {5, 7, 5, 7}), ElementsAre(18518.5f));
    // Bands of four columns, half the source's blocks.
    hf_tile columns;
    // The first call delivers columns 0 to 3 and the second moves on by itself, so the tile
    // examined below is the second band.
    half->read_next_tile(columns);
    half->read_next_tile(columns);
    EXPECT_EQ(columns.rect, (int_rect{4, 0, 7, 11}));
    // The pixel (5, 11), the mean of the source's (18..19, 26..27).
    EXPECT_FLOAT_EQ(columns.samples<float>()[11 * 4 + 1], 1000 * (4 + 22.5f) + 8 + 10.5f);
    // The extent is kept, not the doubled spacing: 32 posts span 31 gaps of 10, and 16 posts
    // spread over the same 310 have 15 gaps of about 20.67.
    EXPECT_DOUBLE_EQ(half->coordsys->spacing_x(), 10 * 31.0 / 15);
}

TEST(chained_hf_dataset, needs_a_dataset_within) {
    // A path alone supplies no inner dataset. Opening by path succeeds, and the refusal comes with
    // the first use; a null source below is refused at once.
    const auto bare = subarea_hf_format::instance().open(pathspec("x"));
    EXPECT_THROW(bare->open(false), null_pointer_argument);
    EXPECT_THROW(bare->read_info(), null_pointer_argument);
    EXPECT_THROW(downsampled_hf_format::instance().open(std::unique_ptr<hf_dataset>()), null_pointer_argument);
    EXPECT_THROW(shrunk(numbered(4, 4), 0), invalid_argument);
}

}  // namespace
}  // namespace quorin
