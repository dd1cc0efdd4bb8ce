/*
 * Calls the functions that a plug-in module exports and turns their failures into exceptions.
 * Nearly every call takes the same path: a host_call_scope is opened, call() passes the plug-in's
 * index and the arguments to the module, a kept exception is rethrown, and only then is the
 * returned code checked. acquire() and release() count uses; the first loads and initialises, the
 * last shuts down and lets the module go. About queries take a use themselves, while dialogs, runs
 * and format sessions rely on one held by their caller.
 */
#include "pluginhost/plugin.h"

#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "document/doc_state.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/folders.h"
#include "foundation/memory/allocator.h"
#include "foundation/system/clocks.h"
#include "foundation/text/format_text.h"
#include "foundation/text/text_utilities.h"
#include "pluginhost/plugin_module.h"

namespace mesaform {
namespace {

// Indexed by the kind's number, so the order must follow the MSF_KIND values. With the bound fixed
// at MSF_KIND_COUNT, a missing name would compile and leave a null pointer at the end.
constexpr const char* kind_names[MSF_KIND_COUNT] = {
    "filter",   "outputter", "inputter", "reporter", "bumpmapper",         "colorizer",
    "selector", "renderer",  "viewer",   "tool",     "heightfield format",
};

// A registered name that ends in this mark announces a dialog: "Ramp..." makes has_dialog() true
// and is displayed as "Ramp".
constexpr std::string_view dialog_mark = "...";

// A static inside a function exists from its first use, whatever the order in which other globals
// are set up. Until an opener is set it is empty, and open_in_browser() does nothing.
std::function<void(const std::string&)>& url_opener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}

// The codes whose answer is one int32_t; a plug-in that does not answer one leaves the host's preset in place.
bool is_integer_code(int32_t code) {
    return code == MSF_ABOUT_SETTINGS_SIZE || (code >= MSF_ABOUT_SERVES_BACKGROUND && code <= MSF_ABOUT_REPLAYABLE) ||
           (code >= MSF_ABOUT_HAS_VOID_VALUE && code <= MSF_ABOUT_FORMAT_ID) ||
           code == MSF_ABOUT_READ_SETTINGS_VERSION || code == MSF_ABOUT_WRITE_SETTINGS_VERSION;
}

// about_query() clears a text's buffer and writes a null at index `length`. On an integer answer
// that would wipe the preset and could write one byte past the int32_t, so a new integer code has
// to be added to is_integer_code().
bool is_text_code(int32_t code) {
    return !is_integer_code(code) && code != MSF_ABOUT_TOOLBAR_ICON && code != MSF_ABOUT_SHOW_ABOUT_BOX;
}

}  // namespace

const char* plugin_kind_name(int32_t kind) {
    return kind >= 0 && kind < MSF_KIND_COUNT ? kind_names[kind] : "unknown";
}

// 0 is accepted and means no settings block; settings_size_limit itself is already too large.
bool is_acceptable_settings_size(int32_t size) {
    return size >= 0 && size < settings_size_limit;
}

void open_in_browser(const std::string& url) {
    if (url_opener()) url_opener()(url);
}

void set_plugin_url_opener(std::function<void(const std::string&)> opener) {
    url_opener() = std::move(opener);
}

// ---- plugin ----

plugin::plugin(std::shared_ptr<plugin_module> module, const MSF_REGISTRATION& record, int32_t command_id)
    : module_(std::move(module)), record_(record), command_id_(command_id) {
    kind = static_cast<MSF_PLUGIN_KIND>(record.kind);
    // A plain pointer to the same module; the shared_ptr in module_ keeps it alive as long as the
    // plug-in.
    host_client::module = module_.get();
}

plugin::~plugin() {
    // Forced, so that Shutdown runs however many uses are left, and done while the settings block
    // still exists.
    release(true);
    free_settings_block();
}

std::string plugin::module_file_name() const {
    return module_->file_name();
}

std::string plugin::display_name() const {
    return has_dialog() ? name_.substr(0, name_.size() - dialog_mark.size()) : name_;
}

std::string plugin::describe() const {
    return quorin::format_text("%s %d.%d (%s)", display_name().c_str(), major_version(), minor_version(),
                               plugin_kind_name(record_.kind));
}

