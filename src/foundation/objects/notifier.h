// Change notification: an object tells those who watch it that something has happened.
#pragma once

#include <cstdint>
#include <vector>

namespace quorin {

class listener {
public:
    virtual ~listener() = default;

    // Each notifying class chooses its own codes, and what the parameter of each one means.
    virtual void on_notify(int /*code*/, void* /*param*/) {}
};

// Does not own its listeners: each one removes itself before it is destroyed. For the UI thread only.
class notifier {
public:
    notifier() = default;

    // Listeners watch an object, not its value: a copy starts with none, and an assignment keeps those there are.
    notifier(const notifier&) noexcept {}
    notifier& operator=(const notifier&) noexcept { return *this; }

    void add_listener(listener* watcher);
    void remove_listener(listener* watcher);
    void remove_all_listeners() { listeners_.clear(); }

    // Calls the listeners in the order in which they were added. One that is added meanwhile is called too; one that
    // removes itself makes its successor miss this event.
    void notify(int code, void* param = nullptr) const;

private:
    std::vector<listener*> listeners_;
};

// For the events whose parameter is a number.
inline void* number_as_param(std::intptr_t number) {
    return reinterpret_cast<void*>(number);
}

inline std::intptr_t param_as_number(void* param) {
    return reinterpret_cast<std::intptr_t>(param);
}

}  // namespace quorin
