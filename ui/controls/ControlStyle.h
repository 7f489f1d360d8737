// What the drawn controls share: the palette, the font rule and the keyboard focus ring.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

namespace ControlStyle {

// ARGB values the pages hand to the controls.
constexpr QRgb kThemeBlue = 0xFF2AA9D1;
constexpr QRgb kTextGrey = 0xFF636566;
constexpr QRgb kNoteText = 0xFF555555;
constexpr QRgb kBodyText = 0xFF484848;
constexpr QRgb kNoteBox = 0xFFE6E6E6;
constexpr QRgb kMarkerRed = 0xFFDF040F;
constexpr QRgb kDotGrey = 0xFFC4C4C4;
constexpr QRgb kFrameGrey = 0xFFC0C0C0;
constexpr QRgb kVersionGrey = 0xFF7F7F7F;
constexpr QRgb kHoverTint = 0xFFE9F6FB; // rows and icon buttons under the mouse
constexpr QRgb kGradientTop = 0xFF338BC2;
constexpr QRgb kGradientBottom = 0xFF00588F;

// The control font: the designed face (normally "Verdana") when it is installed, else "Arial",
// else the platform's default face; with the far-east flag a face that shows Chinese and
// Japanese, chosen for the current language. Sizes are in pixels.
QFont ControlFont(int pixelSize, bool bold = false, bool farEast = false,
                  const QString& designedFace = QStringLiteral("Verdana"));

// Traditional Chinese, Simplified Chinese and Japanese (indices 4, 5, 21) need the far-east face.
bool IsFarEastLanguage(int language);
// The same for the current language.
bool FarEastNow();

// True when `w` has the focus and the person is using the keyboard (the last input was a key,
// not the mouse); controls then draw their hover look and a focus ring.
bool ShowsFocus(const QWidget* w);

// Draws the focus ring just inside `r`.
void DrawFocusRing(QPainter& p, const QRectF& r, qreal radius = 4.0);

// Starts watching input for ShowsFocus; every control calls this once when it is built.
void WatchInput();

} // namespace ControlStyle
