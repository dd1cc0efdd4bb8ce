// The right end of the status bar: the size of the active document, and the three lock keys.
#pragma once

#include <array>
#include <string>

class QLabel;
class QStatusBar;

namespace mesaform {

class doc_state;

// Such as "256 x 256 x 40 px (255 x 255 x 40 m)".
std::string size_pane_text(const doc_state& state);

class status_panes {
public:
    explicit status_panes(QStatusBar& bar);

    void update();

private:
    QLabel* size_;
    std::array<QLabel*, 3> locks_;
};

}  // namespace mesaform
