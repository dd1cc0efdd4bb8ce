/*
 * Splits a keyword text by cutting pieces off the front of rest_, while text_ keeps the whole, so
 * that the line number can be worked out from the difference when it is needed. Tokens are views
 * into the text; quoted strings are copies, because their escapes are resolved.
 */
#include "foundation/text/token_cursor.h"

#include <algorithm>

#include "foundation/text/text_utilities.h"

namespace quorin {
namespace {

constexpr std::string_view delimiters = " \t\n\r,";

// Cuts off and returns the first `length` characters; npos means all.
std::string_view take(std::string_view& text, std::size_t length) {
    const std::string_view front = text.substr(0, length);
    text.remove_prefix(front.size());
    return front;
}

}  // namespace

std::string_view token_cursor::next_token() {
    take(rest_, rest_.find_first_not_of(delimiters));
    return take(rest_, rest_.find_first_of(delimiters));
}

std::optional<std::string> token_cursor::next_string() {
    while (!rest_.empty() && (is_blank(rest_.front()) || rest_.front() == ',')) rest_.remove_prefix(1);
    // On a mismatch this one character has still been taken.
    if (take(rest_, 1) != "\"") return std::nullopt;

    std::string text;
    for (;;) {
        text += take(rest_, rest_.find('"'));
        // No quote was left, and the rest of the text has been used up.
        if (take(rest_, 1).empty()) return std::nullopt;
        if (!text.ends_with('\\')) return text;
        // The quote was escaped: its backslash becomes the quote, and the search goes on for the
        // real end.
        text.back() = '"';
    }
}

void token_cursor::skip_rest_of_line() {
    take(rest_, rest_.find_first_of("\r\n"));
}

// A line ends with a line feed, a carriage return, or both.
int token_cursor::line_number() const {
    std::string_view read = text_.substr(0, text_.size() - rest_.size());
    // Drops the line ends behind the last token, which would count it too low on the page. With no
    // token taken, nothing remains and the line is 1.
    read = read.substr(0, read.find_last_not_of(delimiters) + 1);
    int line = 1;
    for (std::size_t i = 0; i < read.size(); ++i) {
        // Reading i + 1 stays in range, as the last character left is never a carriage return. CR
        // LF counts once, at its line feed.
        if (read[i] == '\n' || (read[i] == '\r' && read[i + 1] != '\n')) ++line;
    }
    return line;
}

}  // namespace quorin