bool plugin::has_dialog() const {
    return name_.ends_with(dialog_mark);
}

bool plugin::changes_heightfield() const {
    return record_.kind == MSF_KIND_FILTER || record_.kind == MSF_KIND_INPUTTER;
}

void* plugin::make_settings_block(uint32_t size) {
    // Made before the old block is freed: should the allocation throw, the old block and its size
    // still belong together. A size of 0 just drops the old block and returns null.
    void* const block = size ? quorin::_calloc(size, 1, "") : nullptr;
    free_settings_block();
    settings_block = block;
    settings_block_size = size;
    return block;
}

void plugin::free_settings_block() {
    quorin::_free(std::exchange(settings_block, nullptr));
    settings_block_size = 0;
}

// Pointer can't be deduced from the name, so each caller states it; it has to match the signature
// of the export.
template <class Pointer, class... Arguments>
auto plugin::call(const char* name, Arguments... arguments) const {
    return module_->call<Pointer>(name, arguments...);
}

// ---- Uses ----

void plugin::acquire() {
    // Counted before anything can fail, so a failed acquire() needs its release() too. An inner
    // use only raises the count and clears the error text.
    ++use_count_;
    clear_plugin_error_text();
    if (use_count_ != 1) return;
    if (!holds_module_) {
        module_->acquire(*this);
        // This flag and initialised_ record how far the first use came. If Init fails, release()
        // skips Shutdown but still lets the module go.
        holds_module_ = true;
    }
    host_call_scope scope(nullptr, nullptr, *this);
    const MSF_ERRCODE result = call<MSF_INIT_FN>(MSF_EXPORT_INIT, index());
    // An exception kept during the call comes first, as it says more than the general failure
    // below.
    scope.rethrow_kept();
    if (result != MSF_OK) throw_plugin_error("MesaformPlugin_Init() failed");
    initialised_ = true;
}

void plugin::release(bool force) {
    // A release() without a use is ignored, so the destructor can force one after the last
    // ordinary release.
    if (use_count_ == 0) return;
    // Of three uses, a plain release leaves two and returns below; a forced one goes straight to
    // 0.
    use_count_ = force ? 0 : use_count_ - 1;
    if (use_count_ > 0) return;
    if (std::exchange(initialised_, false) && module_->is_loaded()) {
        try {
            host_call_scope scope(nullptr, nullptr, *this);
            call<MSF_SHUTDOWN_FN>(MSF_EXPORT_SHUTDOWN, index());
            scope.rethrow_kept();
        } catch (...) {
            // Reported and not passed on, because release() also runs in the destructor, where an
            // escaping exception would end the program. The module is let go in either case.
            quorin::report_current_exception();
        }
    }
    if (std::exchange(holds_module_, false)) module_->release(*this);
}

plugin_use::plugin_use(plugin& used) : used_(used) {
    try {
        used_.acquire();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the use counted by acquire() has
        // to be given back here.
        used_.release();
        throw;
    }
}

// ---- About ----

void plugin::about_query(std::span<const about_request> requests) {
    // Declared before the scope and so ended after it: if this was the last use, Shutdown runs in
    // a scope of its own.
    const plugin_use use(*this);
    host_call_scope scope(nullptr, nullptr, *this);
    for (const about_request& request : requests) {
        auto* const text = static_cast<char*>(request.destination);
        const bool is_text = text && is_text_code(request.code);
        // A text destination needs room for length + 1 bytes: a length of 4 clears bytes 0 to 4. A
        // plug-in that leaves the code unanswered thus yields an empty text.
        if (is_text) std::memset(text, 0, std::size_t{request.length} + 1);
        const MSF_ERRCODE result =
            call<MSF_ABOUT_FN>(MSF_EXPORT_ABOUT, index(), request.code, request.destination, request.length);
        // Ends the text even if the plug-in filled the whole buffer.
        if (is_text) text[request.length] = '\0';
        scope.rethrow_kept();
        // The first failure ends the query, and the requests after it are not asked.
        if (result != MSF_OK) throw_plugin_error("MesaformPlugin_About() failed");
    }
}

