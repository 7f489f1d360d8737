/*
 * Keeps the application-wide keyboard-or-mouse mode that ShowsFocus reads, and builds the control
 * font. The face chosen for each combination of far-east flag, language and designed face is
 * stored, so the installed families are scanned only once per combination.
 */
#include "ui/controls/ControlStyle.h"

#include "core/lang/LanguageTables.h"
#include "core/platform/FontChoice.h"
#include "ui/controls/AccessibleFactory.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QWidget>

namespace ControlStyle {
namespace {
// The mode starts off, so no focus ring is drawn until a key is pressed.
bool g_keyboardMode = false;

// Watches the whole application: a key press switches the focus look on, a mouse press off.
class InputWatcher : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(e)->key();
            // Modifier keys alone are often pressed with the mouse (shift-click); ignore them.
            if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt &&
                key != Qt::Key_Meta)
                SetMode(true);
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            SetMode(false);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Only the focus widget is repainted, because only it can be drawing a ring.
    static void SetMode(bool keyboard) {
        if (g_keyboardMode == keyboard)
            return;
        g_keyboardMode = keyboard;
        if (QWidget* w = QApplication::focusWidget())
            w->update();
    }
};

QString ResolvedFace(bool farEast, int language, const QString& designed) {
    // The memo lasts for the whole program. Its key joins the flag, the language and the designed
    // face.
    static QHash<QString, QString> memo;
    const QString key = QStringLiteral("%1|%2|%3").arg(farEast).arg(language).arg(designed);
    auto it = memo.constFind(key);
    if (it != memo.constEnd())
        return *it;
    std::vector<std::string> installed;
    for (const QString& family : QFontDatabase::families())
        installed.push_back(family.toStdString());
    const std::string designedUtf8 = designed.toStdString();
    const QString face = QString::fromStdString(
        ChooseFontFace(installed, WantedFontFaces(farEast, language, designedUtf8)));
    memo.insert(key, face);
    return face;
}
} // namespace

QFont ControlFont(int pixelSize, bool bold, bool farEast, const QString& designedFace) {
    // Outside far-east mode the language is fixed at 0, so those fonts share one memo entry per
    // designed face whatever the current language is.
    const int language = farEast ? CurrentLanguage() : 0;
    const QString face = ResolvedFace(farEast, language, designedFace);
    // An empty face from the chooser falls back to the application's font.
    QFont f = face.isEmpty() ? QApplication::font() : QFont(face);
    // A size of zero or less becomes 14 pixels.
    f.setPixelSize(pixelSize > 0 ? pixelSize : 14);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

bool IsFarEastLanguage(int language) {
    return language == 4 || language == 5 || language == 21;
}

bool FarEastNow() {
    return IsFarEastLanguage(CurrentLanguage());
}

bool ShowsFocus(const QWidget* w) {
    return g_keyboardMode && w && w->hasFocus();
}

void DrawFocusRing(QPainter& p, const QRectF& r, qreal radius) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // A white inner line keeps the ring visible on blue buttons and on white surfaces alike.
    p.setPen(QPen(QColor(255, 255, 255, 230), 1.0));
    p.drawRoundedRect(r.adjusted(2.5, 2.5, -2.5, -2.5), radius, radius);
    p.setPen(QPen(QColor::fromRgb(0xFF17799A), 2.0));
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
    p.restore();
}

void WatchInput() {
    // The watcher is created once and parented to qApp, so it is deleted along with the
    // application. A call made before qApp exists does nothing and leaves a later call to install
    // the watcher.
    static InputWatcher* watcher = nullptr;
    if (!watcher && qApp) {
        watcher = new InputWatcher;
        watcher->setParent(qApp);
        qApp->installEventFilter(watcher);
        // The accessibility factory is installed together with the watcher, on the first call
        // only.
        AccessibleFactory::Install();
    }
}

} // namespace ControlStyle
