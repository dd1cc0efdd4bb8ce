/*
 * Loads shader modules, lists the shaders in them and runs these for render passes, settings
 * dialogs and about queries. load_shader_libraries makes a library record for each accepted module
 * file, then itemize asks every module in turn for its shaders and adds them to a second list that
 * points into the first. Uses are counted on two levels: the first begin_use of a shader acquires
 * its library and binds its procedure, and the last end_use shuts the shader down before it
 * releases the library. Module calls run under a proxy_scope, which makes the one shared proxy the
 * host's client and afterwards restores what was there. A render pass goes through started_shader,
 * which needs start, then shade for the samples, then stop.
 */
#include "pluginhost/shaders/shader_plugins.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/folders.h"
#include "foundation/text/format_text.h"
#include "foundation/text/text_utilities.h"
#include "pluginhost/plugin_manager.h"
#include "pluginhost/plugin_module.h"

namespace mesaform {
namespace {

// The answer buffer is one char longer, 64 in all, so its last char lies beyond the length the
// module is told and can hold the terminator.
constexpr std::size_t longest_shader_name = 63;
// A name that ends in this mark announces a settings dialog: "Tilt..." is kept as "Tilt" and sets
// has_dialog_.
constexpr std::string_view dialog_mark = "...";

// The host's current plug-in while a shader module runs: it carries the calling shader's registration record and, only
// while the shader's dialog runs, the settings block that the dialog edits.
class proxy_client final : public host_client {
public:
    proxy_client() { kind = MSF_KIND_BUMPMAPPER; }
    ~proxy_client() { reset(); }

    MSF_REGISTRATION record{};
    shader_plugin* shader = nullptr;
    // True while settings_block points into a caller's shader_settings. Such a block must not go
    // to _free, because its owner still holds it and releases it itself.
    bool block_lent = false;

    // Goes on to the shader that is running, which calls its module again under a nested
    // proxy_scope. Does nothing when no shader is set.
    void open_support_url() override {
        if (shader) shader->open_support_url();
    }
    void open_documentation() override {
        if (shader) shader->open_documentation();
    }

    // A block that a shader made itself through create_settings_block is the proxy's, and goes with it.
    void reset() {
        if (settings_block && !block_lent) quorin::_free(settings_block);
        settings_block = nullptr;
        settings_block_size = 0;
        block_lent = false;
        kind = MSF_KIND_BUMPMAPPER;
        record = {};
        shader = nullptr;
        module = nullptr;
    }
};

// Made on the first call and shared by all shaders. Scopes swap its contents in place, so they
// have to end in the reverse order of their beginning.
proxy_client& proxy() {
    static proxy_client the_proxy;
    return the_proxy;
}

// Each proxy_scope copies this to the host when it begins, so a change reaches the modules with
// the next scope and not one that is already open.
render_services* render_in_progress = nullptr;

// Held by pointer so that a record keeps its address while the list grows: shaders store that
// address, and it also identifies the module to the host.
std::vector<std::unique_ptr<shader_library>>& libraries() {
    static std::vector<std::unique_ptr<shader_library>> list;
    return list;
}

// These point into libraries(), so this list has to be emptied first.
std::vector<std::unique_ptr<shader_plugin>>& shaders() {
    static std::vector<std::unique_ptr<shader_plugin>> list;
    return list;
}

// One call into a shader module as `shader` (or, without one, as its library). A shader that traces a sample calls
// other shaders from inside its own call, so the end puts back what the proxy and the host held before.
class proxy_scope {
public:
    // The initializers copy the old state before the body overwrites it. Without a shader the
    // proxy keeps the record, kind and shader of the surrounding call, and only the module, the
    // client and the render services change. The settings block is neither saved nor replaced
    // here.
    proxy_scope(const shader_plugin* shader, const shader_library& library)
        : client_(host().client),
          record_(proxy().record),
          shader_(proxy().shader),
          kind_(proxy().kind),
          module_(proxy().module),
          render_(host().render) {
        proxy_client& p = proxy();
        if (shader) {
            p.record = shader->registration();
            p.kind = static_cast<MSF_PLUGIN_KIND>(shader->registration().kind);
            // shade is const and passes a const shader, but the proxy needs a mutable one to open
            // its support page or documentation.
            p.shader = const_cast<shader_plugin*>(shader);
        }
        // The same address is later given to check_module_memory, so both speak of the same
        // module.
        p.module = &library;
        host().client = &p;
        host().render = render_in_progress;
    }
    // Runs on the way out of an exception as well, so a failed module call leaves no trace of its
    // shader in the proxy.
    ~proxy_scope() {
        proxy_client& p = proxy();
        p.record = record_;
        p.shader = shader_;
        p.kind = kind_;
        p.module = module_;
        host().client = client_;
        host().render = render_;
    }
    proxy_scope(const proxy_scope&) = delete;
    proxy_scope& operator=(const proxy_scope&) = delete;

