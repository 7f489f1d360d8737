// Base of the pop-up pages that run inside the dimming overlay. A pop-up page is a child of the
// overlay placed at its panel rectangle (SetPanel), draws a white rounded panel, and ends its
// modal run with IDOK or IDCANCEL. Escape cancels; Tab stays inside the pop-up; controls inside
// post their window messages to it (OnWizMessage).
#pragma once

#include "ui/app/ModalRun.h"
#include "ui/app/PopupBroker.h"

#include <QPointer>
#include <QWidget>

class CAmbelButton;
class CAmbelStatic2;
class CIconButton;

class CPopupPage : public QWidget {
    Q_OBJECT
public:
    CPopupPage(QWidget* overlay, const PopupParams& params);

    int Exec();
    void EndDialog(int result);
    const PopupParams& Params() const { return params_; }
    bool Running() const { return run_.Running(); }
    // The control the focus starts on when the pop-up opens, or nullptr.
    QWidget* StartControl() const { return initialFocus_; }

protected:
    // Places the panel at `r` in the overlay (the whole overlay by default).
    void SetPanel(const QRect& r);

    // The 14 x 14 close cross with its top-left at `topLeft`; it ends the pop-up with `result`.
    // The click area reaches a few pixels around the cross.
    CIconButton* AddCloseCross(const QPoint& topLeft, int result);
    // A text button that ends the pop-up with `result` (IDOK or IDCANCEL): the theme's picture
    // button when `primary`, an outlined button otherwise.
    CAmbelButton* AddEndButton(const QRect& r, const QString& text, int result, bool primary);

    // The control that gets the focus when the pop-up opens (Enter then activates it).
    void SetInitialFocus(QWidget* w) { initialFocus_ = w; }

    // The pop-up's title (bold, theme blue) and a paragraph (grey), wrapped inside `r`.
    CAmbelStatic2* AddTitle(const QRect& r, const QString& text);
    CAmbelStatic2* AddText(const QRect& r, const QString& text, int pixelSize = 14);

    // A window message posted to this pop-up by one of its controls.
    virtual bool OnWizMessage(int message, qintptr wParam, qintptr lParam);

    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override; // Escape cancels, as in any dialog
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    PopupParams params_;
    ModalRun run_;
    QPointer<QWidget> initialFocus_;
};
