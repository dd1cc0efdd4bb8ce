#include "foundation/objects/notifier.h"

#include <algorithm>
#include <cstddef>

namespace quorin {

void notifier::add_listener(listener* watcher) {
    if (std::ranges::find(listeners_, watcher) == listeners_.end()) listeners_.push_back(watcher);
}

void notifier::remove_listener(listener* watcher) {
    std::erase(listeners_, watcher);
}

void notifier::notify_code(int code, void* param) const {
    // By index and over the live list: a listener may add others, or destroy them.
    for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->on_notify(code, param);
}

}  // namespace quorin
