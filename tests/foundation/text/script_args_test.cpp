// The arguments of a script line.
#include "foundation/text/script_args.h"

#include <gmock/gmock.h>

#include "foundation/errors/exceptions.h"

namespace quorin {
namespace {

// Reads a script line from left to right, with each successful call using up its argument. An
// argument asked for too early is not found: an optional one returns false and a required one
// throws, and both leave the value and the position alone.
TEST(script_args, arguments_come_in_the_order_asked) {
    script_args args("radius5\u00a0 gamma\t0.8 clamp true at -3 four by (\"a\")\"(b)\" mode subtract");
    int radius = 0, x = 0, z = 1, mode = 0;
    float gamma = 1;
    bool clamp = false;
    std::string first, second;

    EXPECT_FALSE(args.get_float("gamma", gamma, false));
    EXPECT_EQ(gamma, 1);
    EXPECT_THROW(args.get_float("gamma", gamma, true), script_arg_not_found_error);

    EXPECT_TRUE(args.get_count("radius", radius, false));
    args.get_float("gamma", gamma, true);
    args.get_bool("clamp", clamp, true);
    // The second number is the word four, which reads as 0 and is still used up.
    args.get_int_pair("at", x, z, true);
    args.get_string_pair("by", first, second, true);
    // The result is the index in the list. Whole words are compared, so subtract gives 2 and does
    // not stop at sub.
    args.get_enum("mode", "replace sub subtract", mode, true);
    EXPECT_EQ(std::tie(radius, gamma, clamp, x, z, first, second, mode),
              std::tuple(5, 0.8f, true, -3, 0, "\"a\"", "(b)", 2));
    EXPECT_THROW(args.read_int(), script_arg_syntax_error);
}

TEST(script_args, bad_values_are_refused) {
    EXPECT_THROW(script_args("-1").read_count(), script_arg_syntax_error);
    EXPECT_THROW(script_args("True").read_bool(), script_arg_syntax_error);
    // The beginning of a listed word is not enough.
    EXPECT_THROW(script_args("ad").read_enum("replace add "), script_arg_enum_error);
    for (const char* text : {"", "bare", "\"open", "(open\""}) {
        EXPECT_THROW(script_args(text).read_string(), script_arg_syntax_error) << text;
    }
}

}  // namespace
}  // namespace quorin
