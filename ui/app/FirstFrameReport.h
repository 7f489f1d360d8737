// Tells a start-up benchmark when the home page has first been painted. It exists only while
// SKARVEL_REPORT_FIRST_FRAME names a file: the monotonic clock (nanoseconds, CLOCK_MONOTONIC)
// and the peak resident set (KiB) are written there once, after that paint; with
// SKARVEL_QUIT_AFTER_FIRST_FRAME=1 the program then quits. A person starting the wizard sets
// neither, so nothing here is ever installed for them.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class FirstFrameReport : public QObject {
    Q_OBJECT
public:
    // The report asked for by the environment, installed as an application event filter, or
    // nullptr when none was asked for.
    static std::unique_ptr<FirstFrameReport> FromEnvironment();

    FirstFrameReport(QString file, bool quitAfter);
    ~FirstFrameReport() override;

    bool Written() const { return written_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Write();

    QString file_;
    bool quitAfter_;
    bool pending_ = false;
    bool written_ = false;
};
