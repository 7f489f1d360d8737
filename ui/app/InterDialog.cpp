#include "ui/app/InterDialog.h"

#include "core/wizard/Messages.h"
#include "ui/app/FocusReturn.h"
#include "ui/app/ModalRun.h"
#include "core/wizard/Navigation.h"
#include "ui/app/WizMessage.h"
#include "core/setup/LoginProbe.h"
#include "core/setup/StorageWatch.h"
#include "ui/pages/PageFactory.h"
#include "ui/pages/WizardPage.h"

#include <QAccessible>
#include "core/setup/DiskPageRules.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/TransparentPage.h"
#include "ui/app/UiText.h"
#include "ui/controls/WaitingPage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainterPath>
#include <QStyleHints>
#include <QRegion>
#include <QTimer>

CInterDialog::CInterDialog(QWidget* mainWindow, DeviceSearchOptions searchOptions)
    : QWidget(mainWindow), mainWindow_(mainWindow), search_(std::move(searchOptions)) {
    setFixedSize(860, 640);
    // The panel that holds the page; the page and its pop-ups carry the names.
    setProperty("skarvelRole", static_cast<int>(QAccessible::Pane));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    deferTimer_ = new QTimer(this);
    deferTimer_->setInterval(20);
    connect(deferTimer_, &QTimer::timeout, this, &CInterDialog::FlushDeferred);
    for (auto& size : storageSizeMb)
        size.store(-1, std::memory_order_relaxed);
    inputClock_.start();
    qApp->installEventFilter(this);
}

CInterDialog::~CInterDialog() {
    qApp->removeEventFilter(this);
    for (auto& page : pages_)
        page.reset();
    StopStorageWatch();
    StopLoginProbe();
}

void CInterDialog::resizeEvent(QResizeEvent*) {
    // Rounded corners with a 6 x 6 corner ellipse, as the page frame is drawn.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 3, 3);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void CInterDialog::Start() {
    show();
    currentPage_ = kFirstPage;
    ShowPage(currentPage_);
}

CWizardPage* CInterDialog::ShownPage() const {
    for (const auto& page : pages_)
        if (page)
            return page.get();
    return nullptr;
}

int CInterDialog::ShownPageNumber() const {
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i])
            return static_cast<int>(i);
    return 0;
}

void CInterDialog::ShowPage(int requested) {
    const int n = PageToShow(requested, cloud_.access, cloud_.status);
    if (!IsPageNumber(n))
        return;
    for (auto& page : pages_)
        page.reset();
    // What changed the page: a press or key within the last moment (a timer's or a worker's
    // change has none, and guards nothing).
    const qint64 now = inputClock_.elapsed();
    const int window = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const bool activating = lastKey_.key == Qt::Key_Return || lastKey_.key == Qt::Key_Enter ||
                            lastKey_.key == Qt::Key_Space;
    triggerWasKey_ = activating && lastKey_.at >= 0 && now - lastKey_.at <= window &&
                     (lastPress_.at < 0 || lastKey_.at > lastPress_.at);
    pageTrigger_ = triggerWasKey_ ? lastKey_ : lastPress_;
    pages_[static_cast<size_t>(n)] = CreatePage(this, n);
    if (CWizardPage* page = pages_[static_cast<size_t>(n)].get()) {
        page->move(0, 0);
        page->show();
        FocusReturn::FocusStart(page);
        // The disk pages start from what the watcher last saw; it reports again on a change.
        if ((n == 10 || n == 11) && storageKnown.load(std::memory_order_acquire))
            PostWizMessage(page, WM_WIZ_STORAGE_INFO, storageReady.load(), storageMounted.load());
    }
}

