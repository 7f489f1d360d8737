// The start-up benchmark's report: written once, after the home page's first paint, with a
// clock value from that moment; other pages' paints do not count; nothing without the variable.
#include "ui/app/FirstFrameReport.h"
#include "ui/app/InterDialog.h"
#include "ui/pages/WizardPage.h"
#include "tests/gui/WizardWindow.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
// Reads the monotonic clock in nanoseconds so the test can bracket the report's timestamp between
// a reading taken before start-up and one taken after the report appears; the comparisons assume
// the report uses this same clock.
long long NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

class FirstFrame : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so after a successful call pattern holds
        // the new directory's path, giving each test its own report location.
        char pattern[] = "/tmp/skarvel-first-frame-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        file_ = dir_ + "/report";
    }
    void TearDown() override {
        ::unlink(file_.c_str());
        ::rmdir(dir_.c_str());
    }
    bool Exists() const { return ::access(file_.c_str(), F_OK) == 0; }

    std::string dir_, file_;
};

TEST_F(FirstFrame, NothingIsInstalledWithoutTheVariable) {
    ::unsetenv("SKARVEL_REPORT_FIRST_FRAME");
    EXPECT_EQ(FirstFrameReport::FromEnvironment(), nullptr);
    ::setenv("SKARVEL_REPORT_FIRST_FRAME", file_.c_str(), 1);
    EXPECT_NE(FirstFrameReport::FromEnvironment(), nullptr);
    ::unsetenv("SKARVEL_REPORT_FIRST_FRAME");
}

TEST_F(FirstFrame, WrittenOnceAfterTheHomePagePaints) {
    const long long before = NowNs();
    FirstFrameReport report(QString::fromStdString(file_), /*quitAfter=*/false);
    auto window = StartWizard();
    // Waits up to 3 s for the first paint to write the report; a timeout means the home page's
    // paint never produced one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return report.Written(); }, 3000));
    const long long after = NowNs();
    long long ns = 0;
    long rssKib = 0;
    // The report holds two whitespace-separated numbers, the nanosecond timestamp first and then
    // the resident set in KiB.
    std::ifstream(file_) >> ns >> rssKib;
    EXPECT_GE(ns, before);
    EXPECT_LE(ns, after);
    EXPECT_GT(rssKib, 1000); // a Qt program's resident set is megabytes

    // With the file removed, any second write would show up as the file existing again.
    ASSERT_EQ(::unlink(file_.c_str()), 0);
    window->Host()->ShownPage()->repaint(); // a later frame is not reported again
    QTest::qWait(50);
    EXPECT_FALSE(Exists());
}

TEST_F(FirstFrame, OtherPagesDoNotCount) {
    auto window = StartWizard();
    CInterDialog* host = window->Host();
    host->ShowPage(2);
    QTest::qWait(50);
    // The report is installed while page 2 is shown, so the next paint it sees is not the home
    // page's; it must fire only once page 1 is shown and paints.
    FirstFrameReport report(QString::fromStdString(file_), /*quitAfter=*/false);
    host->ShownPage()->repaint();
    QTest::qWait(50);
    EXPECT_FALSE(Exists());
    host->ShowPage(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return report.Written(); }, 3000));
    EXPECT_TRUE(Exists());
}
} // namespace
