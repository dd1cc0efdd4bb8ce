#include "sdk/core/plugin.h"

#include <cstring>

#include "foundation/text/encoding.h"
#include "sdk/core/host_table.h"

namespace mesaform::sdk {

// about_answer

void about_answer::text(std::string_view text) {
    answered_ = true;
    if (!destination_) return;
    const std::string_view kept = quorin::cut_utf8(text, length_);
    auto* const bytes = static_cast<char*>(destination_);
    std::memcpy(bytes, kept.data(), kept.size());
    bytes[kept.size()] = 0;
}

void about_answer::integer(int32_t value) {
    answered_ = true;
    if (destination_) std::memcpy(destination_, &value, sizeof value);
}

void about_answer::icon(std::span<const uint8_t, MSF_ICON_BYTES> pixels) {
    answered_ = true;
    if (destination_) std::memcpy(destination_, pixels.data(), pixels.size());
}

void about_answer::finish() {
    if (answered_ || !destination_ || is_integer_code(code_)) return;
    *static_cast<char*>(destination_) = 0;
}

bool about_answer::is_integer_code(int32_t code) {
    return code == MSF_ABOUT_SETTINGS_SIZE || (code >= MSF_ABOUT_SERVES_BACKGROUND && code <= MSF_ABOUT_REPLAYABLE) ||
           (code >= MSF_ABOUT_HAS_VOID_VALUE && code <= MSF_ABOUT_FORMAT_ID) ||
           code == MSF_ABOUT_READ_SETTINGS_VERSION || code == MSF_ABOUT_WRITE_SETTINGS_VERSION;
}

// plugin

void plugin::Register(MSF_REGISTRATION& record) {
    record.kind = kind_;
    record.major_version = major_version_;
    record.minor_version = minor_version_;
}

void plugin::open_help(int32_t which) {
    call_or_throw<&MSF_HOST_TABLE::open_help>(which);
}

void plugin::refresh_selection_state() {
    uint8_t answer = 0;
    call_or_throw<&MSF_HOST_TABLE::has_selection>(MSF_DOCUMENT_SLOT, &answer);
    has_selection_ = answer;
    document_.refresh();
}

void* plugin::settings_block(uint32_t size) {
    const auto get_block = find_entry<&MSF_HOST_TABLE::get_settings_block>();
    if (void* const block = get_block ? get_block() : nullptr) return block;
    void* const block = require_entry<&MSF_HOST_TABLE::create_settings_block>()(0, size);
    if (!block) throw MSF_MISSING_HOST_OBJECT;
    InitSettings(block);
    return block;
}

}  // namespace mesaform::sdk
