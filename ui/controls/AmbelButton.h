// The wizard's button: an image button (one picture per state: normal, hover, pressed,
// disabled), a blue gradient button, or an outlined text button, with a centred caption. It can
// open an address in the default browser when pressed, and it can act as a check button or as a
// radio button of a group, telling its page with WM_BUTTON_TOGGLED (wParam 4 for a check button,
// the radio value for a radio button; a radio button that is already checked posts nothing).
//
// The page also gets the ordinary clicked() signal after the press. Space and Enter press the
// button like the left mouse button; the hover look and a focus ring show keyboard focus.
// Screen readers see a push button, a check box or a radio button (ButtonAccessible).
#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QRgb>

#include <array>
#include <vector>

class CAmbelButton : public QAbstractButton {
    Q_OBJECT
public:
    enum State { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };
    enum DrawMode { ImageMode = 0, OutlineMode = 1, GradientMode = 2 };

    explicit CAmbelButton(QWidget* parent, int controlId = 0);

    int ControlId() const { return controlId_; }

    // The picture of a state by resource number (0 clears it). A state without a picture
    // draws the normal one; a disabled button without one draws it at half opacity.
    void SetImage(int state, int resourceId);
    void SetImages(int normal, int hover, int pressed, int disabled = 0);
    int Image(int state) const { return images_[static_cast<size_t>(state & 3)]; }

    void SetDrawMode(int mode);
    int DrawModeValue() const { return drawMode_; }
    // 0 draws the pictures at half opacity, 1 (the default) fully.
    void SetImageOpacity(int full);

    // The caption; it also names the button for screen readers unless an accessible name is
    // set on its own.
    void SetText(const QString& text);
    void SetFontFace(const QString& face);
    void SetFontSize(int pixels);
    void SetTextColour(QRgb argb);
    void SetFarEast(bool on);
    QFont CaptionFont() const;

    // A press opens `url` in the default browser; an empty address switches this off.
    void SetOpenUrl(const QString& url);
    QString Url() const { return url_; }

    // Check button (group 0) or radio button of `group` with `value`. `notify` makes a check
    // button post WM_BUTTON_TOGGLED; radio buttons always do.
    void SetToggle(int group, int value = 0, bool notify = false);
    bool IsToggle() const { return toggle_; }
    int Group() const { return group_; }
    // A radio button: a toggle of a group other than 0. A group is one Tab stop (the checked
    // button); Up/Left and Down/Right choose the previous or next enabled one.
    bool IsRadio() const { return toggle_ && group_ != 0; }
    int Value() const { return value_; }

    // Presses the button as Space does (what a press does, then clicked()); screen readers'
    // press and toggle actions come here. A disabled button ignores it.
    void Press();

    bool Hovering() const { return hovering_; }
    // What is drawn now: Normal, Hover, Pressed or Disabled.
    int StateIndex() const;

    // Where WM_BUTTON_TOGGLED goes; the parent widget unless set.
    void SetNotifyTarget(QObject* target) { notifyTarget_ = target; }

    QSize sizeHint() const override;

protected:
    // What a press does before the ordinary click: open the address, flip the check state.
    virtual void PressAction();
    virtual void PaintButton(QPainter& p);

    void Notify(int message, qintptr wParam, qintptr lParam = 0);
    void DrawCaption(QPainter& p, const QRectF& r, const QColor& colour) const;
    void DrawStateImage(QPainter& p, const QRectF& r) const;

    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    void nextCheckState() override; // the check state changes only by the rules above

private:
    void UncheckOthersInGroup();
    std::vector<CAmbelButton*> GroupMembers() const;
    void RefreshGroupStop();
    void MoveInGroup(int step);

    int controlId_;
    std::array<int, 4> images_{};
    int drawMode_ = ImageMode;
    int imageOpacity_ = 1;
    QString fontFace_ = QStringLiteral("Verdana");
    int fontSize_ = 14;
    QRgb textColour_ = 0xFFFFFFFF;
    bool textColourSet_ = false;
    bool farEast_ = false;
    bool hovering_ = false;
    QString url_;
    bool toggle_ = false;
    int group_ = 0;
    int value_ = 0;
    bool notify_ = false;
    bool watchingToggles_ = false;
    QPointer<QObject> notifyTarget_;
};
