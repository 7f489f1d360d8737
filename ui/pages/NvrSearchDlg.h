// Page 7: searches the networks for KVR-880X recorders, lists them with IP and MAC address, and
// hands the chosen one to the host, which then probes its password state.
//
// The search runs on the page's worker, which only polls the host's search and posts its outcome;
// every control is changed here, on the user-interface thread.
#pragma once

#include "core/platform/Worker.h"
#include "ui/pages/WizardPage.h"

#include <string>

class CAmbelButton;
class CAmbelStatic;
class CLinkStatic;
class CLoadingStatic;
class CNvrListCtrl;

class CNvrSearchDlg : public CWizardPage {
    Q_OBJECT
public:
    explicit CNvrSearchDlg(CInterDialog* host);
    ~CNvrSearchDlg() override;

    bool Searching() const { return searching_; }
    CNvrListCtrl* List() const { return list_; }
    CAmbelStatic* Notice() const { return notice_; }
    CAmbelButton* NextButton() const { return next_; }
    CAmbelButton* RescanButton() const { return rescan_; }
    // Starts a search as Rescan does (tests, and the first-search timer).
    void StartSearch();

    static constexpr int IDC_RESCAN = 1035;

protected:
    bool OnWizMessage(int message, qintptr wParam, qintptr lParam) override;
    void OnControl(int id) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void ShowResults(int outcome);
    void SearchEnded();
    void SetBusy(bool busy);
    void GoNext();
    PopupParams MacParams() const;

    CNvrListCtrl* list_;
    CAmbelStatic* notice_;
    CLoadingStatic* loading_;
    CLinkStatic* link_;
    CAmbelButton* rescan_;
    CAmbelButton* next_;
    CAmbelButton* back_;
    QWidget* close_ = nullptr;
    int firstSearchTimer_ = 0;
    bool autoStartDone_ = false;
    bool searching_ = false;
    bool nextPending_ = false; // Next pressed while the search lingered after its rows
    Worker worker_; // last, so it is stopped before the widgets it posts to go
};
