// One plug-in that a module registered: which module it came from, the index under which the module knows it, and the
// calls into the module's exports, each bound by name when it is needed. A failing export becomes the plug-in error:
// the text that the plug-in left through the host, else the call's own fixed text, thrown as a string_error.
//
// Every acquire is paired with a release, also when the acquire failed; a plugin_use does both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "foundation/plugin/plugin_api.h"
#include "pluginhost/services/host_binding.h"

namespace mesaform {

class doc_state;
class plugin_module;

// The kind names of descriptions, "filter" to "heightfield format"; "unknown" outside the kinds.
const char* plugin_kind_name(int32_t kind);

// The settings sizes that a module may answer: from 0 up to this, not included (the shader query's mark of "no
// answer").
inline constexpr int32_t settings_size_limit = 16711680;
bool is_acceptable_settings_size(int32_t size);

// How support pages and documentation are opened; the application gives the user's browser.
void set_plugin_url_opener(std::function<void(const std::string&)> opener);
void open_in_browser(const std::string& url);

// One About query of about_query. A text destination holds `length` + 1 bytes.
struct about_request {
    int32_t code;
    void* destination;
    uint32_t length;
};

class plugin : public host_client {
public:
    plugin(std::shared_ptr<plugin_module> module, const MSF_REGISTRATION& record, int32_t command_id);
    virtual ~plugin();  // gives back every use and frees the settings block
    plugin(const plugin&) = delete;
    plugin& operator=(const plugin&) = delete;

    // ---- What registration found ----

    const MSF_REGISTRATION& registration() const { return record_; }
    uint32_t index() const { return static_cast<uint32_t>(record_.index); }
    int32_t major_version() const { return record_.major_version; }
    int32_t minor_version() const { return record_.minor_version; }
    int32_t command_id() const { return command_id_; }
    plugin_module& module() const { return *module_; }
    std::string module_file_name() const;

    // As About code 0 gave it, with a trailing "..." for a settings dialog.
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    std::string display_name() const;          // without the "..."
    std::string describe() const;              // "Add One 1.0 (filter)"
    virtual bool has_dialog() const;           // the name ends in "..."
    virtual bool changes_heightfield() const;  // filters and inputters

    int tool_index = -1;  // of the tool that the tool manager made for a tool plug-in

    // ---- Settings ----

    // The size that About code 10 gave. The block itself (host_client::settings_block) lives as long as the plug-in,
    // and may be missing or of another size until the plug-in asks the host for it.
    uint32_t settings_size() const { return settings_size_; }
    void set_settings_size(uint32_t size) { settings_size_ = size; }
    // A zero-filled block of `size` bytes, in place of the one it had. Throws memory_full_exception.
    void* make_settings_block(uint32_t size);

    bool replayable = false;  // About code 16

    // ---- Uses ----

    int use_count() const { return use_count_; }
    void acquire();
    void release(bool force = false);

    // ---- Calls into the module. The caller holds a use where it says so. ----

    // Acquires and releases around the queries.
    void about_query(std::span<const about_request> requests);
    // One text query of `length` characters; the answer is always terminated.
    std::string about_text(int32_t code, uint32_t length);
    virtual void show_about_box();
    void open_support_url() override;
    void open_documentation() override;

    // With a use: the document state becomes the host's current one. 0 cancelled, 1 run, 2 an entry without a run.
    int settings_dialog(doc_state& state, quorin::progress_reporter* progress = nullptr);
    // With a use: the tool's dialog, without a document.
    int tool_dialog();
    // With a use.
    void run(doc_state& state, quorin::progress_reporter* progress = nullptr);
    // Fills the settings block with the plug-in's defaults.
    void init_settings();
    // With a use: the tool event record gets the index and the time; the result is the plug-in's.
    int32_t tool_event(MSF_TOOL_EVENT& event);

    // Calls the export through the module's call, which turns what the module throws into a text_error.
    template <class Pointer, class... Arguments>
    auto call(const char* name, Arguments... arguments) const;

private:
    void free_settings_block();
    // MesaformPlugin_UI with the host bound to `state`, which may be null.
    int dialog(doc_state* state, quorin::progress_reporter* progress);

