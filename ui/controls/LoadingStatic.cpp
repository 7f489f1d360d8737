/*
 * Shows a cycling loading picture, optionally with a caption, stepped by a Qt timer. StartTimer
 * registers a timer whose events call Tick, which advances the counter and repaints. paintEvent
 * derives the frame from the counter, so the picture changes only through Tick. Once the counter
 * reaches kMaxTicks the timer stops, and StartTimer starts nothing until Reset.
 */
#include "ui/controls/LoadingStatic.h"

#include "ui/controls/ControlStyle.h"
#include "ui/controls/MemDC.h"
#include "ui/controls/ResourceIds.h"
#include "ui/controls/ResourceImages.h"

#include <QAccessible>
#include <QTimerEvent>

using namespace ControlStyle;

CLoadingStatic::CLoadingStatic(QWidget* parent, const QString& text) : QWidget(parent) {
    SetText(text);
    setProperty("skarvelRole", static_cast<int>(QAccessible::Animation));
    // Decode the frames now, so the first ticks do not stutter.
    for (int i = 0; i < kLoadingFrameCount; ++i)
        ResourceImages::ForWidget(IDB_LOADING_1 + i, this,
                                  ResourceImages::LogicalSize(IDB_LOADING_1 + i));
}

void CLoadingStatic::SetText(const QString& text) {
    text_ = text;
    setAccessibleName(text);
    update();
}

void CLoadingStatic::StartTimer(int intervalMs) {
    StopTimer();
    // Stopping first means a restart never leaves two timers running.
    if (counter_ < kMaxTicks)
        timerId_ = startTimer(intervalMs);
}

void CLoadingStatic::StopTimer() {
    // Zero marks "no timer", which Running reads.
    if (timerId_)
        killTimer(timerId_);
    timerId_ = 0;
}

void CLoadingStatic::Tick() {
    if (counter_ >= kMaxTicks) {
        StopTimer();
        return;
    }
    ++counter_;
    update();
    // Stops right after the last tick, so no further timer events arrive.
    if (counter_ >= kMaxTicks)
        StopTimer();
}

void CLoadingStatic::timerEvent(QTimerEvent* e) {
    // Only this control's own timer id advances the animation.
    if (e->timerId() == timerId_)
        Tick();
}

void CLoadingStatic::paintEvent(QPaintEvent*) {
    CMemDC dc(this);
    QPainter& p = dc.Painter();
    const int id = IDB_LOADING_1 + Frame();
    QSize s = ResourceImages::LogicalSize(id);
    // A picture with no known size is drawn as a square of the control's height, and every picture
    // is capped to that square.
    if (!s.isValid())
        s = QSize(height(), height());
    s = s.boundedTo(QSize(height(), height()));
    if (text_.isEmpty()) {
        p.drawPixmap(QPointF((width() - s.width()) / 2.0, (height() - s.height()) / 2.0),
                     ResourceImages::ForWidget(id, this, s));
        return;
    }
    p.fillRect(rect(), Qt::white);
    const QFont f = ControlFont(14);
    const QFontMetricsF fm(f);
    // The caption keeps its natural width unless it would overflow the room beside the picture and
    // the 10-pixel gap; then it is elided.
    const qreal textWidth = std::min<qreal>(fm.horizontalAdvance(text_), width() - s.width() - 10);
    // Picture, gap and caption are centred as one group: width 300, picture 32 and text 100 give x
    // = (300-32-10-100)/2 = 79, so the text starts at 121.
    const qreal x = (width() - s.width() - 10 - textWidth) / 2;
    p.drawPixmap(QPointF(x, (height() - s.height()) / 2.0), ResourceImages::ForWidget(id, this, s));
    p.setFont(f);
    p.setPen(QColor::fromRgba(kThemeBlue));
    p.drawText(QRectF(x + s.width() + 10, 0, textWidth, height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               fm.elidedText(text_, Qt::ElideRight, textWidth));
}
