// The registry of heightfield formats, their references and their remembered parameters.
#include <gmock/gmock.h>

#include <limits>

#include <cmath>
#include <numeric>

#include "document/doc_state.h"
#include "formats/io/dataset_transfer.h"
#include "formats/io/hf_formats.h"
#include "formats/io/hf_io_params_prefs.h"
#include "formats/io/hf_io_ref.h"
#include "formats/io/memory_dataset.h"
#include "formats/io/msfdoc_dataset.h"
#include "support/grids.h"
#include "support/stored_record.h"
#include "support/throws_text.h"

namespace quorin {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// A whole number that float and double both hold exactly, so a float sample compares equal to a
// void value kept as double.
constexpr float void_sample = -32768;

TEST(hf_format_registry, refuses_a_second_format_with_the_same_id) {
    struct plain_format : hf_format {
        explicit plain_format(data_format_id id) : hf_format({.id = id}) {}
        std::unique_ptr<hf_dataset> new_dataset() const override { return nullptr; }
    };
    hf_formats registry;
    registry.add(std::make_unique<plain_format>(data_format_id{9100}));
    registry.add(std::make_unique<plain_format>(data_format_id{9101}));
    EXPECT_THAT([&] { registry.add(std::make_unique<plain_format>(data_format_id{9100})); },
                test::throws_text<general_error>("duplicate dataformat ID"));
    // The refused format leaves nothing behind: the two added before are still the whole list.
    EXPECT_EQ(registry.all().size(), 2U);
    EXPECT_EQ(registry.find(data_format_id{9101})->id, data_format_id{9101});
    for (const int missing : {0, 3, -1}) EXPECT_EQ(registry.find(data_format_id{missing}), nullptr);
    EXPECT_THAT([&] { registry.get(data_format_id{3}); }, test::throws_text<general_error>("unknown format"));
}

TEST(hf_format_registry, holds_the_built_in_formats_in_their_order) {
    std::vector<std::string> names;
    for (const auto& format : hf_formats::instance().all()) names.push_back(format->name);
    EXPECT_THAT(names, testing::IsSupersetOf({"GeoTIFF", "DTED", "Mesaform", "OGC WCS"}));
    // The index of a name, or names.size() for one that is not listed. The checks below compare
    // relative places only, so other formats may stand between the two.
    const auto place = [&](const char* name) { return std::ranges::find(names, name) - names.begin(); };
    EXPECT_LT(place("GeoTIFF"), place("DTED"));
    EXPECT_LT(place("DTED"), place("USGS SDTS"));
    EXPECT_LT(place("JDEM"), place("Mesaform"));
    EXPECT_LT(place("Mesaform"), place("OGC WCS"));

    const hf_formats& registry = hf_formats::instance();
    EXPECT_EQ(registry.find(data_format_id::mesaform)->description, "Quorin Mesaform document");
    EXPECT_EQ(registry.find(data_format_id::ogc_wcs)->elev_unit_category, unit_category::undefined);
    EXPECT_EQ(registry.find(data_format_id::usgs_sdts)->description,
              "United States Geological Survey Spatial\u00A0Data\u00A0Transfer\u00A0Standard");
    for (const int missing : {0, 3, -1}) EXPECT_EQ(registry.find(data_format_id{missing}), nullptr);
}

TEST(hf_io_ref, output_references_need_parameters_that_suit_their_format) {
    hf_output_ref reference("terrain.dte", data_format_id::dted);
    EXPECT_TRUE(reference.is_usable());
    // Usable without parameters, and no longer once it is given plain ones that the format does
    // not take.
    reference.set_params(std::make_unique<hf_write_params>());
    EXPECT_FALSE(reference.is_usable());
    reference.set_location("terrain.dte", data_format_id{3});
    // Takes the unsuitable parameters out of the question, so that the unknown id 3 alone has to
    // make the reference unusable.
    reference.reset_params();
    EXPECT_FALSE(reference.is_usable());

    hf_input_ref input("hills.tif", data_format_id::tiff);
    input.set_params(std::make_unique<hf_read_params>());
    const hf_input_ref copy = input;
    EXPECT_EQ(copy.path().str(), "hills.tif");
    EXPECT_EQ(copy.params(), nullptr);  // GeoTIFF has none
}

TEST(hf_io_params_prefs, remember_each_format_with_parameters_of_its_own) {
    mesaform::hf_io_params_prefs remembered;
    const hf_output_ref& fresh = remembered.output_ref_for(data_format_id::binary_terrain);
    ASSERT_NE(fresh.hf_params(), nullptr);
    EXPECT_EQ(fresh.hf_params()->type_name(), "BT_write_params");

    hf_output_ref chosen("hills.bt", data_format_id::binary_terrain);
    chosen.reset_params();
    dynamic_cast<hf_write_params&>(*chosen.hf_params()).bits_per_sample = 2;
    remembered.remember_output_ref(chosen);
    // Changing the chosen reference after it was remembered shows that the memory holds a copy: 2
    // stays there although chosen now has 4.
    dynamic_cast<hf_write_params&>(*chosen.hf_params()).bits_per_sample = 4;
    const hf_output_ref& kept = remembered.output_ref_for(data_format_id::binary_terrain);
    EXPECT_EQ(kept.path().str(), "hills.bt");
    EXPECT_EQ(dynamic_cast<const hf_write_params&>(*kept.hf_params()).bits_per_sample, 2);

    EXPECT_THAT([&] { remembered.input_ref_for(data_format_id{3}); },
                test::throws_text<general_error>("unknown format"));
}

TEST(hf_io_params, store_each_field_with_its_own_width) {
    // The sizes pin the stored layout: a field added, dropped or stored with another width would
    // shift them.
    EXPECT_EQ(hf_read_params().payload_size(), 17U);
    EXPECT_EQ(hf_write_params().payload_size(), 21U);

    // Each field gets a different value, so that two fields swapped in writing or reading would
    // show. -12.5 is exact in binary and can be compared without tolerance.
    hf_write_params written;
    written.span_low = -12.5;
    written.span_high = 4000;
    written.span_option = 3;
    written.bits_per_sample = 16;
    EXPECT_EQ(written.description(), "Quality: 16 bpp\n");

    const hf_write_params read = test::written_and_read(written);
    EXPECT_EQ(read.span_low, -12.5);
    EXPECT_EQ(read.span_high, 4000);
    EXPECT_EQ(read.span_option, 3);
    EXPECT_EQ(read.bits_per_sample, 16);
}

TEST(hf_io_params, write_params_are_valid_from_1_to_64_bits) {
    hf_write_params params;
    // Both sides of each limit. Only the first entry names std::pair; the others are converted to
    // the type it gives the list.
    for (const auto& [bits, valid] : {std::pair{0, false}, {1, true}, {64, true}, {65, false}}) {
        params.bits_per_sample = bits;
        EXPECT_EQ(params.is_valid(), valid) << bits;
    }
}

TEST(hf_io_ref, tells_only_the_picture_formats_from_the_extension) {
    hf_input_ref reference;
    for (const auto& [name, id] : {std::pair{"a.Tif", data_format_id::tiff},
                                   {"a.TIFF", data_format_id::tiff},
                                   {"b.tga", data_format_id::tga},
                                   {"c.gif", data_format_id::gif},
                                   {"d.PNG", data_format_id::png},
                                   {"e.bmp", data_format_id::bmp}}) {
        reference.set_pathspec(name);
        EXPECT_EQ(reference.format(), id) << name;
    }
    for (const char* name : {"photo.jpg", "noextension", "n45w123.hgt"}) {
        EXPECT_THAT([&] { reference.set_pathspec(name); },
                    test::throws_text<general_error>("cannot determine filetype"));
        // The failed call has already taken the new path but keeps the format it had, which is bmp
        // because that was the last entry of the loop above.
        EXPECT_EQ(reference.path().str(), name);
        EXPECT_EQ(reference.format(), data_format_id::bmp);
    }
}

// A grid of w × h samples whose value is its index, with a void at every tenth.
std::vector<float> counted(int w, int h, bool with_voids = false) {
    std::vector<float> values(static_cast<std::size_t>(w) * h);
    // Counting starts at 10, so the sample at x, y is 10 + y * w + x. In a grid 10 wide, x 3, y 7
    // holds 83; the numbers expected from counted grids below come from this.
    std::iota(values.begin(), values.end(), 10.0F);
    // Indices 0, 10, 20 and so on, which in a grid 20 wide are the columns 0 and 10.
    if (with_voids)
        for (std::size_t i = 0; i < values.size(); i += 10) values[i] = void_sample;
    return values;
}

TEST(hf_dataset, keeps_about_twenty_rows_of_tiles) {
    const hf_format_info format = test::format_with_voids(false);
    test::memory_dataset rows(1000, 50, counted(1000, 50), format);
    hf_tile tile;
    // A new tile gets the first extent here, one row of 1000 samples. Room for 21 of them is
    // twenty rows and one more.
    rows.set_next_tile_extent(tile);
    EXPECT_EQ(rows.capacity(tile), 21U);

    test::memory_dataset blocks(1000, 1000, counted(1000, 1000), format);
    // A single block of 256 rows is already more than twenty rows, so the cache keeps just one.
    blocks.block = 256;
    hf_tile block;
    blocks.set_next_tile_extent(block);
    EXPECT_EQ(blocks.capacity(block), 1U);
}

TEST(hf_dataset, serves_a_rectangle_again_from_its_cache) {
    const hf_format_info format = test::format_with_voids(false);
    test::memory_dataset source(8, 4, counted(8, 4), format);
    source.open(false);
    hf_tile first;
    // The two calls fetch rows 0 and 1; the new tile then starts over at row 0 and finds both in
    // the cache. That makes four lookups, two hits and two fetches.
    source.read_next_tile(first);
    source.read_next_tile(first);
    hf_tile again;
    source.read_next_tile(again);
    source.read_next_tile(again);
    EXPECT_EQ(source.fetches, 2);
    EXPECT_EQ(source.lookup_count(), 4U);
    EXPECT_EQ(source.hit_count(), 2U);
    EXPECT_THAT(again.samples<float>(), ElementsAre(18, 19, 20, 21, 22, 23, 24, 25));
}

TEST(hf_dataset, reads_any_area_across_its_blocks) {
    const hf_format_info format = test::format_with_voids(false);
    test::memory_dataset source(10, 10, counted(10, 10), format);
    source.block = 4;
    source.open(false);
    std::vector<double> samples(6);
    // Left, top, right, bottom, all inclusive: 3 columns by 2 rows, hence six samples. With blocks
    // of 4, columns 3 to 5 cross a border at 4 and rows 7 and 8 one at 8, so four blocks take
    // part.
    source.read_area({3, 7, 5, 8}, samples);
    EXPECT_THAT(samples, ElementsAre(83, 84, 85, 93, 94, 95));
    EXPECT_EQ(source.window, int_rect::of_size(10, 10));
}

TEST(read_hf_dataset, gives_voids_the_lowest_value_and_leaves_them_unselected) {
    const hf_format_info format = test::format_with_voids(true);
    std::vector<float> values = {void_sample, 10, 500, 20, void_sample, 30};
    test::memory_dataset source(3, 2, values, format);
    source.void_value = void_sample;
    source.open(false);
    mesaform::doc_state state;
    const float_range range = read_hf_dataset(source, state).range;
    EXPECT_EQ(range, (float_range{10, 500}));
    EXPECT_FALSE(source.is_open());
    // Both voids get 10, the lowest real sample, so they do not stretch the range; the mask marks
    // them with 0 and the others with the full 65535.
    EXPECT_EQ(test::rows_of(state.hf), (test::rows{{10, 10, 500}, {20, 10, 30}}));
    EXPECT_EQ(test::values_of(state.selection), (test::mask_rows{{0, 65535, 65535}, {65535, 0, 65535}}));
    EXPECT_EQ(state.hf.range(), (float_range{10, 500}));
    EXPECT_EQ(state.hf.selection_mask(), nullptr);
}

TEST(read_hf_dataset, without_voids_keeps_every_value_and_selects_nothing) {
    const hf_format_info format = test::format_with_voids(false);
    test::memory_dataset source(2, 2, {0, void_sample, 5, 0}, format);
    // A void value alone has no effect: the format says it has no voids, so -32768 counts as an
    // elevation and becomes the low end of the range.
    source.void_value = void_sample;
    source.open(false);
    mesaform::doc_state state;
    EXPECT_EQ(read_hf_dataset(source, state).range, (float_range{void_sample, 5}));
    EXPECT_EQ(test::rows_of(state.hf), (test::rows{{0, void_sample}, {5, 0}}));
    EXPECT_FALSE(state.selection.has_selection());
}

// No heightfield can hold them, so they are voids even where the format has none. Those that the source does not
// declare as its voids are counted, for the user to hear of.
TEST(read_hf_dataset, takes_samples_that_are_no_number_or_infinite_as_voids_in_any_format) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // The grid below holds three such samples. A void value of NaN or minus infinity declares one
    // of them, which leaves 2 undeclared; NaN cannot be found by a plain comparison, as it is not
    // equal to itself.
    const struct {
        bool has_voids;
        double void_value;
        std::size_t undeclared;
    } cases[] = {
        {false, hf_dataset::no_void_value, 3},
        {true, hf_dataset::no_void_value, 3},
        {true, void_sample, 3},
        {true, nan, 2},
        {true, -infinity, 2},
    };
    for (const auto& [has_voids, void_value, undeclared] : cases) {
        SCOPED_TRACE(testing::Message() << has_voids << " " << void_value);
        const hf_format_info format = test::format_with_voids(has_voids);
        test::memory_dataset source(3, 2, {8, nan, -infinity, 4, infinity, 6}, format);
        source.void_value = void_value;
        source.open(false);
        mesaform::doc_state state;
        const dataset_read read = read_hf_dataset(source, state);
        EXPECT_EQ(read.range, (float_range{4, 8}));
        EXPECT_EQ(read.non_finite, undeclared);
        // The three are filled with 4, the lowest finite sample, and left unselected in each case,
        // declared or not.
        EXPECT_EQ(test::rows_of(state.hf), (test::rows{{8, 4, 4}, {4, 4, 6}}));
        EXPECT_EQ(test::values_of(state.selection), (test::mask_rows{{65535, 0, 0}, {65535, 0, 65535}}));
        EXPECT_EQ(state.hf.range(), (float_range{4, 8}));
    }
}

