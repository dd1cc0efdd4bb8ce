// Where the map pane draws its gridlines, and how it writes their captions. Each document has one such record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/archive/archivable.h"
#include "foundation/objects/notifier.h"
#include "georef/units/unit.h"

namespace quorin {

class heightfield_coordsys;

enum class gridline_event {
    changed = 2,  // sent by whoever has changed the record; the parameter is the record
};

class gridline_settings : public archivable, public notifier {
public:
    // Measurement texts: one crossing of the lines, and the spacings to choose from, smallest first.
    std::string origin_x = "0 px";
    std::string origin_z = "0 px";
    std::vector<std::string> spacings = {"10 px"};

    std::int32_t min_device_spacing = 96;  // screen pixels between two lines

    // With has_significant, captions enlarge the digit positions from sig_low to sig_high.
    std::uint32_t sig_low = 12;
    std::uint32_t sig_high = 12;
    bool has_significant = false;
    bool thousands_separator = false;

    void reset() { *this = {}; }
    void archive(const archiver& ar) override;

    // A spacing that does not parse throws, and nothing is changed.
    void sort_spacings();

    // The family of units that the record was last set up for.
    measurement::unit_category origin_category() const;

    // When that family does not suit the system, replaces the spacings by a list that does and answers true. The caller
    // then owes the record a new origin.
    bool fit_spacings_to(const heightfield_coordsys& cs);

    // The digit positions count only while they are in use.
    bool operator==(const gridline_settings& other) const;

private:
    void store_spacings(const archiver& ar);
    void load_spacings(const archiver& ar);
};

}  // namespace quorin
