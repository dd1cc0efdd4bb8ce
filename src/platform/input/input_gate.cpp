#include "platform/input/input_gate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "foundation/errors/catch_ladder.h"

namespace quorin {
namespace {

using steady_clock = std::chrono::steady_clock;

// X11 repeats a held key as a release and a press with one timestamp. When the two arrive in different polls, Qt takes
// the release for a real one, so it waits this long for its other half.
constexpr std::chrono::milliseconds repeat_pairing_time{20};

struct held_event {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
    steady_clock::time_point arrival = steady_clock::now();

    QEvent::Type type() const { return event->type(); }
    const QKeyEvent& key() const { return static_cast<const QKeyEvent&>(*event); }
    Qt::MouseButton button() const { return static_cast<const QMouseEvent&>(*event).button(); }

    bool is_key() const { return type() == QEvent::KeyPress || type() == QEvent::KeyRelease; }
    bool is_click() const { return type() == QEvent::MouseButtonPress || type() == QEvent::MouseButtonDblClick; }
    bool is_button() const { return is_click() || type() == QEvent::MouseButtonRelease; }
    bool is_main_button() const { return is_button() && (button() == Qt::LeftButton || button() == Qt::RightButton); }
    bool is_mouse() const { return is_button() || type() == QEvent::MouseMove; }
    bool is_close_request() const { return type() == QEvent::Close || type() == QEvent::Quit; }
    bool is_escape() const { return is_key() && key().key() == Qt::Key_Escape; }
    bool is_escape_press() const { return is_escape() && type() == QEvent::KeyPress; }
    bool is_escape_release() const { return is_escape() && type() == QEvent::KeyRelease && !key().isAutoRepeat(); }
    // What long work that looks at waiting input stops for.
    bool is_interruption() const {
        return type() == QEvent::KeyPress || (is_click() && is_main_button()) || is_close_request();
    }
};

bool on_ui_thread() {
    return qApp && QThread::currentThread() == qApp->thread();
}

// The dialog or menu that has all of the user's input, if there is one.
QWidget* exclusive_widget() {
    QWidget* popup = QApplication::activePopupWidget();
    return popup ? popup : QApplication::activeModalWidget();
}

class input_gate : public QObject {
public:
    static input_gate& instance() {
        static QPointer<input_gate> gate;
        if (!gate) gate = new input_gate;
        return *gate;
    }

    bool is_closed() const { return !closings_.empty(); }

    void close(held_input afterwards) {
        if (!is_closed()) {
            afterwards_ = afterwards;
            polled_ = window_changed_ = false;
        }
        closings_.push_back(exclusive_widget());
    }

    void open() {
        // What was typed since the last look belongs to the same wait. Work too short to look has no wait to clean up.
        if (closings_.size() == 1 && afterwards_ == held_input::drop && polled_) {
            poll();
            drop_all_but_earlier_releases();
        }
        closings_.pop_back();
        if (is_closed()) return;

        for (held_event& held : std::exchange(queue_, {})) {
            if (held.receiver) QCoreApplication::postEvent(held.receiver, held.event.release());
        }
        for (auto& [owner, work] : std::exchange(waiting_work_, {})) {
            if (owner) post(owner, std::move(work));
        }
    }

    void post(QObject* owner, std::function<void()> work) {
        const auto run_or_wait = [this, owner, work = std::move(work)] {
            if (is_closed()) {
                waiting_work_.emplace_back(owner, work);
            } else {
                run_guarded(work);
            }
        };
        QMetaObject::invokeMethod(owner, run_or_wait, Qt::QueuedConnection);
    }

    void poll() {
        if (polling_) return;
        polling_ = polled_ = true;
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
        polling_ = false;
    }

    template <class Test>
    bool holds(Test test) const {
        return std::ranges::any_of(queue_, test);
    }

    template <class Test>
    void discard(Test test) {
        std::erase_if(queue_, [&](const held_event& held) { return std::invoke(test, held); });
    }

    // Only the Escape that stopped the work is taken: the first input that would stop it, and without Shift or Ctrl,
    // which make it a command's key. One that a dialog or menu has the keyboard for is that one's. Its release, and the
    // repeats of a held key, go with it.
    bool take_escape() {
        if (exclusive_widget()) return false;
        const auto first = std::ranges::find_if(queue_, &held_event::is_interruption);
        if (first == queue_.end() || !first->is_escape_press() || first->key().modifiers() != Qt::NoModifier)
            return false;
        auto end = std::ranges::find_if(first, queue_.end(), &held_event::is_escape_release);
        if (end != queue_.end()) ++end;
        queue_.erase(std::remove_if(first, end, std::mem_fn(&held_event::is_escape)), end);
        return true;
    }