std::string plugin::about_text(int32_t code, uint32_t length) {
    std::vector<char> buffer(std::size_t{length} + 1, '\0');
    const about_request request{code, buffer.data(), length};
    about_query({&request, 1});
    return buffer.data();
}

void plugin::show_about_box() {
    const about_request request{MSF_ABOUT_SHOW_ABOUT_BOX, nullptr, 0};
    about_query({&request, 1});
}

void plugin::open_support_url() {
    const std::string url = about_text(MSF_ABOUT_WEB_PAGE, MSF_ABOUT_WEB_PAGE_LENGTH);
    if (url.empty()) throw quorin::string_error{"The plug-in does not have a support URL"};
    open_in_browser(url);
}

void plugin::open_documentation() {
    const std::string answer = about_text(MSF_ABOUT_DOCUMENTATION, MSF_ABOUT_DOCUMENTATION_LENGTH);
    // A dot alone names no file behind it, so it counts as no answer.
    if (answer.empty() || answer == ".") throw quorin::string_error{"the plug-in does not have a documentation file"};
    // Without a leading dot the answer goes to the browser as it is. With one, the rest is a path
    // below docs/plugins: ".ramp\index.htm" becomes "ramp/index.htm" there.
    if (!answer.starts_with('.')) return open_in_browser(answer);

    // Written for another system's separators.
    const quorin::pathspec path =
        quorin::app_folder() / "docs" / "plugins" / quorin::replace_char(answer.substr(1), '\\', '/');
    if (!path.exists(quorin::path_kind::file)) {
        throw quorin::text_error(quorin::format_text("documentation file '%s' could not be found", path.c_str()));
    }
    open_in_browser(path.str());
}

// ---- Dialogs and runs ----

int plugin::settings_dialog(doc_state& state, quorin::progress_reporter* progress) {
    // Cleared first, so that a change made in an earlier dialog doesn't count for this one.
    changed_in_dialog = false;
    return dialog(&state, progress);
}

int plugin::tool_dialog() {
    return dialog(nullptr, nullptr);
}

int plugin::dialog(doc_state* state, quorin::progress_reporter* progress) {
    host_call_scope scope(state, progress, *this);
    // A plug-in that returns MSF_OK without setting a result counts as cancelled.
    int32_t result = MSF_DIALOG_CANCELLED;
    const MSF_ERRCODE code = call<MSF_UI_FN>(MSF_EXPORT_UI, index(), &result);
    scope.rethrow_kept();
    if (code != MSF_OK || result < MSF_DIALOG_CANCELLED || result > MSF_DIALOG_NO_RUN) {
        throw_plugin_error("MesaformPlugin_UI() failed");
    }
    return result;
}

void plugin::run(doc_state& state, quorin::progress_reporter* progress) {
    host_call_scope scope(&state, progress, *this);
    const double start = quorin::seconds_since_start();
    const MSF_ERRCODE result = call<MSF_RUN_FN>(MSF_EXPORT_RUN, index());
    scope.rethrow_kept();
    if (result != MSF_OK) throw_plugin_error("MesaformPlugin_Run() failed");
    // Reached only after a successful run; a failed one leaves the earlier time in place.
    last_run_seconds = static_cast<float>(quorin::seconds_since_start() - start);
}

void plugin::init_settings() {
    host_call_scope scope(nullptr, nullptr, *this);
    // The plug-in fills the block from make_settings_block(), which has to come first; the pointer
    // is null if the size was 0.
    const MSF_ERRCODE result = call<MSF_INIT_SETTINGS_FN>(MSF_EXPORT_INIT_SETTINGS, index(), settings_block);
    scope.rethrow_kept();
    if (result != MSF_OK) throw_plugin_error("MesaformPlugin_InitSettings() failed");
}

int32_t plugin::tool_event(MSF_TOOL_EVENT& event) {
    // Index and time are overwritten at each call; the other fields go to the plug-in as the
    // caller set them.
    event.plugin_index = index();
    event.time = static_cast<float>(quorin::seconds_since_start());
    return call<MSF_TOOL_EVENT_FN>(MSF_EXPORT_TOOL_EVENT, &event);
}

}  // namespace mesaform

