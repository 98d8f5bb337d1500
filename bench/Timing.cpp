#include "Timing.h"

#include <QElapsedTimer>

#include <algorithm>

double medianMs(int runs, const std::function<void(int run)>& work) {
    return medianMs(
        runs, [](int) {}, work);
}

double medianMs(int runs, const std::function<void(int run)>& prepare,
                const std::function<void(int run)>& work) {
    prepare(-1);
    work(-1);
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        prepare(run);
        QElapsedTimer timer;
        timer.start();
        work(run);
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
