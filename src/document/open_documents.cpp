/*
 * Tracks the live documents and picks the one to work on. A forced document wins over that of the
 * active window, and the elevation mapping follows the choice because the callback looks it up
 * whenever it runs. Removing a document clears both choices before the listeners hear of it.
 */
#include "document/open_documents.h"

#include <algorithm>
#include <utility>

#include "document/doc.h"
#include "settings/user_elevs.h"

namespace mesaform {

document_list::document_list() {
    user_elevations().active_mapping = [] {
        const doc* active = get_active_document();
        return active ? active->elevation_mapping() : nullptr;
    };
}

bool document_list::contains(const doc* document) const {
    return std::ranges::find(documents_, document) != documents_.end();
}

void document_list::remove(doc& document) {
    std::erase(documents_, &document);
    if (active_ == &document) active_ = nullptr;
    if (forced_ == &document) forced_ = nullptr;
    notify(document_list_event::closing, &document);
}

document_list& open_documents() {
    static document_list documents;
    return documents;
}

doc* get_active_document() {
    const document_list& documents = open_documents();
    return documents.forced_ ? documents.forced_ : documents.active_;
}

forced_document_scope::forced_document_scope(doc* document)
    : previous_(std::exchange(open_documents().forced_, document)) {}

forced_document_scope::~forced_document_scope() {
    // The earlier document may have been destroyed during the scope, so it comes back only while
    // it is still listed.
    open_documents().forced_ = open_documents().contains(previous_) ? previous_ : nullptr;
}

}  // namespace mesaform
