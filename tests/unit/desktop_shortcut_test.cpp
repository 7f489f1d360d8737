/*
 * Tests the desktop-shortcut pieces. ChooseShortcut picks a link and a file name from the
 * recorder's cloud values, and IsSafeWebLink decides which links may be used. DesktopEntryText and
 * QuotedExecArgument render the entry, and UserDesktopFolder and WriteDesktopEntry place it on
 * disk. The pure functions are checked with tables of inputs and exact outputs. The folder tests
 * run in a fixture that points HOME at a fresh temporary directory, clears the XDG variables and
 * restores the caller's environment afterwards.
 */
#include "core/platform/DesktopFolder.h"
#include "core/setup/DesktopShortcut.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>

namespace {
namespace fs = std::filesystem;

// Builds the cloud values a row needs from four strings, in the order access, portal host, device
// number, local link.
HostCloudValues Cloud(std::string access, std::string host, std::string number,
                      std::string local) {
    HostCloudValues v;
    v.access = std::move(access);
    v.portalHost = std::move(host);
    v.deviceNumber = std::move(number);
    v.localLink = std::move(local);
    return v;
}

// The recorder page used when the cloud values give no acceptable link; it matches what
// RecorderWebLink returns for this host on port 80, as checked at the end of the test.
constexpr const char* kRecorder = "http://10.77.0.10/";

// With access "1" and a device number, the row expects the portal link and a file name carrying
// the number; with access "0", it expects the local link and the plain name. The number stays in
// the name whenever access is "1", even when the link falls back to the recorder page. In the
// name, each character outside letters, digits and "-" becomes "_", so "../../x" gives six
// underscores followed by x.
TEST(DesktopShortcut, LinkAndNameChoice) {
    struct Case {
        HostCloudValues cloud;
        const char *link, *file;
    } cases[] = {
        {Cloud("1", "portal.example.com", "12345", "http://192.168.1.5/"),
         "https://portal.example.com/device#12345?lang=en", "KVR-880X(12345).desktop"},
        {Cloud("0", "portal.example.com", "12345", "http://192.168.1.5:8080/"),
         "http://192.168.1.5:8080/", "KVR-880X.desktop"},
        {Cloud("0", "", "", "http://10.1.2.3/a%20b?x=1&y=(2)"), "http://10.1.2.3/a%20b?x=1&y=(2)",
         "KVR-880X.desktop"},
        // No link at all: the maker's site.
        {Cloud("", "p", "1", ""), kMakerSiteUrl, "KVR-880X.desktop"},
        {Cloud("1", "", "7", ""), kMakerSiteUrl, "KVR-880X(7).desktop"},
        // A link that is no clean URL: the recorder's own page.
        {Cloud("1", "portal.example.com", "", ""), kRecorder, "KVR-880X.desktop"},
        // Device text cannot leave the folder, break the entry or reach the command line.
        {Cloud("1", "p.example.com", "../../x", ""), "https://p.example.com/device#../../x?lang=en",
         "KVR-880X(______x).desktop"},
        {Cloud("1", "p.example.com", "1\nExec=sh", ""), kRecorder, "KVR-880X(1_Exec_sh).desktop"},
        {Cloud("1", "p.example.com\nExec=sh", "1", ""), kRecorder, "KVR-880X(1).desktop"},
        {Cloud("1", "p.example.com", "1\"; rm -rf ~; \"", ""), kRecorder,
         "KVR-880X(1___rm_-rf_____).desktop"},
        {Cloud("1", "p.example.com", "$(id)", ""), kRecorder, "KVR-880X(__id_).desktop"},
        {Cloud("0", "", "", "javascript:alert(1)"), kRecorder, "KVR-880X.desktop"},
        {Cloud("0", "", "", "file:///etc/passwd"), kRecorder, "KVR-880X.desktop"},
        {Cloud("0", "", "", "\"http://a.b/\" --x"), kRecorder, "KVR-880X.desktop"},
    };
    // The streamed fields identify the failing row, since the table carries no case names.
    for (const auto& c : cases) {
        const auto choice = ChooseShortcut(c.cloud, kRecorder);
        EXPECT_EQ(choice.link, c.link) << c.cloud.portalHost << "|" << c.cloud.deviceNumber << "|"
                                       << c.cloud.localLink;
        EXPECT_EQ(choice.fileName, c.file);
    }
    // Without a usable recorder address the maker's site is what is left.
    EXPECT_EQ(ChooseShortcut(Cloud("0", "", "", "ftp://x"), "").link, kMakerSiteUrl);
    // The default port 80 is left out of the link, and an empty host gives an empty link.
    EXPECT_EQ(RecorderWebLink("10.77.0.10", 80), kRecorder);
    EXPECT_EQ(RecorderWebLink("10.77.0.10", 8080), "http://10.77.0.10:8080/");
    EXPECT_EQ(RecorderWebLink("", 80), "");
}

// Accepted links use http or https in any letter case, have a non-empty host (a bracketed IPv6
// address counts) and contain only complete %XX escapes. Rejected: other schemes, an empty host,
// blanks, control bytes, quotes, backslash, backquote, "$", the characters < > { } | ^, bytes
// above ASCII and the empty string.
TEST(DesktopShortcut, WebLinkAllowList) {
    for (const char* good : {"HTTPS://a.b/c?d=e#f", "http://10.0.0.1:81", "http://[fe80::1]/",
                             "https://a.b/%7E%41?x=1&y=2;z=(3)*+,!@~_-", "http://a.b/p=q"})
        EXPECT_TRUE(IsSafeWebLink(good)) << good;
    for (const char* bad :
         {"https://", "https:///x", "ftp://a.b", "https://a b", "https://a\tb", "https://a\x7f",
          "https://a\"b", "https://a'b", "https://a\\b", "https://a`id`", "https://a$HOME",
          "https://a/%", "https://a/%4", "https://a/%zz", "https://a/<b>", "https://a/{b}",
          "https://a/|b", "https://a/^b", "https://a\nExec=x", "https://\xc3\xa9.fr", ""})
        EXPECT_FALSE(IsSafeWebLink(bad)) << bad;
}

// The entry is an Application whose Exec runs xdg-open on the quoted link; the second expectation
// shows that an empty icon path drops the Icon line.
TEST(DesktopShortcut, EntryIsAnApplicationRunningXdgOpenOnTheQuotedLink) {
    EXPECT_EQ(DesktopEntryText("KVR-880X(1)", "https://p.example.com/device#1?lang=en",
                               "/home/u/.local/share/skarvel/KVR-880X.png"),
              "[Desktop Entry]\nType=Application\nName=KVR-880X(1)\n"
              "Exec=xdg-open \"https://p.example.com/device#1?lang=en\"\n"
              "Icon=/home/u/.local/share/skarvel/KVR-880X.png\nTerminal=false\n");
    // "%" starts a field code in Exec: doubled, so the browser gets the link as it is.
    EXPECT_EQ(QuotedExecArgument("http://a.b/x%20y"), "\"http://a.b/x%%20y\"");
    // Should a reserved character ever pass, it is escaped inside the quotes, and the string
    // rule of the entry doubles that backslash; the name cannot add a line.
    EXPECT_EQ(QuotedExecArgument("a\"$`\\"), "\"a\\\"\\$\\`\\\\\"");
    // The line break in the name is written as the two characters backslash and n. The quote in
    // the link is escaped inside the quotes, and the string rule then doubles that backslash, so
    // neither input can start a new key.
    EXPECT_EQ(DesktopEntryText("a\nExec=x", "u\"", ""),
              "[Desktop Entry]\nType=Application\nName=a\\nExec=x\n"
              "Exec=xdg-open \"u\\\\\"\"\nTerminal=false\n");
}

// Gives each folder test a private HOME under /tmp with no XDG overrides, so UserDesktopFolder has
// a known starting point; mkdtemp rewrites the pattern in place, which is why it is a writable
// array.
class DesktopFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/skarvel-desktop-XXXXXX";
        root_ = mkdtemp(pattern);
        for (const char* name : {"XDG_DESKTOP_DIR", "HOME", "XDG_CONFIG_HOME"}) {
            const char* v = std::getenv(name);
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
        unsetenv("XDG_DESKTOP_DIR");
        unsetenv("XDG_CONFIG_HOME");
        setenv("HOME", root_.c_str(), 1);
    }
    // Restores each saved variable, unsetting those that were absent, and then deletes the
    // temporary tree with everything the test wrote into it.
    void TearDown() override {
        for (const auto& [name, value] : saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        fs::remove_all(root_);
    }
    std::string root_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Precedence is checked step by step. With nothing set, the folder is HOME/Desktop. A
// user-dirs.dirs file under HOME/.config overrides that, with $HOME expanded and comments and
// other keys ignored. The XDG_DESKTOP_DIR variable overrides both.
TEST_F(DesktopFolderTest, FolderFromEnvironmentUserDirsOrHome) {
    EXPECT_EQ(UserDesktopFolder(), root_ + "/Desktop");
    fs::create_directories(root_ + "/.config");
    std::ofstream(root_ + "/.config/user-dirs.dirs")
        << "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n";
    EXPECT_EQ(UserDesktopFolder(), root_ + "/Bureau");
    setenv("XDG_DESKTOP_DIR", (root_ + "/Direct").c_str(), 1);
    EXPECT_EQ(UserDesktopFolder(), root_ + "/Direct");
}

// The folder does not exist before the first write, so that write must create it. The second write
// replaces the content, and the result must be executable by its owner.
TEST_F(DesktopFolderTest, WritesCreatesFolderAndReplacesAtomically) {
    const std::string folder = root_ + "/Desktop";
    std::string path, error;
    ASSERT_TRUE(WriteDesktopEntry(folder, "KVR-880X.desktop", "first\n", path, error)) << error;
    ASSERT_TRUE(WriteDesktopEntry(folder, "KVR-880X.desktop", "second\n", path, error)) << error;
    EXPECT_EQ(path, folder + "/KVR-880X.desktop");
    std::stringstream read;
    read << std::ifstream(path).rdbuf();
    EXPECT_EQ(read.str(), "second\n");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// A regular file sits where a parent folder is needed, so the folder cannot be created; the error
// text must contain the folder path.
TEST_F(DesktopFolderTest, UnwritableFolderIsReportedWithThePath) {
    std::ofstream(root_ + "/file") << "x"; // a file where the folder should be
    std::string path, error;
    EXPECT_FALSE(WriteDesktopEntry(root_ + "/file/Desktop", "KVR-880X.desktop", "x", path, error));
    EXPECT_NE(error.find(root_ + "/file/Desktop"), std::string::npos) << error;
}
} // namespace
