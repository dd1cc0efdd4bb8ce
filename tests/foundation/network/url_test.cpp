// URLs: schemes, validity and paths.
#include "foundation/network/url.h"

#include <gmock/gmock.h>

#include "foundation/errors/exceptions.h"
#include "foundation/files/pathspec.h"

namespace quorin {
namespace {

TEST(url, schemes_and_validity) {
    const struct {
        const char* text;
        bool known;
        bool valid;
    } cases[] = {
        {"FILE:///a", true, true}, {"https://a/b?c=%20", true, true}, {"ftp://a b", true, false},
        {"http:/a", false, true},  {"gopher://a", false, false},      {"a/http://b", false, false},
        {"", false, false},
    };
    for (const auto& [text, known, valid] : cases) {
        EXPECT_EQ(is_known_url(text), known) << text;
        EXPECT_EQ(url(text).is_valid(), valid) << text;
    }

    // 1023 characters still fit. One more throws, and the url must keep its old text.
    url longest(std::string(1023, 'a'));
    EXPECT_THROW(longest.assign(std::string(1024, 'b')), length_error);
    EXPECT_EQ(longest.text(), std::string(1023, 'a'));
}

TEST(url, a_path_survives_the_round_trip) {
    const std::pair<const char*, const char*> cases[] = {
        {"/my maps/é.dem", "file:///my%20maps/%c3%a9.dem"},
        {"/a%20b.dem%", "file:///a%2520b.dem%25"},
        {"a b.dem", "a b.dem"},
        {"100%", "100%25"},
    };
    // A percent sign in a path is itself escaped: "%20" becomes "%2520", so decoding once gives
    // back "%20" and not a space.
    for (const auto& [path, text] : cases) {
        EXPECT_EQ(path_to_url(path).text(), text);
        EXPECT_EQ(url_to_path(url(text)).str(), path);
    }
    EXPECT_EQ(path_to_url("C:\\maps\\a.dem").text(), "file:///C:/maps/a.dem");
}

TEST(url, some_name_no_path) {
    // Besides a scheme that is not a file's, this covers escapes cut short, a digit that is not
    // hexadecimal and an encoded zero byte.
    for (const char* text : {"http://a/b", "file:///a%", "file:///a%2", "file:///a%2g", "file:///a%00.dem"}) {
        EXPECT_THROW(url_to_path(url(text)), url_invalid) << text;
    }
    EXPECT_THROW(url_to_path(url("file:///" + std::string(260, 'a'))), length_error);
}

}  // namespace
}  // namespace quorin
