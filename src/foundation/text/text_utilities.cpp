/*
 * Helpers for comparing, trimming, replacing, formatting and copying text. They work byte by byte
 * and keep no state; the functions that change a text mostly take it by value and return the
 * result, while trim_view returns a part of the caller's text and is valid only as long as that
 * is.
 */
#include "foundation/text/text_utilities.h"

#include <algorithm>
#include <cstdarg>

#include "foundation/text/encoding.h"
#include "foundation/text/format_text.h"

namespace quorin {

int compare_nocase(std::string_view a, std::string_view b) {
    const auto code_at = [](std::string_view text, std::size_t i) {
        // Past its end a text reads as 0, so "ab" sorts before "abc". The unsigned codes put
        // non-ASCII bytes after the ASCII ones.
        return i < text.size() ? static_cast<unsigned char>(to_lower(text[i])) : 0;
    };
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (const int difference = code_at(a, i) - code_at(b, i)) return difference;
    }
    return 0;
}

bool is_blank_text(std::string_view text) {
    return std::ranges::all_of(text, is_blank);
}

std::string trim(std::string_view text) {
    return std::string(trim_view(text));
}

std::string_view trim_view(std::string_view text) {
    constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";
    // The mark is looked for once, at the very start; one that follows blanks stays.
    if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string replace_char(std::string text, char from, char to) {
    std::ranges::replace(text, from, to);
    return text;
}

std::string replace_all(std::string text, std::string_view pattern, std::string_view replacement) {
    // An empty pattern is found at every position, and the loop would not end.
    if (pattern.empty()) return text;
    // Going back is sure to end only while the text shrinks.
    const bool search_again = replacement.size() < pattern.size();
    for (auto at = text.find(pattern); at != text.npos; at = text.find(pattern, at)) {
        text.replace(at, pattern.size(), replacement);
        // A new match can begin up to pattern.size() - 1 characters before the replacement.
        // Otherwise the search goes on behind it, so replacing "a" by "aa" ends.
        at = search_again ? at - std::min(at, pattern.size() - 1) : at + replacement.size();
    }
    return text;
}

void append_format(std::string& text, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    text += vformat_text(format, arguments);
    va_end(arguments);
}

void copy_string(std::span<char> destination, std::string_view source) {
    if (destination.empty()) return;
    // One byte is held back for the terminator.
    const std::size_t length = cut_utf8(source, destination.size() - 1).copy(destination.data(), destination.size());
    // Clears the whole remainder, not just one byte, so nothing of the buffer's earlier contents
    // is left.
    std::ranges::fill(destination.subspan(length), '\0');
}

void copy_string(std::span<char> destination, const char* source) {
    copy_string(destination, std::string_view(source ? source : ""));
}

std::string set_text_high_bit(std::string text, bool on) {
    for (char& c : text) {
        // 'A' (0x41) becomes 0xc1 and back again. Only ASCII text survives the round trip, as a
        // bit 7 that was set before is lost.
        if (static_cast<unsigned char>(c) >= ' ') c = static_cast<char>(on ? c | 0x80 : c & 0x7f);
    }
    return text;
}

}  // namespace quorin
