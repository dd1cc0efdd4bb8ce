// Reads the arguments of one line of a macro, such as `radius 5 name "Mesa" clamp true`.
//
// Arguments are found only in the order in which they are asked for. The errors are script_args_exceptions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace quorin {

class script_args {
public:
    explicit script_args(std::string text) : text_(std::move(text)) {}

    std::size_t position() const { return position_; }

    // Each reads a keyword and its value. When the keyword is not next, an optional one leaves the value as it was and
    // gives false, and a required one throws.
    bool get_bool(std::string_view keyword, bool& value, bool required);
    bool get_count(std::string_view keyword, int& value, bool required);
    bool get_float(std::string_view keyword, float& value, bool required);
    bool get_string(std::string_view keyword, std::string& value, bool required);
    bool get_string_pair(std::string_view keyword, std::string& first, std::string& second, bool required);
    bool get_int_pair(std::string_view keyword, int& first, int& second, bool required);

    template <class Enum>
    bool get_enum(std::string_view keyword, std::string_view names, Enum& value, bool required) {
        if (!find_arg(keyword, required)) return false;
        value = static_cast<Enum>(read_enum(names));
        return true;
    }

    // Passes the keyword if the text goes on with it, even as the start of a longer word.
    bool find_arg(std::string_view keyword, bool required);

    // Values without a keyword. A word that is no number reads as 0.
    bool read_bool();
    int read_int();
    int read_count();  // not negative
    float read_float();
    std::string read_string();              // in double quotes or in parentheses, without escapes
    int read_enum(std::string_view names);  // the word's index among names that are separated by blanks

    void skip_blanks();
    std::string_view next_token();
    char next_char();

private:
    std::string_view rest() const { return std::string_view(text_).substr(position_); }

    std::string text_;
    std::size_t position_ = 0;
};

}  // namespace quorin
