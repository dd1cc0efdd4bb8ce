// Text is UTF-8 in memory. Files and the clipboard may also hold Windows-1252, and are converted at the edge.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorin {

bool is_valid_utf8(std::string_view bytes);

std::string windows1252_to_utf8(std::string_view bytes);

// Nothing when the text has a character that the code page lacks, or is not UTF-8.
std::optional<std::string> utf8_to_windows1252(std::string_view text);

// The text that bytes from outside stand for: valid UTF-8 as it is, anything else read as Windows-1252.
std::string decode_text(std::string_view bytes);

// The bytes that a binary file stores for a text: Windows-1252 when that decodes to the same text, else UTF-8.
std::string encode_text(std::string_view text);

// The same for a field of limited size. Whole characters are dropped from the end until the rest fits.
std::string encode_text(std::string_view text, std::size_t max_bytes);

// The longest beginning of a UTF-8 text that has at most `max_bytes` bytes and splits no character.
std::string_view cut_utf8(std::string_view text, std::size_t max_bytes);

}  // namespace quorin
