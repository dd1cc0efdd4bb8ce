// A macro action that leaves the document as it is, such as copying to the clipboard. It is not journaled.
#pragma once

#include "document/edits/doc_edit.h"
#include "foundation/errors/exceptions.h"

namespace mesaform {

class doc;

class doc_nonedit : public action {
public:
    virtual void execute(doc& document) = 0;

    // An action without arguments overrides this with an empty body.
    virtual void read_macro_args(quorin::script_args&, doc&) { throw quorin::text_error("illegal base method call"); }
};

}  // namespace mesaform
