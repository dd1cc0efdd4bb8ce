// No exception may pass through Qt. What a handler throws is caught at the border and relayed: to the innermost running
// dialog, which closes and throws it again on our side, or else to the catch ladder.
#pragma once

#include <exception>
#include <utility>

class QDialog;

namespace quorin {

// Call it inside a catch block.
void relay_current_exception() noexcept;

// Wraps a function for a signal or a timer: connect(button, &QPushButton::clicked, relayed([this] { ... })).
template <class Work>
auto relayed(Work work) {
    return [work = std::move(work)]() mutable {
        try {
            work();
        } catch (...) {
            relay_current_exception();
        }
    };
}

// Runs the dialog modally and returns its result, or throws the first exception that was relayed meanwhile.
int exec_relaying(QDialog& dialog);

// While it lives, relayed exceptions end `dialog` and are kept for `rethrow`.
class exception_trap {
public:
    explicit exception_trap(QDialog& dialog);
    ~exception_trap();
    exception_trap(const exception_trap&) = delete;
    exception_trap& operator=(const exception_trap&) = delete;

    void rethrow() const;

private:
    friend void relay_current_exception() noexcept;

    QDialog& dialog_;
    exception_trap* outer_;
    std::exception_ptr caught_;
};

}  // namespace quorin
