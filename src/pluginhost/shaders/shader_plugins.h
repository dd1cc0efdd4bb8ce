// Shader plug-ins: the bumpmappers and colorizers that the raytracer calls once per shaded sample.
//
// Their modules live in the shaders folder below plugins and are kept apart from the other plug-ins: one library
// record per module, loaded only while one of its shaders is in use, and one list of shaders in itemizing order, which
// is never sorted. While a shader runs the host services see it through the shader proxy.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/files/pathspec.h"
#include "foundation/plugin/plugin_api.h"
#include "foundation/system/dynamic_code_library.h"
#include "pluginhost/plugin.h"
#include "pluginhost/services/host_binding.h"
#include "settings/rendering/active_shaders.h"

namespace quorin {
class diskfile;
}

namespace mesaform {

class shader_plugin;

class shader_library {
public:
    explicit shader_library(quorin::pathspec path);
    ~shader_library();  // shuts a module down that is still in use
    shader_library(const shader_library&) = delete;
    shader_library& operator=(const shader_library&) = delete;

    std::string file_name() const { return std::string(path_.file_name()); }
    int32_t plugin_count() const { return plugin_count_; }
    int use_count() const { return use_count_; }
    bool is_loaded() const { return library_.is_loaded(); }

    // The first use loads the module and initialises it, with the shader binding of the host table when
    // `shader_table` is set, else with the base binding. Throws "MesaformPIDLL_Init() failed." when that fails.
    void acquire(bool shader_table);
    // The last use shuts the module down and unloads it.
    void release();

    template <class Signature>
    Signature* function(const char* name) const {
        return library_.get_function<Signature>(name);
    }

private:
    void shut_down();

    quorin::pathspec path_;
    int32_t plugin_count_ = 0;
    quorin::dynamic_code_library library_;
    int use_count_ = 0;
    bool shader_table_ = false;
};

enum class shader_class { bumpmapper, colorizer, backgrounder };

class shader_plugin {
public:
    shader_plugin(shader_library& library, const MSF_REGISTRATION& record, shader_class kind);
    ~shader_plugin();
    shader_plugin(const shader_plugin&) = delete;
    shader_plugin& operator=(const shader_plugin&) = delete;

    const MSF_REGISTRATION& registration() const { return record_; }
    uint32_t index() const { return static_cast<uint32_t>(record_.index); }
    shader_library& library() const { return *library_; }
    shader_class kind() const { return kind_; }
    bool is_bumpmapper() const { return kind_ == shader_class::bumpmapper; }
    bool has_dialog() const { return has_dialog_; }
    const std::string& name() const { return name_; }  // "Tilt 1.0"
    uint32_t settings_size() const { return settings_size_; }
    int use_count() const { return use_count_; }

    // "Tilt 1.0 (bumpmapper)"
    std::string describe() const;

    // Asks its name and settings size. Throws a text_error for a duplicate name or an unusable answer.
    void register_shader(std::span<const std::unique_ptr<shader_plugin>> earlier);

    void begin_use();
    void end_use();

    // A block of its defaults, or an empty one when it has no settings.
    shader_settings create_settings();

    // Returns whether the shader left request 21 set, which asks for the surface coordinates too.
    bool start(MSF_SHADER_INSTANCE& instance);
    // Stops it all the same when it fails, and says so in a warning.
    void stop(MSF_SHADER_INSTANCE& instance);
    // Started. Throws shader_error when the shader fails.
    void shade(MSF_SHADER_SAMPLE& sample) const;

    // The shader edits the block in place; false without a dialog.
    bool settings_dialog(shader_settings& settings);

    void about_query(std::span<const about_request> requests);
    void show_about_box();
    void open_support_url();
    void open_documentation();

private:
    shader_library* library_;
    MSF_REGISTRATION record_;
    shader_class kind_;
    std::string name_;
    uint32_t settings_size_ = 0;
    int use_count_ = 0;
    MSF_SHADER_PROC_FN procedure_ = nullptr;
    bool has_dialog_ = false;
};

// One attachment of a document's scene, started for one render pass with an instance record of its own; the end
// stops it. A shader attached to several objects is started once for each.
class started_shader {
public:
    // Null when no loaded shader of the attachment's kind has its name, or when the shader now reports another size
    // of settings than the attachment holds. Throws the shader's text when it does not start.
    static std::unique_ptr<started_shader> start(shader_kind kind, shader_slot slot,
                                                 const shader_attachment& attachment);
    ~started_shader();  // stops it
    started_shader(const started_shader&) = delete;
    started_shader& operator=(const started_shader&) = delete;

    const MSF_SHADER_INSTANCE& instance() const { return instance_; }
    // The sample's settings and instance data are this attachment's.
    void shade(MSF_SHADER_SAMPLE& sample) const {
        sample.settings = instance_.settings;
        sample.instance_data = instance_.instance_data;
        shader_->shade(sample);
    }

private:
    started_shader(shader_plugin& shader, MSF_SHADER_INSTANCE instance) : shader_(&shader), instance_(instance) {}

    shader_plugin* shader_;
    MSF_SHADER_INSTANCE instance_;
};

// The loaded shaders, in itemizing order: library by library, index by index.
std::span<const std::unique_ptr<shader_plugin>> shader_list();
// Exactly by name; null when none has it.
shader_plugin* find_shader(std::string_view name);

// Lists the shaders folders, loads and itemizes their modules, logging to `log` (may be null). A duplicate name or an
// unknown kind is shown in an error box; the shaders itemized before it stay.
void load_shader_libraries(quorin::diskfile* log);
void unload_shader_libraries();

// What a render in progress lends to the shaders it calls (trace_sample). Null between renders.
void set_shader_render_services(render_services* services);

// The host's current plug-in while a shader runs.
host_client& shader_proxy();

}  // namespace mesaform
