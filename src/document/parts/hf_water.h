// A document's water level.
#pragma once

#include "foundation/archive/archivable.h"
#include "foundation/objects/generic_object.h"
#include "foundation/objects/notifier.h"
#include "georef/measures/elev_measure.h"

namespace mesaform {

enum class water_event {
    changed = 23,  // the parameter is the hf_water
};

struct hf_water : quorin::archivable, quorin::generic_object, quorin::notifier {
    elev_measure main_elev{"0 px"};

    // A copy still points at the mapping of its source, until it is bound to its own.
    void bind_coordsys(const quorin::elevation_coordsys* mapping) { main_elev.mapping = mapping; }

    void notify_changed() { notify(water_event::changed, this); }

    void archive(const quorin::archiver& ar) override { main_elev.archive_text(ar, "main_elev"); }
    bool is_valid() const { return main_elev.is_valid(); }
    std::size_t memory_size() const { return main_elev.memory_usage() + sizeof *this - sizeof main_elev; }
};

}  // namespace mesaform
