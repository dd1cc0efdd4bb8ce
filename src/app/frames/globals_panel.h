// The panel "Global Elevations": the two user elevations, and a button that swaps them.
#pragma once

#include <QWidget>

class QLineEdit;

namespace mesaform {

class globals_panel : public QWidget {
public:
    globals_panel();

    void show_global_elevations();
    void swap_elevations();

    // As they are typed: only a document can tell what they mean.
    void store_elevations();

private:
    QLineEdit* add_field(const char* name);

    QLineEdit* primary_;
    QLineEdit* secondary_;
};

}  // namespace mesaform
