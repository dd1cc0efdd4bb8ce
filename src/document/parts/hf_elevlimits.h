// How high and low a document's posts may go, and where its solid ends in the scene.
#pragma once

#include "foundation/archive/archivable.h"
#include "georef/measures/elev_measure.h"

namespace quorin {
class heightfield;
}

namespace mesaform {

struct hf_elevlimits : quorin::archivable {
    elev_measure max{"4096 px"};  // for every post
    elev_measure min{"-4096 px"};
    elev_measure emax = max;  // for what the editing tools produce
    elev_measure emin = min;
    elev_measure vf{"0 px"};  // the volume floor
    bool vfr = true;          // which is a depth beneath the lowest post, not an elevation

    // A copy still points at the mapping of its source, until it is bound to its own.
    void bind_coordsys(const quorin::elevation_coordsys* mapping);

    // Hands the four limits over as raw elevations. When one does not convert, the heightfield keeps all it had.
    void apply_to(quorin::heightfield& hf) const;
    float volume_floor(float lowest_post) const;

    void archive(const quorin::archiver& ar) override;
    bool is_valid() const;
    std::size_t memory_size() const;
};

}  // namespace mesaform
