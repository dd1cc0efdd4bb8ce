/*
 * Tells UTF-8 from Windows-1252 and converts between them one character at a time. take_character
 * is the judge of what is well formed, and validation and the conversion from UTF-8 both rest on
 * it. decode_text picks the encoding from the bytes alone, so encode_text has to decode its own
 * output again to see whether the text survives.
 */
#include "foundation/text/encoding.h"

#include <algorithm>
#include <array>

#include "foundation/text/text_utilities.h"

namespace quorin {
namespace {

constexpr std::size_t longest_sequence = 4;

// Where Windows-1252 differs from Latin-1. Its five unassigned codes stand for themselves, so any byte survives.
constexpr unsigned first_special = 0x80;
constexpr std::array<char32_t, 32> specials = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool is_special(char32_t code) {
    return code >= first_special && code < first_special + specials.size();
}

// Takes one character off the front of a text that is not empty; nothing when it is malformed.
std::optional<char32_t> take_character(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC0 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF8 ? 4
                                             : 0;
    if (length == 0 || length > text.size()) return std::nullopt;

    // The euro sign, E2 82 AC, has length 3: the mask 0x0F leaves 2, and the two bytes after it
    // make that 0x82 and then 0x20AC.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (const char byte : text.substr(1, length - 1)) {
        if (!is_continuation_byte(byte)) return std::nullopt;
        code = code << 6 | (byte & 0x3F);
    }
    // Refuses characters written longer than needed, such as C0 AF for a slash: its code 0x2F lies
    // below 0x80, where two bytes begin.
    constexpr std::array<char32_t, 5> smallest_of_length = {0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < smallest_of_length[length] || code > 0x10FFFF || surrogate) return std::nullopt;
    text.remove_prefix(length);
    return code;
}

// The code page reaches no further than three bytes of UTF-8.
void append_utf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
        return;
    }
    if (code < 0x800) {
        text += static_cast<char>(0xC0 | code >> 6);
    } else {
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    }
    text += static_cast<char>(0x80 | (code & 0x3F));
}

std::optional<char> windows1252_byte(char32_t code) {
    // Codes from 0x80 to 0x9F pass only if the table lists them: U+0081 is found there, U+0080 is
    // not.
    if (code <= 0xFF && !is_special(code)) return static_cast<char>(code);
    const auto found = std::ranges::find(specials, code);
    if (found == specials.end()) return std::nullopt;
    return static_cast<char>(first_special + (found - specials.begin()));
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
    while (!bytes.empty())
        if (!take_character(bytes)) return false;
    return true;
}

std::string windows1252_to_utf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    // The byte has to be unsigned, as a negative char would turn into a huge code.
    for (const unsigned char byte : bytes) append_utf8(text, is_special(byte) ? specials[byte - first_special] : byte);
    return text;
}

std::optional<std::string> utf8_to_windows1252(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    while (!text.empty()) {
        const auto code = take_character(text);
        const auto byte = code ? windows1252_byte(*code) : std::nullopt;
        if (!byte) return std::nullopt;
        bytes += *byte;
    }
    return bytes;
}

std::string decode_text(std::string_view bytes) {
    return is_valid_utf8(bytes) ? std::string(bytes) : windows1252_to_utf8(bytes);
}

std::string encode_text(std::string_view text) {
    const auto bytes = utf8_to_windows1252(text);
    // U+00C3 followed by U+00A9 gives the bytes C3 A9, which are also the UTF-8 of U+00E9. They
    // would decode to that other character, so this text is stored as UTF-8.
    return bytes && decode_text(*bytes) == text ? *bytes : std::string(text);
}

// A character has at most four bytes in UTF-8 and takes at least one when stored, so nothing
// beyond four times the limit can fit: of 100 bytes with a limit of 10, only 40 are tried. The
// test divides because multiplying a huge limit could overflow.
std::string encode_text(std::string_view text, std::size_t max_bytes) {
    // A shorter text may be stored in the other encoding, so the stored bytes cannot simply be cut.
    if (text.size() / longest_sequence > max_bytes) text = cut_utf8(text, max_bytes * longest_sequence);
    // Ends at the latest with the empty text, which fits any limit, so 1 is never subtracted from
    // a size of 0.
    for (;; text = cut_utf8(text, text.size() - 1))
        if (std::string bytes = encode_text(text); bytes.size() <= max_bytes) return bytes;
}

std::string_view cut_utf8(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return text;
    // text[end] is the first byte left out; while it continues a character, the cut moves back.
    // For 61 C3 A9 and a limit of 2, end goes from 2 to 1. Three steps are the most, enough to
    // reach the lead of a four-byte character.
    std::size_t end = max_bytes;
    while (end > 0 && max_bytes - end < longest_sequence - 1 && is_continuation_byte(text[end])) --end;
    return text.substr(0, end);
}

}  // namespace quorin
