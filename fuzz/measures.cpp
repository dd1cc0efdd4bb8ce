// Measures as the user types them, or as a file stores them: each line of the input is one.

#include "fuzz_input.h"
#include "georef/coordsys/dem_coordsys.h"
#include "georef/measures/elev_measure.h"
#include "georef/measures/ground_measure.h"

// Splits each input at its newlines and takes every line through three measure types, one
// conversion at a time.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::none);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built at the first input and kept for the process, since the ground measures below take its
    // address.
    static const quorin::dem_coordsys utm = [] {
        quorin::dem_coordsys made;
        made.set_raster_size({64, 64});
        return made;
    }();
    const std::string_view text = fuzz::as_text(fuzz::input(data, size));
    // With `<=` the text after a final newline counts as a line too: "5\n" gives "5" and then "".
    // Without a newline `end` is the size, `start` goes one past it and the loop ends.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line(text.substr(start, end - start));
        start = end + 1;

        const quorin::measurement::string typed(line);
        // One conversion for each read: in a shared one, an exception from parse() would skip the
        // calls after it.
        fuzz::read([&] { typed.parse(); });
        fuzz::read([&] { typed.category(); });
        fuzz::read([&] { typed.total(); });
        fuzz::read([&] { typed.to_pixels(30, 1.0 / 1200, 640); });
        const mesaform::ground_measure ground(line, &utm);
        fuzz::read([&] { ground.to_pixel_position_rounded(quorin::ground_axis::x); });
        fuzz::read([&] { ground.to_pixel_span_rounded(quorin::ground_axis::z); });
        fuzz::read([&] { ground.to_pixel_distance_rounded(); });
        const mesaform::elev_measure elevation(line, utm.elevation());
        fuzz::read([&] { elevation.to_raw(); });
        fuzz::read([&] { elevation.to_raw_span(); });
    }
    return 0;
}
