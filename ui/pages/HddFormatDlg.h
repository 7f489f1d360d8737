// Page 10: shows which drive bays hold a mounted drive (as the host's storage watcher reports)
// and formats a single drive bay by bay. Two drives go on to the RAID page, which formats them;
// no drive, within 15 s of showing or on Next, leads back to the cabling pages.
#pragma once

#include "ui/pages/HddFormatPage.h"

class CAmbelButton;
class CBaseStatic2;
class CImageBox;

class CHddFormatDlg : public CHddFormatPage {
    Q_OBJECT
public:
    explicit CHddFormatDlg(CInterDialog* host);

    CImageBox* Bays() const { return bays_; }
    // The line saying what Next does: format, or (two drives) go on to choose the RAID type.
    QString NextLine() const;
    CAmbelButton* NextButton() const { return next_; }
    CAmbelButton* SkipButton() const { return skip_; }
    // The no-drive check the page makes 15 s after it is shown.
    void CheckForDrive();

    static constexpr int kNoDriveMs = 15000;

protected:
    void OnStorageInfo() override;
    void OnControl(int id) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void OnNext();
    void LeaveForCabling();

    CImageBox* bays_;
    CBaseStatic2* then_;
    CAmbelButton* next_;
    CAmbelButton* skip_;
    int noDriveTimer_ = 0;
};
