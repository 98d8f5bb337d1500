#pragma once

#include <functional>
#include <utility>

// Counts the steps of a long loop and tells its progress in whole percent, once each time the
// percentage changes: a walk over 100,000 rows moves the bar a hundred times, not 100,000.
class ProgressSteps {
public:
    ProgressSteps(long total, std::function<void(int)> report)
        : total_(total), report_(std::move(report)) {}

    // One more step is done.
    void step() {
        ++done_;
        const int percent = total_ > 0 ? static_cast<int>(done_ * 100 / total_) : 100;
        if (percent != shown_) {
            shown_ = percent;
            report_(percent);
        }
    }

private:
    long total_;
    long done_ = 0;
    int shown_ = 0;
    std::function<void(int)> report_;
};
