// The page host: an 860 x 640 child of the main window that shows one page at a time, keeps
// what outlives pages, and runs the login probe and storage watcher for them.
#pragma once

#include "core/wizard/WizardData.h"
#include "core/discovery/DeviceSearch.h"
#include "core/net/NvrDevice.h"
#include "core/platform/Worker.h"
#include "core/setup/RecorderLogin.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <stop_token>

class CWizardPage;
class QTimer;

class CInterDialog : public QWidget {
    Q_OBJECT
public:
    // `searchOptions` stay at their defaults in the program; tests that run outside a network
    // namespace give the search no adapters, so nothing is ever broadcast from them.
    explicit CInterDialog(QWidget* mainWindow, DeviceSearchOptions searchOptions = {});
    ~CInterDialog() override;

    // Shows page 1; called by the main window once it is itself on screen.
    void Start();

    int CurrentPage() const { return currentPage_; }
    // The page object on screen (nullptr before Start) and its slot number.
    CWizardPage* ShownPage() const;
    int ShownPageNumber() const;

    // Shows the page for a requested number (13 may become 14). Out-of-range numbers do nothing.
    void ShowPage(int requested);

    CWizardData& Data() { return data_; }
    CDeviceSearch& Search() { return search_; }
    // The device controller and the UDP account channel it carries (one state value).
    CNvrDevice& Device() { return device_; }
    CommandChannel& Channel() { return device_.Channel(); }
    HostCloudValues& Cloud() { return cloud_; }

    // Login-probe results, written by the probe thread, read by the password page.
    std::atomic<int> probeRunning{0};
    std::atomic<int> probeBlankAccepted{0};
    std::atomic<int> probeBlankRejected{0};

    // The storage watcher's last report, written by its thread, read by the disk pages. The
    // message it posts (WM_WIZ_STORAGE_INFO) carries the ready bits in wParam and the mounted
    // bits in lParam (bit 0 HD1, bit 1 HD2); the file-system codes are read from here.
    std::atomic<int> storageMounted{0};
    std::atomic<int> storageReady{0};
    std::array<std::atomic<int>, 2> storageFileSystem{};
    std::atomic<int> storageMatch{0};
    std::atomic<bool> storageKnown{false}; // a pass has been reported since the last start
    // Each bay's size in MB as the recorder reports it; -1 when it says none.
    std::array<std::atomic<long long>, 2> storageSizeMb{};

    // The layout of the last format this wizard started (empty: none), so a format found still
    // running from that start can be taken as the one asked for again.
    QString formatStarted;

    // A close of the wizard: the close button (also through a screen reader), the window
    // manager's close or Alt+F4. While a waiting panel runs, the recorder is at work: a
    // question says what it does and the wizard closes only when the person confirms. Open
    // pop-ups and panels are ended at once, never left to close the wizard later.
    void RequestClose();
    bool Ended() const { return ended_; }

    // True from a start until the next stop has joined the thread.
    bool ProbeThreadRunning() const { return probe_.Started(); }
    bool StorageThreadRunning() const { return storage_.Started(); }

signals:
    // The wizard is over (close or finish); the main window ends with it.
    void finished();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Worker jobs; they return promptly once a stop is requested.
    void RunLoginProbe(const std::string& address, const std::string& mac, std::stop_token stop);
    void RunStorageWatch(const RecorderLogin& login, std::stop_token stop);

    void Navigate(int code, qintptr lParam);
    void RestartLoginProbe();
    void StopLoginProbe();
    void StartStorageWatch();
    void StopStorageWatch();
    void FlushDeferred();

    QWidget* mainWindow_;
    int currentPage_ = 0;
    std::array<std::unique_ptr<CWizardPage>, 15> pages_; // slots 1..14; at most one is set
    CWizardData data_;
    CDeviceSearch search_;
    CNvrDevice device_;
    HostCloudValues cloud_;
    Worker probe_;
    Worker storage_;
    bool ended_ = false;
    bool closing_ = false; // confirmed: the wizard ends once the open modal runs unwound
    bool asking_ = false;  // the close question is open

    // One click, one step: the input that changed the page must not act on the new one too.
    // The press that led to a page change is remembered; a second press of the same
    // double-click (near it, within the double-click time) and the auto-repeat of a held key
    // that changed it go nowhere on the new page.
    struct LastInput {
        qint64 at = -1; // ms on inputClock_
        QPoint globalPos;
        int key = 0;
    };
    QElapsedTimer inputClock_;
    LastInput lastPress_, lastKey_;
    LastInput pageTrigger_; // what the last page change followed
    bool triggerWasKey_ = false;
    bool swallowRelease_ = false;
    bool SwallowForNewPage(QObject* watched, QEvent* e);

    // Page changes wait while a modal run is open on top of the current page.
    struct Deferred {
        int code;
        qintptr lParam;
    };
    std::deque<Deferred> deferred_;
    QTimer* deferTimer_;
};
