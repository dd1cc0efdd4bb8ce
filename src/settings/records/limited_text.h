// The stored form of the preferences' texts, each of which has a greatest length.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/archive/archivable.h"
#include "foundation/text/encoding.h"

namespace mesaform {

// A text of more than `capacity` stored bytes loads as empty.
inline void exchange_limited_text(const quorin::archiver& ar, std::string_view name, std::string& text,
                                  std::size_t capacity) {
    if (ar.exchange_string(name, text) && quorin::encode_text(text).size() > capacity) text.clear();
}

}  // namespace mesaform
