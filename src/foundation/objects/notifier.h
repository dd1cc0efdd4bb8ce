// Change notification: an object tells those who watch it that something has happened.
//
// A notifying class names its events once, as an enum class in its own header (`heightfield_event`, say), and says
// there what each one's parameter is. The code that travels is the enumerator's value, so that one listener can hear
// several kinds of object in one switch, whose cases name the events:
//
//     case event_code(heightfield_event::changed): ...
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace quorin {

template <class Event>
concept notification_event =
    std::is_enum_v<Event> && !std::is_convertible_v<Event, int> && std::same_as<std::underlying_type_t<Event>, int>;

template <notification_event Event>
constexpr int event_code(Event event) {
    return static_cast<int>(event);
}

class listener {
public:
    virtual ~listener() = default;

    // The code is an `event_code` of the sender's events, and the sender says what the parameter means.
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
    template <notification_event Event>
    void notify(Event event, void* param = nullptr) const {
        notify_code(event_code(event), param);
    }

protected:
    // For a sender whose codes its owner chooses, as a toolbar's are.
    void notify_code(int code, void* param = nullptr) const;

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
