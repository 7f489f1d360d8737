/*
 * Shows a modal waiting panel over its owner page and runs a nested loop until a timer ends it.
 * Exec shows the panel, starts the kTickMs timer, records itself in g_running and blocks in run_.
 * Each tick advances the spinner and refreshes the caption every third time. At the tick limit, or
 * when keepOpen_ answers false, the tick stops the timer and ends run_ with IDOK. RefreshCaption
 * copies the caption and the worker-written atomics into the shown fields, and paintEvent draws
 * only those copies.
 */
#include "ui/controls/WaitingPage.h"

#include <algorithm>
#include <vector>

#include "core/wizard/Messages.h"
#include "ui/app/UiText.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ResourceIds.h"
#include "ui/controls/ResourceImages.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QTimerEvent>

using namespace ControlStyle;

namespace {
constexpr int kCardWidth = 480;
constexpr int kCardHeight = 120;
} // namespace

// The panel takes the owner's rect only here, at construction, and starts hidden. Strong focus
// lets Exec give it the keyboard, so keys stop at the panel instead of reaching the page.
CWaitingPage::CWaitingPage(QWidget* owner, std::function<bool()> keepOpen, int tickLimit)
    : QWidget(owner), keepOpen_(std::move(keepOpen)), limit_(tickLimit) {
    WatchInput();
    if (owner)
        setGeometry(owner->rect());
    setFocusPolicy(Qt::StrongFocus);
    setProperty("skarvelRole", static_cast<int>(QAccessible::Animation));
    hide();
}

// A null flag makes the test answer false, so the first Tick ends the run. A non-null flag keeps
// the panel open while it reads true.
CWaitingPage::CWaitingPage(QWidget* owner, const std::atomic<bool>* keepOpen, int tickLimit)
    : CWaitingPage(
          owner, [keepOpen] { return keepOpen && keepOpen->load(std::memory_order_acquire); },
          tickLimit) {}

// Any non-zero value counts as open; a null pointer ends the run as above.
CWaitingPage::CWaitingPage(QWidget* owner, const std::atomic<int>* keepOpen, int tickLimit)
    : CWaitingPage(
          owner, [keepOpen] { return keepOpen && keepOpen->load(std::memory_order_acquire) != 0; },
          tickLimit) {}

void CWaitingPage::SetCaption(const QString& caption) {
    caption_ = caption;
    RefreshCaption();
}

void CWaitingPage::SetCaptionMode(CaptionMode mode) {
    mode_ = mode;
    RefreshCaption();
}

void CWaitingPage::SetBayProgress(const std::atomic<int>* bay, const std::atomic<int>* progress) {
    bay_ = bay;
    progress_ = progress;
    RefreshCaption();
}

void CWaitingPage::RefreshCaption() {
    QString text = caption_;
    if (mode_ == CheckingCaption) {
        text = UiText("hddformat_08", "Getting HDD Information, Please wait");
        // The table's own text may already end in dots; never show six of them.
        if (!text.endsWith(QLatin1String("...")) && !text.endsWith(QChar(0x2026)))
            text += QStringLiteral("...");
    }
    // Snapshots the atomics with acquire loads; a null pointer gives -1, which paintEvent reads as
    // no bay or no progress. Progress is clamped, so 130 shows as 100 and -5 as 0.
    shownBay_ = bay_ ? bay_->load(std::memory_order_acquire) : -1;
    shownProgress_ =
        progress_ ? std::clamp(progress_->load(std::memory_order_acquire), 0, 100) : -1;
    // The accessible name is set only when the text changes, not on every periodic refresh.
    if (text != shown_) {
        shown_ = text;
        setAccessibleName(text);
    }
    update();
}

QRect CWaitingPage::Card() const {
    // The card keeps the designed top-left; its width stays inside the page.
    const int w = std::min(kCardWidth, std::max(200, width() - 2 * kCardOffset.x()));
    return QRect(kCardOffset, QSize(w, kCardHeight));
}

void CWaitingPage::ShowStill() {
    RefreshCaption();
    show();
    raise();
}

namespace {
std::vector<const CWaitingPage*> g_running; // innermost last
} // namespace

QString CWaitingPage::RunningWork() {
    if (g_running.empty())
        return {};
    const CWaitingPage* p = g_running.back();
    // Falls back to caption_, not the displayed text, so in checking mode with no work set this
    // can be empty.
    return p->work_.isEmpty() ? p->caption_ : p->work_;
}

