// Page 12: the cameras the recorder sees. The user ticks up to 16; every ticked camera needs a
// working password, checked or created on the camera itself through the password pop-ups; a
// camera whose password is known can be previewed live. Next reads the recorder's cloud values
// and adds the ticked cameras to the recorder (removing the ones it had that were left
// unticked); a failed add or delete is reported and can be tried again.
//
// Threads: the scan and the password check run on the page's workers, which get copies and
// report by posted messages; the rows, the camera records and the tick count are changed only
// here, on the user-interface thread. Next's two steps run behind the waiting panel.
#pragma once

#include "core/net/CameraRecord.h"
#include "core/platform/JobWorker.h"
#include "core/setup/CameraChanges.h"
#include "core/setup/CameraListJob.h"
#include "core/setup/CameraPasswordJob.h"
#include "core/setup/RecorderLogin.h"
#include "core/setup/RememberedChoices.h"
#include "ui/pages/CameraPasswordSlots.h"
#include "ui/pages/WizardPage.h"

#include <optional>
#include <vector>

class CAmbelButton;
class CAmbelStatic;
class CCamListCtrl;
class CLinkStatic;
class CLoadingStatic;

class CCameraSearchDlg : public CWizardPage {
    Q_OBJECT
public:
    explicit CCameraSearchDlg(CInterDialog* host);
    ~CCameraSearchDlg() override;

    CCamListCtrl* List() const { return list_; }
    CAmbelStatic* Notice() const { return notice_; }
    CAmbelButton* NextButton() const { return next_; }
    CAmbelButton* RescanButton() const { return rescan_; }
    bool Scanning() const { return scanning_; }
    bool Busy() const { return scanning_ || password_.Running() || nexting_; }
    // What the last Next could not do on the recorder ("model (address)" per line).
    const QString& ChangeFailures() const { return changeFailures_; }
    // Starts a scan as Rescan does.
    void StartScan();

    static constexpr int IDC_RESCAN = 1035;

protected:
    bool OnWizMessage(int message, qintptr wParam, qintptr lParam) override;
    void OnControl(int id) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void SetBusy(bool busy);
    void ScanEnded();
    void ApplyResults(std::vector<CameraRecord> cameras);
    void Tick(int row);
    void StartPasswordJob(bool create);
    void PasswordEnded();
    void ShowPreview(int row);
    void GoNext();
    void GoBack();
    void StopWorkers();
    CameraRecord* Record(int row);

    RecorderLogin login_;
    CCamListCtrl* list_;
    CAmbelStatic* notice_;
    CLoadingStatic* loading_;
    CLinkStatic* link_;
    CAmbelButton* rescan_;
    CAmbelButton* next_;
    CAmbelButton* back_;
    QWidget* close_ = nullptr;
    int firstScanTimer_ = 0;
    bool scanning_ = false;
    bool nexting_ = false;

    RememberedChoices remembered_;
    CameraPasswordSlots slots_;
    int currentRow_ = -1;
    bool creating_ = false;
    std::optional<CameraChangeRun> changes_; // kept so a retry repeats only what failed
    std::vector<int> plannedSelection_;
    QString changeFailures_;

    // Last, so they are stopped before the widgets and slots they report to go.
    JobWorker<std::optional<CameraList>> scan_;
    JobWorker<CameraPasswordOutcome> password_;
};
