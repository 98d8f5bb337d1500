#pragma once

#include <functional>
#include <vector>

// Median wall time in milliseconds of runs of a piece of work, after one warm-up run.
double medianMs(int runs, const std::function<void(int run)>& work);
// The same, with an untimed preparation before each run (a fresh copy of a file, say).
double medianMs(int runs, const std::function<void(int run)>& prepare,
                const std::function<void(int run)>& work);
