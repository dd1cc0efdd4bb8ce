/*
 * Converts marker IDs between text and a single byte, and extends the base marker's copying,
 * comparison and text form with the captions. Labels and notes are trimmed on copying and again on
 * writing, so blanks at their ends survive neither. A marker of another kind takes part as one
 * with default captions.
 */
#include "document/parts/hf_marker.h"

#include <optional>

#include "foundation/text/encoding.h"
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
    for (const char letter : trim_marker_text(text)) {
        if (letter == '"') result += '\\';
        result += letter;
    }
    if (result.ends_with('"') || result.ends_with('\\')) result += ' ';
    return result;
}

}  // namespace

// The first character may span several bytes: "é" is C3 A9 in UTF-8 and becomes 233, while one
// outside the code page gives '?', which is 63.
int marker_id_of(std::string_view text) {
    if (text.empty()) return 0;
    std::size_t length = 1;
    while (length < text.size() && quorin::is_continuation_byte(text[length])) ++length;
    const std::optional<std::string> byte = quorin::utf8_to_windows1252(text.substr(0, length));
    // A marker keeps one byte, so a letter that the code page lacks cannot be its ID.
    return byte && byte->size() == 1 ? static_cast<unsigned char>(byte->front()) : '?';
}

std::string marker_id_text(int id) {
    const char byte = static_cast<char>(id);
    return byte == 0 ? std::string() : quorin::windows1252_to_utf8({&byte, 1});
}

std::string trim_marker_text(std::string_view text) {
    const auto is_trimmed = [](char letter) {
        // Bytes of 128 and more count as above the blank, so no piece of a UTF-8 letter is cut
        // off. A zero byte is not trimmed either.
        const auto code = static_cast<unsigned char>(letter);
        return code >= 1 && code <= ' ';
    };
    while (!text.empty() && is_trimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_trimmed(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// The target keeps its own hf, so a fresh copy is not valid until a set with a heightfield takes
// it in.
void hf_marker::assign(const marker& other) {
    marker::assign(other);
    captions = captions_of(other);
    captions.label = trim_marker_text(captions.label);
    captions.note = trim_marker_text(captions.note);
}

bool hf_marker::equals(const marker& other) const {
    return marker::equals(other) && captions == captions_of(other);
}

void hf_marker::append_text(std::string& text) const {
    using quorin::append_format;
    marker::append_text(text);
    // Only captions that differ from the defaults are written: east is left out, and south_west
    // comes out as "labelpos 7 ".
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
    // The enum's fixed underlying type lets a number from a file, such as 12, be held first and
    // rejected here.
    return hf && captions.position >= label_position::north && captions.position <= label_position::south_west;
}

}  // namespace mesaform
