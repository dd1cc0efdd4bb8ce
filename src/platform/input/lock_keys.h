// The keyboard's lock lights, which Qt does not tell.
#pragma once

namespace quorin {

struct lock_keys {
    bool caps = false;
    bool num = true;
    bool scroll = false;
};

// The defaults on any window system but X11.
lock_keys read_lock_keys();

}  // namespace quorin
