/*
 * Switches contexts only on a real change, dropping the shared textures while the old context is
 * still current.
 */
#include "views/gl_context_switch.h"

#include "images/textures/shared_bitmap_system.h"
#include "platform/opengl/gl_context.h"

namespace mesaform {

void make_gl_context_current(quorin::gl_context& context) {
    if (context.is_current()) return;
    quorin::shared_bitmaps().forget_textures();
    quorin::set_current_gl_context(context);
}

}  // namespace mesaform
