/*
 * Implements the wizard's drawn button. Its look is worked out on each paint from enabled, down,
 * checked, hover and focus, then drawn as a gradient, an outline or a state picture under a
 * centred caption. A left mouse press, Space or Enter, and Press() all run PressAction first,
 * which opens the address and changes the check state. clicked() follows, and the empty
 * nextCheckState stops Qt flipping the check itself. Radio groups are the sibling buttons under
 * one parent with one group number; they uncheck each other, share one Tab stop and post
 * WM_BUTTON_TOGGLED.
 */
#include "ui/controls/AmbelButton.h"

#include "core/wizard/Messages.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/MemDC.h"
#include "ui/controls/ResourceImages.h"

#include <algorithm>

#include <QDesktopServices>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QUrl>

using namespace ControlStyle;

CAmbelButton::CAmbelButton(QWidget* parent, int controlId)
    : QAbstractButton(parent), controlId_(controlId) {
    WatchInput();
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover, false); // hover comes from enter/leave, as designed
}

void CAmbelButton::SetImage(int state, int resourceId) {
    // Only the low two bits pick the slot, so any state number lands in 0..3; for example, state 5
    // writes the Hover picture.
    images_[static_cast<size_t>(state & 3)] = resourceId;
    update();
}

void CAmbelButton::SetImages(int normal, int hover, int pressed, int disabled) {
    images_ = {normal, hover, pressed, disabled};
    update();
}

void CAmbelButton::SetDrawMode(int mode) {
    drawMode_ = mode;
    update();
}

void CAmbelButton::SetImageOpacity(int full) {
    imageOpacity_ = full;
    update();
}

void CAmbelButton::SetText(const QString& text) {
    setText(text);
    update();
}

void CAmbelButton::SetFontFace(const QString& face) {
    fontFace_ = face;
    update();
}

void CAmbelButton::SetFontSize(int pixels) {
    fontSize_ = pixels;
    update();
}

void CAmbelButton::SetTextColour(QRgb argb) {
    textColour_ = argb;
    textColourSet_ = true;
    update();
}

void CAmbelButton::SetFarEast(bool on) {
    farEast_ = on;
    update();
}

QFont CAmbelButton::CaptionFont() const {
    return ControlFont(fontSize_, true, farEast_, fontFace_);
}

void CAmbelButton::SetOpenUrl(const QString& url) {
    url_ = url;
}

void CAmbelButton::SetToggle(int group, int value, bool notify) {
    toggle_ = true;
    group_ = group;
    value_ = value;
    notify_ = notify;
    setCheckable(true);
    // The toggled connection is made only the first time the button becomes a radio, so repeated
    // SetToggle calls don't stack handlers; each toggle then recomputes the group's Tab stop.
    if (IsRadio() && !watchingToggles_) {
        watchingToggles_ = true;
        connect(this, &QAbstractButton::toggled, this, [this] { RefreshGroupStop(); });
    }
    RefreshGroupStop();
}

