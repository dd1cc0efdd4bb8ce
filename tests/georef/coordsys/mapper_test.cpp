// Mapping grid points onto the ground of another coordinate system.
#include <gmock/gmock.h>

#include "foundation/system/strips.h"
#include "georef/coordsys/hf_coord_mapper.h"
#include "georef/georef_support.h"

using namespace quorin;
using measurement::find_unit;
using test::failure_of;
using test::on_earth;
using test::placed;

// The two systems differ in unit, origin and step, so each expected number depends on the full
// path from source pixel to ground to target pixel.
TEST(hf_coord_mapper, converts_the_units_of_the_ground_and_of_elevations) {
    auto feet = placed<local_hf_coordsys>({0, 1, 0, 0, 0, 1});
    auto metres = placed<local_hf_coordsys>({1, 1, 0, 0, 0, -2});
    feet.set_linear_unit(find_unit("ft"));
    feet.enable_elevation_mapping(true);
    *feet.elevation() = {0.5, 100, find_unit("ft")};

    hf_coord_mapper mapper(&feet, &metres);
    mapper.prepare();
    // 10 ft is 3.048 m, which lies 2.048 m east of the metres' origin and 1.524 pixels of −2 m north of it.
    EXPECT_NEAR((mapper.map({10, 10}) - DPoint{2.048, -1.524}).length(), 0, 1e-12);
    // The whole pixel is the nearest one, not a truncated one: 2.048 becomes 2 and -1.524 becomes
    // -2.
    EXPECT_EQ(mapper.map_to_pixel({10, 10}), (int_point{2, -2}));
    // Only the source maps elevations so far, so the raw value comes out as it went in.
    EXPECT_EQ(mapper.map_elevation(200), 200);

    metres.enable_elevation_mapping(true);
    *metres.elevation() = {2, 10, find_unit("m")};
    mapper.prepare();
    // Raw 200 is 200 × 0.5 + 100 = 200 ft, or 60.96 m, which the target's base of 10 and scale of
    // 2 turn into raw 25.48.
    EXPECT_DOUBLE_EQ(mapper.map_elevation(200), (60.96 - 10) / 2);

    metres.elevation()->set_units(find_unit("px"));
    mapper.prepare();
    // An elevation unit of pixels on one side leaves no real height to convert through, so the raw
    // value passes unchanged.
    EXPECT_EQ(mapper.map_elevation(200), 200);
}

TEST(hf_coord_mapper, goes_through_longitudes_and_latitudes_on_any_thread) {
    const auto utm = on_earth("EPSG:32633", {499970, 30, 0, 5000060, 0, -30});
    const auto geographic = on_earth("EPSG:4326", {14, 0.001, 0, 46, 0, -0.001});
    run_strip_workers(int_rect::of_size(4, 4), 4, strip_direction::columns, [&](const work_strip&) {
        // Each callback clones both systems and prepares its own mapper, so the workers share
        // nothing but the const originals.
        const auto source = utm.clone();
        const auto target = geographic.clone();
        hf_coord_mapper mapper(source.get(), target.get());
        mapper.prepare();
        DPoint row[3];
        // The row starts at column 0 of row 2, so row[1] is pixel (1, 2), at 499970 + 30 = 500000
        // east and 5000060 - 60 = 5000000 north.
        mapper.map_row(0, 2, row);
        // echo 500000 5000000 | gdaltransform -s_srs EPSG:32633 -t_srs EPSG:4326 gives 15° E, 45.153477183° N.
        EXPECT_NEAR((row[1] - DPoint{1000, 846.522817}).length(), 0, 1e-5);
        // Exact equality: mapping a row must give the very same doubles as mapping its points one
        // by one.
        EXPECT_EQ(row[2], mapper.map({2, 2}));
    });
}

TEST(hf_coord_mapper, refuses_systems_without_common_ground) {
    auto raster = placed<raster_hf_coordsys>({0, 1, 0, 0, 0, 1});
    auto local = placed<local_hf_coordsys>({0, 1, 0, 0, 0, 1});
    auto utm = on_earth("EPSG:32633");
    auto geographic = on_earth("EPSG:4326");
    const std::pair<hf_coord_mapper, const char*> cases[] = {
        {{&local, nullptr}, "uninitialized mapper"},
        {{&raster, &local}, "unsupported mapping"},
        {{&utm, &raster}, "unsupported mapping"},
        {{&local, &geographic}, "unsupported mapping"},
        {{&geographic, &local}, "unsupported mapping"},
        {{&raster, &raster}, "can't map coordinate"},
        {{&local, &utm}, "(no failure)"},
    };
    // The row is copied, so that preparing its mapper leaves the const table alone. The mappers
    // point to the systems above, which must outlive them.
    for (auto row : cases) {
        EXPECT_EQ(failure_of([&] {
                      // Either call may be the one that refuses, and the table does not tell
                      // which.
                      row.first.prepare();
                      row.first.map({0, 0});
                  }),
                  row.second);
    }
}