TEST(read_hf_dataset, crops_the_georeference_to_the_window) {
    const hf_format_info format = test::format_with_voids(false);
    test::memory_dataset source(10, 10, counted(10, 10), format);
    source.block = 4;
    source.open(false);
    // Inclusive bounds, so 5 columns by 6 rows. The corner samples are 10 + 3 * 10 + 2 = 42 and 10
    // + 8 * 10 + 6 = 96.
    source.window = {2, 3, 6, 8};
    mesaform::doc_state state;
    EXPECT_EQ(read_hf_dataset(source, state).range, (float_range{42, 96}));
    EXPECT_EQ(state.hf.size(), (int_size{5, 6}));
    EXPECT_EQ(state.hf.elevation(0, 0), 42);
    EXPECT_EQ(state.hf.elevation(4, 5), 96);
    EXPECT_DOUBLE_EQ(state.coordsys()->origin_x(), 1020);
    EXPECT_DOUBLE_EQ(state.coordsys()->origin_z(), 1970);
    EXPECT_EQ(state.coordsys()->raster_size(), (int_size{5, 6}));
}

TEST(scan_value_range, skips_voids_and_keeps_the_cache_setting) {
    const hf_format_info format = test::format_with_voids(true);
    test::memory_dataset source(20, 5, counted(20, 5, true), format);
    source.void_value = void_sample;
    source.open(false);
    // Starts at 10 + 20 + 1 = 31 and ends at 10 + 4 * 20 + 19 = 109. The voids in column 10 lie
    // inside and would pull the low end to -32768 if they were counted.
    source.window = {1, 1, 19, 4};
    EXPECT_EQ(scan_value_range(source), (value_range{31, 109}));
    // Unlike read_hf_dataset, the scan leaves the dataset open, with caching on and no scanned
    // tile kept.
    EXPECT_TRUE(source.tile_caching());
    EXPECT_EQ(source.cached_tile_count(), 0U);
    EXPECT_TRUE(source.is_open());

    test::memory_dataset all_void(2, 1, {void_sample, void_sample}, format);
    all_void.void_value = void_sample;
    all_void.open(false);
    // With no real sample there is no lowest or highest, and the answer is 0 to 0.
    EXPECT_EQ(scan_value_range(all_void), (value_range{0, 0}));
}

