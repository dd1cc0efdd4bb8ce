// The documents that exist, and the one that the user is working on.
#pragma once

#include <vector>

#include "foundation/objects/notifier.h"

namespace mesaform {

class doc;

// The parameter is the doc.
enum class document_list_event {
    activated = 1,  // one of its views has become active
    closing = 2,    // it is being destroyed: forget it
};

// A document is listed from its construction to its destruction. The list owns none.
class document_list : public quorin::notifier {
public:
    document_list();

    auto begin() const { return documents_.begin(); }
    auto end() const { return documents_.end(); }
    std::size_t size() const { return documents_.size(); }
    bool contains(const doc* document) const;

    // The document of the active document window, or null. The main window keeps it up to date.
    void set_active(doc* document) { active_ = document; }

private:
    friend class doc;
    friend class forced_document_scope;
    friend doc* get_active_document();

    void add(doc& document) { documents_.push_back(&document); }
    void remove(doc& document);

    std::vector<doc*> documents_;  // oldest first
    doc* active_ = nullptr;
    doc* forced_ = nullptr;
};

document_list& open_documents();

// The document that a running macro or plug-in works on, else that of the active window, else null.
doc* get_active_document();

// Makes a document the active one while it lives, whichever window has the focus.
class forced_document_scope {
public:
    explicit forced_document_scope(doc* document);
    ~forced_document_scope();
    forced_document_scope(const forced_document_scope&) = delete;
    forced_document_scope& operator=(const forced_document_scope&) = delete;

private:
    doc* previous_;
};

}  // namespace mesaform