bool CInterDialog::event(QEvent* e) {
    if (e->type() != WizEvent::Type())
        return QWidget::event(e);
    auto* m = static_cast<WizEvent*>(e);
    switch (m->message) {
    case WM_WIZ_NAVIGATE:
        if (m->wParam == NAV_CLOSE) {
            // Never held back for later: a close asked under a pop-up is answered now.
            RequestClose();
        } else if (ModalRun::Depth() > 0 && m->wParam != NAV_MINIMIZE) {
            deferred_.push_back({static_cast<int>(m->wParam), m->lParam});
            deferTimer_->start();
        } else {
            Navigate(static_cast<int>(m->wParam), m->lParam);
        }
        break;
    case WM_WIZ_MOVE:
        PostWizMessage(mainWindow_, WM_WIZ_MOVE, m->wParam, m->lParam);
        break;
    case WM_WIZ_PROBE_LOGIN:
        RestartLoginProbe();
        break;
    case WM_WIZ_PROBE_ERROR:
        // From the probe thread: only the password page wants it, and only while it is shown.
        if (pages_[8])
            PostWizMessage(pages_[8].get(), WM_WIZ_PROBE_ERROR);
        break;
    case WM_WIZ_STORAGE_INFO:
        // From the storage watcher: for the disk pages, while one is shown.
        for (int n : {10, 11})
            if (pages_[static_cast<size_t>(n)])
                PostWizMessage(pages_[static_cast<size_t>(n)].get(), WM_WIZ_STORAGE_INFO,
                               m->wParam, m->lParam);
        break;
    case WM_WIZ_STORAGE_WATCH:
        if (m->wParam != 0)
            StopStorageWatch();
        else
            StartStorageWatch();
        break;
    default:
        break;
    }
    return true;
}

void CInterDialog::RequestClose() {
    if (ended_ || closing_ || asking_)
        return; // a close already under way or being asked about: nothing to hold for later
    const QString work = CWaitingPage::RunningWork();
    if (!work.isEmpty()) {
        asking_ = true;
        PopupParams question;
        question.text1 = work;
        // Over whatever is open: the overlay covers the host and is raised above the panel.
        QWidget* over = ShownPage() ? static_cast<QWidget*>(ShownPage()) : this;
        const int answer = CTransparentPage::Show(over, POPUP_CLOSE_WHILE_WORKING, question);
        asking_ = false;
        if (answer != IDOK || ended_)
            return;
    }
    if (ModalRun::Depth() == 0) {
        Navigate(NAV_CLOSE, 0);
        return;
    }
    // Unwind the open pop-ups and panels first (their jobs are stopped and joined on the
    // way out); the wizard ends as soon as no modal run is left.
    closing_ = true;
    deferred_.clear();
    ModalRun::AbandonAll();
    deferTimer_->start();
}

bool CInterDialog::eventFilter(QObject* watched, QEvent* e) {
    if (SwallowForNewPage(watched, e))
        return true;
    return QWidget::eventFilter(watched, e);
}

bool CInterDialog::SwallowForNewPage(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                       type == QEvent::MouseButtonRelease;
    const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    if (!mouse && !key)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !widget->isWidgetType() || !isAncestorOf(widget))
        return false;
    const qint64 now = inputClock_.elapsed();
    const int window = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    CWizardPage* page = ShownPage();
    const bool onPage = page && (widget == page || page->isAncestorOf(widget));
    if (mouse) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (type == QEvent::MouseButtonRelease) {
            const bool swallow = swallowRelease_ && onPage;
            swallowRelease_ = false;
            return swallow;
        }
        const QPoint at = me->globalPosition().toPoint();
        // A double-click's second press on a page the first press brought up.
        constexpr int kNear = 32;
        const bool sameClick = !triggerWasKey_ && pageTrigger_.at >= 0 &&
                               now - pageTrigger_.at <= window &&
                               (at - pageTrigger_.globalPos).manhattanLength() <= kNear;
        if (onPage && sameClick) {
            pageTrigger_.at = -1; // once
            swallowRelease_ = true;
            return true;
        }
        if (onPage)
            pageTrigger_.at = -1; // a press elsewhere first: the person is on the new page
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            lastPress_ = {now, at, 0};
        return false;
    }
    auto* ke = static_cast<QKeyEvent*>(e);
    if (type == QEvent::KeyPress) {
        // The key that changed the page, still held, stays with that page: its repeats would
        // press the next page's default button. (A new stroke is the person's own choice.)
        const bool guarded = onPage && triggerWasKey_ && ke->key() == pageTrigger_.key;
        if (guarded && ke->isAutoRepeat())
            return true;
        if (onPage)
            triggerWasKey_ = false;
        if (!ke->isAutoRepeat())
            lastKey_ = {now, {}, ke->key()};
    }
    return false;
}

