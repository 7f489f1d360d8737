/*
 * Runs the whole application with a script on its own thread in a fresh temporary home, recording
 * URLs instead of opening them. The window callback creates the driver and starts the script; the
 * quit signal and the return from RunSkarvel both join that thread before the driver's failure is
 * read.
 */
#include "tests/e2e/FlowRun.h"

#include "ui/app/SkarvelApp.h"
#include "ui/app/SkarvelDlg.h"
#include "ui/pages/SummaryDlg.h"

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

FlowRun::Result FlowRun::Run(const std::function<void(WizardDriver&)>& script) {
    Result result;
    char pattern[] = "/tmp/skarvel-e2e-home-XXXXXX";
    // mkdtemp replaces the XXXXXX in `pattern` with the folder's real name.
    if (!mkdtemp(pattern)) {
        result.failure = "cannot make a home folder";
        return result;
    }
    result.home = pattern;
    setenv("HOME", pattern, 1);
    // Left unset, these fall back to paths under HOME.
    for (const char* name : {"XDG_DESKTOP_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        unsetenv(name);

    std::mutex openedLock;
    CSummaryDlg::SetUrlOpener([&](const QUrl& url) {
        std::lock_guard lock(openedLock);
        result.opened.push_back(url);
        return true;
    });

    std::unique_ptr<WizardDriver> driver;
    std::thread thread;
    auto join = [&] {
        if (driver)
            driver->LoopEnded();
        if (thread.joinable())
            thread.join();
    };
    int argc = 1;
    char name[] = "skarvel";
    char* argv[] = {name, nullptr};
    result.exitCode = RunSkarvel(argc, argv, [&](CSkarvelDlg& window) {
        driver = std::make_unique<WizardDriver>(window);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, join);
        // The unique_ptr outlives the thread, since Run joins before returning.
        thread = std::thread([&script, d = driver.get()] {
            script(*d);
            // A script that went through ends with the wizard; one that did not closes it.
            if (!d->Failed())
                d->WaitUntil([d] { return d->Ended(); }, std::chrono::seconds(20),
                             "the wizard to end");
            if (d->Failed())
                d->Close();
        });
    });
    join();
    if (driver)
        result.failure = driver->Failure();
    // Cleared because the opener refers to this call's locals.
    CSummaryDlg::SetUrlOpener({});
    return result;
}

void FlowRun::RemoveHome(const Result& r) {
    if (!r.home.empty())
        std::filesystem::remove_all(r.home);
}
