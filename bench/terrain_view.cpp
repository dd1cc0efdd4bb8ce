/*
 * Builds the terrain in a copy of the document's state, puts that back whole, and only then makes
 * the view.
 */
#include "terrain_view.h"

#include "images/io/picture_loading.h"
#include "terrain.h"

namespace bench {

terrain_view::terrain_view(int side) {
    quorin::install_picture_loader();
    document.init_content();
    mesaform::doc_state state = document;
    make_rough_terrain(state.hf, side);
    document.replace_content(state);
    shown = std::make_unique<mesaform::view>(document);
}

}  // namespace bench