TEST(sample_mapping, maps_between_user_ranges_and_replaces_voids) {
    const hf_format_info with_voids = test::format_with_voids(true);
    test::memory_dataset source(1, 1, {0}, with_voids);
    source.void_value = void_sample;
    test::memory_dataset output(1, 1, {0}, with_voids);
    output.void_value = -32767;

    struct mapping_case {
        value_range from;
        value_range to;
        std::vector<double> in;
        std::vector<double> out;
    };
    // Each value keeps its relative place: 40 of 0 to 100 becomes 0.4 * 255 = 102, and 5 lies
    // three quarters up from -10 to 10, so it lands at 25 on the way down from 100 to 0. Voids
    // skip this arithmetic and become the output's own void value.
    const mapping_case cases[] = {
        {{0, 100}, {0, 100}, {12.3456789, void_sample}, {12.3456789, -32767}},
        {{0, 100}, {0, 255}, {40, 100, 0}, {102, 255, 0}},
        {{-10, 10}, {100, 0}, {-10, 5}, {100, 25}},
        {{7, 7}, {20, 300}, {7, void_sample}, {20, -32767}},  // a flat source goes to the low end
    };
    for (const auto& each : cases) {
        source.user_range = each.from;
        output.user_range = each.to;
        std::vector<double> samples = each.in;
        sample_mapping(source, output).apply(samples);
        EXPECT_THAT(samples, ElementsAreArray(each.out));
    }
}

