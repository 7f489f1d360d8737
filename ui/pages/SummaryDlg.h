// Page 14: what was set up (the recorder and its password, the cloud account when one was used,
// the cameras added) in a scrollable table; "GO TO NVR" opens the recorder's web interface in
// the default browser, "FINISH" leaves a desktop entry for the recorder and ends the wizard,
// "X" ends it without one.
#pragma once

#include "ui/pages/WizardPage.h"

#include <QUrl>

#include <functional>

class CAmbelButton;
class QScrollArea;

class CSummaryDlg : public CWizardPage {
    Q_OBJECT
public:
    static constexpr int IDC_GO_TO_NVR = 1027;
    static constexpr int IDC_FINISH = 1026;

    // How a link is opened; the desktop's default browser unless a test replaces it.
    using UrlOpener = std::function<bool(const QUrl&)>;
    static void SetUrlOpener(UrlOpener opener);

    explicit CSummaryDlg(CInterDialog* host);

    QScrollArea* Table() const { return table_; }
    CAmbelButton* GoButton() const { return go_; }
    CAmbelButton* FinishButton() const { return finish_; }
    // The labels and values shown in the table, in order, for tests.
    QStringList TableTexts() const;
    // The recorder's web address: http://ADDRESS[:PORT]/.
    QUrl RecorderUrl() const;

protected:
    void OnControl(int id) override;

private:
    void OnFinish();

    QScrollArea* table_;
    CAmbelButton* go_;
    CAmbelButton* finish_;
    QStringList texts_;
    int httpPort_ = 80;
};
