/*
 * Covers the program's life around the start-up steps: the named objects that plug-ins look up,
 * the files opened once the program is idle, and the shutdown. The app listens to the shared
 * bitmaps and to the idle notifier, and on_notify tells their events apart by code. Files wait for
 * the first idle pass after a successful start. The destructor takes back the pointers to the app
 * that construction and start-up gave out.
 */
#include "app/app.h"

#include "app/files/file_commands.h"
#include "app/frames/app_window.h"
#include "app/help/help_commands.h"
#include "app/identity/splash_window.h"
#include "app/startup/app_globals.h"
#include "document/doc.h"
#include "document/open_documents.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "images/textures/shared_bitmap_system.h"
#include "pluginhost/services/host_binding.h"
#include "render/targets/renderer_info.h"
#include "settings/user_elevs.h"
#include "ui/idle.h"
#include "views/view.h"

namespace mesaform {
namespace {

// Handed to reload() as its callback. A document's view that is not a `view` makes the cast null
// and is passed over.
void replace_bitmap_in_all_views(const quorin::bitmap* old, quorin::bitmap* replacement) {
    for (doc* document : open_documents()) {
        for (doc_view* each : document->views()) {
            if (auto* shown = dynamic_cast<view*>(each)) shown->replace_bitmap(old, replacement);
        }
    }
}

}  // namespace

// Without an active document this throws instead of returning null, with another exception than
// for an unknown name.
quorin::generic_object* documents::find_child(std::string_view name) {
    if (name != "current") throw quorin::invalid_argument();
    if (!get_active_document()) throw quorin::null_pointer_argument();
    return get_active_document();
}

// Plug-ins find the program's objects from here, by paths such as "/docs/current/coordsys".
app::app(std::span<const std::string> arguments) : command_line_(arguments) {
    host().object_root = this;
}

// After ExitInstance the window is already gone and the reset does nothing. The identity pointer
// must be cleared here, because it points to the member identity_, which is destroyed next.
app::~app() {
    host().object_root = nullptr;
    window_.reset();
    quorin::idle_notifier().remove_listener(this);
    quorin::shared_bitmaps().remove_listener(this);
    set_app_identity(nullptr);
}

// The window goes before the globals that it may use. The exchange lets shutdown run once at most,
// and not after a start that failed or was handed over.
void app::ExitInstance() {
    window_.reset();
    if (std::exchange(started_, false)) app_globals::shutdown();
}

// Answers the first name of a path: for "/docs/current/coordsys" this gives `documents_`, which in
// turn gives the active document for "current".
quorin::generic_object* app::find_child(std::string_view name) {
    if (name == "docs") return &documents_;
    if (name == "userheights") return &user_elevations();
    if (name == "rendererinfo") return &scene_description();
    throw quorin::invalid_argument();
}

quorin::property_value app::get_property(std::string_view) const {
    throw quorin::invalid_argument();
}

// The exchange comes last in its condition on purpose: a pass before started_ is set does not use
// up the first idle. After that the flag stays true, even if on_first_idle throws.
void app::on_notify(int code, void* param) {
    if (code == quorin::event_code(quorin::shared_bitmap_event::source_changed)) {
        quorin::shared_bitmaps().reload(*static_cast<quorin::bitmap_change*>(param), replace_bitmap_in_all_views);
    } else if (code == quorin::event_code(quorin::idle_event::pass) && started_ &&
               !std::exchange(has_been_idle_, true)) {
        on_first_idle();
    }
}

// Files handed over by later starts during start-up have waited for the window, and open after our own.
void app::on_first_idle() {
    open_files(command_line_);
    single_instance_.hand_arguments_to([this](const auto& arguments) { open_files(command_line_info(arguments)); });
    if (command_line_.show_tip) show_tip_at_startup();
}

// A guard for each file, so that an error in one is handled before the next is tried.
void app::open_files(const command_line_info& command_line) {
    for (const std::string& file : command_line.files_to_open) {
        quorin::run_guarded([&] { open_document_file(*window_, file); });
    }
}

}  // namespace mesaform
