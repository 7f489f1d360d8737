// Page 14: what the wizard did (the recorder, its time zone, the drives, the cameras added,
// removed and kept, the cloud account, and every step left as it was) in a scrollable table;
// passwords are masked until "Show passwords", and "Save summary…" writes it all to a text file
// the person chooses (0600); "GO TO NVR" opens the recorder's web interface in
// the default browser, "FINISH" leaves a desktop entry for the recorder and ends the wizard,
// "X" ends it without one.
#pragma once

#include "core/platform/Worker.h"
#include "core/setup/SummaryText.h"
#include "ui/pages/WizardPage.h"

#include <QUrl>

#include <functional>
#include <string>
#include <vector>

class QLabel;

class CAmbelButton;
class QScrollArea;

class CSummaryDlg : public CWizardPage {
    Q_OBJECT
public:
    static constexpr int IDC_GO_TO_NVR = 1027;
    static constexpr int IDC_FINISH = 1026;
    static constexpr int IDC_SHOW_PASSWORDS = 1060;
    static constexpr int IDC_SAVE_SUMMARY = 1061;

    // How a link is opened; the desktop's default browser unless a test replaces it.
    using UrlOpener = std::function<bool(const QUrl&)>;
    static void SetUrlOpener(UrlOpener opener);
    // Where "Save summary…" writes; a file dialog unless a test replaces it (empty: cancelled).
    using PathChooser = std::function<QString(QWidget*)>;
    static void SetPathChooser(PathChooser chooser);

    explicit CSummaryDlg(CInterDialog* host);

    QScrollArea* Table() const { return table_; }
    CAmbelButton* GoButton() const { return go_; }
    CAmbelButton* FinishButton() const { return finish_; }
    // The headings, labels and values shown in the table now, in order, for tests.
    QStringList TableTexts() const;
    CAmbelButton* ShowButton() const { return show_; }
    CAmbelButton* SaveButton() const { return save_; }
    bool PasswordsShown() const { return shown_; }
    // Shows or masks the passwords in the table.
    void ShowPasswords(bool show);
    // Asks where to save and writes the summary there; what happened is told in a pop-up.
    void SaveSummary();
    // The recorder's web address: http://ADDRESS[:PORT]/.
    QUrl RecorderUrl() const;
    // True while GO TO NVR waits to learn whether the browser started (off the UI thread).
    bool Opening() const { return opening_.Running(); }

protected:
    void OnControl(int id) override;
    bool OnWizMessage(int message, qintptr wParam, qintptr lParam) override;

private:
    void OnFinish();
    void OpenRecorderPage();
    void TellNotOpened(const QUrl& url);

    QScrollArea* table_;
    CAmbelButton* go_;
    CAmbelButton* finish_;
    CAmbelButton* show_ = nullptr;
    CAmbelButton* save_ = nullptr;
    bool shown_ = false;
    std::vector<SummarySection> sections_;
    std::vector<std::pair<QLabel*, QString>> secrets_; // masked labels and their values
    std::vector<QLabel*> texts_; // headings, labels and values in order
    int httpPort_ = 80;
    Worker opening_; // last, so it is joined before the widgets it posts to go
};
