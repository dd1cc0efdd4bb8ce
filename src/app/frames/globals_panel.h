// The panel "Global Elevations": the two user elevations, and a button that swaps them.
#pragma once

#include <QWidget>
#include <string>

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
    // A text that reads as no elevation in any document is refused when the user leaves it, as a dialog refuses it,
    // and the last one that read comes back.
    void refuse_unread_text(QLineEdit& field, std::string& kept);

    QLineEdit* primary_;
    QLineEdit* secondary_;
    std::string kept_primary_;
    std::string kept_secondary_;
};

}  // namespace mesaform
