// Pop-up kind 8: a speech bubble pointing at the clicked preview icon that shows the camera's
// live picture, fetched again about every 500 ms. The fetch loop runs on the page's worker
// (own HTTP client, decode included); each finished image is handed over under a lock and a
// posted message tells the page to show it. Closing stops the worker at once (the stop closes
// its connection, so a stalled camera does not hold the close). Each picture has 12 s as a
// whole, so a camera that sends a byte at a time only costs frames. Pictures that do not
// arrive, do not decode or are refused before decoding are counted as failed frames.
#pragma once

#include "core/platform/Worker.h"
#include "ui/pages/PopupPage.h"

#include <QImage>

#include <atomic>
#include <mutex>

class CPreview;

class CPreviewPage : public CPopupPage {
    Q_OBJECT
public:
    CPreviewPage(QWidget* overlay, const PopupParams& params);
    ~CPreviewPage() override;

    static constexpr QSize kSize{358, 212};
    static constexpr QRect kPictureRect{24, 32, 320, 170};

    CPreview* Preview() const { return preview_; }
    int FailedFrames() const { return failedFrames_.load(std::memory_order_relaxed); }

protected:
    bool OnWizMessage(int message, qintptr wParam, qintptr lParam) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QPainterPath Bubble() const;

    CPreview* preview_;
    std::mutex frameMutex_;
    QImage frame_; // the newest decoded picture, written by the worker
    std::atomic<int> failedFrames_{0};
    Worker worker_; // last: stopped before the members it uses go
};
