// The About box, shown inside the window over a dimmed page.
#pragma once

#include "ui/app/ModalRun.h"

#include <QWidget>

class CAboutDlg : public QWidget {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* host);

    // Runs the box modally over `page`'s host.
    static void Show(QWidget* page);
    // The menu item that opens it.
    static QString MenuText();

    int Exec();
    // Builds the box without running it, for screenshots.
    void ShowStill();

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    QRect panel_;
    QString title_;
    QString text_;
    ModalRun run_;
};
