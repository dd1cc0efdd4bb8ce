// One run of progress for work that is done in stages, each of which reports from 0 to 1.
#pragma once

#include "foundation/progress_reporter.h"

namespace quorin {

class staged_chained_progress_reporter : public progress_reporter {
public:
    // The stages have equal shares. `chained` may be null.
    staged_chained_progress_reporter(int stage_count, progress_reporter* chained)
        : stage_count_(stage_count), chained_(chained) {}

    void next_stage() { ++stage_; }

    void report(float fraction) override {
        report_progress(chained_, (static_cast<float>(stage_) + fraction) / static_cast<float>(stage_count_));
    }

private:
    int stage_ = 0;
    int stage_count_;
    progress_reporter* chained_;
};

}  // namespace quorin
