// The positioned paste: elevations of another coordinate system, sampled at the document's posts.
#include <vector>

#include "document/selection/hf_selection.h"
#include "document/selection/paste_sampler.h"
#include "document/selection/paste_source.h"
#include "foundation/system/strips.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "georef/coordsys/hf_coord_mapper.h"

using namespace quorin;

namespace mesaform {
namespace {

constexpr int cost_of_a_sample = 200;

// Between copies of the two systems, so that each thread can have its own.
class paste_mappers {
public:
    paste_mappers(const heightfield_coordsys& document, const heightfield_coordsys& pasted)
        : document_(document.clone()), pasted_(pasted.clone()) {
        positions_.prepare();
        elevations_.prepare();
    }

    // Fills `places` with the source positions of a row of document positions that starts at
    // `first_post`.
    void map_row(int_point first_post, std::span<DPoint> places) const {
        positions_.map_row(first_post.x, first_post.y, places);
    }
    float map_elevation(double pasted) const { return static_cast<float>(elevations_.map_elevation(pasted)); }

private:
    // The clones must be declared before the mappers, which take their raw pointers: members are
    // built in this order and destroyed in reverse.
    std::unique_ptr<heightfield_coordsys> document_;
    std::unique_ptr<heightfield_coordsys> pasted_;
    // The two mappers run in opposite directions. A document post asks where it lies in the
    // source, and the elevation found there is brought back into the document's system.
    hf_coord_mapper positions_{document_.get(), pasted_.get()};
    hf_coord_mapper elevations_{pasted_.get(), document_.get()};
};

}  // namespace

void hf_selection::float_reprojected(const heightfield_coordsys& document_system, const paste_source& source,
                                     int_point position, int_point origin, int_size piece_size,
                                     progress_reporter* progress) {
    // Reads the whole source here, before any strip starts, since read_paste_row may be called on
    // the pasting thread only.
    const paste_sampler sampler(source);
    const heightfield_coordsys& pasted_system = source.paste_coordsys();
    // With equal sizes the pixels are taken one to one and no position is mapped. Elevations are
    // converted all the same.
    const bool same_size = source.paste_size() == piece_size;
    new_piece piece(piece_size);

    const auto fill_strip = [&](const work_strip& strip) {
        const paste_mappers mappers(document_system, pasted_system);

        // Where the corners above and below a row of posts lie in the source.
        std::vector<DPoint> above(piece_size.width + 1), below(above);
        // Goes into `below` because the loop begins with a swap. Each further row then maps only
        // its lower corners and reuses the others, so a strip of 10 rows maps 11 rows of corners.
        if (!same_size) mappers.map_row(origin + int_point{0, strip.rect.top}, below);
        for (int z = strip.rect.top; z <= strip.rect.bottom && !strip.cancelled(); ++z) {
            above.swap(below);
            if (!same_size) mappers.map_row(origin + int_point{0, z + 1}, below);
            for (int x = 0; x < piece_size.width; ++x) {
                // Opposite corners of the post's cell, which is why a row of n posts needs n + 1
                // corners.
                const paste_sample sample = same_size ? sampler.pixel(x, z) : sampler.sample(above[x], below[x + 1]);
                piece.posts->set_elevation_raw(x, z, mappers.map_elevation(sample.elevation));
                piece.mask.set(x, z, static_cast<float>(sample.alpha));
            }
            strip.report_row(progress, z);
        }
    };
    // Sampling is declared far dearer per post than the plain copy.
    for_each_row_strip(piece.posts->extents(), fill_strip, same_size ? 1 : cost_of_a_sample);
    adopt(piece, position);
}

}  // namespace mesaform
