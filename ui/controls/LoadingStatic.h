// The eight-frame loading animation (pictures IDB_LOADING_1 … 8) with an optional caption in
// theme blue on white. The owning page starts the timer; every tick shows the next frame, and
// after 500 ticks the control stops its timer by itself.
#pragma once

#include <QWidget>

class CLoadingStatic : public QWidget {
    Q_OBJECT
public:
    explicit CLoadingStatic(QWidget* parent, const QString& text = {});

    void SetText(const QString& text);
    // Starts (or restarts) the ticking every `intervalMs`; the counter is kept.
    void StartTimer(int intervalMs);
    void StopTimer();
    bool Running() const { return timerId_ != 0; }

    // One step: count, show the next frame, stop at the maximum.
    void Tick();
    int Counter() const { return counter_; }
    int Frame() const { return counter_ % 8; }
    void Reset() { counter_ = 0; }

    static constexpr int kMaxTicks = 500;

protected:
    void paintEvent(QPaintEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    QString text_;
    int counter_ = 0;
    int timerId_ = 0;
};
