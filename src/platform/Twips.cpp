#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {

double logicalDpi(const QWidget* widget) {
    if (widget != nullptr)
        return widget->logicalDpiX();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
}

} // namespace

int twipsToPixels(double twips, const QWidget* widget) {
    return static_cast<int>(std::lround(twips * logicalDpi(widget) / 1440.0));
}

double pixelsToTwips(int pixels, const QWidget* widget) {
    return pixels * 1440.0 / logicalDpi(widget);
}
