#pragma once

class QWidget;

// Window positions and sizes are designed in twips (1/1440 inch): 15 twips a pixel at 96 dpi,
// fewer on screens of a higher logical resolution.
int twipsToPixels(double twips, const QWidget* widget = nullptr);
double pixelsToTwips(int pixels, const QWidget* widget = nullptr);
