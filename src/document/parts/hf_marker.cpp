#include "document/parts/hf_marker.h"

#include "foundation/text/text_utilities.h"

namespace mesaform {
namespace {

marker_captions captions_of(const quorin::marker& any) {
    const auto* ours = dynamic_cast<const hf_marker*>(&any);
    return ours ? ours->captions : marker_captions();
}

// A blank keeps the closing quote apart from a final quote or backslash. Reading trims it again.
std::string escaped(std::string_view text) {
    std::string result;
    for (const char letter : quorin::trim_view(text)) {
        if (letter == '"') result += '\\';
        result += letter;
    }
    if (result.ends_with('"') || result.ends_with('\\')) result += ' ';
    return result;
}

}  // namespace

void hf_marker::assign(const marker& other) {
    marker::assign(other);
    captions = captions_of(other);
    captions.label = quorin::trim(captions.label);
    captions.note = quorin::trim(captions.note);
}

bool hf_marker::equals(const marker& other) const {
    return marker::equals(other) && captions == captions_of(other);
}

void hf_marker::append_text(std::string& text) const {
    using quorin::append_format;
    marker::append_text(text);
    if (captions.show_label) text += "showlabel 1 ";
    if (captions.show_slope) text += "showslope 1 ";
    if (captions.show_elevation) text += "showelev 1 ";
    if (captions.position != marker_captions().position) {
        append_format(text, "labelpos %d ", static_cast<int>(captions.position));
    }
    if (!captions.label.empty()) append_format(text, "label \"%s\" ", escaped(captions.label).c_str());
    if (!captions.note.empty()) append_format(text, "note \"%s\" ", escaped(captions.note).c_str());
}

std::size_t hf_marker::memory_used() const {
    return sizeof *this + captions.label.size() + captions.note.size();
}

bool hf_marker::is_valid() const {
    return hf && captions.position >= label_position::north && captions.position <= label_position::south_west;
}

}  // namespace mesaform
