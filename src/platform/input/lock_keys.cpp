/*
 * Reads the lights through the X server's keyboard extension, by their names, and answers with the
 * struct's defaults when Qt gives no X11 display.
 */
#include "platform/input/lock_keys.h"

#include <QGuiApplication>

// After Qt, whose names its macros would break.
#include <X11/XKBlib.h>

namespace quorin {

lock_keys read_lock_keys() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return {};

    const auto is_lit = [display](const char* name) {
        int lit = 0;
        // A failed query counts as dark.
        return XkbGetNamedIndicator(display, XInternAtom(display, name, False), nullptr, &lit, nullptr, nullptr) && lit;
    };
    return {.caps = is_lit("Caps Lock"), .num = is_lit("Num Lock"), .scroll = is_lit("Scroll Lock")};
}

}  // namespace quorin
