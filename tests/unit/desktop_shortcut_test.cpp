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

HostCloudValues Cloud(std::string access, std::string host, std::string number,
                      std::string local) {
    HostCloudValues v;
    v.access = std::move(access);
    v.portalHost = std::move(host);
    v.deviceNumber = std::move(number);
    v.localLink = std::move(local);
    return v;
}

TEST(DesktopShortcut, LinkAndNameChoice) {
    struct Case {
        HostCloudValues cloud;
        const char *link, *file;
    } cases[] = {
        {Cloud("1", "portal.example.com", "12345", "http://192.168.1.5/"),
         "https://portal.example.com/device#12345?lang=en", "KVR-880X(12345).desktop"},
        {Cloud("0", "portal.example.com", "12345", "http://192.168.1.5:8080/"),
         "http://192.168.1.5:8080/", "KVR-880X.desktop"},
        {Cloud("", "p", "1", ""), kMakerSiteUrl, "KVR-880X.desktop"},
        // Portal access but no number: the bare host is no URL, so the maker's site.
        {Cloud("1", "portal.example.com", "", ""), kMakerSiteUrl, "KVR-880X.desktop"},
        {Cloud("1", "", "7", ""), kMakerSiteUrl, "KVR-880X(7).desktop"},
        // Device text cannot leave the folder or break the link.
        {Cloud("1", "p.example.com", "../../x", ""), "https://p.example.com/device#../../x?lang=en",
         "KVR-880X(______x).desktop"},
        {Cloud("1", "p.example.com\nExec=sh", "1", ""), kMakerSiteUrl, "KVR-880X(1).desktop"},
        {Cloud("0", "", "", "javascript:alert(1)"), kMakerSiteUrl, "KVR-880X.desktop"},
        {Cloud("0", "", "", "file:///etc/passwd"), kMakerSiteUrl, "KVR-880X.desktop"},
        {Cloud("0", "", "", "\"http://a.b/\" --x"), kMakerSiteUrl, "KVR-880X.desktop"},
    };
    for (const auto& c : cases) {
        const auto choice = ChooseShortcut(c.cloud);
        EXPECT_EQ(choice.link, c.link) << c.cloud.portalHost << "|" << c.cloud.localLink;
        EXPECT_EQ(choice.fileName, c.file);
    }
}

TEST(DesktopShortcut, WebLinkRule) {
    EXPECT_TRUE(IsSafeWebLink("HTTPS://a.b/c?d=e#f"));
    EXPECT_TRUE(IsSafeWebLink("http://10.0.0.1:81"));
    for (const char* bad : {"https://", "https:///x", "ftp://a.b", "https://a b", "https://a\tb",
                            "https://a\x7f", "https://a\"b", "https://a'b", "https://a\\b", ""})
        EXPECT_FALSE(IsSafeWebLink(bad)) << bad;
}

TEST(DesktopShortcut, EntryTextIsALinkEntryWithEscapedValues) {
    EXPECT_EQ(DesktopEntryText("KVR-880X(1)", "https://p.example.com/device#1?lang=en",
                               "/home/u/.local/share/skarvel/KVR-880X.ico"),
              "[Desktop Entry]\nType=Link\nName=KVR-880X(1)\n"
              "URL=https://p.example.com/device#1?lang=en\n"
              "Icon=/home/u/.local/share/skarvel/KVR-880X.ico\n");
    const std::string text = DesktopEntryText("a\nExec=x", "u\\v", "");
    EXPECT_EQ(text, "[Desktop Entry]\nType=Link\nName=a\\nExec=x\nURL=u\\\\v\n");
}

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
    void TearDown() override {
        for (const auto& [name, value] : saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        fs::remove_all(root_);
    }
    std::string root_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DesktopFolderTest, FolderFromEnvironmentUserDirsOrHome) {
    EXPECT_EQ(UserDesktopFolder(), root_ + "/Desktop");
    fs::create_directories(root_ + "/.config");
    std::ofstream(root_ + "/.config/user-dirs.dirs")
        << "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n";
    EXPECT_EQ(UserDesktopFolder(), root_ + "/Bureau");
    setenv("XDG_DESKTOP_DIR", (root_ + "/Direct").c_str(), 1);
    EXPECT_EQ(UserDesktopFolder(), root_ + "/Direct");
}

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

TEST_F(DesktopFolderTest, UnwritableFolderIsReportedWithThePath) {
    std::ofstream(root_ + "/file") << "x"; // a file where the folder should be
    std::string path, error;
    EXPECT_FALSE(WriteDesktopEntry(root_ + "/file/Desktop", "KVR-880X.desktop", "x", path, error));
    EXPECT_NE(error.find(root_ + "/file/Desktop"), std::string::npos) << error;
}
} // namespace
