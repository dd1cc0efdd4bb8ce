// Small operations on UTF-8 text. Only ASCII letters have a case here, and only the codes 0 to 32 are blank.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quorin {

constexpr bool is_blank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A byte that goes on with the character begun before it.
constexpr bool is_continuation_byte(char c) {
    return (c & 0xc0) == 0x80;
}

constexpr char to_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Negative, zero or positive, like strcmp.
int compare_nocase(std::string_view a, std::string_view b);

inline bool equals_nocase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compare_nocase(a, b) == 0;
}

bool is_blank_text(std::string_view text);

// Without the blanks at both ends, and without a leading byte-order mark.
[[nodiscard]] std::string trim(std::string_view text);
[[nodiscard]] std::string_view trim_view(std::string_view text);

[[nodiscard]] std::string replace_char(std::string text, char from, char to);

// A shorter replacement is searched again, so that replacing two blanks by one leaves no two together.
[[nodiscard]] std::string replace_all(std::string text, std::string_view pattern, std::string_view replacement);

[[gnu::format(printf, 2, 3)]] void append_format(std::string& text, const char* format, ...);

// Into a fixed buffer: always terminated, and cut between characters if it must be.
void copy_string(std::span<char> destination, std::string_view source);
void copy_string(std::span<char> destination, const char* source);  // null counts as empty

constexpr const char* bool_text(bool value) {
    return value ? "TRUE" : "FALSE";
}

constexpr const char* yes_no_text(bool value) {
    return value ? "yes" : "no";
}

inline std::string dashes(std::size_t count) {
    return std::string(count, '-');
}

// Sets or clears bit 7 of all but the control characters. The identity texts are stored with it set.
[[nodiscard]] std::string set_text_high_bit(std::string text, bool on);

}  // namespace quorin
