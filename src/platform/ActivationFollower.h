#pragma once

#include <QWidget>

#include <functional>

// Calls activated whenever the multiple-document child window that holds window becomes the
// active one, from whenever the window is put into one. Windows call it once, when built.
void followActivation(QWidget* window, const std::function<void()>& activated);
