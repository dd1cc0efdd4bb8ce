// For a filter that works through a view, as a plug-in's does.
#pragma once

#include "document/doc.h"
#include "views/view.h"

namespace mesaform {

// Unlike doc::refuse_if_floating, it tells the user nothing.
inline bool can_run_filter(const doc& document) {
    return current_view() && !document.has_floating_selection();
}

}  // namespace mesaform
