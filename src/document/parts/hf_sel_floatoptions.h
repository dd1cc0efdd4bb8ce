// What becomes of the ground that a selection leaves behind when it floats.
#pragma once

#include <cstdint>

#include "foundation/archive/archivable.h"
#include "georef/measures/elev_measure.h"

namespace mesaform {

// What that ground is flattened to. A file may hold any number here, and floating refuses those without a name.
enum class float_method : std::int32_t {
    none,
    secondary_elev,
    sea_level,
    lowest,
    highest,
    selection_lowest,
    selection_highest,
    specific_elev,
};

struct hf_sel_floatoptions : quorin::archivable {
    float_method method = float_method::none;
    elev_measure elev{"0 px"};  // the specific elevation

    // A copy still points at the mapping of its source, until it is bound to its own.
    void bind_coordsys(const quorin::elevation_coordsys* mapping) { elev.mapping = mapping; }

    void archive(const quorin::archiver& ar) override {
        ar.exchange("method", method);
        elev.archive_text(ar, "elev2");
    }

    bool equals(const hf_sel_floatoptions& other) const { return method == other.method && elev == other.elev; }

    bool is_valid() const {
        constexpr std::uint32_t reserved_methods = 9;
        return elev.is_valid() && static_cast<std::uint32_t>(method) < reserved_methods;
    }
};

}  // namespace mesaform
