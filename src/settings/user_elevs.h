// The two elevations that the user keeps at hand for tools and commands.
//
// They belong to the program, not to a document. They are kept as typed, and mean what the active document makes of
// them.
#pragma once

#include <functional>
#include <string_view>

#include "foundation/archive/archivable.h"
#include "foundation/objects/generic_object.h"
#include "georef/measures/elev_measure.h"

namespace mesaform {

enum class user_elev { primary = 0, secondary = 1 };

class user_elevs : public quorin::generic_object, public quorin::archivable {
public:
    elev_measure primary{"10 px"};
    elev_measure secondary{"0 px"};

    // Gives the active document's elevation mapping. Whoever keeps the open documents sets it.
    std::function<const quorin::elevation_coordsys*()> active_mapping;

    // Raw elevations. Both throw what the measure does, and null_pointer_argument when no document is active.
    double elevation(user_elev which) const;
    void set_elevation(user_elev which, double raw);

    // The properties are "primary" and "secondary". Any other name, and any child, throws invalid_argument.
    quorin::property_value get_property(std::string_view name) const override;
    generic_object* find_child(std::string_view name) override;

    void archive(const quorin::archiver& ar) override;

private:
    elev_measure bound_copy(user_elev which) const;
};

user_elevs& user_elevations();

}  // namespace mesaform
