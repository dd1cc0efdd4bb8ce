// What a form shares with all its groups, rows and pages.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/forms/form_item.h"

namespace quorin {

struct form_state {
    void load();
    // Throws `form_refusal`, or whatever else a check throws, with every variable as it was.
    void save();
    void refresh();
    std::string log_text() const;

    QWidget* host = nullptr;
    std::vector<std::unique_ptr<form_item>> items;  // in the order of their declaration
    std::vector<form_item::reaction> on_load;
    std::vector<form_item::reaction> on_refresh;
    std::vector<form_item::reaction> on_save;
    std::vector<std::function<std::string()>> log_lines;
    bool is_loaded = false;
    bool is_quiet = false;
    bool is_refreshing = false;
    bool wants_room = false;
    QObject connections;
};

}  // namespace quorin
