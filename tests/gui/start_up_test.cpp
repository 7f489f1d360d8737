// What a start leaves on the machine, and the first-frame report harnesses wait for.
#include "core/wizard/Messages.h"
#include "ui/app/FirstFrameReport.h"
#include "ui/app/InterDialog.h"
#include "ui/app/SkarvelDlg.h"
#include "ui/app/WizMessage.h"
#include "ui/pages/WizardPage.h"
#include "tests/gui/NoNetwork.h"
#include "tests/gui/WizardWindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {
// The folder the old start-up copied the icon into. The tests run as root in CI, where a
// copy there would succeed, so its state before and after a start tells whether one was made.
const fs::path kSystemCopy = "/usr/share/pixmaps/KVR-880X.ico";

struct FileState {
    bool exists = false;
    fs::file_time_type written{};
    bool operator==(const FileState&) const = default;
};

FileState StateOf(const fs::path& p) {
    std::error_code ec;
    FileState s;
    s.exists = fs::exists(p, ec);
    if (s.exists)
        s.written = fs::last_write_time(p, ec);
    return s;
}

QString ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

TEST(StartUp, WritesTheIconIntoTheUserDataFolderOnly) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const FileState before = StateOf(kSystemCopy);
    QTest::qWait(20); // a rewrite inside the same clock tick would keep the time
    {
        CSkarvelDlg window(/*writeIcon=*/true, NoNetwork());
    }
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
    EXPECT_TRUE(fs::is_regular_file(fs::path(data.path().toStdString()) / "skarvel" / "KVR-880X.ico"));
    EXPECT_TRUE(StateOf(kSystemCopy) == before) << "the start wrote " << kSystemCopy;
}

TEST(StartUp, FirstFrameReportFollowsTheHomePagesFirstPaintOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("first-frame");
    auto window = StartWizard();
    CInterDialog* host = window->Host();
    PostWizMessage(host, WM_WIZ_NAVIGATE, NAV_NEXT, 0);
    QApplication::processEvents();
    ASSERT_EQ(host->ShownPageNumber(), 2);

    QElapsedTimer since;
    since.start();
    CFirstFrameReport report(host, file, since);
    host->ShownPage()->repaint(); // another page's paint says nothing
    QApplication::processEvents();
    EXPECT_FALSE(QFile::exists(file));

    PostWizMessage(host, WM_WIZ_NAVIGATE, NAV_BACK, 0);
    QApplication::processEvents();
    ASSERT_EQ(host->ShownPageNumber(), 1);
    QDeadlineTimer deadline(5000);
    while (!report.Written() && !deadline.hasExpired())
        QTest::qWait(10);
    host->ShownPage()->repaint(); // later paints add nothing
    QTest::qWait(20);
    const QString text = ReadAll(file);
    EXPECT_TRUE(text.startsWith("home-page-painted platform=offscreen ms=")) << text.toStdString();
    EXPECT_EQ(text.count('\n'), 1);
}
