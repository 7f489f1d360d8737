// Base of every wizard page: an 860 x 640 child of the page host that handles the shared
// controls (minimise, close, next, back), dragging by the background, pop-ups and the About
// menu. Concrete pages override OnWizMessage and OnControl for their own behaviour.
#pragma once

#include "app/InterDialog.h"
#include "app/PopupBroker.h"

#include <QPoint>
#include <QWidget>

class CWizardPage : public QWidget {
    Q_OBJECT
public:
    CWizardPage(CInterDialog* host, int number);

    int Number() const { return number_; }
    CInterDialog* Host() const { return host_; }

    // Runs a pop-up of `kind` over this page and returns how its overlay ended.
    int ShowPopup(int kind, const PopupParams& params = {});
    // The same; when the overlay ends with OK the wizard restarts at the home page.
    int ShowPopupThenHome(int kind, const PopupParams& params = {});

protected:
    bool event(QEvent* e) override;
    // A window message for this page. The default shows WM_WIZ_POPUP's kind as a pop-up.
    virtual bool OnWizMessage(int message, qintptr wParam, qintptr lParam);
    // One of the shared control ids was activated; the default does what plain pages do.
    virtual void OnControl(int id);

    void PostToHost(int message, qintptr wParam = 0, qintptr lParam = 0);

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    CInterDialog* host_;
    int number_;
    bool dragging_ = false;
    QPoint lastMouse_;
};
