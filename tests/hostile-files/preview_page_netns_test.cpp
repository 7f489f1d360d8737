// The camera preview against hostile.json's cameras: a picture dripped a byte a second ends at
// its deadline and counts as a failed frame; pictures that claim 45000 x 45000 are refused
// before decoding (failed frames, nothing shown, the process stays small); an honest camera
// still shows its pictures. Closing is prompt in every case.
#include "ui/app/PopupBroker.h"
#include "ui/controls/Preview.h"
#include "ui/pages/PreviewPage.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::unique_ptr<CPreviewPage> Open(QWidget& overlay, const char* address) {
    PopupParams params;
    params.text1 = QString::fromLatin1(address);
    params.text2 = QStringLiteral("admin");
    params.text3 = QStringLiteral("porch22");
    return std::make_unique<CPreviewPage>(&overlay, params);
}

// Destroying the page stops its worker; a camera in the middle of a picture must not hold it.
std::chrono::steady_clock::duration TimeToClose(std::unique_ptr<CPreviewPage>& page) {
    const auto start = std::chrono::steady_clock::now();
    page.reset();
    return std::chrono::steady_clock::now() - start;
}

class PreviewPageNetns : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("SKARVEL_SIM_STATE"))
            GTEST_SKIP() << "run through scripts/netns";
    }
    QWidget overlay;
};

TEST_F(PreviewPageNetns, HonestCameraShowsPictures) {
    auto page = Open(overlay, "10.77.0.52");
    EXPECT_TRUE(WaitUntil([&] { return page->Preview()->Frames() >= 2; }, 10s));
    EXPECT_EQ(page->FailedFrames(), 0);
    EXPECT_LT(TimeToClose(page), 2s);
}

TEST_F(PreviewPageNetns, DrippedPictureEndsAtItsDeadline) {
    auto page = Open(overlay, "10.77.0.51");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitUntil([&] { return page->FailedFrames() >= 1; }, 20s));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 11s); // the bound, not the receive time-out
    EXPECT_EQ(page->Preview()->Frames(), 0);
    EXPECT_LT(TimeToClose(page), 2s);
}

TEST_F(PreviewPageNetns, ClaimedGiantPicturesAreRefusedUndecoded) {
    const long before = PeakKiB();
    auto page = Open(overlay, "10.77.0.53");
    EXPECT_TRUE(WaitUntil([&] { return page->FailedFrames() >= 3; }, 15s));
    EXPECT_EQ(page->Preview()->Frames(), 0);
    EXPECT_LT(PeakKiB() - before, 64 * 1024) << "KiB more at the peak";
    EXPECT_LT(TimeToClose(page), 2s);
}
} // namespace
