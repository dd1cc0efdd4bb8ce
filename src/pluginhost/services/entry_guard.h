// How an entry of the host service table keeps exceptions out of the module that called it.
#pragma once

#include <exception>

#include "pluginhost/services/host_binding.h"

namespace mesaform::entries {

// For what the module's caller must hear of, such as Escape or a full memory: the exception is kept, and thrown again
// on our side once the module's export has returned.
template <class Result, class Body>
Result keeping_failure(Result failure, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        host().keep(std::current_exception());
        return failure;
    }
}

// For a failure that the entry answers with a code and that ends there.
template <class Result, class Body>
Result answering_failure(Result failure, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

inline host_binding& bound() {
    return host();
}

}  // namespace mesaform::entries
