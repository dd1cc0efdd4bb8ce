#include "heightfield/markers/marker_parser.h"

#include <cmath>
#include <utility>

#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/numbers/to_int.h"
#include "heightfield/markers/markerset.h"

namespace quorin {

void marker_parser_context::parse(std::string_view token) {
    if (token == "id") {
        target_.set_id(to_int(get_float_argument()));
    } else if (token == "pos") {
        // A number beyond a float's range would place the marker at infinity, and the text that it then writes could
        // not be read back: a document would lose it at the next opening.
        const FVector position = get_vector_argument();
        if (!(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z))) {
            throw bad_numeric_argument();
        }
        target_.set_position_from(position.as<double>());
    } else {
        keyword_context::parse(token);
    }
}

void markerset_parser_context::run(std::string_view text) {
    try {
        keyword_context::run(text);
    } catch (const exception& error) {
        report_exception(error);
    } catch (...) {
        report_unknown_error();
    }
}

void markerset_parser_context::parse(std::string_view token) {
    if (token != "mark") return keyword_context::parse(token);
    std::unique_ptr<marker> fresh = target_.new_marker();
    new_marker_context(*fresh)->continue_from(tokens());
    target_.append(std::move(fresh));
}

std::unique_ptr<marker_parser_context> markerset_parser_context::new_marker_context(marker& fresh) {
    return std::make_unique<marker_parser_context>(fresh);
}

}  // namespace quorin
