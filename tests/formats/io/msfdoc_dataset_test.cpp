// An open document read as a dataset.
#include <gmock/gmock.h>

#include "document/doc_state.h"
#include "formats/io/msfdoc_dataset.h"
#include "georef/coordsys/simple_coordsys.h"
#include "support/grids.h"

namespace mesaform {
namespace {

using testing::ElementsAre;

// Builds a small document, attaches a msfdoc_dataset to it and checks the samples, window, range
// and void value that come out. set_document fills the heightfield first, because the selection
// and the raster size follow from it, and hands over the coordinate system once its units, scale
// and base are set. The tests then read either the whole window through all_samples or one tile
// after another.
void set_document(doc_state& state, const test::rows& posts, const char* unit, double scale = 1, double base = 0) {
    test::set_posts(state.hf, posts);
    state.selection.reset_to_heightfield();
    quorin::local_hf_coordsys system;
    system.set_raster_size(state.hf.size());
    system.set_geotransform({100, 2, 0, 50, 0, -2});
    system.enable_elevation_mapping(true);
    system.elevation()->set_units(quorin::measurement::find_unit(unit));
    system.elevation()->set_scale(scale);
    system.elevation()->set_base(base);
    state.set_coordsys(system);
}

// Works on an attached dataset, as the buffer takes its size from the window; the samples come row
// by row.
std::vector<float> all_samples(msfdoc_dataset& dataset) {
    std::vector<float> samples(dataset.window.cell_count());
    dataset.read_area(dataset.window, samples);
    return samples;
}

TEST(msfdoc_dataset, delivers_pixel_elevations_raw_and_voids_below_them) {
    doc_state state;
    set_document(state, {{0, 50}, {200, 120}}, "px");
    msfdoc_dataset dataset;
    dataset.attach(state);
    EXPECT_FALSE(dataset.is_subarea());
    EXPECT_EQ(dataset.window, quorin::int_rect::of_size(2, 2));
    EXPECT_EQ(dataset.user_range, (quorin::value_range{0, 200}));
    // The void value lies 10 below the lowest sample: 0 - 10 here, and 60 - 10 and 6 - 10 in the
    // tests below.
    EXPECT_EQ(dataset.void_value, -10);
    EXPECT_TRUE(dataset.has_pixel_elevations());
    EXPECT_THAT(all_samples(dataset), ElementsAre(0, 50, 200, 120));

    // Tile by tile, as a writer reads it.
    quorin::hf_tile tile;
    dataset.read_next_tile(tile);
    dataset.read_next_tile(tile);
    // The second tile is the second row; the bounds are inclusive.
    EXPECT_EQ(tile.rect, (quorin::int_rect{0, 1, 1, 1}));
    EXPECT_THAT(tile.samples<float>(), ElementsAre(200, 120));
    EXPECT_EQ(dataset.cached_tile_count(), 0U);
}

TEST(msfdoc_dataset, delivers_real_elevations_with_a_plain_mapping) {
    doc_state state;
    set_document(state, {{0, 50}, {-20, 10}}, "m", 2, 100);
    msfdoc_dataset dataset;
    dataset.attach(state);
    // Raw x 2 + 100: 50 gives 200 and -20 gives 60.
    EXPECT_THAT(all_samples(dataset), ElementsAre(100, 200, 60, 120));
    EXPECT_EQ(dataset.user_range, (quorin::value_range{60, 200}));
    EXPECT_EQ(dataset.void_value, 50);
    const quorin::elevation_coordsys& mapping = *dataset.coordsys->elevation();
    // The samples already are metres, so applying the document's scale and base again would count
    // them twice.
    EXPECT_EQ(mapping.scale(), 1);
    EXPECT_EQ(mapping.base(), 0);
    EXPECT_STREQ(mapping.units().abbreviation, "m");
    EXPECT_EQ(mapping.get_raw_range().high, 200);
}

TEST(msfdoc_dataset, reads_the_selection_box_with_voids_where_nothing_is_selected) {
    doc_state state;
    set_document(state, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}, "px");
    test::set_values(state.selection, {{0, 0, 0, 0}, {0, 65535, 0, 0}, {0, 65535, 65535, 0}});
    msfdoc_dataset dataset;
    dataset.attach(state);
    EXPECT_TRUE(dataset.is_subarea());
    // The box around the three selected heixels, columns 1 to 2 and rows 1 to 2. It also takes in
    // the unselected 7, which becomes a void.
    EXPECT_EQ(dataset.window, (quorin::int_rect{1, 1, 2, 2}));
    EXPECT_EQ(dataset.user_range, (quorin::value_range{6, 11}));
    EXPECT_EQ(dataset.void_value, -4);
    EXPECT_THAT(all_samples(dataset), ElementsAre(6, -4, 10, 11));
    EXPECT_EQ(dataset.coordsys->raster_size(), (quorin::int_size{2, 2}));
    // One column in from 100 at a spacing of 2; the z origin likewise goes from 50 to 48.
    EXPECT_DOUBLE_EQ(dataset.coordsys->origin_x(), 102);
    EXPECT_DOUBLE_EQ(dataset.coordsys->origin_z(), 48);

    // Takes effect on the next read, without attaching again.
    dataset.void_unselected = false;
    EXPECT_THAT(all_samples(dataset), ElementsAre(6, 7, 10, 11));
}

}  // namespace
}  // namespace mesaform
