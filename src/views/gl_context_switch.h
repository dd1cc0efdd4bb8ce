// The one way to make an OpenGL context current. Contexts share no textures, so on a change the shared bitmaps first
// give up theirs, and upload them again when they are next bound.
#pragma once

namespace quorin {
class gl_context;
}

namespace mesaform {

void make_gl_context_current(quorin::gl_context& context);

}  // namespace mesaform
