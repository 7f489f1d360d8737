// Base of every wizard page: an 860 x 640 child of the page host that handles the shared
// controls (minimise, close, next, back), dragging by the background, pop-ups and the About
// box. Concrete pages override OnWizMessage and OnControl for their own behaviour.
//
// Keyboard, the same on every page: Tab follows the screen (title buttons, then the content top
// to bottom and left to right, ending with the Back / Next line, then the version link); Enter presses the default
// button (Next where there is one) unless the focused control uses Enter itself; Escape does
// nothing on a page (pop-ups close on it).
#pragma once

#include "ui/app/InterDialog.h"
#include "ui/app/PopupBroker.h"

#include <QAbstractButton>
#include <QPoint>
#include <QPointer>
#include <QPixmap>
#include <QWidget>

#include <vector>

class CAmbelButton;
class CAmbelStatic;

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
    // Shows the pop-up once no modal run (a waiting panel, another pop-up) is open over the
    // page, so a report never stacks over the panel that waited for it.
    void ShowPopupWhenFree(int kind, bool thenHome);

    // The button Enter presses; Next by default, else the page's initial focus if a button.
    QAbstractButton* DefaultButton() const;
    // What the focus starts on when the page is shown: the chosen control, else the default
    // button (so Enter moves on), else nothing.
    QWidget* StartControl() const;
    void SetDefaultButton(QAbstractButton* b) { default_ = b; }
    // Puts the Tab order in screen order (see above). Done when the page is first shown; a page
    // that moves its controls later calls it again.
    void ArrangeTabOrder();

protected:
    bool event(QEvent* e) override;
    // A window message for this page. The default shows WM_WIZ_POPUP's kind as a pop-up.
    virtual bool OnWizMessage(int message, qintptr wParam, qintptr lParam);
    // One of the shared control ids was activated; the default does what plain pages do.
    virtual void OnControl(int id);

    void PostToHost(int message, qintptr wParam = 0, qintptr lParam = 0);

    // Building blocks most pages share; creation order does not matter for Tab.
    //
    // The full-page picture drawn under everything (0: plain white).
    void SetBackground(int imageId);
    // Minimise (id 1000) at (786, 0) and close (id 2) at (823, 0), 37 x 29 each.
    void AddTitleButtons();
    // Their names for screen readers and tool tips, in the current language.
    void RelabelTitleButtons();
    // "V 2.01.00" at (770, 600), grey; a link that opens the About box.
    CAmbelStatic* AddVersionLabel();
    // "Next   >" with its left edge at 448 and "<   Back" with its right edge at 410, both at
    // top 536, 43 high and as wide as their text plus 40; ids 1002 and 1003.
    CAmbelButton* AddNextButton();
    CAmbelButton* AddBackButton();
    // The control that gets the focus when the page is shown (its main button). The page
    // itself then leaves the Tab order, so Tab walks the controls top to bottom.
    void SetInitialFocus(QWidget* w);
    // The blue "Rescan" button with its icon, 30 high, its right edge at `right`; reports `id`.
    CAmbelButton* AddRescanButton(int id, int right, int top);
    // A picture button at `r` that reports `id` to OnControl when clicked.
    CAmbelButton* AddButton(int id, const QRect& r, int normal, int hover, int pressed,
                            int disabled = 0);

    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    CInterDialog* host_;
    int number_;
    int background_ = 0;
    QPixmap backgroundPixmap_;
    QPointer<QWidget> initialFocus_;
    QPointer<QAbstractButton> default_;
    QPointer<QWidget> minimize_, close_, back_, next_, version_;
    bool tabOrderArranged_ = false;
    struct PendingPopup {
        int kind;
        bool thenHome;
    };
    std::vector<PendingPopup> pendingPopups_;
    int pendingTimer_ = 0;
    bool dragging_ = false;
    QPoint lastMouse_;
};