// Only direct siblings with the same group number are members. A button without a parent has an
// empty group.
std::vector<CAmbelButton*> CAmbelButton::GroupMembers() const {
    std::vector<CAmbelButton*> members;
    if (!parentWidget())
        return members;
    for (auto* b : parentWidget()->findChildren<CAmbelButton*>(Qt::FindDirectChildrenOnly))
        if (b->IsRadio() && b->group_ == group_)
            members.push_back(b);
    // Reading order: the order arrows move in.
    std::stable_sort(members.begin(), members.end(), [](const QWidget* a, const QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    return members;
}

void CAmbelButton::RefreshGroupStop() {
    if (!IsRadio())
        return;
    // A radio group is one Tab stop, as everywhere else: the checked button, else the first
    // enabled one. The others still take a click.
    const std::vector<CAmbelButton*> members = GroupMembers();
    CAmbelButton* stop = nullptr;
    // If several are checked, the last one in reading order wins; a checked but disabled button
    // cannot be the stop.
    for (CAmbelButton* b : members)
        if (b->isChecked() && b->isEnabled())
            stop = b;
    // Used only when no checked button qualified. If every member is disabled, none keeps
    // StrongFocus.
    for (CAmbelButton* b : members)
        if (!stop && b->isEnabled())
            stop = b;
    for (CAmbelButton* b : members)
        b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

// Step is -1 or +1. Disabled members are skipped, and the search stops after trying each other
// member once, so a lone or all-disabled group does nothing.
void CAmbelButton::MoveInGroup(int step) {
    const std::vector<CAmbelButton*> members = GroupMembers();
    const auto at = std::find(members.begin(), members.end(), this);
    if (at == members.end())
        return;
    const int n = static_cast<int>(members.size());
    int i = static_cast<int>(at - members.begin());
    for (int tries = 1; tries < n; ++tries) {
        // Wraps both ways: with n 4, i 0 and step -1, the first try is ((0-1)%4+4)%4 = 3, the last
        // member.
        CAmbelButton* next = members[static_cast<size_t>(((i + step * tries) % n + n) % n)];
        if (next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            next->Press(); // arrows choose, as they do in any radio group
            return;
        }
    }
}

// Order matters: disabled beats everything, then held down or checked, then hover or visible
// focus. So a checked radio under the mouse still draws pressed.
int CAmbelButton::StateIndex() const {
    if (!isEnabled())
        return Disabled;
    if (isDown() || (toggle_ && isChecked()))
        return Pressed;
    if (hovering_ || ShowsFocus(this))
        return Hover;
    return Normal;
}

QSize CAmbelButton::sizeHint() const {
    const QFontMetricsF fm(CaptionFont());
    // Caption width plus 40, at a fixed height of 43; for example, a 60-pixel caption asks for
    // 100x43.
    return QSize(static_cast<int>(fm.horizontalAdvance(text())) + 40, 43);
}

void CAmbelButton::Notify(int message, qintptr wParam, qintptr lParam) {
    QObject* target = notifyTarget_ ? notifyTarget_.data() : parentWidget();
    PostWizMessage(target, message, wParam, lParam);
}

// A check button (group 0) flips on every press. A radio button only ever checks itself, so
// pressing one already checked changes nothing and posts nothing.
void CAmbelButton::PressAction() {
    if (!url_.isEmpty())
        QDesktopServices::openUrl(QUrl(url_));
    if (!toggle_)
        return;
    if (group_ == 0) {
        setChecked(!isChecked());
        if (notify_)
            Notify(WM_BUTTON_TOGGLED, 4);
    } else if (!isChecked()) {
        setChecked(true);
        UncheckOthersInGroup();
        Notify(WM_BUTTON_TOGGLED, value_);
    }
}

void CAmbelButton::Press() {
    if (!isEnabled())
        return;
    PressAction();
    // Because nextCheckState is empty, click() emits the ordinary signals but keeps the state
    // PressAction set.
    click();
}

void CAmbelButton::UncheckOthersInGroup() {
    if (!parentWidget())
        return;
    for (auto* other : parentWidget()->findChildren<CAmbelButton*>(Qt::FindDirectChildrenOnly))
        if (other != this && other->toggle_ && other->group_ == group_ && other->isChecked()) {
            other->setChecked(false);
            other->update();
        }
}

// Empty, so QAbstractButton's click handling never toggles the check state; within this class only
// PressAction and UncheckOthersInGroup change it.
void CAmbelButton::nextCheckState() {}

void CAmbelButton::enterEvent(QEnterEvent* e) {
    if (isEnabled()) {
        hovering_ = true;
        update();
    }
    QAbstractButton::enterEvent(e);
}

void CAmbelButton::leaveEvent(QEvent* e) {
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(e);
}

// The action runs on press rather than release. Qt's own handling then tracks the press and emits
// clicked() on release inside the button.
void CAmbelButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        PressAction();
    QAbstractButton::mousePressEvent(e);
}

void CAmbelButton::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    if (IsRadio() && (key == Qt::Key_Up || key == Qt::Key_Left || key == Qt::Key_Down ||
                      key == Qt::Key_Right)) {
        MoveInGroup(key == Qt::Key_Up || key == Qt::Key_Left ? -1 : 1);
        e->accept();
        return;
    }
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Auto-repeat is ignored, so holding Space runs the action once; setDown keeps the pressed
        // look until release.
        if (!e->isAutoRepeat()) {
            PressAction();
            setDown(true);
        }
        e->accept();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void CAmbelButton::keyReleaseEvent(QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        e->accept();
        // A release counts only while the button is still down. focusOutEvent clears that state,
        // so a release after focus moved away emits nothing.
        if (!e->isAutoRepeat() && isDown()) {
            setDown(false);
            emit released();
            emit clicked(isChecked());
        }
        return;
    }
    QAbstractButton::keyReleaseEvent(e);
}

void CAmbelButton::focusInEvent(QFocusEvent* e) {
    update();
    QAbstractButton::focusInEvent(e);
}

void CAmbelButton::focusOutEvent(QFocusEvent* e) {
    if (isDown())
        setDown(false);
    update();
    QAbstractButton::focusOutEvent(e);
}

// Enabling or disabling a member can change which sibling is the group's Tab stop, so the stop is
// recomputed on each enable change.
void CAmbelButton::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange && !isEnabled())
        hovering_ = false;
    if (e->type() == QEvent::EnabledChange)
        RefreshGroupStop();
    QAbstractButton::changeEvent(e);
}

