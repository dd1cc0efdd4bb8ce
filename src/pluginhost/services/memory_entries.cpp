// The memory, settings, error-text, help and progress entries of the host service table.
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/memory/allocator.h"
#include "foundation/memory/memory_manager.h"
#include "foundation/progress_reporter.h"
#include "pluginhost/services/entry_guard.h"
#include "pluginhost/services/host_entries.h"

namespace mesaform::entries {

namespace {

// A plug-in's tag, marked in its first character; an empty one is the marker alone.
class plugin_tag {
public:
    explicit plugin_tag(const char* tag) {
        const std::size_t length = strnlen(tag, quorin::max_block_tag_length);
        std::memcpy(text_.data(), tag, length);
        if (length == 0) {
            text_[0] = static_cast<char>(quorin::plugin_block_marker);
            length_ = 1;
        } else {
            text_[0] = static_cast<char>(text_[0] | quorin::plugin_block_marker);
            length_ = length;
        }
    }
    std::string_view text() const { return {text_.data(), length_}; }

private:
    std::array<char, quorin::max_block_tag_length> text_{};
    std::size_t length_ = 0;
};

// A plug-in may not hand in a tag that already looks like one of ours.
bool acceptable_tag(const char* tag) {
    return tag && (static_cast<unsigned char>(tag[0]) & quorin::plugin_block_marker) == 0;
}

void* remember(void* block, std::size_t size) {
    host_binding& binding = bound();
    const host_client* client = binding.client;
    binding.blocks[block] = {size, client, client ? client->module : binding.base_module, ++binding.next_block_serial};
    return block;
}

// The caller's own block, or null.
plugin_block* own_block(void* block) {
    host_binding& binding = bound();
    const auto found = binding.blocks.find(block);
    if (found == binding.blocks.end() || found->second.owner != binding.client) return nullptr;
    return &found->second;
}

// As About Plug-ins reports it: a thrown text like any other.
void report_help_failure() noexcept {
    try {
        try {
            throw;
        } catch (const quorin::string_error& error) {
            quorin::report_error(error.text);
        } catch (...) {
            quorin::report_current_exception();
        }
    } catch (...) {
        // A message that cannot be shown leaves the code alone to say it.
    }
}

}  // namespace

void* alloc_block(uint32_t size, const char* tag) {
    return keeping_failure<void*>(nullptr, [&]() -> void* {
        if (!acceptable_tag(tag)) return nullptr;
        const plugin_tag marked(tag);
        void* const block = quorin::_malloc(size, marked.text());
        try {
            return remember(block, size);
        } catch (...) {
            quorin::_free(block);
            throw;
        }
    });
}

void* alloc_zeroed_block(uint32_t count, uint32_t element_size, const char* tag) {
    return keeping_failure<void*>(nullptr, [&]() -> void* {
        if (!acceptable_tag(tag)) return nullptr;
        const plugin_tag marked(tag);
        const std::size_t size = quorin::checked_byte_count(count, element_size);
        void* const block = quorin::_calloc(count, element_size, marked.text());
        try {
            return remember(block, size);
        } catch (...) {
            quorin::_free(block);
            throw;
        }
    });
}

MSF_ERRCODE free_block(void* block) {
    return keeping_failure(MSF_HOST_REFUSED, [&] {
        if (!block) return MSF_NULL_POINTER;
        if (!own_block(block)) return MSF_HOST_REFUSED;
        bound().blocks.erase(block);
        quorin::_free(block);
        return MSF_OK;
    });
}

void* realloc_block(void* block, uint32_t size, const char* tag) {
    return keeping_failure<void*>(nullptr, [&]() -> void* {
        if (!block || !acceptable_tag(tag)) return nullptr;
        plugin_block* const record = own_block(block);
        if (!record) return nullptr;
        const plugin_block kept = *record;
        // The block keeps its marked tag: the plug-in memory check must still find it.
        const std::string tag_kept = quorin::memory_manager::instance().find(block).tag;
        void* const moved = quorin::_realloc(block, size, tag_kept);
        bound().blocks.erase(block);
        if (!moved) return nullptr;  // a size of 0 frees it
        bound().blocks[moved] = {size, kept.owner, kept.module, kept.serial};
        return moved;
    });
}

void* create_settings_block(int32_t /*ignored*/, uint32_t size) {
    return keeping_failure<void*>(nullptr, [&]() -> void* {
        host_client* const client = bound().client;
        if (!client || client->settings_block) return nullptr;
        client->settings_block = quorin::_calloc(size, 1, {});
        client->settings_block_size = size;
        return client->settings_block;
    });
}

void* get_settings_block() {
    const host_client* const client = bound().client;
    return client ? client->settings_block : nullptr;
}

MSF_ERRCODE set_error_text(const char* text) {
    if (!text) return MSF_NULL_POINTER;
    const std::size_t length = strnlen(text, MSF_ERROR_TEXT_LENGTH + 1);
    if (length > MSF_ERROR_TEXT_LENGTH) return MSF_BAD_LENGTH;
    std::memcpy(bound().error_text, text, length);
    bound().error_text[length] = '\0';
    return MSF_OK;
}

MSF_ERRCODE open_help(int32_t which) {
    host_client* const client = bound().client;
    if (which != MSF_HELP_DOCUMENTATION && which != MSF_HELP_WEB_PAGE) return MSF_OUT_OF_RANGE;
    if (!client) return MSF_FAILED;
    try {
        if (which == MSF_HELP_WEB_PAGE)
            client->open_support_url();
        else
            client->open_documentation();
        return MSF_OK;
    } catch (...) {
        // The user asked for the page, most often from the plug-in's own dialog, and is told why there is none.
        report_help_failure();
        return MSF_FAILED;
    }
}

MSF_ERRCODE set_progress(float fraction) {
    if (!(fraction >= 0 && fraction <= 1)) return MSF_OUT_OF_RANGE;
    quorin::progress_reporter* const progress = bound().progress;
    if (!progress) return MSF_MISSING_HOST_OBJECT;
    return keeping_failure(MSF_FAILED, [&] {
        progress->report(fraction);
        return MSF_OK;
    });
}

}  // namespace mesaform::entries