void CInterDialog::FlushDeferred() {
    if (ModalRun::Depth() > 0)
        return;
    deferTimer_->stop();
    if (closing_) {
        deferred_.clear();
        Navigate(NAV_CLOSE, 0);
        ModalRun::StopAbandoning(); // every handler below the closed runs has returned
        return;
    }
    while (!deferred_.empty() && !ended_) {
        const Deferred d = deferred_.front();
        deferred_.pop_front();
        Navigate(d.code, d.lParam);
    }
    deferred_.clear();
}

void CInterDialog::Navigate(int code, qintptr lParam) {
    if (ended_)
        return;
    const NavResult r = ResolveNavigation(currentPage_, code, static_cast<long>(lParam));
    switch (r.action) {
    case NavAction::ShowPage:
        // Numbers outside 1..14 leave everything as it is, including currentPage.
        if (IsPageNumber(r.page)) {
            currentPage_ = r.page;
            ShowPage(r.page);
        }
        break;
    case NavAction::EndWizard:
        ended_ = true;
        for (auto& page : pages_)
            page.reset();
        StopStorageWatch();
        StopLoginProbe();
        emit finished();
        break;
    case NavAction::Minimize:
        PostWizMessage(mainWindow_, WM_WIZ_NAVIGATE, NAV_MINIMIZE);
        break;
    case NavAction::None:
        break;
    }
}

void CInterDialog::RestartLoginProbe() {
    StopLoginProbe();
    // Flags are set before the thread starts, so a page that looks at once sees "running".
    probeBlankAccepted.store(0, std::memory_order_relaxed);
    probeBlankRejected.store(1, std::memory_order_relaxed);
    probeRunning.store(1, std::memory_order_release);
    probe_.Start([this, address = data_.nvrAddress, mac = data_.nvrMac](std::stop_token stop) {
        RunLoginProbe(address, mac, stop);
    });
}

void CInterDialog::StopLoginProbe() { probe_.Stop(); }

void CInterDialog::StartStorageWatch() {
    storage_.Stop(); // the old watcher must not write over the reset below
    storageKnown.store(false, std::memory_order_relaxed);
    storageMounted.store(0, std::memory_order_relaxed);
    storageReady.store(0, std::memory_order_relaxed);
    storageMatch.store(0, std::memory_order_relaxed);
    for (auto& fs : storageFileSystem)
        fs.store(0, std::memory_order_relaxed);
    for (auto& size : storageSizeMb)
        size.store(-1, std::memory_order_relaxed);
    storage_.Start([this, login = RecorderLoginFor(data_, search_)](std::stop_token stop) {
        RunStorageWatch(login, stop);
    });
}

void CInterDialog::StopStorageWatch() { storage_.Stop(); }

void CInterDialog::RunLoginProbe(const std::string& address, const std::string& mac,
                                 std::stop_token stop) {
    const LoginProbeOutcome out = ::RunLoginProbe(address, mac, search_, device_.Channel(), stop);
    probeBlankAccepted.store(out.blankAccepted, std::memory_order_relaxed);
    probeBlankRejected.store(out.blankRejected, std::memory_order_relaxed);
    if (out.reportError)
        PostWizMessage(this, WM_WIZ_PROBE_ERROR);
    probeRunning.store(0, std::memory_order_release);
}

void CInterDialog::RunStorageWatch(const RecorderLogin& login, std::stop_token stop) {
    WatchStorage(login, stop, [this](const StorageSnapshot& s) {
        for (size_t i = 0; i < 2; ++i) {
            storageFileSystem[i].store(s.bays[i].fileSystem, std::memory_order_relaxed);
            storageSizeMb[i].store(ParseSizeMb(s.bays[i].totalSize).value_or(-1),
                                   std::memory_order_relaxed);
        }
        storageMatch.store(s.match ? 1 : 0, std::memory_order_relaxed);
        storageReady.store(s.ReadyBits(), std::memory_order_relaxed);
        storageMounted.store(s.MountedBits(), std::memory_order_relaxed);
        storageKnown.store(true, std::memory_order_release);
        PostWizMessage(this, WM_WIZ_STORAGE_INFO, s.ReadyBits(), s.MountedBits());
    });
}
