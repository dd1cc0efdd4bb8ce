/*
 * Holds a URL as plain text and answers each question by searching it again; nothing is parsed in
 * advance. Assigning checks the length alone, while the characters and the scheme wait for
 * is_valid. The conversions rely on a pair of helpers, one writing % escapes and the other reading
 * them back.
 */
#include "foundation/network/url.h"

#include <charconv>

#include "foundation/errors/exceptions.h"
#include "foundation/files/pathspec.h"
#include "foundation/text/text_utilities.h"

namespace quorin {
namespace {

constexpr std::string_view scheme_separator = "://";
constexpr std::size_t longest_scheme = 6;
constexpr std::string_view allowed_characters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.~!*'();:@&=+$,/?%#[]";

std::string encoded(std::string_view path) {
    std::string text;
    // Unsigned, so that bytes beyond ASCII compare as 128 and more. "a b%" becomes "a%20b%25".
    for (const unsigned char c : path) {
        if (c <= ' ' || c >= 128 || c == '%') {
            append_format(text, "%%%02x", c);
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

// A NUL is refused: it would cut the path short on its way to the system.
char escaped_byte(std::string_view digits) {
    unsigned char byte = 0;
    // Parsing stops at the first character that is no hex digit, so "4g" and a lone "4" at the end
    // of the text both yield one digit and are refused.
    const char* const end = std::from_chars(digits.data(), digits.data() + digits.size(), byte, 16).ptr;
    if (end - digits.data() != 2 || byte == 0) throw url_invalid();
    return static_cast<char>(byte);
}

std::string decoded(std::string_view text) {
    std::string path;
    for (std::size_t at = 0; at < text.size(); at += text[at] == '%' ? 3 : 1) {
        path += text[at] == '%' ? escaped_byte(text.substr(at + 1, 2)) : text[at];
    }
    return path;
}

}  // namespace

void url::assign(std::string_view text) {
    if (text.size() > max_length) throw length_error();
    text_ = text;
}

bool url::has_scheme_separator() const {
    return text_.find(scheme_separator) != text_.npos;
}

bool url::has_scheme(std::string_view scheme) const {
    const std::size_t length = text_.find(scheme_separator);
    // Without a separator the length is npos, which fails the first test, as does a "://" further
    // into the text, such as in a query.
    return length <= longest_scheme && equals_nocase(std::string_view(text_).substr(0, length), scheme);
}

bool url::is_valid() const {
    if (text_.empty() || text_.find_first_not_of(allowed_characters) != text_.npos) return false;
    return !has_scheme_separator() || has_known_scheme();
}

bool is_known_url(std::string_view text) {
    return url(text).has_known_scheme();
}

url path_to_url(const pathspec& path) {
    const std::string text = path.native();
    // The % must be escaped even here, because url_to_path decodes names without a scheme too:
    // "50%.txt" becomes "50%25.txt".
    if (text.find('/') == text.npos) return url(replace_all(text, "%", "%25"));
    return url((text.starts_with('/') ? "file://" : "file:///") + encoded(text));
}

pathspec url_to_path(const url& location) {
    std::string_view text = location.text();
    if (location.has_scheme_separator()) {
        if (!location.is_file()) throw url_invalid();
        text.remove_prefix(text.find(scheme_separator) + scheme_separator.size());
    }
    return pathspec(decoded(text));
}

}  // namespace quorin