void CAmbelButton::paintEvent(QPaintEvent*) {
    CMemDC dc(this);
    PaintButton(dc.Painter());
}

// A state without its own picture uses the normal one, and a disabled button drawn that way is
// faded to half opacity. With no normal picture, nothing is drawn.
void CAmbelButton::DrawStateImage(QPainter& p, const QRectF& r) const {
    const int state = StateIndex();
    int id = images_[static_cast<size_t>(state)];
    bool fade = imageOpacity_ == 0;
    if (!id) {
        id = images_[Normal];
        if (state == Disabled)
            fade = true;
    }
    if (!id)
        return;
    const QPixmap pix = ResourceImages::ForWidget(id, this, r.size().toSize());
    if (pix.isNull())
        return;
    p.save();
    if (fade)
        p.setOpacity(0.5);
    p.drawPixmap(r.topLeft(), pix);
    p.restore();
}

void CAmbelButton::DrawCaption(QPainter& p, const QRectF& r, const QColor& colour) const {
    if (text().isEmpty())
        return;
    const QFont f = CaptionFont();
    const QFontMetricsF fm(f);
    p.setFont(f);
    p.setPen(colour);
    // Centre on the capital height rather than the line box, so capitals sit in the middle.
    const QString shown = fm.elidedText(text(), Qt::ElideRight, r.width() - 8);
    const qreal x = r.center().x() - fm.horizontalAdvance(shown) / 2;
    // For example, a 43-high button with a cap height of 10 gets its baseline at 21.5 + 5 = 26.5.
    const qreal baseline = r.center().y() + fm.capHeight() / 2;
    p.drawText(QPointF(x, baseline), shown);
}

void CAmbelButton::PaintButton(QPainter& p) {
    const QRectF r = rect();
    const int state = StateIndex();
    QColor caption = QColor::fromRgba(textColour_);
    // Hover lightens both ends, pressed swaps the top and bottom colours, and disabled uses fixed
    // greys.
    if (drawMode_ == GradientMode) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        QColor top = QColor::fromRgba(kGradientTop), bottom = QColor::fromRgba(kGradientBottom);
        if (state == Hover) {
            top = top.lighter(112);
            bottom = bottom.lighter(118);
        } else if (state == Pressed) {
            std::swap(top, bottom);
        } else if (state == Disabled) {
            top = QColor(0xD3, 0xD8, 0xDB);
            bottom = QColor(0xB9, 0xC0, 0xC4);
        }
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(r, 4, 4);
    } else if (drawMode_ == OutlineMode) {
        const QColor blue = QColor::fromRgba(kThemeBlue);
        QColor fill = Qt::white;
        if (state == Hover)
            fill = QColor::fromRgba(kHoverTint);
        else if (state == Pressed)
            fill = QColor(0xD4, 0xEE, 0xF7);
        p.setBrush(fill);
        p.setPen(QPen(state == Disabled ? QColor(0xC9, 0xCE, 0xD1) : blue, 1.0));
        // Inset by half a pixel so the 1-pixel outline falls on whole pixels instead of blurring
        // across two.
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        if (!textColourSet_)
            caption = state == Disabled ? QColor(0xA9, 0xB4, 0xBA) : blue;
    } else {
        DrawStateImage(p, r);
    }
    DrawCaption(p, r, caption);
    if (ShowsFocus(this))
        DrawFocusRing(p, r);
}
