#pragma once

#include <functional>
#include <utility>
#include <vector>

// Median wall time in milliseconds of runs of a piece of work, after one warm-up run.
double medianMs(int runs, const std::function<void(int run)>& work);

// The medians of two pieces of work measured in turns, the order switching from run to run, so
// that a machine busy with other work slows both alike; before each run of either comes an
// untimed preparation (a fresh copy of a file, say).
std::pair<double, double> medianPairMs(int runs, const std::function<void(int run)>& prepare,
                                       const std::function<void(int run)>& first,
                                       const std::function<void(int run)>& second);
