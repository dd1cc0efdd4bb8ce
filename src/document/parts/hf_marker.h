// A document's marker: it has a label and a note, and says what the views show beside it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// What the Marker Properties dialog shows and sets.
struct marker_properties {
    std::string id;  // its first character is the ID; none when empty
    marker_captions captions;
};

// The byte that a marker keeps as its ID for the first character of a text: 0 for none. The byte is Windows-1252.
int marker_id_of(std::string_view text);
// The text of that byte.
std::string marker_id_text(int id);

// Without the control characters and spaces at its ends. Letters beyond ASCII stay, at the ends too.
std::string trim_marker_text(std::string_view text);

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
