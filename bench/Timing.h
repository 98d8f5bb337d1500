#pragma once

#include <functional>
#include <vector>

// Median wall time in milliseconds of runs of a piece of work, after one warm-up run.
double medianMs(int runs, const std::function<void(int run)>& work);
