// A picture that opens a pop-up: a click (or Space/Enter) posts WM_WIZ_POPUP with the control's
// pop-up kind (lParam 0) to its page. Hand cursor; a soft ring shows hover and keyboard focus.
#pragma once

#include <QPointer>
#include <QWidget>

class CImageButton : public QWidget {
    Q_OBJECT
public:
    CImageButton(QWidget* parent, int popupKind, int imageId, const QString& accessibleName);

    int PopupKind() const { return kind_; }
    void SetNotifyTarget(QObject* target) { notifyTarget_ = target; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void Activate();

    int kind_;
    int image_;
    bool hovering_ = false;
    bool pressed_ = false;
    QPointer<QObject> notifyTarget_;
};
