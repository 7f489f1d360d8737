#include "core/platform/EmbeddedResources.h"
#include "core/platform/IconFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(IconFile, WrittenToTheUserFolderAndSystemCopyFailsQuietly) {
    const fs::path root = fs::temp_directory_path() / ("skarvel-icon-" + std::to_string(getpid()));
    fs::remove_all(root);
    const fs::path user = root / "data" / "skarvel"; // created on demand
    const fs::path system = root / "no-such-system-folder";
    const std::string written = WriteIconFiles(user.string(), system.string());
    ASSERT_EQ(written, (user / "KVR-880X.ico").string());

    std::ifstream in(written, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const EmbeddedResource icon = FindEmbeddedResource("ICO", kIconResourceId);
    ASSERT_TRUE(icon);
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(icon.data), icon.size));
    EXPECT_FALSE(fs::exists(system / "KVR-880X.ico"));

    // A second start overwrites in place; a planted link is not followed.
    fs::remove(user / "KVR-880X.ico");
    std::ofstream(root / "victim") << "keep";
    fs::create_symlink(root / "victim", user / "KVR-880X.ico");
    EXPECT_EQ(WriteIconFiles(user.string(), ""), "");
    std::ifstream victim(root / "victim");
    std::string content;
    victim >> content;
    EXPECT_EQ(content, "keep");
    fs::remove_all(root);
}
