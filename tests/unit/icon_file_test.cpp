#include "core/platform/EmbeddedResources.h"
#include "core/platform/IconFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(IconFile, WrittenToTheUserFolderWithoutFollowingLinks) {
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
    std::ofstream(root / "victim") << "keep";
    fs::create_symlink(root / "victim", user / "KVR-880X.ico");
    EXPECT_EQ(WriteIconFile(user.string()), "");
    std::ifstream victim(root / "victim");
    std::string content;
    victim >> content;
    EXPECT_EQ(content, "keep");

    // A folder that cannot be made (a file stands in the way) gives no path.
    std::ofstream(root / "plain-file") << "x";
    EXPECT_EQ(WriteIconFile((root / "plain-file" / "skarvel").string()), "");
    fs::remove_all(root);
}
