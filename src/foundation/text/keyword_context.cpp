/*
 * Reads a text token by token and hands each to parse, which can take the tokens after a keyword
 * as its arguments. Nested contexts share one cursor, so the outer one resumes exactly where the
 * inner one stopped. An end_of_context exception closes just the innermost context, since
 * continue_from catches it.
 */
#include "foundation/text/keyword_context.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "foundation/files/pathspec.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_utilities.h"

namespace quorin {
namespace {

// The token is empty when the text has ended, so a missing argument is refused like a malformed
// one.
bool is_number_token(std::string_view token) {
    return !token.empty() && is_number_text(token);
}

// A character of two bytes counts once, as its continuation byte is subtracted.
std::size_t count_characters(std::string_view text) {
    return text.size() - std::ranges::count_if(text, is_continuation_byte);
}

}  // namespace

void keyword_context::run(std::string_view text) {
    token_cursor cursor(text);
    continue_from(cursor);
}

void keyword_context::continue_from(token_cursor& cursor) {
    // In run the cursor is a local variable, so tokens_ must not be used after run returns.
    tokens_ = &cursor;
    try {
        for (auto token = cursor.next_token(); !token.empty(); token = cursor.next_token()) parse(token);
    } catch (const end_of_context&) {
        // The outer context goes on from here.
    }
}

void keyword_context::parse(std::string_view token) {
    // In the outermost context this ends the run, with the rest of the text unread.
    if (token == "}") throw end_of_context();
    if (token == "//" || token == "/*") comment_context(token == "/*").continue_from(tokens());
}

double keyword_context::get_float_argument() {
    const std::string_view token = tokens().next_token();
    if (!is_number_token(token)) throw bad_numeric_argument();
    return parse_double(token);
}

std::pair<double, double> keyword_context::get_two_float_arguments() {
    const double first = get_float_argument();
    return {first, get_float_argument()};
}

bool keyword_context::get_bool_argument() {
    const std::string_view token = tokens().next_token();
    // Any number other than 0 counts as true, so 2 does as well as 1.
    if (is_number_token(token)) return parse_double(token) != 0;
    if (token != "true" && token != "false") throw bad_boolean_argument();
    return token == "true";
}

FVector keyword_context::get_vector_argument() {
    const auto [x, y] = get_two_float_arguments();
    return DVector{x, y, get_float_argument()}.as<float>();
}

_RGBcolor keyword_context::get_color_argument() {
    const auto [red, green, blue] = get_vector_argument();
    if (red < 0 || green < 0 || blue < 0) throw bad_color_argument();
    return {red, green, blue};
}

std::string keyword_context::get_string_argument(std::size_t max_characters) {
    // A max_characters of 0 means no limit.
    const std::optional<std::string> text = tokens().next_string();
    if (!text || (max_characters && count_characters(*text) > max_characters)) throw bad_string_argument();
    return *text;
}

pathspec keyword_context::get_path_argument() {
    return native_path(get_string_argument(pathspec::max_length));
}

void comment_context::continue_from(token_cursor& cursor) {
    if (block_) {
        keyword_context::continue_from(cursor);
    } else {
        cursor.skip_rest_of_line();
    }
}

void comment_context::parse(std::string_view token) {
    if (token == "*/") throw end_of_context();
}

}  // namespace quorin
