// The sleeping threads behind strips.h, which is what everything else should use.
#pragma once

#include <functional>

namespace quorin {

// Calls task(0) on this thread and task(1) to task(count - 1) on whichever is free, and returns when all have ended.
// If the workers are taken, as in a nested run, this thread does the tasks one after another. No task may throw.
void run_on_worker_pool(int count, const std::function<void(int)>& task);

bool worker_pool_is_busy();

}  // namespace quorin
