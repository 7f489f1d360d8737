// The summary's content: every step is told (done, kept or skipped), passwords are marked
// secret, and the saved file is private and replaces a planted link instead of writing through it.
#include "core/setup/SummaryText.h"
#include "core/wizard/WizardData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Looks a label up in one section; at() throws for a missing section, and a missing row returns a
// marked text so a failed check shows the label instead of matching an empty value.
std::string Value(const std::vector<SummarySection>& s, size_t section, const std::string& label) {
    for (const SummaryRow& r : s.at(section).rows)
        if (r.label == label)
            return r.value;
    return "(no row " + label + ")";
}

// Only the address and admin password are set, so every other step has to report its default
// wording.
TEST(SummaryText, NothingDoneIsToldNeverLeftBlank) {
    CWizardData data;
    data.nvrAddress = "10.0.0.10";
    data.adminPassword = "Secret12";
    HostCloudValues cloud;
    const auto s = ComposeSummary(data, cloud);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(Value(s, 0, "Time zone"), "Not changed");
    EXPECT_EQ(Value(s, 0, "Hard drives"), "Kept as they were (not formatted)");
    EXPECT_EQ(Value(s, 2, "Added"), "None");
    EXPECT_EQ(Value(s, 2, "Removed"), "None");
    EXPECT_EQ(Value(s, 1, "Status"), "Skipped: the NVR does not offer it");
    // Each row of all three sections must carry a value.
    for (const auto& section : s)
        for (const auto& row : section.rows)
            EXPECT_FALSE(row.value.empty()) << row.label;
}

// DrivesMadeText with both drives and 1 gives the RAID 1 text, and a camera record already flagged
// as added and selected appears under Kept instead of Added.
TEST(SummaryText, WhatWasDoneWithSecretsMarked) {
    CWizardData data;
    data.adminPassword = "Secret12";
    data.timeZoneSet = "(GMT+01:00) Oslo";
    data.drivesMade = DrivesMadeText({true, true}, 1);
    data.camerasAdded = {"KCM-5600X (10.0.0.21)", "KCM-3300X (10.0.0.23)"};
    data.cloudChoice = 2;
    data.cloudEmail = "a@example.com";
    data.cloudPassword = "Cloud9sky";
    auto kept = std::make_unique<CameraRecord>();
    kept->model = "KCM-1000X";
    kept->address = "10.0.0.25";
    kept->addedFlag = "1";
    kept->selected = 1;
    data.cameras.push_back(std::move(kept));
    const auto s = ComposeSummary(data, HostCloudValues{});
    EXPECT_EQ(Value(s, 0, "Time zone"), "(GMT+01:00) Oslo");
    EXPECT_EQ(Value(s, 0, "Hard drives"), "Formatted: RAID 1 (HD1 + HD2)");
    EXPECT_EQ(Value(s, 2, "Added"), "KCM-5600X (10.0.0.21)\nKCM-3300X (10.0.0.23)");
    EXPECT_EQ(Value(s, 2, "Kept"), "KCM-1000X (10.0.0.25)");
    EXPECT_EQ(Value(s, 1, "E-mail"), "a@example.com");
    // Exactly the admin and cloud passwords may be marked secret, and no other row.
    int secrets = 0;
    for (const auto& section : s)
        for (const auto& row : section.rows)
            if (row.secret) {
                ++secrets;
                EXPECT_TRUE(row.value == "Secret12" || row.value == "Cloud9sky") << row.value;
            }
    EXPECT_EQ(secrets, 2);
    // The plain text indents a row by two spaces and each further line of a multi-line value by
    // four, and writes secret values out in full.
    const std::string text = SummaryPlainText(s);
    EXPECT_NE(text.find("  Password: Cloud9sky\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  Added: KCM-5600X (10.0.0.21)\n    KCM-3300X (10.0.0.23)\n"),
              std::string::npos)
        << text;
}

// A layout of -1 lists the chosen drives joined by ", ", while 0, 1 and 2 name RAID 0, RAID 1 and
// JBOD over both drives.
TEST(SummaryText, DrivesMadeNames) {
    EXPECT_EQ(DrivesMadeText({true, false}, -1), "HD1");
    EXPECT_EQ(DrivesMadeText({false, true}, -1), "HD2");
    EXPECT_EQ(DrivesMadeText({true, true}, -1), "HD1, HD2");
    EXPECT_EQ(DrivesMadeText({true, true}, 0), "RAID 0 (HD1 + HD2)");
    EXPECT_EQ(DrivesMadeText({true, true}, 2), "JBOD (HD1 + HD2)");
}

TEST(SummaryText, SavedFileIsPrivateAndReplacesALinkRatherThanItsTarget) {
    namespace fs = std::filesystem;
    // The folder name carries the process id and is cleared first, so a leftover from an earlier
    // run cannot disturb the check.
    const fs::path dir = fs::temp_directory_path() / ("summary-test-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path target = dir / "elsewhere.txt";
    std::ofstream(target) << "untouched";
    const fs::path path = dir / "summary.txt";
    // The summary path is a symlink to another file; afterwards the path must be a regular file
    // with mode 0600 and the target must still hold its old text.
    fs::create_symlink(target, path);
    std::string error;
    ASSERT_TRUE(WriteSummaryFile(path.string(), "line\n", error)) << error;
    EXPECT_FALSE(fs::is_symlink(path));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in(path), other(target);
    std::string got((std::istreambuf_iterator<char>(in)), {}),
        kept((std::istreambuf_iterator<char>(other)), {});
    EXPECT_EQ(got, "line\n");
    EXPECT_EQ(kept, "untouched");
    // Writing into a folder that does not exist must fail and fill in the error text.
    EXPECT_FALSE(WriteSummaryFile((dir / "no-such-folder" / "x.txt").string(), "x", error));
    EXPECT_FALSE(error.empty());
    fs::remove_all(dir);
}
} // namespace
