#include "Timing.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double timeMs(const std::function<void(int run)>& work, int run) {
    QElapsedTimer timer;
    timer.start();
    work(run);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

double medianMs(int runs, const std::function<void(int run)>& work) {
    work(-1);
    std::vector<double> times;
    for (int run = 0; run < runs; ++run)
        times.push_back(timeMs(work, run));
    return median(times);
}

std::pair<double, double> medianPairMs(int runs, const std::function<void(int run)>& prepare,
                                       const std::function<void(int run)>& first,
                                       const std::function<void(int run)>& second) {
    std::vector<double> firstTimes;
    std::vector<double> secondTimes;
    // Run -1 warms both up and is not counted.
    for (int run = -1; run < runs; ++run) {
        const bool firstGoesFirst = run % 2 == 0;
        for (const bool isFirst : {firstGoesFirst, !firstGoesFirst}) {
            prepare(run);
            const double ms = timeMs(isFirst ? first : second, run);
            if (run >= 0)
                (isFirst ? firstTimes : secondTimes).push_back(ms);
        }
    }
    return {median(firstTimes), median(secondTimes)};
}
