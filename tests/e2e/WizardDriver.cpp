#include "tests/e2e/WizardDriver.h"

#include "ui/app/InterDialog.h"
#include "ui/app/SkarvelDlg.h"
#include "ui/app/TransparentPage.h"
#include "ui/controls/WaitingPage.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <deque>
#include <mutex>
#include <fstream>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

// What a screen reader says the control is called.
QString SpokenName(QWidget* w) {
    if (!w->accessibleName().isEmpty())
        return w->accessibleName();
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w))
        return face->text(QAccessible::Name);
    return {};
}

// Controls a person acts on come before labels that carry the same words.
int Rank(QWidget* w) {
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w))
        return 2;
    return w->focusPolicy() != Qt::NoFocus ? 1 : 0;
}

bool Shown(QWidget* w) { return w->isVisible() && !w->visibleRegion().isEmpty(); }
} // namespace

namespace {
// Calls from the script thread wait in a queue of our own, under a std::mutex; a posted
// wake-up, made and freed wholly inside Qt, makes the UI thread take them one at a time in
// order. Handing the call itself through Qt's posted events left the hand-over to Qt's own
// locks and reference counts, which TSan cannot see, so it reported the call's data as raced.
// One at a time, because a call may open a pop-up whose nested loop runs the later ones.
class UiCalls : public QObject {
    Q_OBJECT
public:
    void Add(std::function<void()> call) {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(std::move(call));
        }
        QMetaObject::invokeMethod(this, "RunQueued", Qt::QueuedConnection);
    }

    Q_INVOKABLE void RunQueued() {
        for (;;) {
            std::function<void()> call;
            {
                std::lock_guard lock(mutex_);
                if (calls_.empty())
                    return;
                call = std::move(calls_.front());
                calls_.pop_front();
            }
            call();
        }
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> calls_;
};
} // namespace

void PostToUi(QObject* context, std::function<void()> call) {
    // One queue for the run, living on the context's thread; left for the process's end.
    static UiCalls* calls = [context] {
        auto* c = new UiCalls;
        c->moveToThread(context->thread());
        return c;
    }();
    calls->Add(std::move(call));
}

bool OnUiThread(const QObject* context) { return QThread::currentThread() == context->thread(); }

WizardDriver::WizardDriver(CSkarvelDlg& window) : window_(window), uiContext_(qApp) {}

void WizardDriver::Fail(const std::string& why) {
    if (Failed())
        return;
    failure_ = why; // set first: the look at the screen below must not fail into here again
    const std::string where = Where();
    if (!Failed())
        return;
    failure_ = why + "\n" + where;
    if (const char* dir = std::getenv("SKARVEL_E2E_OUT")) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        const QImage shot = Shot();
        if (!shot.isNull())
            shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/failure.png"));
    }
}

std::string WizardDriver::Where() const {
    auto* self = const_cast<WizardDriver*>(this);
    return self->OnUi([self] {
        return "  on page " + std::to_string(self->Page()) +
               (self->PopupOpen() ? " (a pop-up is open)" : "") +
               (self->Busy() ? " (waiting panel up)" : "") +
               "; shown: " + self->ShownNames().join(QStringLiteral(" | ")).toStdString();
    });
}

QWidget* WizardDriver::TopScope() const {
    // The overlay raised last is the one taking input.
    QWidget* top = &window_;
    for (CTransparentPage* overlay : window_.findChildren<CTransparentPage*>())
        if (overlay->isVisible())
            top = overlay;
    return top;
}

QWidget* WizardDriver::Match(const QString& name, bool partial) const {
    QWidget* best = nullptr;
    for (QWidget* w : TopScope()->findChildren<QWidget*>()) {
        if (!Shown(w))
            continue;
        const QString spoken = SpokenName(w);
        if (partial ? !spoken.contains(name) : spoken != name)
            continue;
        if (!best || Rank(w) > Rank(best))
            best = w;
    }
    return best;
}

QStringList WizardDriver::ShownNames() const {
    QStringList names;
    for (QWidget* w : TopScope()->findChildren<QWidget*>())
        if (Shown(w))
            if (const QString spoken = SpokenName(w).simplified(); !spoken.isEmpty())
                names << spoken.left(60);
    names.removeDuplicates();
    return names;
}

int WizardDriver::Page() const { return window_.Host()->ShownPageNumber(); }

int WizardDriver::MountedBays() {
    return OnUi([this] {
        CInterDialog* host = window_.Host();
        return host->storageKnown.load(std::memory_order_acquire)
                   ? host->storageMounted.load(std::memory_order_relaxed)
                   : -1;
    });
}

bool WizardDriver::Busy() const {
    for (CWaitingPage* panel : window_.findChildren<CWaitingPage*>())
        if (panel->isVisible())
            return true;
    return false;
}

bool WizardDriver::PopupOpen() const { return TopScope() != &window_; }

bool WizardDriver::WaitUntil(const std::function<bool()>& done, Ms bound, const std::string& what) {
    if (Failed())
        return false;
    const auto deadline = Clock::now() + bound;
    for (;;) {
        if (done())
            return true;
        if (Failed())
            return false;
        if (Clock::now() > deadline) {
            Fail(what + ": not within " + std::to_string(bound.count()) + " ms");
            return false;
        }
        std::this_thread::sleep_for(Ms(25));
    }
}

