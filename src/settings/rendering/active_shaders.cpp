/*
 * Keeps one bumpmapper and one colorizer for each object slot of a scene, by name and with the raw
 * bytes of their settings. The lookup that the plug-in host sets turns a name into default
 * settings, and the size of those defaults fixes how many bytes are read back. So archive() takes
 * the names first, then resets the settings through the lookup, and only then exchanges the bytes.
 */
#include "settings/rendering/active_shaders.h"

#include <utility>

#include "foundation/errors/message_box.h"

namespace mesaform {
namespace {

// Shared by all records. While it is empty, loading detaches every shader that is named.
shader_lookup find_default_settings;

// Returns false, and detaches it, when the shader is not available.
bool reset_settings(shader_attachment& attached) {
    // Cleared first, so that a detached attachment keeps no bytes of an earlier shader.
    attached.settings.clear();
    // Having no shader counts as available, or empty slots would set off the warning in archive().
    if (attached.name.empty()) return true;
    auto defaults = find_default_settings ? find_default_settings(attached.name) : std::nullopt;
    if (defaults)
        attached.settings = std::move(*defaults);
    else
        attached.name.clear();
    return defaults.has_value();
}

// Stored settings of another size than the shader's are not found, so its defaults stay.
void exchange_settings(const quorin::archiver& ar, const std::string& key, shader_settings& settings) {
    if (!settings.empty()) ar.exchange_bytes(key, settings.data(), settings.size());
}

}  // namespace

void set_shader_lookup(shader_lookup lookup) {
    find_default_settings = std::move(lookup);
}

shader_attachment default_attachment(std::string_view name) {
    shader_attachment attached{std::string(name), {}};
    reset_settings(attached);
    return attached;
}

const shader_attachment& active_shaders::attachment(shader_kind kind, shader_slot slot) const {
    return slots_.at(static_cast<std::size_t>(slot)).at(static_cast<std::size_t>(kind));
}

// Writing through this reference leaves changed_ as it was; only assign() sets it.
shader_attachment& active_shaders::attachment(shader_kind kind, shader_slot slot) {
    return const_cast<shader_attachment&>(std::as_const(*this).attachment(kind, slot));
}

void active_shaders::assign(shader_kind kind, shader_slot slot, shader_attachment attached) {
    attachment(kind, slot) = std::move(attached);
    changed_ = true;
}

void active_shaders::archive(const quorin::archiver& ar) {
    bool all_available = true;
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        const std::string number = std::to_string(slot);
        // The order of the two names follows the numbers of shader_kind. Slot 2 uses the keys
        // bname2, cname2, bdata2 and cdata2.
        auto& [bumpmapper, colorizer] = slots_[slot];
        ar.exchange_text("bname" + number, bumpmapper.name, shader_attachment::max_name_length);
        ar.exchange_text("cname" + number, colorizer.name, shader_attachment::max_name_length);
        // &= does not short-circuit, so the colorizer is reset even when the bumpmapper was
        // missing.
        if (ar.loading())
            for (shader_attachment& attached : slots_[slot]) all_available &= reset_settings(attached);
        exchange_settings(ar, "bdata" + number, bumpmapper.settings);
        exchange_settings(ar, "cdata" + number, colorizer.settings);
    }
    changed_ = false;
    if (all_available) return;
    quorin::message_box(
        "Some scene objects use shaders that aren't available, so their shader references were detached. You may want "
        "to verify your shader plug-ins, and close/reopen this document.",
        quorin::message_kind::warning);
}

}  // namespace mesaform