    std::shared_ptr<plugin_module> module_;
    MSF_REGISTRATION record_;
    int32_t command_id_;
    std::string name_;
    uint32_t settings_size_ = 0;
    int use_count_ = 0;
    bool holds_module_ = false;  // this plug-in's use of the module
    bool initialised_ = false;   // MesaformPlugin_Init succeeded
};

// The kinds. Their classes add what only they have.
class filter_plugin : public plugin {
    using plugin::plugin;
};
class output_plugin : public plugin {
    using plugin::plugin;
};
class input_plugin : public plugin {
    using plugin::plugin;
};
class reporter_plugin : public plugin {
    using plugin::plugin;
};
class selector_plugin : public plugin {
    using plugin::plugin;
};
class renderer_plugin : public plugin {
    using plugin::plugin;
};
class viewer_plugin : public plugin {
    using plugin::plugin;
};

// Kind 9. Not `tool_plugin`: that is what the tools ask of it (tools/tool_plugin.h), which the host implements.
class tool_kind_plugin : public plugin {
public:
    using plugin::plugin;

    int32_t tool_type = MSF_TOOL_TYPE_PLAIN;  // About code 15
    bool edits_on_press = false;              // About code 14 is 1
    bool takes_right_button = true;           // About code 13 is 1
};

class brush_tool_plugin : public tool_kind_plugin {
public:
    using tool_kind_plugin::tool_kind_plugin;
};

// The calls of a format's sessions. The caller holds a use; each passes the read block to reading and the write block
// to writing, and raises the plug-in error with its own text.
class hf_format_plugin : public plugin {
public:
    using plugin::plugin;
    ~hf_format_plugin() override;

    int32_t read_settings_size = 0;  // About code 24
    int32_t write_settings_size = 0;
    int32_t read_settings_version = 0;
    int32_t write_settings_version = 0;
    void* read_block = nullptr;  // tracked blocks of those sizes, or null
    void* write_block = nullptr;
    int32_t direction = MSF_FORMAT_READ_ONLY;  // About code 22

    // Asks for the direction and the sizes and versions of the blocks, and makes the blocks, zero-filled. A size that
    // no block can have refuses the plug-in. Acquires and releases around the queries.
    void query_format();
    bool reads() const { return direction != MSF_FORMAT_WRITE_ONLY; }
    bool writes() const { return direction != MSF_FORMAT_READ_ONLY; }

    bool ui_read(MSF_HF_SESSION* session);
    bool ui_write(MSF_HF_SESSION* session);
    void start_reading(const char* path, void** session_word);
    void start_writing(const char* path, void** session_word);
    void init_settings_reading(MSF_HF_SESSION* session);
    void init_settings_writing(MSF_HF_SESSION* session);
    void read_header(MSF_HF_SESSION* session);
    void write_header(MSF_HF_SESSION* session);
    void define_next_read(MSF_HF_SESSION* session, MSF_TILE* tile);
    void read(MSF_HF_SESSION* session, MSF_TILE* tile);
    void write_next(MSF_HF_SESSION* session, MSF_TILE* tile);
    void stop_reading(MSF_HF_SESSION* session);
    void stop_writing(MSF_HF_SESSION* session);
    // Into `text`, of `length` characters and the terminating zero; returns it.
    char* describe_settings_reading(char* text, uint32_t length);
    char* describe_settings_writing(char* text, uint32_t length);

private:
    // Binds the export, calls it with the plug-in's index first, and raises `failure` unless it succeeds.
    template <class Function, class... Arguments>
    void call_session(const char* name, const char* failure, Arguments... arguments);
};

// Holds one use of a plug-in for the length of a block.
class plugin_use {
public:
    explicit plugin_use(plugin& used);  // a failed acquire is released before it throws on
    ~plugin_use() { used_.release(); }
    plugin_use(const plugin_use&) = delete;
    plugin_use& operator=(const plugin_use&) = delete;

private:
    plugin& used_;
};

}  // namespace mesaform
