// A document's marker: it has a label and a note, and says what the views show beside it.
#pragma once

#include <cstdint>
#include <string>

#include "heightfield/markers/marker.h"

namespace quorin {
class heightfield;
}

namespace mesaform {

// Which side of the marker its texts are on. A file may hold any number here; see is_valid.
enum class label_position : std::int32_t { north, south, east, west, north_east, north_west, south_east, south_west };

struct marker_captions {
    std::string label;
    std::string note;
    label_position position = label_position::east;
    bool show_label = false;
    bool show_elevation = false;
    bool show_slope = false;

    bool operator==(const marker_captions&) const = default;
};

class hf_marker : public quorin::marker {
public:
    marker_captions captions;
    const quorin::heightfield* hf = nullptr;  // the one it stands on; set by its set, and never copied

    // The label and the note lose the blanks at their ends, as they do in the text form.
    void assign(const marker& other) override;
    bool equals(const marker& other) const override;
    void append_text(std::string& text) const override;
    std::size_t memory_used() const override;
    bool is_valid() const override;
};

}  // namespace mesaform
