/*
 * Runs a plug-in's settings dialog on a working copy of the caller's settings bytes. run fills the
 * controls from that copy through show_values; Save and OK first read them back with take_values,
 * then write the copy to a file or over the caller's bytes. Load goes the other way, from file to
 * copy to controls. Cancel leaves the caller's bytes as they were, even after a Load.
 */
#include "sdk/dialogs/settings_dialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QStringList>
#include <QVBoxLayout>
#include <cstring>

#include "foundation/errors/exceptions.h"
#include "foundation/plugin/plugin_api.h"
#include "sdk/core/host_table.h"
#include "sdk/core/module_file.h"
#include "sdk/dialogs/dialog_parent.h"
#include "sdk/dialogs/shell.h"

namespace mesaform::sdk {
namespace {

constexpr std::string_view settings_filter = "Mesaform plug-in settings (*.psf)|*.psf||";

const QString save_failed = "An error occurred.";
const QString load_failed =
    "An error occurred.\n\nThe file may have been for a different plug-in, or for a different version of this plug-in.";

// The text of whatever a plug-in's code threw, or the fallback.
QString thrown_text(const QString& fallback) {
    // The bare throw raises the exception now being handled once more, so that its type can be
    // sorted out here. Call this only from inside a catch block: with no exception in flight it
    // ends the program.
    try {
        throw;
    } catch (const quorin::string_error& error) {
        return QString::fromStdString(error.text);
    } catch (const char* text) {
        return text ? QString::fromUtf8(text) : fallback;
    } catch (...) {
        return fallback;
    }
}

}  // namespace

QString file_dialog_filter(std::string_view filter) {
    QStringList parts = QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())).split('|');
    QStringList filters;
    // Parts come in pairs of description and patterns. The text in settings_filter splits into
    // four parts, the last two empty, so the pair at i = 2 ends the loop and one filter is left.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        const QString patterns = parts[i + 1].replace(';', ' ');
        // Qt reads the patterns from the parentheses. "Images|*.png;*.bmp" has none in its
        // description and becomes "Images (*.png *.bmp)"; a description that already has them is
        // used unchanged.
        filters << (parts[i].contains('(') ? parts[i] : QString("%1 (%2)").arg(parts[i], patterns));
    }
    return filters.join(";;");
}

// section_ is built from the member section_name_, because the parameter has been moved from by
// then. This relies on section_name_ being declared before section_ in the class.
settings_dialog::settings_dialog(const QString& title, std::string section_name, uint8_t version_1, uint8_t version_2,
                                 std::span<std::byte> settings)
    : QDialog(dialog_parent()),
      section_name_(std::move(section_name)),
      section_{section_name_, version_1, version_2},
      settings_(settings),
      working_(settings.begin(), settings.end()),
      form_(new QFormLayout) {
    setWindowTitle(title);
    auto* const buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* const help = buttons->addButton("&Help", QDialogButtonBox::HelpRole);
    QPushButton* const save = buttons->addButton("&Save...", QDialogButtonBox::ActionRole);
    QPushButton* const load = buttons->addButton("&Load...", QDialogButtonBox::ActionRole);
    connect(help, &QPushButton::clicked, this, [this] { on_help(); });
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, [this] { on_help(); });
    connect(save, &QPushButton::clicked, this, [this] { on_save(); });
    connect(load, &QPushButton::clicked, this, [this] { on_load(); });
    // OK goes to on_ok and not straight to accept, so that values which cannot be taken keep the
    // dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { on_ok(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* const layout = new QVBoxLayout(this);
    // This gives form_ its owner. Rows that a derived class adds later still appear above the
    // buttons.
    layout->addLayout(form_);
    layout->addWidget(buttons);
}

bool settings_dialog::run() {
    // Called here and not in the constructor, where the derived class does not exist yet and its
    // show_values could not be reached.
    show_values();
    // The keys start in the first field, as in the program's own dialogs.
    for (int row = 0; row < form_->rowCount(); ++row) {
        const QLayoutItem* field = form_->itemAt(row, QFormLayout::FieldRole);
        // Rows whose field is missing or is a layout have no widget and are passed over, as are
        // widgets that the Tab key does not reach.
        if (field && field->widget() && field->widget()->focusPolicy() & Qt::TabFocus) {
            field->widget()->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return exec() == QDialog::Accepted;
}

// Writes the working copy as it stands, without reading the controls; on_save calls take_values
// first for that reason. Exceptions pass to the caller.
void settings_dialog::save_to(const QString& path) {
    save_settings_file(QFile::encodeName(path).toStdString(), section_, working_);
}

void settings_dialog::load_from(const QString& path) {
    load_settings_file(QFile::encodeName(path).toStdString(), section_, working_);
    // The controls still show the values from before the load, and a later take_values would put
    // those back into the working copy.
    show_values();
    update();
}

void settings_dialog::on_help() {
    // The host shows its own message when the page cannot be opened.
    call_entry<&MSF_HOST_TABLE::open_help>(MSF_HELP_DOCUMENTATION);
}

void settings_dialog::on_save() {
    try {
        take_values();
    } catch (...) {
        return;
    }
    const QString path = choose_settings_file(QFileDialog::AcceptSave);
    if (path.isEmpty()) return;
    try {
        save_to(path);
    } catch (...) {
        QMessageBox::critical(this, windowTitle(), save_failed);
    }
}

void settings_dialog::on_load() {
    const QString path = choose_settings_file(QFileDialog::AcceptOpen);
    if (path.isEmpty()) return;
    try {
        load_from(path);
    } catch (...) {
        QMessageBox::critical(this, windowTitle(), load_failed);
    }
}

void settings_dialog::on_ok() {
    try {
        take_values();
    } catch (...) {
        QMessageBox::critical(this, windowTitle(), thrown_text(save_failed));
        return;
    }
    // The caller's memory is written at this one place, after take_values has succeeded. working_
    // was made from settings_ with the same number of bytes.
    std::memcpy(settings_.data(), working_.data(), working_.size());
    accept();
}

QString settings_dialog::choose_settings_file(QFileDialog::AcceptMode mode) {
    const bool saving = mode == QFileDialog::AcceptSave;
    QFileDialog chooser(this, saving ? "Save As" : "Open", default_file_name(), file_dialog_filter(settings_filter));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(mode);
    chooser.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without an extension gets this one: "dunes" becomes "dunes.psf".
    chooser.setDefaultSuffix("psf");
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return {};
    pump_mouse_messages();
    return chooser.selectedFiles().front();
}

QString settings_dialog::default_file_name() const {
    return QString::fromStdString(module_name()) + ".psf";
}

}  // namespace mesaform::sdk