    std::optional<key_loop_event> take_key_loop_event() {
        using kind = key_loop_event::kind;
        if (std::exchange(window_changed_, false) || holds(&held_event::is_close_request)) return key_loop_event{};

        while (!queue_.empty()) {
            if (queue_.front().type() == QEvent::KeyRelease) {
                if (front_is_half_of_a_repeat()) {
                    queue_.erase(queue_.begin(), queue_.begin() + 2);
                    continue;
                }
                if (queue_.size() == 1 && steady_clock::now() - queue_.front().arrival < repeat_pairing_time) break;
            }
            const held_event held = std::move(queue_.front());
            queue_.pop_front();
            if (held.is_main_button()) return key_loop_event{};
            if (held.is_key() && !held.key().isAutoRepeat()) {
                return key_loop_event{held.type() == QEvent::KeyPress ? kind::key_down : kind::key_up,
                                      translate_key_message(held.key())};
            }
        }
        return std::nullopt;
    }

private:
    input_gate() : QObject(qApp) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!is_closed()) return false;
        const QWidget* exclusive = exclusive_widget();
        if (exclusive && exclusive != closings_.back()) return false;

        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove:
            case QEvent::Wheel: hold(receiver, *event); return true;
            // Accepting makes the shortcut an ordinary key press, which is then held.
            case QEvent::ShortcutOverride: event->accept(); return true;
            case QEvent::ContextMenu:
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop: event->ignore(); return true;
            // Outside a poll it is the work itself that closes a window.
            case QEvent::Close:
            case QEvent::Quit:
                if (!polling_) return false;
                hold(receiver, *event);
                event->ignore();
                return true;
            // A timer whose event is swallowed keeps running, so even a single shot comes again.
            case QEvent::Timer: return polling_;
            case QEvent::FocusOut:
            case QEvent::Move:
            case QEvent::Resize: window_changed_ |= receiver->isWindowType(); return false;
            default: return false;
        }
    }

    void hold(QObject* receiver, const QEvent& event) {
        const bool follows_a_move =
            !queue_.empty() && queue_.back().type() == QEvent::MouseMove && queue_.back().receiver == receiver;
        if (event.type() == QEvent::MouseMove && follows_a_move) queue_.pop_back();
        queue_.push_back({receiver, std::unique_ptr<QEvent>(event.clone())});
    }

    bool front_is_half_of_a_repeat() const {
        if (queue_.size() < 2 || queue_[1].type() != QEvent::KeyPress) return false;
        const QKeyEvent& release = queue_[0].key();
        const QKeyEvent& press = queue_[1].key();
        return press.key() == release.key() && press.timestamp() == release.timestamp();
    }

    // A widget that saw the press must see the release, or its drag would never end.
    void drop_all_but_earlier_releases() {
        std::set<int> keys_down;
        Qt::MouseButtons buttons_down;
        for (held_event& held : std::exchange(queue_, {})) {
            if (held.type() == QEvent::KeyPress && !held.key().isAutoRepeat()) keys_down.insert(held.key().key());
            if (held.is_click()) buttons_down |= held.button();
            const bool ends_key = held.type() == QEvent::KeyRelease && !held.key().isAutoRepeat() &&
                                  !keys_down.contains(held.key().key());
            const bool ends_drag = held.type() == QEvent::MouseButtonRelease && !buttons_down.testFlag(held.button());
            if (ends_key || ends_drag) queue_.push_back(std::move(held));
        }
    }

    std::vector<QPointer<QWidget>> closings_;  // for each open scope, the exclusive widget when it began
    std::deque<held_event> queue_;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting_work_;
    held_input afterwards_ = held_input::drop;
    bool polling_ = false;
    bool polled_ = false;
    bool window_changed_ = false;
};

// Collects what has arrived, and lets `use` work on the queue before any of it is sent on.
template <class Use>
auto with_fresh_input(Use use) {
    using result = std::invoke_result_t<Use, input_gate&>;
    if (!on_ui_thread()) return result();
    const input_gate_scope scope(held_input::replay);
    input_gate::instance().poll();
    return use(input_gate::instance());
}

}  // namespace

input_gate_scope::input_gate_scope(held_input afterwards) {
    if (on_ui_thread()) input_gate::instance().close(afterwards);
}

input_gate_scope::~input_gate_scope() {
    if (input_gate_closed()) input_gate::instance().open();
}

bool input_gate_closed() {
    return on_ui_thread() && input_gate::instance().is_closed();
}

void post_when_gate_open(QObject* owner, std::function<void()> work) {
    input_gate::instance().post(owner, std::move(work));
}

void pump_events() {
    with_fresh_input([](input_gate&) {});
}

bool escape_pressed() {
    return with_fresh_input([](input_gate& gate) {
        const bool found = gate.holds(&held_event::is_escape_press);
        gate.discard(&held_event::is_key);
        return found;
    });
}

bool take_escape() {
    return with_fresh_input([](input_gate& gate) { return gate.take_escape(); });
}

void discard_key_messages() {
    with_fresh_input([](input_gate& gate) { gate.discard(&held_event::is_key); });
}

void discard_mouse_messages() {
    with_fresh_input([](input_gate& gate) { gate.discard(&held_event::is_mouse); });
}

bool input_pending() {
    return with_fresh_input([](input_gate& gate) { return gate.holds(&held_event::is_interruption); });
}

bool command_waiting(const std::function<bool(const QKeyEvent&)>& is_command_key) {
    return with_fresh_input([&](input_gate& gate) {
        return gate.holds([&](const held_event& held) {
            return held.is_close_request() || (held.type() == QEvent::KeyPress && is_command_key(held.key()));
        });
    });
}

std::optional<key_loop_event> take_key_loop_event() {
    return with_fresh_input([](input_gate& gate) { return gate.take_key_loop_event(); });
}

}  // namespace quorin
