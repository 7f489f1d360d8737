/*
 * Builds the wizard's summary from the collected setup data and the cloud values. ComposeSummary
 * makes heading and label/value sections through the language tables, and SummaryPlainText
 * flattens them into text. WriteSummaryFile stores that text in a temporary file, syncs it, then
 * renames it over the target path.
 */
#include "core/setup/SummaryText.h"

#include "core/lang/LanguageTables.h"
#include "core/setup/FormatRun.h"
#include "core/wizard/WizardData.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Puts a newline between items, with none leading or trailing; an empty list gives an empty
// string.
std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : "\n") + item;
    return out;
}

std::string Label(const char* key, const char* def) {
    // Trailing colons and spaces are both stripped, so "Password: " and "Password:" both become
    // "Password".
    std::string text = GetText(key, def);
    // The tables write some labels with their colon ("Password:"); the rows add none.
    while (!text.empty() && (text.back() == ':' || text.back() == ' '))
        text.pop_back();
    return text;
}
} // namespace

// The three set types ignore `mounted`. Any other raidType lists the mounted bays in order, so
// {false, true} gives "HD2" and no mounted bay gives an empty string.
std::string DrivesMadeText(std::array<bool, 2> mounted, int raidType) {
    switch (raidType) {
    case kRaidStripe:
        return "RAID 0 (HD1 + HD2)";
    case kRaidMirror:
        return "RAID 1 (HD1 + HD2)";
    case kRaidJbod:
        return "JBOD (HD1 + HD2)";
    default:
        break;
    }
    std::string bays;
    for (int i = 0; i < 2; ++i)
        if (mounted[static_cast<size_t>(i)])
            bays += (bays.empty() ? "HD" : ", HD") + std::to_string(i + 1);
    return bays;
}

std::string MaskedSecret() {
    return "\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF";
}

std::vector<SummarySection> ComposeSummary(const CWizardData& data, const HostCloudValues& cloud) {
    const std::string none = GetText("cam_10", "None");
    const std::string password = Label("Password", "Password");
    std::vector<SummarySection> out;

    SummarySection nvr{"NVR", {}};
    nvr.rows.push_back({Label("IP Address", "IP Address"), data.nvrAddress});
    nvr.rows.push_back({password, data.adminPassword, true});
    nvr.rows.push_back(
        {Label("SetupTimeZone_01", "Time zone"),
         data.timeZoneSet.empty() ? GetText("cam_12", "Not changed") : data.timeZoneSet});
    nvr.rows.push_back({Label("cam_13", "Hard drives"),
                        data.drivesMade.empty()
                            ? GetText("cam_14", "Kept as they were (not formatted)")
                            : GetText("cam_15", "Formatted: {0}", data.drivesMade)});
    out.push_back(std::move(nvr));

    SummarySection account{GetText("myquenor", "myquenor"), {}};
    const std::string status = Label("cam_19", "Status");
    // Choices 1 and 2 report the link and 3 reports the skip. Any other value falls back on the
    // recorder's cloud status, where "1" reads as registered before.
    switch (data.cloudChoice) {
    case 1:
    case 2:
        account.rows.push_back(
            {status, data.cloudChoice == 1
                         ? GetText("cam_20", "Signed in; the NVR is linked to the account")
                         : GetText("cam_21", "Signed up; the NVR is linked to the account")});
        break;
    case 3:
        account.rows.push_back(
            {status, GetText("cam_22", "Skipped: you chose not to use the service")});
        break;
    default:
        account.rows.push_back(
            {status, cloud.status == "1"
                         ? GetText("cam_23", "Already registered before; not changed")
                         : GetText("cam_24", "Skipped: the NVR does not offer it")});
        break;
    }
    // The account e-mail and password rows appear only when an e-mail was entered and the service
    // was not skipped.
    if (!data.cloudEmail.empty() && data.cloudChoice != 3) {
        account.rows.push_back({Label("Email", "E-mail"), data.cloudEmail});
        account.rows.push_back({password, data.cloudPassword, true});
    }
    out.push_back(std::move(account));
    SummarySection cameras{GetText("Cameras", "Cameras"), {}};
    cameras.rows.push_back(
        {Label("cam_16", "Added"), data.camerasAdded.empty() ? none : Joined(data.camerasAdded)});
    cameras.rows.push_back({Label("cam_17", "Removed"),
                            data.camerasRemoved.empty() ? none : Joined(data.camerasRemoved)});
    // What the recorder holds now beside what this run added: the ones it had and kept.
    std::vector<std::string> kept;
    for (const auto& camera : data.cameras) {
        // Only selected cameras whose added flag contains a '1' are candidates. One is kept when
        // its "model (address)" text matches no entry of camerasAdded exactly.
        if (!camera->selected || camera->addedFlag.find('1') == std::string::npos)
            continue;
        const std::string name = camera->model + " (" + camera->address + ")";
        bool added = false;
        for (const std::string& a : data.camerasAdded)
            added = added || a == name;
        if (!added)
            kept.push_back(name);
    }
    if (!kept.empty())
        cameras.rows.push_back({Label("cam_18", "Kept"), Joined(kept)});
    out.push_back(std::move(cameras));

    return out;
}

std::string SummaryPlainText(const std::vector<SummarySection>& sections) {
    std::string text;
    for (const SummarySection& s : sections) {
        text += s.heading + "\n";
        for (const SummaryRow& r : s.rows) {
            // Further lines of a value (one camera each) are indented under the label.
            std::string value;
            // Each newline becomes a newline plus four spaces, so "A\nB" under Added prints as "
            // Added: A" followed by "    B".
            for (char c : r.value)
                value += c == '\n' ? std::string("\n    ") : std::string(1, c);
            text += "  " + r.label + ": " + value + "\n";
        }
        text += "\n";
    }
    return text;
}

bool WriteSummaryFile(const std::string& path, const std::string& text, std::string& error) {
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data()); // 0600, created fresh
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0;
    // A write that returns 0 ends the loop as a failure, and EINTR retries at the same offset.
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // errno is kept here because a later close or rename may change it. The error message prefers
    // the current errno and falls back on this one when that is zero.
    const int savedErrno = errno;
    // close runs even after a failed write, so the descriptor is released on every path.
    ok = (::close(fd) == 0) && ok;
    // rename replaces a link at `path` itself, never the file it points to.
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0)
        ok = false;
    // On any failure the temporary file is removed, so no partial copy is left beside `path`.
    if (!ok) {
        error = std::strerror(errno ? errno : savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}