namespace mesaform {

// ---- hf_format_plugin ----

hf_format_plugin::~hf_format_plugin() {
    quorin::_free(std::exchange(read_block, nullptr));
    quorin::_free(std::exchange(write_block, nullptr));
}

void hf_format_plugin::query_format() {
    constexpr const char* failure = "plug-in could not be queried";
    // Held across all the questions below, so that the plug-in isn't shut down and initialised
    // again between them.
    const plugin_use use(*this);
    const auto ask = [&](int32_t code) {
        // A code that the plug-in leaves unanswered reads as 0, which for a settings size means no
        // block.
        int32_t answer = 0;
        host_call_scope scope(nullptr, nullptr, *this);
        const MSF_ERRCODE result =
            call<MSF_ABOUT_FN>(MSF_EXPORT_ABOUT, index(), code, &answer, uint32_t{sizeof answer});
        scope.rethrow_kept();
        if (result != MSF_OK) throw_plugin_error(failure);
        return answer;
    };
    const auto block_of = [&](int32_t size) -> void* {
        // Checked before the cast, which would turn a size of -1 into an enormous one.
        if (!is_acceptable_settings_size(size)) throw quorin::string_error{failure};
        return size ? quorin::_calloc(static_cast<std::size_t>(size), 1, "") : nullptr;
    };

    const int32_t answered = ask(MSF_ABOUT_DIRECTION);
    if (answered < MSF_FORMAT_READ_ONLY || answered > MSF_FORMAT_READ_WRITE) throw quorin::string_error{failure};
    direction = answered;
    if (reads()) {
        read_settings_version = ask(MSF_ABOUT_READ_SETTINGS_VERSION);
        read_settings_size = ask(MSF_ABOUT_READ_SETTINGS_SIZE);
        // block_of() runs before the exchange, so a refused size throws while read_block still
        // points to the old block.
        quorin::_free(std::exchange(read_block, block_of(read_settings_size)));
    }
    if (writes()) {
        write_settings_version = ask(MSF_ABOUT_WRITE_SETTINGS_VERSION);
        write_settings_size = ask(MSF_ABOUT_WRITE_SETTINGS_SIZE);
        quorin::_free(std::exchange(write_block, block_of(write_settings_size)));
    }
}

// The common path of the session functions below. The plug-in's index is put in front of the
// arguments, and `failure` is the text thrown if the returned code isn't MSF_OK.
template <class Function, class... Arguments>
void hf_format_plugin::call_session(const char* name, const char* failure, Arguments... arguments) {
    host_call_scope scope(nullptr, nullptr, *this);
    const MSF_ERRCODE result = call<Function>(name, index(), arguments...);
    scope.rethrow_kept();
    if (result != MSF_OK) throw_plugin_error(failure);
}

bool hf_format_plugin::ui_read(MSF_HF_SESSION* session) {
    host_call_scope scope(nullptr, nullptr, *this);
    // Preset to 0, so a plug-in that sets nothing counts as not confirmed; only 1 makes the
    // function return true.
    int32_t result = 0;
    const MSF_ERRCODE code = call<MSF_FORMAT_UI_FN>(MSF_EXPORT_UI_READ, index(), session, read_block, &result);
    scope.rethrow_kept();
    if (code != MSF_OK) throw_plugin_error("MesaformPlugin_UI() failed");
    if (result != 0 && result != 1) throw_plugin_error("MesaformPlugin_UI_Read() failed");
    return result == 1;
}

bool hf_format_plugin::ui_write(MSF_HF_SESSION* session) {
    host_call_scope scope(nullptr, nullptr, *this);
    int32_t result = 0;
    const MSF_ERRCODE code = call<MSF_FORMAT_UI_FN>(MSF_EXPORT_UI_WRITE, index(), session, write_block, &result);
    scope.rethrow_kept();
    if (code != MSF_OK || (result != 0 && result != 1)) throw_plugin_error("MesaformPlugin_UI_Write() failed");
    return result == 1;
}

void hf_format_plugin::start_reading(const char* path, void** session_word) {
    // No settings block is passed at the start of a session, only the path and the address that
    // the plug-in may store through.
    call_session<MSF_START_SESSION_FN>(MSF_EXPORT_START_READ_SESSION, "hf_format_plugin::start_reading() failed", path,
                                       session_word);
}

void hf_format_plugin::start_writing(const char* path, void** session_word) {
    call_session<MSF_START_SESSION_FN>(MSF_EXPORT_START_WRITE_SESSION, "hf_format_plugin::start_writing() failed", path,
                                       session_word);
}

void hf_format_plugin::init_settings_reading(MSF_HF_SESSION* session) {
    // read_block comes from query_format(), which has to run first; it stays null for a settings
    // size of 0.
    call_session<MSF_INIT_FORMAT_SETTINGS_FN>(MSF_EXPORT_INIT_READ_SETTINGS,
                                              "hf_format_plugin::init_settings_reading() failed", session, read_block);
}

void hf_format_plugin::init_settings_writing(MSF_HF_SESSION* session) {
    call_session<MSF_INIT_FORMAT_SETTINGS_FN>(MSF_EXPORT_INIT_WRITE_SETTINGS,
                                              "hf_format_plugin::init_settings_writing() failed", session, write_block);
}

void hf_format_plugin::read_header(MSF_HF_SESSION* session) {
    call_session<MSF_HEADER_FN>(MSF_EXPORT_READ_HEADER, "hf_format_plugin::read_header() failed", session, read_block);
}

void hf_format_plugin::write_header(MSF_HF_SESSION* session) {
    call_session<MSF_HEADER_FN>(MSF_EXPORT_WRITE_HEADER, "hf_format_plugin::write_header() failed", session,
                                write_block);
}

void hf_format_plugin::define_next_read(MSF_HF_SESSION* session, MSF_TILE* tile) {
    // Reading takes two exports, this one and the one behind read(); writing makes do with
    // write_next().
    call_session<MSF_TILE_FN>(MSF_EXPORT_DEFINE_NEXT_TILE_READ, "hf_format_plugin::define_next_read() failed", session,
                              tile, read_block);
}

void hf_format_plugin::read(MSF_HF_SESSION* session, MSF_TILE* tile) {
    call_session<MSF_TILE_FN>(MSF_EXPORT_READ_TILE, "hf_format_plugin::read() failed", session, tile, read_block);
}

void hf_format_plugin::write_next(MSF_HF_SESSION* session, MSF_TILE* tile) {
    call_session<MSF_TILE_FN>(MSF_EXPORT_WRITE_NEXT_TILE, "hf_format_plugin::write_next() failed", session, tile,
                              write_block);
}

void hf_format_plugin::stop_reading(MSF_HF_SESSION* session) {
    call_session<MSF_STOP_SESSION_FN>(MSF_EXPORT_STOP_READ_SESSION, "hf_format_plugin::stop_reading() failed", session);
}

void hf_format_plugin::stop_writing(MSF_HF_SESSION* session) {
    call_session<MSF_STOP_SESSION_FN>(MSF_EXPORT_STOP_WRITE_SESSION, "hf_format_plugin::stop_writing() failed",
                                      session);
}

char* hf_format_plugin::describe_settings_reading(char* text, uint32_t length) {
    // `text` needs room for length + 1 bytes, so a length of 255 takes a buffer of 256. Clearing
    // it gives an empty text if the plug-in writes nothing.
    std::memset(text, 0, std::size_t{length} + 1);
    call_session<MSF_DESCRIBE_SETTINGS_FN>(MSF_EXPORT_DESCRIBE_READ_SETTINGS,
                                           "hf_format_plugin::describe_settings_reading() failed", read_block, text,
                                           length);
    text[length] = '\0';
    return text;
}

char* hf_format_plugin::describe_settings_writing(char* text, uint32_t length) {
    std::memset(text, 0, std::size_t{length} + 1);
    call_session<MSF_DESCRIBE_SETTINGS_FN>(MSF_EXPORT_DESCRIBE_WRITE_SETTINGS,
                                           "hf_format_plugin::describe_settings_writing() failed", write_block, text,
                                           length);
    text[length] = '\0';
    // The caller's own buffer, handed back so that the call can stand inside an expression.
    return text;
}

}  // namespace mesaform
