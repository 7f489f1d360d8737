// The main window: one translucent top-level window whose margin is the drop shadow and whose
// child, the page host at (7, 7), shows the wizard.
#pragma once

#include "core/discovery/DeviceSearch.h"

#include <array>

#include <QImage>
#include <QPoint>
#include <QWidget>

class CInterDialog;

class CSkarvelDlg : public QWidget {
    Q_OBJECT
public:
    // `writeIcon` lets tests skip writing the icon file into the user's data folder;
    // `searchOptions` go to the page host's recorder search.
    explicit CSkarvelDlg(bool writeIcon = true, DeviceSearchOptions searchOptions = {});
    ~CSkarvelDlg() override;

    CInterDialog* Host() const { return host_; }

    // Opens the page host now instead of on the start timer (tests, screenshots).
    void StartHostNow();

    static constexpr int kWidth = 874;
    static constexpr int kHeight = 654;
    static constexpr int kHostOffset = 7;

protected:
    // The window manager's close (and Alt+F4 through it) asks the host, which may ask the
    // person first; the window closes when the host has ended.
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void DrawShadow();

    // The shadow band as four strips (top, bottom, left, right). The host covers the middle, so
    // a whole-window image would hold 2.2 MB of transparent pixels for the window's life.
    struct ShadowStrip {
        QPoint at;
        QImage image;
    };
    CInterDialog* host_;
    std::array<ShadowStrip, 4> shadow_;
    int startTimer_ = 0;
    bool hostStarted_ = false;
};