    // What an entry caught while the module ran.
    static void rethrow_kept() {
        // Callers do this as soon as the module has returned and before they look at its result,
        // so the exception that was kept takes precedence over a plain error code.
        if (host().kept) host().rethrow_kept();
    }

private:
    host_client* client_;
    MSF_REGISTRATION record_;
    shader_plugin* shader_;
    MSF_PLUGIN_KIND kind_;
    const void* module_;
    render_services* render_;
};

// A library use for the length of a block.
class library_use {
public:
    // When acquire throws, this object never comes to exist and its destructor does not run, which
    // is right because a failed acquire has counted no use.
    library_use(shader_library& library, bool shader_table) : library_(library) { library_.acquire(shader_table); }
    ~library_use() { library_.release(); }
    library_use(const library_use&) = delete;
    library_use& operator=(const library_use&) = delete;

private:
    shader_library& library_;
};

// The MSF function types are pointers, while library.function wants the bare signature and adds
// the pointer itself.
template <class Function>
Function bind_export(const shader_library& library, const char* name) {
    return library.function<std::remove_pointer_t<Function>>(name);
}

// Shaders go from the last to the first. One still in use calls into its library while it is
// destroyed, so the libraries must still exist. The proxy is reset afterwards so that it keeps no
// pointer to a destroyed shader.
void destroy_shaders() {
    auto& list = shaders();
    while (!list.empty()) list.pop_back();
    proxy().reset();
}

}  // namespace

// ---- Libraries ----

shader_library::shader_library(quorin::pathspec path) : path_(std::move(path)) {}

shader_library::~shader_library() {
    if (use_count_ > 0) {
        // Makes the next release the last one whatever the count was: 3 becomes 1, release takes
        // it to 0 and the module is shut down.
        use_count_ = 1;
        try {
            release();
        } catch (...) {
            quorin::report_current_exception();
        }
    }
}

void shader_library::acquire(bool shader_table) {
    // Only the step from 0 to 1 loads the module and picks the table. Later uses just count, and
    // their shader_table is ignored: a create_settings during a render leaves the shader binding
    // in place.
    if (use_count_ == 0) {
        shader_table_ = shader_table;
        // Outside the try block, since a module that did not load has nothing to unload and the
        // count is still 0.
        library_.load(path_);
        try {
            const auto init = bind_export<MSF_PIDLL_INIT_FN>(*this, MSF_EXPORT_PIDLL_INIT);
            proxy_scope scope(nullptr, *this);
            if (shader_table_)
                fill_host_table_for_shaders(proxy(), render_in_progress);
            else
                bind_host_table_base(this);
            // Starts at 0 so that a module which reports success without setting a count is
            // rejected below.
            int32_t count = 0;
            const MSF_ERRCODE result = init(&host_table(), &count);
            scope.rethrow_kept();
            if (result != MSF_OK || count <= 0) throw quorin::string_error{"MesaformPIDLL_Init() failed."};
            // Stays valid after the module is unloaded, and is set again by the next first use.
            plugin_count_ = count;
        } catch (...) {
            // What it allocated before it failed would be lost with it.
            library_.unload();
            use_count_ = 0;
            check_module_memory(this);
            throw;
        }
    }
    ++use_count_;
}

void shader_library::release() {
    // A release without a matching acquire is ignored, so the count never drops below 0.
    if (use_count_ == 0 || --use_count_ > 0) return;
    shut_down();
}

void shader_library::shut_down() {
    // Runs on every way out, so the module is unloaded even when its shutdown fails. A text_error
    // is passed on after that, while other exceptions end here. The memory check comes last, when
    // the module can no longer give anything back.
    const auto finish = [this] {
        library_.unload();
        use_count_ = 0;
        check_module_memory(this);
    };
    try {
        const auto shutdown = bind_export<MSF_PIDLL_SHUTDOWN_FN>(*this, MSF_EXPORT_PIDLL_SHUTDOWN);
        proxy_scope scope(nullptr, *this);
        shutdown();
        scope.rethrow_kept();
    } catch (const quorin::text_error&) {
        finish();
        throw;
    } catch (...) {
    }
    finish();
}

// ---- Shaders ----

shader_plugin::shader_plugin(shader_library& library, const MSF_REGISTRATION& record, shader_class kind)
    : library_(&library), record_(record), kind_(kind) {}

shader_plugin::~shader_plugin() {
    if (use_count_ == 0) return;
    // As with a library, one end_use is now enough to shut the shader down. It also gives back the
    // shader's single use of its library.
    use_count_ = 1;
    try {
        end_use();
    } catch (...) {
        quorin::report_current_exception();
    }
}

std::string shader_plugin::describe() const {
    // In the order of shader_class, whose value is the index; a new class needs its word at the
    // same place.
    static constexpr std::array<const char*, 3> words = {"bumpmapper", "colorizer", "backgrounder"};
    return quorin::format_text("%s (%s)", name_.c_str(), words[static_cast<std::size_t>(kind_)]);
}

// The module must be loaded during this call, which itemize sees to. `earlier` must not contain
// this shader, or its own name would count as a duplicate.
void shader_plugin::register_shader(std::span<const std::unique_ptr<shader_plugin>> earlier) {
    try {
        const auto about = bind_export<MSF_ABOUT_FN>(*library_, MSF_EXPORT_ABOUT);
        std::array<char, longest_shader_name + 1> answer{};
        {
            proxy_scope scope(this, *library_);
            const MSF_ERRCODE result = about(index(), MSF_ABOUT_NAME, answer.data(), longest_shader_name);
            scope.rethrow_kept();
            if (result != MSF_OK) throw quorin::string_error{"Could not determine shader's name."};
        }
        answer.back() = '\0';
        std::string name = answer.data();
        if (name.ends_with(dialog_mark)) {
            name.erase(name.size() - dialog_mark.size());
            has_dialog_ = true;
        }
        // The version becomes part of the name: "Tilt" with version 1 and 0 gives "Tilt 1.0", so
        // two versions of one shader can be loaded side by side.
        name = quorin::format_text("%s %d.%d", name.c_str(), record_.major_version, record_.minor_version);
        // Attachments keep at most this much of a name.
        if (name.size() > shader_attachment::max_name_length) name.resize(shader_attachment::max_name_length);
        name_ = std::move(name);
        // Compares the shortened names, because those are what attachments are matched against.
        // Two shaders that differ only beyond max_name_length are duplicates.
        if (std::ranges::any_of(earlier, [&](const auto& other) { return other->name() == name_; })) {
            throw quorin::text_error(quorin::format_text("There are duplicates of the shader \"%s\".", name_.c_str()));
        }

        // Goes to the module holding the limit. A module that reports success without writing to
        // it is taken to have answered with the limit.
        int32_t size = settings_size_limit;
        proxy_scope scope(this, *library_);
        const MSF_ERRCODE result = about(index(), MSF_ABOUT_SETTINGS_SIZE, &size, 0);
        scope.rethrow_kept();
        if (result != MSF_OK || !is_acceptable_settings_size(size)) {
            throw quorin::string_error{"can't determine shader's memory usage"};
        }
        settings_size_ = static_cast<uint32_t>(size);
    } catch (const quorin::text_error&) {
        throw;
    } catch (const quorin::string_error&) {
        throw;
    } catch (...) {
        throw quorin::string_error{"could not query shader properties."};
    }
}

void shader_plugin::begin_use() {
    if (++use_count_ != 1) return;
    // Tells the handler whether there is a library use to give back: after a failed acquire there
    // is none, and a release would take away another shader's use.
    bool library_taken = false;
    try {
        library_->acquire(true);
        library_taken = true;
        // The export's name is made from the shader's index, so each shader of a module has a
        // procedure of its own.
        procedure_ = bind_export<MSF_SHADER_PROC_FN>(
            *library_, quorin::format_text(MSF_EXPORT_SHADER_PROC_FORMAT, static_cast<int>(index())).c_str());
        const auto init = bind_export<MSF_INIT_FN>(*library_, MSF_EXPORT_INIT);
        proxy_scope scope(this, *library_);
        const MSF_ERRCODE result = init(index());
        scope.rethrow_kept();
        if (result != MSF_OK) throw quorin::string_error{"Shader did not initialize."};
    } catch (...) {
        // Back to 0, so that a later begin_use tries the whole sequence again.
        --use_count_;
        procedure_ = nullptr;
        if (library_taken) library_->release();
        throw;
    }
}

void shader_plugin::end_use() {
    if (use_count_ == 0 || --use_count_ > 0) return;
    // Cleared while the module is still loaded, because the release below may unload the code it
    // points to.
    procedure_ = nullptr;
    try {
        const auto shutdown = bind_export<MSF_SHUTDOWN_FN>(*library_, MSF_EXPORT_SHUTDOWN);
        proxy_scope scope(this, *library_);
        shutdown(index());
        scope.rethrow_kept();
    } catch (...) {
        // The library use is given back even when the shader's shutdown fails, otherwise the
        // module would stay loaded.
        library_->release();
        throw;
    }
    library_->release();
}

shader_settings shader_plugin::create_settings() {
    if (settings_size_ == 0) return {};
    // Declared before the scope and so destroyed after it: the proxy is restored first, and only
    // then may the module be unloaded.
    library_use use(*library_, false);
    shader_settings block(settings_size_, "");
    const auto init_settings = bind_export<MSF_INIT_SETTINGS_FN>(*library_, MSF_EXPORT_INIT_SETTINGS);
    proxy_scope scope(this, *library_);
    const MSF_ERRCODE result = init_settings(index(), block.data());
    scope.rethrow_kept();
    if (result != MSF_OK) throw quorin::string_error{"could not initialize shader settings"};
    return block;
}

bool shader_plugin::start(MSF_SHADER_INSTANCE& instance) {
    begin_use();
    try {
        // Everything is requested beforehand, so a shader that leaves these fields alone gets all
        // of it and one that needs less clears what it can do without.
        instance.wants_light_direction = 1;
        instance.wants_light_color = 1;
        instance.wants_base_color = 1;
        instance.wants_texture_coordinates = 1;
        instance.wants_surface_coordinates = 1;
        instance.wants_surface_coordinates_too = 1;
        const auto start_shader = bind_export<MSF_SHADER_START_FN>(*library_, MSF_EXPORT_SHADER_START);
        // acquire binds the table only on a library's first use, which may have been with the base
        // binding or with other render services, so it is filled again here.
        fill_host_table_for_shaders(proxy(), render_in_progress);
        proxy_scope scope(this, *library_);
        const MSF_ERRCODE result = start_shader(index(), &instance);
        scope.rethrow_kept();
        if (result != MSF_OK) {
            throw quorin::text_error(quorin::format_text("Shader \"%s\" did not initialize.", name_.c_str()));
        }
    } catch (...) {
        // The use of a shader that did not start is given back here, since no stop follows.
        end_use();
        throw;
    }
    // The second request implies the first. A shader that clears wants_surface_coordinates but
    // leaves the other at 1 ends with both set, and true is returned.
    if (instance.wants_surface_coordinates_too) instance.wants_surface_coordinates = 1;
    return instance.wants_surface_coordinates_too != 0;
}

void shader_plugin::stop(MSF_SHADER_INSTANCE& instance) {
    // Kept until the use has been given back, so the warning appears after the shader is shut
    // down. An error code only leads to that warning, while an exception goes on to the caller.
    MSF_ERRCODE result = MSF_OK;
    try {
        const auto stop_shader = bind_export<MSF_SHADER_STOP_FN>(*library_, MSF_EXPORT_SHADER_STOP);
        proxy_scope scope(this, *library_);
        result = stop_shader(index(), &instance);
        scope.rethrow_kept();
    } catch (...) {
        end_use();
        throw;
    }
    end_use();
    if (result != MSF_OK) {
        quorin::message_box(quorin::format_text("Shader \"%s\" did not stop properly.", name_.c_str()),
                            quorin::message_kind::warning);
    }
}

void shader_plugin::shade(MSF_SHADER_SAMPLE& sample) const {
    proxy_scope scope(this, *library_);
    // Called per sample, so it uses the procedure that begin_use bound and looks up no export.
    // Without a use the procedure is null, which counts as a failure and throws shader_error.
    const MSF_ERRCODE result = procedure_ ? procedure_(&sample) : MSF_FAILED;
    scope.rethrow_kept();
    if (result != MSF_OK) throw shader_error();
}

// True means that the shader has a dialog, not that the user confirmed it: the shader's answer is
// not passed on. Edits go straight into the caller's block, which must not be resized while the
// dialog runs.
bool shader_plugin::settings_dialog(shader_settings& settings) {
    if (!has_dialog_) return false;
    library_use use(*library_, true);
    MSF_UI_FN ui = nullptr;
    try {
        ui = bind_export<MSF_UI_FN>(*library_, MSF_EXPORT_UI);
    } catch (const quorin::function_not_found&) {
        quorin::report_error("MesaformPlugin_UI() function not found.");
        // Still true, since the shader announced a dialog and the user has already been told that
        // it is missing.
        return true;
    }
    fill_host_table_for_shaders(proxy(), render_in_progress);
    proxy_client& p = proxy();
    // The block is the caller's, and is lent only while the dialog runs.
    if (p.settings_block && !p.block_lent) quorin::_free(p.settings_block);
    p.settings_block = settings.empty() ? nullptr : settings.data();
    p.settings_block_size = static_cast<uint32_t>(settings.size());
    p.block_lent = true;
    // Runs after success and after failure, so the proxy keeps no pointer into the caller's block
    // and later blocks count as its own again.
    const auto give_back = [&p] {
        p.settings_block = nullptr;
        p.settings_block_size = 0;
        p.block_lent = false;
    };
    try {
        proxy_scope scope(this, *library_);
        int32_t result = MSF_DIALOG_CANCELLED;
        ui(index(), &result);
        scope.rethrow_kept();
    } catch (...) {
        give_back();
        throw;
    }
    give_back();
    return true;
}

void shader_plugin::about_query(std::span<const about_request> requests) {
    // One use spans all requests, so the module is loaded at most once for them. The first request
    // that fails ends the loop and leaves the later destinations untouched.
    library_use use(*library_, false);
    MSF_ABOUT_FN about = nullptr;
    try {
        about = bind_export<MSF_ABOUT_FN>(*library_, MSF_EXPORT_ABOUT);
    } catch (const quorin::function_not_found&) {
        throw quorin::string_error{"MesaformPlugin_About() function not found."};
    }
    for (const about_request& request : requests) {
        proxy_scope scope(this, *library_);
        const MSF_ERRCODE result = about(index(), request.code, request.destination, request.length);
        scope.rethrow_kept();
        if (result != MSF_OK) throw quorin::string_error{"MesaformPlugin_About() failed."};
    }
}

void shader_plugin::show_about_box() {
    about_query(std::array{about_request{MSF_ABOUT_SHOW_ABOUT_BOX, nullptr, 0}});
}

namespace {

std::string about_text(shader_plugin& shader, int32_t code, uint32_t length) {
    std::string answer(length + 1, '\0');
    shader.about_query(std::array{about_request{code, answer.data(), length}});
    answer.back() = '\0';
    // Cuts the text at its first zero char. Without this the string would keep its full length,
    // and the callers' tests for an empty answer or "." would never hold.
    answer.resize(std::strlen(answer.c_str()));
    return answer;
}

}  // namespace

void shader_plugin::open_support_url() {
    const std::string url = about_text(*this, MSF_ABOUT_WEB_PAGE, MSF_ABOUT_DOCUMENTATION_LENGTH);
    if (url.empty()) throw quorin::string_error{"The shader does not have a support URL"};
    open_in_browser(url);
}

void shader_plugin::open_documentation() {
    const std::string answer = about_text(*this, MSF_ABOUT_DOCUMENTATION, MSF_ABOUT_DOCUMENTATION_LENGTH);
    if (answer.empty() || answer == ".") throw quorin::string_error{"The shader does not have a documentation file."};
    // An answer without a leading dot is opened as it stands. With one, the rest is a path below
    // the shader documentation folder: ".tilt\help.html" becomes "tilt/help.html" there.
    if (!answer.starts_with('.')) return open_in_browser(answer);
    // Written for another system's separators.
    const quorin::pathspec path =
        quorin::app_folder() / "docs" / "plugins" / "shaders" / quorin::replace_char(answer.substr(1), '\\', '/');
    if (!path.exists(quorin::path_kind::file)) {
        throw quorin::text_error("The documentation file " + path.str() + " could not be found.");
    }
    open_in_browser(path.str());
}

// ---- Attachments ----

std::unique_ptr<started_shader> started_shader::start(shader_kind kind, shader_slot slot,
                                                      const shader_attachment& attachment) {
    shader_plugin* const shader = find_shader(attachment.name);
    // Only bumpmappers are told apart here. An attachment of another kind accepts a colorizer as
    // well as a backgrounder.
    if (!shader || shader->is_bumpmapper() != (kind == shader_kind::bumpmapper)) return nullptr;
    // The shader would read a block of another size wrongly or past its end: with 40 bytes
    // attached and 48 reported now, it is not started.
    if (shader->settings_size() != attachment.settings.size()) return nullptr;
    MSF_SHADER_INSTANCE instance{};
    instance.slot = static_cast<int32_t>(slot);
    // The shader reads the block and never resizes it; the attachment outlives the pass.
    instance.settings = attachment.settings.empty() ? nullptr : const_cast<std::byte*>(attachment.settings.data());
    // Throws before the object exists, so the destructor never stops a shader that did not start.
    shader->start(instance);
    return std::unique_ptr<started_shader>(new started_shader(*shader, instance));
}

started_shader::~started_shader() {
    try {
        shader_->stop(instance_);
    } catch (...) {
        quorin::report_current_exception();
    }
}

// ---- The lists ----

std::span<const std::unique_ptr<shader_plugin>> shader_list() {
    return shaders();
}

shader_plugin* find_shader(std::string_view name) {
    // The first match is the only one, as register_shader refuses duplicates. The version counts
    // too: "Tilt 1.0" does not find "Tilt 1.1".
    for (const auto& shader : shaders()) {
        if (shader->name() == name) return shader.get();
    }
    return nullptr;
}

host_client& shader_proxy() {
    return proxy();
}

void set_shader_render_services(render_services* services) {
    render_in_progress = services;
}

void unload_shader_libraries() {
    // The shaders go first because their destructors may still call into their libraries. No
    // started_shader may outlive this, since it holds a plain pointer to its shader.
    destroy_shaders();
    auto& list = libraries();
    while (!list.empty()) list.pop_back();
}

namespace {

void log_line(quorin::diskfile* log, const std::string& text) {
    if (log) log->puts(text.c_str());
}

void itemize(shader_library& library) {
    // One use for the whole loop, with the base table. It is given back at the end, so a module
    // stays unloaded until one of its shaders is used.
    library.acquire(false);
    try {
        const auto register_shader = bind_export<MSF_REGISTER_FN>(library, MSF_EXPORT_REGISTER);
        const auto about = bind_export<MSF_ABOUT_FN>(library, MSF_EXPORT_ABOUT);
        // Modules number their shaders from 1: a count of 3 asks for 1, 2 and 3.
        for (int32_t i = 1; i <= library.plugin_count(); ++i) {
            MSF_REGISTRATION record{};
            record.size = MSF_REGISTRATION_SIZE;
            {
                proxy_scope scope(nullptr, library);
                const MSF_ERRCODE result = register_shader(static_cast<uint32_t>(i), &record);
                scope.rethrow_kept();
                if (result != MSF_OK) throw quorin::string_error{"Shader plug-in could not be registered."};
            }
            // Replaces whatever the module wrote, so that later calls pass the same index it was
            // registered with.
            record.index = i;
            shader_class kind = shader_class::bumpmapper;
            if (record.kind == MSF_KIND_COLORIZER) {
                int32_t serves_background = 0;
                // There is no shader_plugin yet, so the module is asked as a library.
                proxy_scope scope(nullptr, library);
                const MSF_ERRCODE result =
                    about(static_cast<uint32_t>(i), MSF_ABOUT_SERVES_BACKGROUND, &serves_background, 0);
                scope.rethrow_kept();
                if (result != MSF_OK) {
                    throw quorin::string_error{"can't determine if shader supports background object."};
                }
                // Backgrounder is a distinction of the host alone: the registration record, and
                // with it the proxy's kind, still says colorizer.
                kind = serves_background ? shader_class::backgrounder : shader_class::colorizer;
            } else if (record.kind != MSF_KIND_BUMPMAPPER) {
                throw quorin::text_error(quorin::format_text("Unknown shader plug-in type %d", record.kind));
            }
            auto shader = std::make_unique<shader_plugin>(library, record, kind);
            // Done before the shader joins the list, so it is not compared with itself and is
            // simply dropped when this throws.
            shader->register_shader(shaders());
            shaders().push_back(std::move(shader));
        }
    } catch (const quorin::text_error&) {
        library.release();
        throw;
    } catch (...) {
        library.release();
        throw quorin::string_error{"Unknown error."};
    }
    library.release();
}

}  // namespace

void load_shader_libraries(quorin::diskfile* log) {
    // Documents that are read from now on find their shaders' defaults here.
    set_shader_lookup([](std::string_view name) -> std::optional<shader_settings> {
        shader_plugin* const shader = find_shader(name);
        // No value means an unknown shader. A known shader without settings gives an empty block
        // instead.
        if (!shader) return std::nullopt;
        return shader->create_settings();
    });
    proxy().kind = MSF_KIND_BUMPMAPPER;
    // Read before the old lists are cleared, so they survive if the listing throws.
    const std::vector<module_file> files = list_module_files("shaders");
    unload_shader_libraries();
    try {
        log_line(log, "Loading shader libraries:\r\n");
        for (const module_file& file : files) {
            const quorin::pathspec path = file.folder / file.name;
            const std::string refusal = refusal_to_load(path);
            if (!refusal.empty()) {
                log_line(log, quorin::format_text("    %s, ERROR (%s)\r\n", file.name.c_str(), refusal.c_str()));
                continue;
            }
            // Only the record is made here; the module itself is first loaded by itemize.
            libraries().push_back(std::make_unique<shader_library>(path));
            log_line(log, quorin::format_text("    %s\r\n", file.name.c_str()));
        }
        log_line(log, "\r\n");

        destroy_shaders();
        log_line(log, "Itemizing shaders:\r\n");
        for (const auto& library : libraries()) {
            // Marks where this library's shaders begin. With 5 listed before and 3 added, entries
            // 5 to 7 are logged, also when the library fails after adding them.
            const std::size_t before = shaders().size();
            try {
                itemize(*library);
            } catch (...) {
                for (std::size_t i = before; i < shaders().size(); ++i)
                    log_line(log, "    " + shaders()[i]->describe() + "\r\n");
                // Ends the itemizing: the libraries after this one stay in their list but
                // contribute no shaders.
                throw;
            }
            for (std::size_t i = before; i < shaders().size(); ++i)
                log_line(log, "    " + shaders()[i]->describe() + "\r\n");
        }
        log_line(log, "\r\n");
        log_line(log, quorin::format_text("Total shaders loaded: %d\r\n\r\n", static_cast<int>(shaders().size())));
    } catch (const quorin::text_error& error) {
        quorin::report_error(error.what());
    } catch (...) {
    }
}

}  // namespace mesaform
