// Reading the text form of markers. A kind of marker with keywords of its own derives from both contexts.
#pragma once

#include <memory>
#include <string_view>

#include "foundation/text/keyword_context.h"

namespace quorin {

class marker;
class markerset;

// Fills one marker from its block.
class marker_parser_context : public keyword_context {
public:
    explicit marker_parser_context(marker& target) : target_(target) {}

protected:
    void parse(std::string_view token) override;

private:
    marker& target_;
};

// Appends a marker to the set for each "mark" block.
class markerset_parser_context : public keyword_context {
public:
    explicit markerset_parser_context(markerset& target) : target_(target) {}

    // Reports an error instead of throwing it.
    void run(std::string_view text) override;

protected:
    void parse(std::string_view token) override;

    // `fresh` comes from the set's new_marker.
    virtual std::unique_ptr<marker_parser_context> new_marker_context(marker& fresh);

private:
    markerset& target_;
};

}  // namespace quorin
