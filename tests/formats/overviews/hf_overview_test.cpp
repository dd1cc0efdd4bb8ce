// The overview picture of a heightfield dataset.
#include "formats/overviews/hf_overview.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "formats/io/memory_dataset.h"
#include "foundation/archive/chunkfile.h"
#include "foundation/files/file_time.h"
#include "foundation/files/folders.h"
#include "georef/coordsys/dem_coordsys.h"
#include "images/color_maps/colormap.h"
#include "support/scratch_folder.h"
#include "support/throws_text.h"

namespace quorin {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// Builds reduced pictures of datasets held in memory and checks their layout, sampling, vertical
// scale, cache and shading. The fixture's source gives a dataset a real file to be known by, while
// its samples come from a vector and its fetches are counted. build reduces the dataset to the
// picture's size, from the cache if an entry matches the file, and draw then shades the result.
// Cache entries outlive a single hf_overview, so tests either compare the folder before and after
// or use a file name of their own.
constexpr float void_sample = -32768;
const hf_format_info with_voids = test::format_with_voids(true);
// Without elevation coordinates the samples are mere levels, whose heights come from user_range.
const hf_format_info levels = {.id = data_format_id{9002}, .has_elev_coordsys = false};
const hf_format_info uncached = {.id = data_format_id{9003}, .no_overview_cache = true, .has_elev_coordsys = true};

// 1 + 1000 × row + column, so that no sample is 0.
std::vector<float> numbered(int width, int height) {
    // Samples differ from one another up to a width of 1000, and are exact as floats below 2^24,
    // so a value tells which row and column it was taken from.
    std::vector<float> values(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) values[y * width + x] = 1 + 1000.0f * y + x;
    return values;
}

struct overview : testing::Test {
    overview() { picture.create(377, 277, 24); }

    // A dataset whose path names a file, as the cache wants.
    std::unique_ptr<test::memory_dataset> source(const char* name, int width, int height, std::vector<float> values,
                                                 const hf_format_info& format = with_voids) {
        auto dataset = std::make_unique<test::memory_dataset>(width, height, std::move(values), format);
        // The content is not read as samples; the file is there for its name and write time, from
        // which the cache entry is named.
        dataset->path = folder.write(name, "data");
        dataset->void_value = void_sample;
        return dataset;
    }

    static std::vector<std::string> cache_entries() {
        std::vector<std::string> names;
        const std::filesystem::path folder = (user_folder() / "cache/hf_overviews").str();
        // Before anything has been cached the folder may not exist, and iterating it would throw.
        if (!std::filesystem::exists(folder)) return names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified, and one test compares whole lists.
        std::ranges::sort(names);
        return names;
    }

