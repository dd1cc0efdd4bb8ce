// While it lives, no file of this process may grow past a limit, and a write that would fails with "File too large",
// as one onto a full disk fails; no root rights and no file system of its own are needed.
//
//     const test::full_disk cramped(100);
//     EXPECT_THROW(save_settings_file(path, section, bytes), quorin::cant_write_file);
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace test {

class full_disk {
public:
    explicit full_disk(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        ignored_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit cramped{limit, before_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &cramped);
    }
    ~full_disk() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, ignored_);
    }
    full_disk(const full_disk&) = delete;
    full_disk& operator=(const full_disk&) = delete;

private:
    rlimit before_{};
    void (*ignored_)(int) = nullptr;
};

}  // namespace test
