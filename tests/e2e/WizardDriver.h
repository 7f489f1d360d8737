// Drives the running wizard as a person does: finds controls by the names a screen reader
// hears, in whatever is on top (the open pop-up, else the page), and presses them with mouse
// and key events. Every wait has a bound; a failed step says what was on screen instead.
// Shared by the whole-flow runs and the fault scenarios.
//
// The script runs on a thread of its own, never on the UI thread: pop-ups and the waiting
// panel run nested event loops inside the handler of the click that opened them, so a script
// on the UI thread would stop below that loop until the pop-up closed. Every look at a widget
// is a queued call that the UI thread runs from whichever loop is current, and every input
// event is queued the same way and delivered from that loop. A queued call that is not served
// within kAnswer means the window stopped answering: that is a failure too.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <functional>
#include <string>

class CSkarvelDlg;
class QObject;
class QWidget;


class WizardDriver {
public:
    using Ms = std::chrono::milliseconds;
    static constexpr Ms kFind{5000};
    static constexpr Ms kAnswer{10000};
    static constexpr Ms kSettle{400};

    explicit WizardDriver(CSkarvelDlg& window);

    // The first failure, with what was on screen then; empty while all went well. Once a step
    // has failed every later step fails at once, so a script reads top to bottom.
    const std::string& Failure() const { return failure_; }
    bool Failed() const { return !failure_.empty(); }
    void Fail(const std::string& why);

    // The widget whose accessible name is `name` in the top-most open pop-up (else the whole
    // window), shown and enabled, waiting up to `bound`. Buttons are preferred over labels of
    // the same name. nullptr (and a failure) when none shows up.
    QWidget* Find(const QString& name, Ms bound = kFind);
    // Like Find, but only asks: no failure, no wait.
    QWidget* Visible(const QString& name) const;
    // The accessible names shown now in the top-most pop-up or page (for failure reports).
    QStringList ShownNames() const;

    // A left click in the middle of the named control (or at `at` inside it).
    bool Click(const QString& name, Ms bound = kFind);
    bool ClickAt(QWidget* w, QPoint at);
    // Clicks into the named field and types `text` key by key.
    bool Type(const QString& name, const QString& text);
    // A key press to whatever has the keyboard focus.
    bool Key(int key, int modifiers = 0);

    // Waits until the page host shows page `number` with no pop-up or waiting panel over it,
    // for kSettle on end (a page's first job starts from a timer just after it is shown).
    bool WaitForPage(int number, Ms bound);
    // Waits until a control named `text` (or containing it, when `partial`) is shown on top.
    bool WaitForText(const QString& text, Ms bound, bool partial = false);
    // Waits until `done` holds, processing events meanwhile; `what` names it in the failure.
    bool WaitUntil(const std::function<bool()>& done, Ms bound, const std::string& what);
    // Waits until neither a waiting panel nor a pop-up is open.
    bool WaitIdle(Ms bound);

    int Page() const;
    // The drive bays the disk pages show as mounted (bit 0 HD1, bit 1 HD2); -1 before the
    // recorder has reported them. Safe from the script thread.
    int MountedBays();
    bool Busy() const;      // a waiting panel is up
    bool PopupOpen() const; // a pop-up (dimming overlay) is up

    // What the window shows now, pop-ups included.
    QImage Shot() const;
    // The simulator's state file (SKARVEL_SIM_STATE) as it stands; null when unreadable.
    static nlohmann::json SimState();
    static const nlohmann::json* Device(const nlohmann::json& state, const std::string& group,
                                        const std::string& id);

    // Ends the run: closes the window, which ends the program's event loop.
    void Close();
    // Called on the UI thread when the program's loop ends; queued calls fail from then on.
    void LoopEnded() { ended_ = true; }
    bool Ended() const { return ended_; }

    // Runs `f` on the UI thread and returns its result; fails (and returns R{}) when the UI
    // thread does not run it within kAnswer or the loop has ended.
    template <typename F> auto OnUi(F f) -> decltype(f());

private:
    QWidget* TopScope() const;
    QWidget* Match(const QString& name, bool partial) const;
    std::string Where() const;

    CSkarvelDlg& window_;
    QObject* uiContext_;
    std::string failure_;
    std::atomic<bool> ended_{false};
};

void PostToUi(QObject* context, std::function<void()> call);
bool OnUiThread(const QObject* context);

template <typename F> auto WizardDriver::OnUi(F f) -> decltype(f()) {
    using R = decltype(f());
    if (OnUiThread(uiContext_))
        return f(); // already there (a look from inside another queued call)
    if (ended_)
        return R{};
    auto task = std::make_shared<std::packaged_task<R()>>(std::move(f));
    std::future<R> result = task->get_future();
    PostToUi(uiContext_, [task] { (*task)(); });
    const auto deadline = std::chrono::steady_clock::now() + kAnswer;
    while (result.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        if (ended_)
            return R{};
        if (std::chrono::steady_clock::now() > deadline) {
            failure_ = "the window did not answer for " + std::to_string(kAnswer.count()) + " ms";
            return R{};
        }
    }
    return result.get();
}