    test::scratch_folder folder;
    hf_overview picture;
};

TEST_F(overview, lays_the_dataset_out_in_the_middle_of_the_picture) {
    const struct {
        int width, breadth;
        int_rect area;
        std::vector<int> first_samples;
        std::size_t sample_count;
    } cases[] = {
        {4000, 2000, {0, 44, 376, 231}, {0, 11, 21, 32}, 377},
        {100, 100, {50, 0, 325, 275}, {0, 0, 1, 1, 1, 2}, 276},  // 100 x 2.77f is just below 277
        {32000, 50, {0, 138, 376, 138}, {0, 85}, 377},           // at least one row
    };
    // The smaller of 377 / width and 277 / breadth sets the scale. For 4000 x 2000 that is 377 /
    // 4000, so 2000 rows shrink to 188, centred from row 44 to 231. Pixel 1 takes column 4000 /
    // 377 = 10.6, rounded to 11.
    for (const auto& [width, breadth, area, first_samples, sample_count] : cases) {
        SCOPED_TRACE(testing::Message() << width << " x " << breadth);
        picture.layout(width, breadth);
        EXPECT_EQ(picture.area(), area);
        ASSERT_EQ(picture.sampled().size(), sample_count);
        EXPECT_THAT(picture.sampled().first(first_samples.size()), ElementsAreArray(first_samples));
    }
}

TEST_F(overview, gives_every_pixel_a_sample_when_the_dataset_is_smaller_than_the_picture) {
    auto small = source("small.tif", 100, 100, numbered(100, 100));
    ASSERT_TRUE(picture.build(*small));
    const heightfield& reduced = picture.reduced();
    ASSERT_EQ(reduced.size(), (int_size{276, 276}));
    EXPECT_THAT(reduced.row(0).first(6), ElementsAre(1, 1, 2, 2, 2, 3));
    // Pixel 275 takes 275 x 100 / 277 = 99.3, the last row and column, and stays inside the
    // dataset.
    EXPECT_EQ(reduced.elevation(275, 275), 1 + 99 * 1000 + 99);
    EXPECT_EQ(reduced.current_min(), 1);  // nothing is left at 0
    EXPECT_EQ(picture.span(), (value_range{1, 1 + 99 * 1000 + 99}));
}

TEST_F(overview, skips_voids_in_the_span_and_gives_them_the_lowest_value) {
    std::vector<float> values = numbered(754, 554);
    // At 754 x 554 the scale is exactly one half, so even columns are sampled: the void in column
    // 0 is met, the one in column 1 is passed over.
    values[0] = void_sample;
    values[1] = void_sample;
    auto holed = source("holed.tif", 754, 554, values);
    picture.build(*holed);
    EXPECT_EQ(picture.reduced().size(), (int_size{377, 277}));
    // Column 2 of row 0 holds the lowest valid sample, 3, which also fills the pixel of the void.
    // The highest comes from row 552, column 752.
    EXPECT_EQ(picture.span(), (value_range{1 + 2, 1 + 552 * 1000 + 752}));
    EXPECT_THAT(picture.reduced().row(0).first(3), ElementsAre(3, 3, 5));
}

TEST_F(overview, scales_levels_to_the_span_that_the_user_gave) {
    auto image = source("levels.png", 100, 100, numbered(100, 100), levels);
    image->user_range = {0, 10};
    picture.build(*image);
    EXPECT_FLOAT_EQ(picture.reduced().current_min(), 0);
    // Heights are in pixels: 100 columns cover 276 pixels, so the user's 10 becomes 27.6.
    EXPECT_FLOAT_EQ(picture.reduced().current_max(), 276 / 100.0f * 10);
}

// On a tile of one degree, where the ground is counted in degrees, a rise of 1200 m stays a gentle slope.
TEST_F(overview, brings_real_elevations_to_the_scale_of_the_ground) {
    std::vector<float> values(1201 * 1201);
    // The remainder is the column, so the ground rises 1 m a column from west to east.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i % 1201);
    auto tile = source("N45W123.hgt", 1201, 1201, values);
    auto system = std::make_unique<dem_coordsys>();
    system->set_projection_type(projection::geographic);
    system->set_raster_size({1201, 1201});
    system->enable_elevation_mapping(true);
    system->elevation()->set_units(measurement::meter());
    system->set_geotransform({-123, 1.0 / 1200, 0, 46, 0, -1.0 / 1200});
    tile->adopt_coordsys(std::move(system));

    picture.build(*tile);
    const heightfield& reduced = picture.reduced();
    const elevation_coordsys& mapping = *picture.coordsys()->elevation();
    // The reduced values are no longer metres, but the picture's own mapping must lead back to
    // them.
    EXPECT_NEAR(mapping.to_real(reduced.current_min()), 0, 1e-3);
    EXPECT_NEAR(mapping.to_real(reduced.current_max()), 1192, 1e-2);  // the last column sampled, 275 x 1201 / 277
    // About 79 km east to west and 111 km north to south, in 276 pixels each way.
    EXPECT_GT(reduced.current_max() - reduced.current_min(), 2);
    EXPECT_LT(reduced.current_max() - reduced.current_min(), 6);
}

TEST_F(overview, reads_a_file_once_until_it_changes) {
    auto hills = source("hills.tif", 800, 600, numbered(800, 600));
    picture.build(*hills);
    const int reads = hills->fetches;
    // With no fetches at all, the later comparisons of counts would hold without showing anything.
    ASSERT_GT(reads, 0);
    const std::string stamp = file_time(hills->path).write_time_text();
    EXPECT_THAT(cache_entries(), testing::Contains("hills_dot_tif_" + stamp + ".ter"));

    // A second object has no result of its own to fall back on, so equal content without a fetch
    // must come from the cache.
    hf_overview again;
    again.create(377, 277, 24);
    again.build(*hills);
    EXPECT_EQ(hills->fetches, reads);
    EXPECT_TRUE(again.reduced().equals(picture.reduced()));
    EXPECT_EQ(again.span(), picture.span());
    EXPECT_TRUE(again.coordsys()->equals(*picture.coordsys()));

    const auto before = cache_entries().size();
    // A new write time makes a new entry name, so the dataset is read again and the old entry
    // stays beside the new one.
    std::filesystem::last_write_time(hills->path,
                                     std::filesystem::last_write_time(hills->path) + std::chrono::seconds(5));
    again.build(*hills);
    EXPECT_EQ(hills->fetches, 2 * reads);
    EXPECT_EQ(cache_entries().size(), before + 1);
}

TEST_F(overview, refuses_an_entry_of_a_later_version) {
    auto valley = source("valley.tif", 800, 600, numbered(800, 600));
    // The span below still reaches row 598 and column 797, far outside this window.
    valley->window = {0, 0, 9, 9};  // an overview is of everything
    picture.build(*valley);
    EXPECT_EQ(picture.span(), (value_range{1, 1 + 598 * 1000 + 797}));  // 276 and 368 pixels x 600 / 277
    {
        // The build above has to come first, as it writes the entry altered here. The file is
        // closed before the next build opens it.
        chunkfile file(hf_overview::cache_path(*valley), "r+b");
        file.seek(4);
        file.write_byte(8);
        file.close();
    }
    EXPECT_THAT([&] { picture.build(*valley); },
                test::throws_text<text_error>("Unsupported heightfield overview cache entry version"));
}

TEST_F(overview, refuses_an_entry_that_does_not_fit_its_place_on_the_picture) {
    auto wide = source("changed.tif", 800, 600, numbered(800, 600));
    picture.build(*wide);
    // The same file, as far as the cache can tell, but of another shape.
    auto tall = std::make_unique<test::memory_dataset>(600, 800, numbered(600, 800), with_voids);
    // Same path and write time lead to the entry of the wide dataset, 369 pixels across, whereas
    // 600 x 800 is laid out about 207 across.
    tall->path = wide->path;
    EXPECT_THAT([&] { picture.build(*tall); },
                test::throws_text<text_error>("Unsupported heightfield overview cache entry dimensions"));
}

TEST_F(overview, keeps_no_cache_for_a_format_that_wants_none) {
    // Entries of other tests may be present, so the list is compared with itself and not with an
    // empty one.
    const auto before = cache_entries();
    auto live = source("live.xml", 800, 600, numbered(800, 600), uncached);
    picture.build(*live);
    picture.build(*live);
    EXPECT_EQ(cache_entries(), before);
    EXPECT_GT(live->fetches, 0);
}

TEST_F(overview, shades_the_reduced_heightfield_into_its_area) {
    // Filled before drawing, so that pixels outside the area show whether draw left them alone.
    picture.fill({10, 20, 30});
    colormap white;
    white.set_two_color_ramp({1, 1, 1}, {1, 1, 1});

    // Flat ground faces away from the light by an eighth of a turn: three quarters of its colour.
    auto flat = source("flat.tif", 200, 100, std::vector<float>(200 * 100, 5.0f));
    picture.build(*flat);
    picture.draw(white, 16);
    const int_rect& area = picture.area();
    // 255 x 0.75 = 191.25, stored as 191. Opposite corners are checked, then the rows just above
    // and below, where the background must remain.
    EXPECT_EQ(picture.get_pixel24(area.left, area.top), (packed_color{191, 191, 191}));
    EXPECT_EQ(picture.get_pixel24(area.right, area.bottom), (packed_color{191, 191, 191}));
    EXPECT_EQ(picture.get_pixel24(area.left, area.top - 1), (packed_color{10, 20, 30}));
    EXPECT_EQ(picture.get_pixel24(area.left, area.bottom + 1), (packed_color{10, 20, 30}));
}

}  // namespace
}  // namespace quorin