QWidget* WizardDriver::Visible(const QString& name) const {
    auto* self = const_cast<WizardDriver*>(this);
    return self->OnUi([self, name]() -> QWidget* { return self->Match(name, false); });
}

QWidget* WizardDriver::Find(const QString& name, Ms bound) {
    QPointer<QWidget> found;
    WaitUntil(
        [&] {
            found = OnUi([this, name]() -> QWidget* {
                if (Busy())
                    return nullptr;
                QWidget* w = Match(name, false);
                return w && w->isEnabled() ? w : nullptr;
            });
            return !found.isNull();
        },
        bound, "\"" + name.toStdString() + "\" shown and enabled");
    return Failed() ? nullptr : found.data();
}

bool WizardDriver::ClickAt(QWidget* w, QPoint at) {
    if (Failed())
        return false;
    QPointer<QWidget> target(w);
    // Delivered from the UI thread's current loop; a pop-up it opens runs below that call.
    return OnUi([this, target, at] {
        if (!target)
            return false;
        QTimer::singleShot(0, target, [target, at] {
            if (target)
                QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
        });
        return true;
    }) || (Fail("the control went away before the click"), false);
}

bool WizardDriver::Click(const QString& name, Ms bound) {
    QWidget* w = Find(name, bound);
    if (!w)
        return false;
    const QPoint centre = OnUi([w = QPointer<QWidget>(w)] { return w ? w->rect().center() : QPoint(); });
    return ClickAt(w, centre);
}

bool WizardDriver::Type(const QString& name, const QString& text) {
    QWidget* w = Find(name);
    if (!w || !ClickAt(w, OnUi([w = QPointer<QWidget>(w)] { return w ? w->rect().center() : QPoint(); })))
        return false;
    QPointer<QWidget> target(w);
    OnUi([target, text] {
        QTimer::singleShot(0, target, [target, text] {
            if (target)
                QTest::keyClicks(target, text);
        });
        return true;
    });
    // Typed once the field holds the text (fields that mask it still hold it).
    return WaitUntil(
        [&] {
            return OnUi([target, text] {
                auto* field = qobject_cast<QLineEdit*>(target.data());
                return !field || field->text().endsWith(text);
            });
        },
        kFind, "\"" + name.toStdString() + "\" to take the typed text");
}

bool WizardDriver::Key(int key, int modifiers) {
    if (Failed())
        return false;
    return OnUi([this, key, modifiers] {
        QTimer::singleShot(0, qApp, [this, key, modifiers] {
            QWidget* focus = QApplication::focusWidget();
            if (!focus)
                focus = window_.focusWidget();
            if (focus)
                QTest::keyClick(focus, static_cast<Qt::Key>(key),
                                static_cast<Qt::KeyboardModifiers>(modifiers));
        });
        return true;
    });
}

bool WizardDriver::WaitIdle(Ms bound) {
    return WaitUntil([&] { return OnUi([this] { return !Busy() && !PopupOpen(); }); }, bound,
                     "no waiting panel and no pop-up");
}

bool WizardDriver::WaitForPage(int number, Ms bound) {
    // A page starts its first job from a short timer: it is ready once it has stayed on screen
    // without a waiting panel or pop-up for a moment.
    auto settled = Clock::now() + bound; // when the quiet began (none yet)
    bool quiet = false;
    return WaitUntil(
        [&] {
            const bool now =
                OnUi([this, number] { return Page() == number && !Busy() && !PopupOpen(); });
            if (now && !quiet)
                settled = Clock::now();
            quiet = now;
            return now && Clock::now() - settled >= kSettle;
        },
        bound + kSettle, "page " + std::to_string(number) + " on screen");
}

bool WizardDriver::WaitForText(const QString& text, Ms bound, bool partial) {
    return WaitUntil([&] { return OnUi([this, text, partial] { return Match(text, partial) != nullptr; }); },
                     bound, "\"" + text.toStdString() + "\" on screen");
}

QImage WizardDriver::Shot() const {
    auto* self = const_cast<WizardDriver*>(this);
    return self->OnUi([self] { return self->window_.grab().toImage(); });
}

nlohmann::json WizardDriver::SimState() {
    const char* path = std::getenv("SKARVEL_SIM_STATE");
    if (!path)
        return {};
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false, /*comments=*/true);
}

const nlohmann::json* WizardDriver::Device(const nlohmann::json& state, const std::string& group,
                                           const std::string& id) {
    if (!state.is_object() || !state.contains(group) || !state[group].is_array())
        return nullptr;
    for (const nlohmann::json& d : state[group])
        if (d.value("id", "") == id)
            return &d;
    return nullptr;
}

void WizardDriver::Close() {
    if (ended_)
        return;
    PostToUi(uiContext_, [this, code = Failed() ? 1 : 0] {
        window_.close();
        // A pop-up's own loop may still be running: end every loop.
        QCoreApplication::exit(code);
    });
}

#include "WizardDriver.moc"