int CWaitingPage::Exec() {
    ShowStill();
    setFocus(Qt::OtherFocusReason);
    timerId_ = startTimer(kTickMs);
    // Pushed before run_ blocks and removed after it returns, so RunningWork sees this panel
    // exactly while it runs.
    g_running.push_back(this);
    const int result = run_.Exec();
    g_running.erase(std::remove(g_running.begin(), g_running.end(), this), g_running.end());
    hide();
    return result;
}

void CWaitingPage::Tick() {
    frame_ = (frame_ + 1) % kLoadingFrameCount;
    ++ticks_;
    // With kTickMs at 100 the caption and progress refresh every 300 ms, while frames advance
    // every 100 ms.
    if (ticks_ % 3 == 0)
        RefreshCaption();
    update();
    // A limit of 50 ends the run after 5 seconds even if the flag stays set. A limit of 0 or less,
    // or an empty keepOpen_, ends it on the first tick.
    if (ticks_ >= limit_ || !keepOpen_ || !keepOpen_()) {
        if (timerId_)
            killTimer(timerId_);
        timerId_ = 0;
        run_.End(IDOK);
    }
}

void CWaitingPage::timerEvent(QTimerEvent* e) {
    if (e->timerId() == timerId_)
        Tick();
}

// The panel cannot be dismissed: keys and clicks stop here, and Tab stays on it.
void CWaitingPage::keyPressEvent(QKeyEvent* e) {
    e->accept();
}
void CWaitingPage::mousePressEvent(QMouseEvent* e) {
    e->accept();
}
bool CWaitingPage::focusNextPrevChild(bool) {
    return true;
}

void CWaitingPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(255, 255, 255, 110));

    const QRectF card = Card();
    for (int i = 3; i >= 1; --i) { // a soft shadow, a few pixels deep
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 10));
        p.drawRoundedRect(card.adjusted(-i, -i + 2, i, i + 2), 6 + i, 6 + i);
    }
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(0xE3, 0xE7, 0xEA), 1.0));
    p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

    // Relies on the loading images having consecutive ids from IDB_LOADING_1.
    const int frameId = IDB_LOADING_1 + frame_;
    QSize s = ResourceImages::LogicalSize(frameId);
    if (!s.isValid())
        s = QSize(40, 40);
    s = s.boundedTo(QSize(56, 56));
    const QPointF spinner(card.left() + 28, card.center().y() - s.height() / 2.0);
    p.drawPixmap(spinner, ResourceImages::ForWidget(frameId, this, s));

    const qreal textLeft = spinner.x() + s.width() + 20;
    const QRectF textArea(textLeft, card.top(), card.right() - 24 - textLeft, card.height());
    const QFont f = ControlFont(16);
    const QFontMetricsF fm(f);
    p.setFont(f);
    p.setPen(QColor::fromRgba(kThemeBlue));
    const bool withProgress = shownProgress_ >= 0;
    // With progress shown, the caption moves up to leave room for the detail line and bar;
    // otherwise it is centred in the card.
    const qreal captionY = withProgress ? card.top() + 34 : card.center().y() - fm.height() / 2;
    p.drawText(QRectF(textArea.left(), captionY, textArea.width(), fm.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               fm.elidedText(shown_, Qt::ElideRight, textArea.width()));
    if (!withProgress)
        return;
    // Bay and percentage under the caption, with a slim bar.
    const QFont small = ControlFont(13);
    p.setFont(small);
    p.setPen(QColor::fromRgba(kTextGrey));
    const QString detail = shownBay_ >= 0
                               ? QStringLiteral("HD%1  %2%").arg(shownBay_ + 1).arg(shownProgress_)
                               : QStringLiteral("%1%").arg(shownProgress_);
    p.drawText(QRectF(textArea.left(), captionY + fm.height() + 6, textArea.width(), 18),
               Qt::AlignLeft | Qt::AlignVCenter, detail);
    const QRectF bar(textArea.left(), captionY + fm.height() + 30, textArea.width(), 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xEE, 0xF1, 0xF3));
    p.drawRoundedRect(bar, 3, 3);
    p.setBrush(QColor::fromRgba(kThemeBlue));
    // Example: 40 percent of a 300 px bar fills 120 px.
    p.drawRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * shownProgress_ / 100.0, 6), 3, 3);
}