// Takes one row to a tile, from the bottom up, as a bitmap file may.
class bottom_up_rows : public hf_dataset {
public:
    explicit bottom_up_rows(int_size size) {
        // The base points at a member of this very object. It is declared last but already built
        // when the constructor body runs.
        format = &own_format;
        set_size(size);
        samples.resize(size.cell_count());
    }

    void write_info() override {}
    void write_next_tile(hf_tile& tile) override {
        if (tile.has_buffer()) {
            const auto row = tile.samples<double>();
            // Puts the row in its place at top * width, which needs tiles of one row across the
            // full width.
            std::ranges::copy(row, samples.begin() + static_cast<std::ptrdiff_t>(tile.rect.top) * width);
        }
        // An empty tile starts at the bottom row, a filled one goes up by one. After row 0 the
        // rectangle is at -1, outside the window.
        const int y = tile.has_buffer() ? tile.rect.top - 1 : window.bottom;
        tile.rect = {window.left, y, window.right, y};
    }

    std::vector<double> samples;

protected:
    void open_for_reading() override {}
    void open_for_writing() override {}

private:
    const hf_format_info own_format = test::format_with_voids(false);
};

TEST(write_hf_dataset, reads_each_block_of_a_file_source_once_for_an_output_of_single_rows) {
    const hf_format_info plain = test::format_with_voids(false);
    constexpr int columns = 64;
    constexpr int rows = 48;
    std::vector<float> values(static_cast<std::size_t>(columns) * rows);
    std::iota(values.begin(), values.end(), 0.0f);
    test::memory_dataset source(columns, rows, values, plain);
    source.block = 8;
    // Equal ranges on both sides leave the samples as they are, even though they run up to 3071,
    // far beyond 1.
    source.user_range = {0, 1};
    source.open(false);

    bottom_up_rows output({columns, rows});
    output.user_range = source.user_range;
    output.open(true);
    write_hf_dataset(source, output);
    // That is 8 * 6 = 48 fetches. Fetching the eight blocks across anew for each of the 48 rows
    // would make 384.
    EXPECT_EQ(source.fetches, (columns / 8) * (rows / 8));
    EXPECT_THAT(output.samples, ElementsAreArray(std::vector<double>(values.begin(), values.end())));
}

}  // namespace
}  // namespace quorin
