// Help > Diagnostics > Test OpenGL Driver: times the active view's scene in its appearance modes, frame by frame, and
// writes what it found, with the driver's identity and its buffers, to a log (at first in the user folder).
#pragma once

#include "foundation/files/pathspec.h"
#include "ui/dialogs/rugged_dialog.h"

namespace quorin {
class command_table;
}

namespace mesaform {

class view;

struct opengl_test_settings {
    bool test_navigation = true;
    bool test_editing = true;
    bool test_normal = true;
    bool open_log = true;
    quorin::pathspec log_path;  // empty until the first test, which puts it in the user folder
};

// The switches and the log of one test.
class OpenGL_test_dialog : public quorin::CRuggedDialog {
public:
    explicit OpenGL_test_dialog(opengl_test_settings& settings);
};

// Writes the log of the settings' modes; throws when the file cannot be written.
void test_opengl_driver(view& shown, const opengl_test_settings& settings);

void add_opengl_test_commands(quorin::command_table& table);

}  // namespace mesaform
