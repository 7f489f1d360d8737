// What a start leaves on the machine.
#include "ui/app/SkarvelDlg.h"
#include "tests/gui/NoNetwork.h"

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
