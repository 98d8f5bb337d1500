#include "Timing.h"

#include <QElapsedTimer>

#include <algorithm>

double medianMs(int runs, const std::function<void(int run)>& work) {
    work(-1);
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work(run);
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
