/*
 * Lists the open documents for a dialog's two choices, logs the properties of the pair, and checks
 * before an edit that both are valid and as large as the active document. The list is copied from
 * open_documents() on construction and titles() keeps its order, so an index picked among the
 * titles also finds the document.
 */
#include "edits/filters/two_heightfields.h"

#include <string_view>

#include "document/open_documents.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/logging/command_log.h"

namespace mesaform {
namespace {

void log_lines_of(const doc& document) {
    std::string report;
    document.describe_properties(report);
    std::string_view rest = report;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        // The view has no terminating null of its own, so its length must be passed as the
        // precision.
        quorin::command_log().write_message("%.*s\n", static_cast<int>(line.size()), line.data());
        // Text without a last newline gives npos, and the empty rest ends the loop: "a\r\nb" logs
        // "a", then "b".
        rest = end == rest.npos ? std::string_view() : rest.substr(end + 1);
    }
}

}  // namespace

document_pair_choice::document_pair_choice() : documents_(open_documents().begin(), open_documents().end()) {}

quorin::choices document_pair_choice::titles() const {
    quorin::choices names;
    for (const doc* document : documents_) names.emplace_back(document->title());
    return names;
}

void document_pair_choice::log_properties() const {
    log_lines_of(first());
    log_lines_of(second());
}

bool can_mix_into(const doc& active, const doc& first, const doc& second) {
    if (!first.is_valid() || !second.is_valid()) return false;
    if (!first.hf.same_size(second.hf) || !first.hf.same_size(active.hf)) {
        quorin::report_error("the documents involved are of different size.");
        return false;
    }
    return true;
}

}  // namespace mesaform
