/*
 * Keeps the program's settings in one INI file below the user's configuration folder. Each call
 * opens that file through a short-lived open_section, set to the wanted group, and the writing
 * calls save before they return. A registry_key holds no open file, only the name of a section
 * that was found, and its queries go through profile_text.
 */
#include "platform/desktop/registry.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include "foundation/system/file_version_info.h"
#include "foundation/text/encoding.h"
#include "foundation/text/format_text.h"

namespace quorin {
namespace {

QString file_name() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/mesaform/mesaform.ini";
}

// Qt separates groups with a slash, so "a\b" and "a/b" name the same place.
QString to_key(std::string_view name) {
    return QString::fromStdString(std::string(name)).replace('\\', '/');
}

class open_section : public QSettings {
public:
    explicit open_section(std::string_view section) : QSettings(file_name(), IniFormat) { beginGroup(to_key(section)); }

    // Syncing here lets a failed write be reported, which the destructor could not do.
    bool save() {
        sync();
        return status() == NoError;
    }
};

}  // namespace

std::string registry_path() {
    return QFile::encodeName(file_name()).toStdString();
}

// Version 2.5 and "view" give "v2.5/view".
std::string versioned_section(std::string_view name) {
    const auto version = file_version_info::read();
    return format_text("v%d.%d/", version.major_number, version.minor_number).append(name);
}

std::optional<std::string> profile_text(std::string_view section, std::string_view name) {
    const QVariant value = open_section(section).value(to_key(name));
    // A missing entry gives nullopt, an empty one an empty text.
    if (!value.isValid()) return std::nullopt;
    // A comma that someone typed without quotes makes Qt see a list.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(", ").toStdString();
    // Turns a string into UTF-8 and leaves raw bytes alone, so both forms that write_profile_text
    // stores read back unchanged.
    return value.toByteArray().toStdString();
}

int profile_int(std::string_view section, std::string_view name, int fallback) {
    bool is_number = false;
    const int value = open_section(section).value(to_key(name)).toInt(&is_number);
    // A missing entry and a text such as "12x" both give the fallback.
    return is_number ? value : fallback;
}

bool write_profile_text(std::string_view section, std::string_view name, std::string_view text) {
    // A path keeps its bytes even when they are no UTF-8.
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    open_section settings(section);
    settings.setValue(to_key(name), is_valid_utf8(text) ? QVariant(QString::fromUtf8(bytes)) : QVariant(bytes));
    return settings.save();
}

bool write_profile_int(std::string_view section, std::string_view name, int value) {
    return write_profile_text(section, name, std::to_string(value));
}

bool remove_profile_section(std::string_view section) {
    open_section settings(section);
    // An empty key removes the whole current group, subgroups included.
    settings.remove(QString());
    return settings.save();
}

registry_result registry_key::open(std::string_view section) {
    const open_section settings(section);
    const bool is_empty = settings.allKeys().isEmpty();
    // Tested before emptiness, since a file that cannot be read shows no keys either. On both
    // failures section_ keeps its earlier value.
    if (settings.status() != QSettings::NoError) return registry_result::unreadable;
    if (is_empty) return registry_result::not_found;
    section_ = section;
    return registry_result::success;
}

std::optional<std::string> registry_key::query(std::string_view name) const {
    return section_ ? profile_text(*section_, name) : std::nullopt;
}

}  // namespace quorin
