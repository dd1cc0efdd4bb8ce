// The reading position in a keyword text. Blanks, tabs, line ends and commas separate the tokens.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorin {

class token_cursor {
public:
    // The text must outlive the cursor. It ends at its first NUL, if it has one.
    explicit token_cursor(std::string_view text) : text_(text.substr(0, text.find('\0'))), rest_(text_) {}

    // Empty at the end of the text.
    std::string_view next_token();

    // What stands between the next two double quotes, where \" is a quote. None if something else comes first, or if
    // the string is never closed.
    std::optional<std::string> next_string();

    void skip_rest_of_line();

    // Of the last token taken, counted from 1, for an error message.
    int line_number() const;

private:
    std::string_view text_;
    std::string_view rest_;
};

}  // namespace quorin
