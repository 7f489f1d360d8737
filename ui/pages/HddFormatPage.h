// What the disk page (10) and the RAID page (11) share: the two bays' mounted flags as the
// host's storage watcher reports them, and the confirmed format run behind the waiting panel,
// which names the bay and shows the percentage as the run reports it.
#pragma once

#include "core/setup/FormatRun.h"
#include "core/setup/RecorderLogin.h"
#include "ui/pages/WizardPage.h"

#include <array>
#include <functional>

class CHddFormatPage : public CWizardPage {
    Q_OBJECT
public:
    CHddFormatPage(CInterDialog* host, int number);

    std::array<bool, 2> Mounted() const { return mounted_; }
    int ReadyBits() const { return ready_; }
    // True while a format run is behind the waiting panel.
    bool Formatting() const { return formatting_; }
    // What the waiting panel shows while a run goes on.
    const FormatProgress& Progress() const { return progress_; }

protected:
    bool OnWizMessage(int message, qintptr wParam, qintptr lParam) override;
    // The watcher's news, already stored.
    virtual void OnStorageInfo() {}

    using FormatJob =
        std::function<FormatOutcome(const RecorderLogin&, FormatProgress&, std::stop_token)>;
    // Asks for confirmation, naming what `raidType` (-1: bay by bay) makes of the mounted bays
    // and the usable size where the recorder reports sizes; when given, runs `job` behind the
    // waiting panel. True only when every drive the job formatted reached 100 % (or a format
    // of the same layout this wizard started earlier was found running and ended well); a
    // failure has been told to the person.
    bool ConfirmAndFormat(const FormatJob& job, int raidType);
    // "RAID 1 of HD1 and HD2", "HD2 on its own", …: what a format of `raidType` makes.
    QString LayoutText(int raidType) const;
    // The warning's line about the layout and its usable size.
    QString FormatPlanText(int raidType) const;
    // The "no hard drive found" notice; true when it was closed with OK.
    bool ShowNoDriveNotice();
    // The warning that formatting erases the drives, at `r` with the given alignment.
    void AddEraseWarning(const QRect& r, Qt::Alignment alignment);

    RecorderLogin login_;

private:
    std::array<bool, 2> mounted_{};
    int ready_ = 0;
    bool popupOpen_ = false;
    bool formatting_ = false;
    FormatProgress progress_;
};
