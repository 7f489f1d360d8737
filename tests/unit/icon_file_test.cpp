/*
 * Exercises the icon files the program writes for the desktop. WriteIconFile creates the user
 * folder on demand, writes the embedded ICO resource there byte for byte and returns the path. It
 * returns "" when the folder cannot be made or the icon's name is a symbolic link. PngInIcon reads
 * an icon directory and returns a view of the PNG picture of the asked size. WriteIconPng writes
 * the 256-pixel PNG.
 */
#include "core/platform/EmbeddedResources.h"
#include "core/platform/IconFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(IconFile, WrittenToTheUserFolderWithoutFollowingLinks) {
    // A per-process folder keeps parallel runs apart; removing it first clears what a crashed run
    // left behind.
    const fs::path root = fs::temp_directory_path() / ("skarvel-icon-" + std::to_string(getpid()));
    fs::remove_all(root);
    const fs::path user = root / "data" / "skarvel"; // created on demand
    const std::string written = WriteIconFile(user.string());
    ASSERT_EQ(written, (user / "KVR-880X.ico").string());

    std::ifstream in(written, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const EmbeddedResource icon = FindEmbeddedResource("ICO", kIconResourceId);
    ASSERT_TRUE(icon);
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(icon.data), icon.size));
    // The folder holds the icon and nothing else.
    EXPECT_EQ(std::distance(fs::directory_iterator(user), fs::directory_iterator()), 1);

    // A second start overwrites in place; a planted link is not followed.
    fs::remove(user / "KVR-880X.ico");
    // The victim lies outside the user folder. Once the icon's name links to it, the write must
    // fail with "" and the victim must still read "keep".
    std::ofstream(root / "victim") << "keep";
    fs::create_symlink(root / "victim", user / "KVR-880X.ico");
    EXPECT_EQ(WriteIconFile(user.string()), "");
    std::ifstream victim(root / "victim");
    std::string content;
    victim >> content;
    EXPECT_EQ(content, "keep");

    // A folder that cannot be made (a file stands in the way) gives no path.
    std::ofstream(root / "plain-file") << "x";
    // The parent is a regular file, so creating the folder fails and no path comes back.
    EXPECT_EQ(WriteIconFile((root / "plain-file" / "skarvel").string()), "");
    fs::remove_all(root);
}

namespace {
// A one-entry icon directory of `width` whose picture is `picture`, at the offset it names.
std::string OneEntryIcon(int width, const std::string& picture, size_t claimedSize,
                         size_t claimedOffset) {
    // ICO header of little-endian 16-bit words: reserved 0, type 1, one entry. The 16-byte entry
    // follows, so 6 + 16 = 22 is the offset where the picture is appended.
    std::string ico = {0, 0, 1, 0, 1, 0};
    std::string entry(16, '\0');
    // The one width byte stores 256 as 0. Bytes 8–11 hold the data size and 12–15 the data offset,
    // both little-endian.
    entry[0] = static_cast<char>(width & 0xFF);
    for (int i = 0; i < 4; ++i) {
        entry[8 + i] = static_cast<char>(claimedSize >> (8 * i));
        entry[12 + i] = static_cast<char>(claimedOffset >> (8 * i));
    }
    return ico + entry + picture;
}
} // namespace

// The cases expect failure when the size overruns by one byte or the offset lies far past the
// data. They also expect it when the bytes at the offset lack the PNG signature, when the 16-byte
// entry is cut to 8 bytes, and when there is no icon header at all.
TEST(IconFile, PngPictureFoundOnlyWhereTheDirectorySaysAndWithinTheBytes) {
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "rest";
    struct Case {
        const char* what;
        std::string ico;
        int pixels;
        bool found;
    } cases[] = {
        {"256 stored as 0", OneEntryIcon(0, png, png.size(), 22), 256, true},
        {"other size asked", OneEntryIcon(0, png, png.size(), 22), 64, false},
        {"size past the end", OneEntryIcon(0, png, png.size() + 1, 22), 256, false},
        {"offset past the end", OneEntryIcon(0, png, png.size(), 4000000000u), 256, false},
        {"bitmap, not PNG", OneEntryIcon(0, "(\0\0\0xxxxxxxx", 12, 22), 256, false},
        {"directory cut short", OneEntryIcon(0, png, png.size(), 22).substr(0, 14), 256, false},
        {"not an icon", "GIF89a", 256, false},
    };
    for (const auto& c : cases) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.ico.data());
        const EmbeddedResource found = PngInIcon(bytes, c.ico.size(), c.pixels);
        EXPECT_EQ(static_cast<bool>(found), c.found) << c.what;
        // Content is compared only when a picture was both expected and found, so data is never
        // read from an empty result.
        if (found && c.found) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(found.data), found.size), png);
        }
    }
}

TEST(IconFile, ShortcutPictureIsTheIconsPngOf256Pixels) {
    const fs::path user = fs::temp_directory_path() / ("skarvel-png-" + std::to_string(getpid()));
    fs::remove_all(user);
    const std::string written = WriteIconPng(user.string(), "KVR-880X.png");
    ASSERT_EQ(written, (user / "KVR-880X.png").string());
    std::ifstream in(written, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove_all(user);
    // The PNG signature, then the IHDR chunk's width and height, big-endian.
    ASSERT_GE(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // IHDR begins after the 8-byte signature and the 4-byte chunk length; 256 is 0x00000100 for
    // both width and height.
    EXPECT_EQ(bytes.substr(12, 12), std::string("IHDR\0\0\1\0\0\0\1\0", 12));
}
