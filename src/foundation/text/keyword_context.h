// The parser for keyword texts: shape lists and markers.
//
// A context stands for one kind of block. Its parse() handles the keywords it knows, reading their arguments, and
// passes the other tokens to its base. An inner block gets a context of its own:
//
//     void parse(std::string_view token) override {
//         if (token == "size") size_ = get_vector_argument();
//         else if (token == "points") point_array_context(points_).continue_from(tokens());
//         else keyword_context::parse(token);
//     }
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/color/color.h"
#include "foundation/geometry/vector.h"
#include "foundation/text/token_cursor.h"

namespace quorin {

class pathspec;

class keyword_context {
public:
    virtual ~keyword_context() = default;

    // Both hand tokens to parse() until the text ends or parse() throws end_of_context.
    virtual void run(std::string_view text);
    virtual void continue_from(token_cursor& cursor);

protected:
    // Ends the block at "}", skips comments, and ignores everything else.
    virtual void parse(std::string_view token);

    token_cursor& tokens() const { return *tokens_; }

    // These read on from the current token, and throw the matching kind of bad_argument.
    double get_float_argument();
    std::pair<double, double> get_two_float_arguments();
    bool get_bool_argument();
    FVector get_vector_argument();
    _RGBcolor get_color_argument();
    std::string get_string_argument(std::size_t max_characters = 0);  // 0 for any length
    pathspec get_path_argument();

private:
    token_cursor* tokens_ = nullptr;  // only valid during a run
};

// Skips what follows "//" or "/*". The markers count only as whole tokens, and comments do not nest.
class comment_context : public keyword_context {
public:
    explicit comment_context(bool block) : block_(block) {}

    void continue_from(token_cursor& cursor) override;

protected:
    void parse(std::string_view token) override;

private:
    bool block_;
};

}  // namespace quorin
