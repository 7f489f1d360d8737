// What the summary page tells: each thing the wizard set up, or that it was left as it was, in
// sections of label and value rows. Secrets are marked so the page can mask them; the text file
// the person may save has them in clear (it is written 0600, see WriteSummaryFile).
#pragma once

#include <array>
#include <string>
#include <vector>

struct CWizardData;
struct HostCloudValues;

struct SummaryRow {
    std::string label;
    std::string value;
    bool secret = false; // a password: masked until the person asks to see it
};

struct SummarySection {
    std::string heading;
    std::vector<SummaryRow> rows;
};

// The sections in the current language: the recorder, its time zone and drives; the cloud
// account; the cameras (added, removed, kept). A step that changed nothing says so ("None", or
// that it was skipped), never an empty box.
std::vector<SummarySection> ComposeSummary(const CWizardData& data, const HostCloudValues& cloud);

// What a format made, as the summary names it: "HD1", "HD1, HD2" (bay by bay, raidType -1) or
// the set ("RAID 1 (HD1 + HD2)"); `mounted` are the bays formatted.
std::string DrivesMadeText(std::array<bool, 2> mounted, int raidType);

// A secret as shown while masked: always eight dots, whatever its length.
std::string MaskedSecret();

// The sections as plain text, one "label: value" line per row, secrets in clear.
std::string SummaryPlainText(const std::vector<SummarySection>& sections);

// Writes `text` to `path` as a fresh file readable by its owner only (0600): written beside it
// under a temporary name and renamed over it, no link followed. False with `error` otherwise.
bool WriteSummaryFile(const std::string& path, const std::string& text, std::string& error);
