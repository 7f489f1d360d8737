// Page 11: both bays hold a drive; the person chooses how they are formatted: Standard (each on
// its own), JBOD, RAID 0 or RAID 1, with a line explaining the choice, and the format runs.
#pragma once

#include "core/setup/DiskPageRules.h"
#include "ui/pages/HddFormatPage.h"

#include <array>

class CAmbelButton;
class CAmbelStatic;
class CAmbelStatic2;

class CHddFormatRaidDlg : public CHddFormatPage {
    Q_OBJECT
public:
    explicit CHddFormatRaidDlg(CInterDialog* host);

    RaidChoice Choice() const { return choice_; }
    // The radio button of a choice (values 1 to 4).
    CAmbelButton* Radio(RaidChoice c) const { return radios_[static_cast<size_t>(c) - 1]; }
    CAmbelButton* NextButton() const { return next_; }
    QString Explanation() const;
    // Chooses as a click on the radio button or its caption does; a disabled choice stays
    // unchosen and the explanation says why it is not offered.
    void Choose(RaidChoice c);
    // Why a choice is not offered now; empty when it is.
    QString DisabledReason(RaidChoice c) const;

    static constexpr int IDC_STANDARD = 1034; // JBOD 1035, RAID 0 1036, RAID 1 1037

protected:
    void OnStorageInfo() override;
    bool OnWizMessage(int message, qintptr wParam, qintptr lParam) override;
    void OnControl(int id) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ShowChoice();
    void OnNext();

    std::array<CAmbelButton*, 4> radios_{};
    std::array<CAmbelStatic*, 4> captions_{};
    CAmbelStatic2* explanation_;
    CAmbelButton* next_;
    RaidChoice choice_ = RaidChoice::Standard;
    bool raidOffered_ = false;
};
