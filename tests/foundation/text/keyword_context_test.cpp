// Reading keyword text: blocks, comments and arguments.
#include "foundation/text/keyword_context.h"

#include <gmock/gmock.h>

#include "foundation/errors/exceptions.h"
#include "foundation/files/pathspec.h"
#include "foundation/text/text_utilities.h"

namespace quorin {
namespace {

// Writes down the arguments that it reads.
struct echo_context : keyword_context {
    // Takes one keyword at a time and fetches its arguments from the same token stream, so an
    // argument is used up before the next keyword arrives. Other tokens, braces included, go to
    // the base class.
    void parse(std::string_view token) override {
        if (token == "num") {
            append_format(seen, "[%g]", get_float_argument());
        } else if (token == "flag") {
            seen += yes_no_text(get_bool_argument());
        } else if (token == "color") {
            const _RGBcolor color = get_color_argument();
            append_format(seen, "[%g %g %g]", color.r, color.g, color.b);
        } else if (token == "name") {
            // The limit of 5 counts characters, not bytes: five é pass although they take ten
            // bytes, and abcdef is refused.
            seen += "<" + get_string_argument(5) + ">";
        } else if (token == "path") {
            seen += get_path_argument().str();
        } else if (token == "block") {
            echo_context inner;
            // The inner context reads on from the same tokens until its block closes, and this one
            // resumes behind it. Without an opening brace it reads to the end of the text.
            inner.continue_from(tokens());
            seen += "(" + inner.seen + ")";
        } else {
            keyword_context::parse(token);
        }
    }

    std::string seen;
};

std::string echo(std::string_view text) {
    echo_context context;
    context.run(text);
    return context.seen;
}

TEST(keyword_context, reads_blocks_comments_and_arguments) {
    const std::pair<const char*, const char*> cases[] = {
        {"num - unknown NUM 4 num,1e3\r\ncolor 1,0.5 2", "[0][1000][1 0.5 2]"},
        {"flag 2 flag 0.0 flag true flag false", "yesnoyesno"},
        {"block { num 1 block { num 2 } } num 3 } num 4", "([1]([2]))[3]"},
        {"block num 1", "([1])"},
        {"num 1 //\nnum 2 // num 3 }\rnum 4", "[1][2][4]"},
        {"/* num 1 } /* x*/ num 2 */ num 3 /*x num 4", "[3][4]"},
        {R"(name "" num 1 name " " name "a, }"num 2)", "<>[1]< ><a, }>[2]"},
        {R"(name "\"a\"" name "ééééé" path "maps\a.tga")", "<\"a\"><ééééé>maps/a.tga"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(echo(text), expected) << text;
}

TEST(keyword_context, bad_arguments_leave_every_block) {
    // The error is thrown in the inner context and has to pass through the outer one to the
    // caller.
    EXPECT_THROW(echo("block { num one }"), bad_numeric_argument);
    EXPECT_THROW(echo("color 1 1"), bad_numeric_argument);
    EXPECT_THROW(echo("color 1 -0.5 0"), bad_color_argument);
    EXPECT_THROW(echo("flag"), bad_boolean_argument);
    EXPECT_THROW(echo("flag True"), bad_boolean_argument);
    // The cases are a missing string, one without quotes, one left open, one whose closing quote
    // is escaped, and one that is too long.
    for (const char* text : {"name", "name a \"b\"", "name \"a", "name \"a\\\"", "name \"abcdef\""}) {
        EXPECT_THROW(echo(text), bad_string_argument) << text;
    }
}

}  // namespace
}  // namespace quorin
