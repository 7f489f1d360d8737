// Checks of a rendered surface at the screen's scale, for the screenshot tool's --report:
// pictures that are not drawn at the device pixel ratio (an upscaled bitmap looks blurry), and
// text boxes whose text does not fit (cut off, shortened with an ellipsis or shrunk).
// Each finding is one line: "<kind> <class>@<x>,<y> <what>".
#pragma once

#include <QStringList>

class QWidget;

namespace ScaleReport {

// Every CImageBox and every plain picture button (no caption) under `root` is compared, pixel
// for pixel, with its artwork rendered straight at the widget's device pixel ratio; a label's
// picture must carry the widget's ratio.
QStringList BlurryPictures(QWidget* root);

// Every drawn label and every button caption under `root`: a label is drawn once at its own
// size and once in a box 400 pixels taller (and, for a one-line text, 400 wider); when the ink
// differs, its text did not fit. A caption is measured against the button's width.
QStringList ClippedTexts(QWidget* root);

} // namespace ScaleReport
