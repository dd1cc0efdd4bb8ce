// Where the weights come from that limit a shader's effect from place to place: the document's selection, or a file.
#pragma once

#include "foundation/archive/archivable.h"
#include "images/io/image_io_ref.h"

namespace mesaform {

struct rendermask : quorin::archivable {
    bool in_use = false;
    bool follows_selection = false;
    bool inverted = false;
    quorin::image_input_ref file;  // unless it follows the selection; not stored

    void archive(const quorin::archiver& ar) override {
        ar.exchange_bool("use", in_use);
        ar.exchange_bool("usedoc", follows_selection);
        ar.exchange_bool("invert", inverted);
    }
};

}  // namespace mesaform
