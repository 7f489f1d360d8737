// A quiet report for test harnesses and benchmarks: when the environment names a file in
// SKARVEL_REPORT_FIRST_FRAME, one line is appended to it once the home page has been painted
// for the first time. Users never meet it; without the variable nothing is watched.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

class CInterDialog;

class CFirstFrameReport : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kVariable = "SKARVEL_REPORT_FIRST_FRAME";

    // Watches `host` and writes to `file` (nothing when `file` is empty). `sinceStart` is when
    // the process began its work; the line carries the milliseconds since then.
    CFirstFrameReport(CInterDialog* host, QString file, QElapsedTimer sinceStart);

    // The line written: "home-page-painted platform=NAME ms=N".
    bool Written() const { return written_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WriteLine();

    CInterDialog* host_;
    QString file_;
    QElapsedTimer sinceStart_;
    bool queued_ = false;
    bool written_ = false;
};
