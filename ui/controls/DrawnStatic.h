// Base of the drawn text labels: text, colour, pixel size, weight, face, far-east flag and
// alignment, plus what the clickable ones share (hand cursor, Tab stop, Space/Enter, a message
// posted to the page on a click). The label's text is its accessible name; its role is static
// text, or a link when it can be clicked.
#pragma once

#include <QPointer>
#include <QRgb>
#include <QWidget>

class CDrawnStatic : public QWidget {
    Q_OBJECT
public:
    explicit CDrawnStatic(QWidget* parent, const QString& text = {});

    // Sets the shown text; screen readers get SpokenText(text).
    void SetText(const QString& text);
    QString Text() const { return text_; }
    void SetTextColour(QRgb argb);
    QRgb TextColour() const { return colour_; }
    void SetFontSize(int pixels);
    void SetBold(bool bold);
    void SetFontFace(const QString& face);
    void SetFarEast(bool on);
    bool FarEast() const { return farEast_; }
    void SetAlignment(Qt::Alignment a);

    // The font the text is drawn in (after the face rule).
    QFont TextFont() const;
    // The width of the text on one line in that font, rounded up.
    int TextWidth() const;

    // Where posted messages go; the parent widget unless set.
    void SetNotifyTarget(QObject* target) { notifyTarget_ = target; }

protected:
    // Makes the label clickable: a left click, Space or Enter calls Activate().
    void SetClickable(bool on);
    bool Clickable() const { return clickable_; }
    virtual void Activate() {}
    // Whether a press at `pos` counts as a click (the whole label by default).
    virtual bool HitsLink(const QPoint& pos) const;

    // What a screen reader says for `text` (the text itself unless it carries markup).
    virtual QString SpokenText(const QString& text) const { return text; }
    // Subclasses whose spoken text differs call this once built.
    void RefreshAccessibleName() { setAccessibleName(SpokenText(text_)); }

    void Notify(int message, qintptr wParam = 0, qintptr lParam = 0);
    bool Hovering() const { return hovering_; }
    Qt::Alignment Alignment() const { return alignment_; }

    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void SetHover(bool on);

    QString text_;
    QRgb colour_ = 0xFF636566;
    int fontSize_ = 14;
    bool bold_ = false;
    QString face_ = QStringLiteral("Verdana");
    bool farEast_ = false;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignTop;
    bool clickable_ = false;
    bool hovering_ = false;
    bool pressed_ = false;
    QPointer<QObject> notifyTarget_;
};
