/*
 * Walks through one line of macro text with a single position that moves only forward. Each get
 * method first lets find_arg() pass its keyword and then calls the read method for the value;
 * these take either a whole token or, for strings, one character at a time. Running out of text or
 * meeting a malformed value throws, and the position then stays where reading stopped.
 */
#include "foundation/text/script_args.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "foundation/text/number_text.h"

namespace quorin {
namespace {

constexpr std::string_view token_delimiters = " \r\n\t";

// Between arguments, whatever is not ASCII counts as blank too: scripts get pasted with no-break spaces in them.
bool is_filler(char c) {
    // As signed chars, the bytes from 0x80 up are negative and so fall below the blank. Both bytes
    // of a UTF-8 no-break space are skipped this way.
    return static_cast<signed char>(c) <= ' ';
}

}  // namespace

bool script_args::get_bool(std::string_view keyword, bool& value, bool required) {
    if (!find_arg(keyword, required)) return false;
    value = read_bool();
    return true;
}

bool script_args::get_count(std::string_view keyword, int& value, bool required) {
    if (!find_arg(keyword, required)) return false;
    value = read_count();
    return true;
}

bool script_args::get_float(std::string_view keyword, float& value, bool required) {
    if (!find_arg(keyword, required)) return false;
    value = read_float();
    return true;
}

bool script_args::get_string(std::string_view keyword, std::string& value, bool required) {
    if (!find_arg(keyword, required)) return false;
    value = read_string();
    return true;
}

bool script_args::get_string_pair(std::string_view keyword, std::string& first, std::string& second, bool required) {
    if (!get_string(keyword, first, required)) return false;
    // Once the keyword and the first string are there, the second is no longer optional: its
    // absence throws, with `first` already overwritten.
    second = read_string();
    return true;
}

bool script_args::get_int_pair(std::string_view keyword, int& first, int& second, bool required) {
    if (!find_arg(keyword, required)) return false;
    first = read_int();
    second = read_int();
    return true;
}

bool script_args::find_arg(std::string_view keyword, bool required) {
    // The blanks stay skipped even if the keyword is not found, which does no harm to the next
    // search.
    skip_blanks();
    if (rest().starts_with(keyword)) {
        position_ += keyword.size();
        return true;
    }
    if (required) throw script_arg_not_found_error();
    return false;
}

bool script_args::read_bool() {
    const std::string_view word = next_token();
    if (word != "true" && word != "false") throw script_arg_syntax_error();
    return word == "true";
}

int script_args::read_int() {
    return parse_int(next_token());
}

int script_args::read_count() {
    const int count = read_int();
    if (count < 0) throw script_arg_syntax_error();
    return count;
}

float script_args::read_float() {
    return static_cast<float>(parse_double(next_token()));
}

std::string script_args::read_string() {
    skip_blanks();
    const char opening = next_char();
    if (opening != '"' && opening != '(') throw script_arg_syntax_error();
    const char closing = opening == '(' ? ')' : '"';

    std::string text;
    // The first closing character ends the string, as parentheses do not nest: "(a(b))" gives
    // "a(b". An unclosed string throws in next_char() at the end of the text.
    for (char c = next_char(); c != closing; c = next_char()) text += c;
    return text;
}

int script_args::read_enum(std::string_view names) {
    const std::string_view word = next_token();
    // The names are split by the same rules as the script: with "low mid high", the word "high"
    // gives 2. Case counts.
    script_args list{std::string(names)};
    for (int index = 0;; ++index) {
        list.skip_blanks();
        // Checked before next_token(), which would report the end of the list as a syntax error
        // instead of an unknown name.
        if (list.rest().empty()) throw script_arg_enum_error();
        if (list.next_token() == word) return index;
    }
}

void script_args::skip_blanks() {
    while (position_ < text_.size() && is_filler(text_[position_])) ++position_;
}

std::string_view script_args::next_token() {
    skip_blanks();
    // The token ends only at an ASCII blank, so other bytes may stand inside it. After
    // skip_blanks() it can be empty only at the end of the text.
    const std::string_view token = rest().substr(0, rest().find_first_of(token_delimiters));
    if (token.empty()) throw script_arg_syntax_error();
    // Also passes the delimiter. The limit matters for the last token, since rest() needs a
    // position within the text.
    position_ = std::min(position_ + token.size() + 1, text_.size());
    return token;
}

char script_args::next_char() {
    if (position_ == text_.size()) throw script_arg_syntax_error();
    return text_[position_++];
}

}  // namespace quorin
