// The base of a plug-in's settings dialog: a working copy of the settings block, the plug-in's controls in a form,
// and Help, Save..., Load..., OK and Cancel. Only OK puts the working copy back into the settings.
#pragma once

#include <QDialog>
#include <QFileDialog>
#include <QString>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/core/settings_file.h"

class QFormLayout;

namespace mesaform::sdk {

// A filter of the form "Description (*.ext)|*.ext||" as a file dialog takes it.
QString file_dialog_filter(std::string_view filter);

class settings_dialog : public QDialog {
public:
    // `settings` must outlive the dialog; `section` names it in settings files.
    settings_dialog(const QString& title, std::string section_name, uint8_t version_1, uint8_t version_2,
                    std::span<std::byte> settings);

    // Shows the controls, runs the dialog, and answers whether it ended with OK.
    bool run();

    // What the buttons do, also for a caller that drives the dialog without its file dialogs.
    void save_to(const QString& path);
    void load_from(const QString& path);

protected:
    QFormLayout* form() const { return form_; }
    template <class Settings>
    Settings& working_copy() {
        return *reinterpret_cast<Settings*>(working_.data());
    }

    // From the controls into the working copy. A throw keeps the dialog open (a text is shown).
    virtual void take_values() = 0;
    // From the working copy into the controls.
    virtual void show_values() = 0;

private:
    void on_help();
    void on_save();
    void on_load();
    void on_ok();
    QString default_file_name() const;
    // The settings file the user picks to save to or to load, or an empty text.
    QString choose_settings_file(QFileDialog::AcceptMode mode);

    std::string section_name_;
    psf_section section_;
    std::span<std::byte> settings_;
    std::vector<std::byte> working_;
    QFormLayout* form_;
};

}  // namespace mesaform::sdk
