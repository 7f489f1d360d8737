// The modal waiting panel a page shows while one of its workers runs. It lies over the whole
// page (which it veils lightly and keeps from input) and shows a loading animation and a caption
// in a card at (190, 260) of the page. A 100 ms timer drives it: every tick shows the next frame
// and counts; every third tick the caption is refreshed; as soon as the tick count reaches the
// limit or the keep-open test answers false, the timer stops and Exec() returns IDOK.
//
// The keep-open test and the bay/progress values are read on the UI thread only; workers write
// them (atomics) and never touch the panel.
#pragma once

#include "ui/app/ModalRun.h"

#include <QWidget>

#include <atomic>
#include <functional>

class CWaitingPage : public QWidget {
    Q_OBJECT
public:
    enum CaptionMode {
        OwnerCaption,    // the caption the owner set (may be empty)
        CheckingCaption, // the disk check text followed by "..."
    };

    // `owner` is the page to cover; `keepOpen` is asked on every tick.
    CWaitingPage(QWidget* owner, std::function<bool()> keepOpen, int tickLimit);
    // The same with a flag the owner's worker clears.
    CWaitingPage(QWidget* owner, const std::atomic<bool>* keepOpen, int tickLimit);
    CWaitingPage(QWidget* owner, const std::atomic<int>* keepOpen, int tickLimit);

    void SetCaption(const QString& caption);
    void SetCaptionMode(CaptionMode mode);
    // Drive bay in progress (0 or 1) and its progress in percent, shown under the caption.
    void SetBayProgress(const std::atomic<int>* bay, const std::atomic<int>* progress);

    // What the recorder does meanwhile, in a sentence, for the question a close asks while the
    // panel is up; without it the question names the caption.
    void SetWork(const QString& work) { work_ = work; }
    // The innermost running panel's work (or caption); empty when no panel runs (UI thread).
    static QString RunningWork();

    // Runs until the limit or the flag ends it; always IDOK.
    int Exec();
    // Builds the panel on screen without running it, for screenshots.
    void ShowStill();

    // One timer step (what the 100 ms timer does).
    void Tick();
    int Ticks() const { return ticks_; }
    int Frame() const { return frame_; }
    QString ShownCaption() const { return shown_; }

    static constexpr int kTickMs = 100;
    static constexpr QPoint kCardOffset{190, 260};

protected:
    void paintEvent(QPaintEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    void RefreshCaption();
    QRect Card() const;

    std::function<bool()> keepOpen_;
    int limit_;
    int ticks_ = 0;
    int frame_ = 0;
    int timerId_ = 0;
    CaptionMode mode_ = OwnerCaption;
    QString caption_;
    QString work_;
    QString shown_;
    const std::atomic<int>* bay_ = nullptr;
    const std::atomic<int>* progress_ = nullptr;
    int shownBay_ = -1;
    int shownProgress_ = -1;
    ModalRun run_;
};
