/*
 * Runs the camera-preview bubble. The constructor starts a worker loop that connects, reads one
 * snapshot under a deadline, decodes it to the picture box's device-pixel size, stores it in
 * frame_ under frameMutex_ and posts kMsgFrame. OnWizMessage runs on the user-interface thread and
 * takes the image out under the same lock to show it, so a newer frame replaces one that was never
 * shown. Bubble gives one shape, used both for the widget mask and for the painted background.
 */
#include "ui/pages/PreviewPage.h"

#include "core/net/HttpGet.h"
#include "core/platform/Deadline.h"
#include "core/platform/SleepUnlessStopped.h"
#include "core/setup/CameraAddress.h"
#include "core/setup/SnapshotReader.h"
#include "core/setup/WorkBounds.h"
#include "core/wizard/Messages.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/Preview.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace {
constexpr int kMsgFrame = WM_USER + 210;
constexpr uint32_t kTimeoutMs = 3000;
// The pause after a frame has been handled, whether it decoded or not.
constexpr std::chrono::milliseconds kRefresh{500};
// The longer pause after no picture came back.
constexpr std::chrono::milliseconds kRetry{1000};
constexpr int kTail = 12; // the bubble's pointer at the left
} // namespace

CPreviewPage::CPreviewPage(QWidget* overlay, const PopupParams& params)
    : CPopupPage(overlay, params) {
    // The panel starts 5 px right of and 30 px above the anchor, so the tail tip at y 32 lands 2
    // px below the anchor, unless SetPanel's clamping moves the panel.
    SetPanel(QRect(params.anchor + QPoint(5, -30), kSize));
    AddCloseCross(QPoint(334, 10), IDCANCEL);
    preview_ = new CPreview(this);
    preview_->setGeometry(kPictureRect);

    // The strings are copied into std::string values for the worker's capture, so the loop never
    // reads params or QString data.
    const std::string address = params.text1.toStdString();
    const std::string user = params.text2.toStdString();
    const std::string password = params.text3.toStdString();
    // Decode to the picture's size in device pixels, so a HiDPI screen gets a sharp picture.
    const QSize box = kPictureRect.size() * devicePixelRatioF();
    worker_.Start([this, address, user, password, box](std::stop_token stop) {
        const CameraAddress camera = SplitCameraAddress(address);
        HttpGet http;
        while (!stop.stop_requested()) {
            // The loop connects again on every turn.
            http.Connect(camera.host, user, password, kTimeoutMs, 0, camera.port);
            auto picture = [&] {
                // The deadline covers the whole snapshot read and is tied to the worker's stop
                // token.
                const Deadline deadline(bounds::kPicture, stop);
                return ReadSnapshot(http, deadline.Token());
            }();
            if (!picture) {
                // A miss caused by the stop itself is not counted as a failed frame.
                if (!stop.stop_requested())
                    failedFrames_.fetch_add(1, std::memory_order_relaxed);
                SleepUnlessStopped(stop, kRetry);
                continue;
            }
            QImage image = CPreview::Decode(*picture, box);
            if (image.isNull()) {
                failedFrames_.fetch_add(1, std::memory_order_relaxed);
            } else {
                {
                    std::lock_guard lock(frameMutex_);
                    // Replaces any frame the page has not taken yet, so a slow user-interface
                    // thread drops frames instead of queueing them.
                    frame_ = std::move(image);
                }
                // Posted after the lock is released, so the page's handler never waits on the
                // worker while it holds the lock.
                PostWizMessage(this, kMsgFrame);
            }
            SleepUnlessStopped(stop, kRefresh);
        }
    });
}

// The worker is stopped before any member goes, so the loop cannot write to frame_ or post to a
// page being destroyed.
CPreviewPage::~CPreviewPage() { worker_.Stop(); }

bool CPreviewPage::OnWizMessage(int message, qintptr wParam, qintptr lParam) {
    if (message != kMsgFrame)
        return CPopupPage::OnWizMessage(message, wParam, lParam);
    QImage image;
    {
        std::lock_guard lock(frameMutex_);
        // The frame is moved out and reset, so a second message for the same frame finds a null
        // image.
        image = std::move(frame_);
        frame_ = QImage();
    }
    preview_->ShowImage(image);
    return true;
}

QPainterPath CPreviewPage::Bubble() const {
    QPainterPath path;
    // The rounded body starts kTail px in from the left, leaving that strip for the pointer.
    path.addRoundedRect(QRectF(kTail, 0, width() - kTail, height()), 3.5, 3.5);
    QPainterPath tail;
    // The pointer is a triangle on the body's left edge from y 20 to 44, with its tip at (0, 32).
    tail.moveTo(kTail, 20);
    tail.lineTo(kTail, 44);
    tail.lineTo(0, 32);
    tail.closeSubpath();
    return path.united(tail);
}

void CPreviewPage::resizeEvent(QResizeEvent*) {
    // Masking to the bubble polygon keeps the area outside the bubble and its pointer from being
    // drawn or taking clicks.
    setMask(QRegion(Bubble().toFillPolygon().toPolygon()));
}

void CPreviewPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(Bubble());
}
