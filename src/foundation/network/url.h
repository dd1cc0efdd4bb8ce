// The location of a local file or of a remote resource.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorin {

class pathspec;

class url {
public:
    static constexpr std::size_t max_length = 1023;

    url() = default;

    // A text that is too long throws length_error, and changes nothing.
    explicit url(std::string_view text) { assign(text); }
    void assign(std::string_view text);

    const std::string& text() const { return text_; }

    bool has_scheme_separator() const;
    bool has_scheme(std::string_view scheme) const;  // in either case
    bool is_file() const { return has_scheme("file"); }
    bool is_http() const { return has_scheme("http") || has_scheme("https"); }
    bool is_ftp() const { return has_scheme("ftp"); }
    bool has_known_scheme() const { return is_file() || is_http() || is_ftp(); }

    // Not empty, made of the characters that a URL may hold, and with a known scheme or none.
    bool is_valid() const;

    friend bool operator==(const url&, const url&) = default;

private:
    std::string text_;
};

bool is_known_url(std::string_view text);

// A "file" URL, except that a bare file name gets no scheme.
url path_to_url(const pathspec& path);

// Throws url_invalid for another scheme than "file" and for a bad % escape.
pathspec url_to_path(const url& location);

}  // namespace quorin
