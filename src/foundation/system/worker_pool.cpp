/*
 * Runs numbered tasks on threads that are started when a parallel run first needs them and kept
 * until the program ends. The caller publishes the task and its count under mutex_, then takes
 * tasks alongside the workers. Raising next_ hands out an index, and running_ shows when the last
 * task has ended. pool_taken lets one run at a time have the pool.
 */
#include "foundation/system/worker_pool.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace quorin {
namespace {

class worker_pool {
public:
    ~worker_pool() {
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
        }
        work_arrived_.notify_all();
        for (std::thread& worker : workers_) worker.join();
    }

    void run(int count, const std::function<void(int)>& task) {
        hire(count - 1);
        std::unique_lock lock(mutex_);
        task_ = &task;
        count_ = count;
        next_ = 1;
        lock.unlock();
        for (int i = 1; i < count; ++i) work_arrived_.notify_one();

        task(0);

        // On a busy machine it is quicker to do a task here than to wait for its worker to wake.
        lock.lock();
        do_waiting_tasks(lock);
        // Nothing is left to hand out here, but workers may still be inside the task, which
        // belongs to the caller and must outlive their use of it.
        work_ended_.wait(lock, [this] { return running_ == 0; });
    }

private:
    void hire(int wanted) {
        try {
            while (std::ssize(workers_) < wanted) workers_.emplace_back([this] { serve(); });
        } catch (const std::exception&) {
            // The threads that we have will share the tasks.
        }
    }

    void serve() {
        std::unique_lock lock(mutex_);
        while (!closing_) {
            do_waiting_tasks(lock);
            work_arrived_.wait(lock, [this] { return closing_ || next_ < count_; });
        }
    }

    void do_waiting_tasks(std::unique_lock<std::mutex>& lock) {
        while (next_ < count_) {
            const int index = next_++;
            // Counted under the same lock that takes the index, so the wait in run cannot miss a
            // task that is taken but not yet started.
            ++running_;
            lock.unlock();
            (*task_)(index);
            lock.lock();
            if (--running_ == 0) work_ended_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable work_arrived_;
    std::condition_variable work_ended_;
    std::vector<std::thread> workers_;
    const std::function<void(int)>* task_ = nullptr;
    int count_ = 0;
    int next_ = 0;
    int running_ = 0;
    bool closing_ = false;
};

std::atomic<bool> pool_taken = false;

}  // namespace

void run_on_worker_pool(int count, const std::function<void(int)>& task) {
    // A count of 1 or less does not touch the flag. A nested run finds it set by the outer one and
    // leaves it set.
    if (count <= 1 || pool_taken.exchange(true)) {
        for (int i = 0; i < count; ++i) task(i);
        return;
    }
    static worker_pool pool;
    pool.run(count, task);
    pool_taken = false;
}

bool worker_pool_is_busy() {
    return pool_taken;
}

}  // namespace quorin
