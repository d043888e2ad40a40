// Draws a record's picture in a scrolled label, fitted to the window or at
// its actual size: shared by the two picture windows.
#pragma once

class QImage;
class QLabel;
class QScrollArea;

// Shows `image` (none when null) in `label`, which `scroll` holds; `fit`
// stretches it over the visible area, else the label takes the picture's size.
void drawPictureIn(QScrollArea* scroll, QLabel* label, const QImage& image, bool fit);
