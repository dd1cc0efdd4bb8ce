// The program: it starts up step by step, each with its lines in the start-up log, and shuts down again.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "app/identity/app_identity.h"
#include "app/startup/command_line_info.h"
#include "foundation/logging/logging_file.h"
#include "foundation/objects/generic_object.h"
#include "foundation/objects/notifier.h"
#include "platform/desktop/single_instance.h"

namespace mesaform {

class app_window;
class splash_window;

// The named object "docs". Its one child, "current", is the active document.
class documents : public quorin::generic_object {
public:
    generic_object* find_child(std::string_view name) override;
};

class app : public quorin::generic_object, private quorin::listener {
public:
    enum class start { running, failed, handed_over };

    // `arguments` are without the program's path.
    explicit app(std::span<const std::string> arguments);
    ~app() override;

    // Up to an open, empty main window. A failure is logged and shown.
    start InitInstance();

    // After a failed start nothing is written.
    void ExitInstance();

    app_window& window() const { return *window_; }

    // The children are "docs", "userheights" and "rendererinfo". All else throws invalid_argument.
    generic_object* find_child(std::string_view name) override;
    quorin::property_value get_property(std::string_view name) const override;

private:
    start start_up();
    void find_resources();
    bool claim_single_instance();
    void start_services();
    void create_main_window();
    void show_main_window();
    void finish_log();
    void report_startup_error(std::string_view text);

    void on_notify(int code, void* param) override;
    void on_first_idle();
    void open_files(const command_line_info& command_line);

    command_line_info command_line_;
    app_identity identity_;
    quorin::logging_file log_;  // open during start-up only
    double start_time_ = 0;
    quorin::single_instance single_instance_;
    documents documents_;
    std::unique_ptr<splash_window> splash_;
    std::unique_ptr<app_window> window_;
    bool started_ = false;
    bool has_been_idle_ = false;
};

}  // namespace mesaform
