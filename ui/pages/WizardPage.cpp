/*
 * Base for wizard pages: a fixed 860 x 640 child of the host dialog that paints a cached
 * background image and builds the common buttons (title bar, Back, Next, rescan, version link),
 * turning their clicks into OnControl ids. Pages reach the host through posted wizard messages,
 * and messages come back through event() to OnWizMessage. On its first show a page orders Tab by
 * screen position and takes its title as its accessible name. Enter clicks the default button and
 * Escape is swallowed. A left drag moves the window, through the system where it can, otherwise by
 * posting WM_WIZ_MOVE.
 */
#include "ui/pages/WizardPage.h"

#include "ui/app/AboutDlg.h"
#include "ui/app/InterDialog.h"
#include "core/wizard/Messages.h"
#include "ui/app/TransparentPage.h"
#include "ui/app/UiText.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/DrawnAccessible.h"
#include "ui/controls/ResourceIds.h"
#include "ui/controls/ResourceImages.h"
#include "ui/controls/TitleStatic.h"
#include "ui/controls/VersionLink.h"
#include "ui/app/FocusReturn.h"
#include "ui/app/ModalRun.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QTimerEvent>
#include <QMenu>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cmath>

// The page itself takes focus until SetInitialFocus names a control and turns this off.
CWizardPage::CWizardPage(CInterDialog* host, int number)
    : QWidget(host), host_(host), number_(number) {
    setFixedSize(860, 640);
    setAttribute(Qt::WA_StyledBackground, false);
    setFocusPolicy(Qt::StrongFocus);
    setProperty("skarvelRole", static_cast<int>(QAccessible::PropertyPage));
}

namespace {
// Top and height of the Back/Next row that both buttons share.
constexpr int kNavTop = 536;
constexpr int kNavHeight = 43;

// Width of the caption in the button's own font, rounded up so a fractional advance never clips
// the text.
int CaptionWidth(const CAmbelButton* b) {
    const QFontMetricsF fm(b->CaptionFont());
    return static_cast<int>(std::ceil(fm.horizontalAdvance(b->text())));
}
} // namespace

// The page stops taking focus itself, so Tab never stops on the bare page once a main control is
// named.
void CWizardPage::SetInitialFocus(QWidget* w) {
    initialFocus_ = w;
    setFocusPolicy(Qt::NoFocus);
}

// Returns the initial-focus widget if FocusReturn counts it as a control, else the default button
// under the same test, else null.
QWidget* CWizardPage::StartControl() const {
    if (FocusReturn::IsControl(initialFocus_))
        return initialFocus_;
    QWidget* button = DefaultButton();
    return FocusReturn::IsControl(button) ? button : nullptr;
}

void CWizardPage::focusInEvent(QFocusEvent* e) {
    // The host focuses the page when it shows it; hand that on to the page's main control.
    // (A focus proxy would also pull that control to the front of the Tab order.)
    if (initialFocus_)
        initialFocus_->setFocus(e->reason());
    else
        QWidget::focusInEvent(e);
}

// A new image id drops the cached pixmap so paintEvent rebuilds it; setting the same id keeps the
// cache.
void CWizardPage::SetBackground(int imageId) {
    if (imageId != background_)
        backgroundPixmap_ = QPixmap();
    background_ = imageId;
    update();
}

void CWizardPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // With background id 0 the page is plain white.
    if (background_) {
        // Drawn once for this page and gone with it; again only if the page moves to a screen
        // with another pixel ratio.
        const qreal dpr = devicePixelRatioF();
        // The pixmap is rebuilt when it is empty, when the pixel ratio differs, or when its
        // logical size no longer matches the page.
        if (backgroundPixmap_.isNull() || backgroundPixmap_.devicePixelRatio() != dpr ||
            backgroundPixmap_.deviceIndependentSize() != QSizeF(size()))
            backgroundPixmap_ = ResourceImages::Uncached(background_, size(), dpr);
        p.drawPixmap(0, 0, backgroundPixmap_);
    }
    else
        p.fillRect(rect(), Qt::white);
}

// Each button made here reports its click as OnControl(id), so a subclass handles its buttons by
// overriding OnControl.
CAmbelButton* CWizardPage::AddButton(int id, const QRect& r, int normal, int hover, int pressed,
                                     int disabled) {
    auto* b = new CAmbelButton(this, id);
    b->setGeometry(r);
    b->SetImages(normal, hover, pressed, disabled);
    connect(b, &CAmbelButton::clicked, this, [this, id] { OnControl(id); });
    return b;
}

CAmbelButton* CWizardPage::AddRescanButton(int id, int right, int top) {
    auto* rescan = new CAmbelButton(this, id);
    rescan->SetDrawMode(CAmbelButton::GradientMode);
    rescan->SetText(QStringLiteral("      ") + UiText("Rescan", "Rescan"));
    rescan->setAccessibleName(UiText("Rescan", "Rescan"));
    rescan->SetFontSize(13);
    rescan->SetTextColour(0xFFFFFFFF);
    rescan->SetFarEast(ControlStyle::FarEastNow());
    // The width is the caption advance plus 41 px; the six leading spaces leave room for the 16 px
    // icon at x 14. A 60 px caption gives width 101, so the button spans right − 101 to right.
    const int width = QFontMetrics(rescan->CaptionFont()).horizontalAdvance(rescan->text()) + 41;
    rescan->setGeometry(right - width, top, width, 30);
    auto* icon = new QLabel(rescan);
    icon->setPixmap(ResourceImages::ForWidget(IDB_ICON_RESCAN, icon, QSize(16, 16)));
    icon->setGeometry(14, 7, 16, 16);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    DrawnAccessible::SetDecorative(icon, true); // the caption says it
    connect(rescan, &QAbstractButton::clicked, this, [this, id] { OnControl(id); });
    return rescan;
}

// The two buttons sit flush in the top-right corner: 786 + 37 = 823, and 823 + 37 = 860, the page
// width.
void CWizardPage::AddTitleButtons() {
    CAmbelButton* minimize =
        AddButton(IDC_MINIMIZE, QRect(786, 0, 37, 29), IDB_BTN_MIN_NORMAL, IDB_BTN_MIN_HOVER,
                  IDB_BTN_MIN_PRESSED, IDB_BTN_MIN_DISABLED);
    CAmbelButton* close = AddButton(IDC_CLOSE, QRect(823, 0, 37, 29), IDB_BTN_CLOSE_NORMAL,
                                    IDB_BTN_CLOSE_HOVER, IDB_BTN_CLOSE_PRESSED,
                                    IDB_BTN_CLOSE_DISABLED);
    // These are stored before RelabelTitleButtons runs, because it names only buttons already
    // stored.
    minimize_ = minimize;
    close_ = close;
    RelabelTitleButtons();
}

// Names and tooltips come from the current language texts; a button not yet created is skipped.
void CWizardPage::RelabelTitleButtons() {
    if (minimize_) {
        minimize_->setAccessibleName(UiText("Minimize", "Minimize"));
        minimize_->setToolTip(minimize_->accessibleName());
    }
    if (close_) {
        close_->setAccessibleName(UiText("Close", "Close"));
        close_->setToolTip(close_->accessibleName());
    }
}

CAmbelStatic* CWizardPage::AddVersionLabel() {
    auto* version = new CVersionLink(this, QStringLiteral("V 2.01.00"));
    version->setGeometry(770, 600, 80, 20);
    version->SetFontSize(14);
    version->SetTextColour(ControlStyle::kVersionGrey);
    version->SetAlignment(Qt::AlignLeft | Qt::AlignTop);
    version_ = version;
    return version;
}

// Next starts 40 px wide at x 448. Once its caption and font are set, resize fits it to the
// caption plus 40 px while keeping its left edge at 448.
CAmbelButton* CWizardPage::AddNextButton() {
    CAmbelButton* next = AddButton(IDC_NEXT, QRect(448, kNavTop, 40, kNavHeight),
                                   IDB_BTN_NEXT_NORMAL, IDB_BTN_NEXT_HOVER, IDB_BTN_NEXT_PRESSED,
                                   IDB_BTN_NEXT_DISABLED);
    next->SetText(UiText("Next", "Next") + QStringLiteral("   >"));
    // If the translated word is blank, the accessible name falls back to the arrow so the button
    // is never unnamed.
    next->setAccessibleName(UiText("Next", "Next").trimmed().isEmpty() ? QStringLiteral(">")
                                                                       : UiText("Next", "Next"));
    next->SetFarEast(ControlStyle::FarEastNow());
    next->resize(CaptionWidth(next) + 40, kNavHeight);
    next_ = next;
    return next;
}

CAmbelButton* CWizardPage::AddBackButton() {
    CAmbelButton* back = AddButton(IDC_BACK, QRect(0, kNavTop, 40, kNavHeight),
                                   IDB_BTN_NEXT_NORMAL, IDB_BTN_NEXT_HOVER, IDB_BTN_NEXT_PRESSED,
                                   IDB_BTN_NEXT_DISABLED);
    back->SetText(QStringLiteral("<   ") + UiText("Back", "Back"));
    back->setAccessibleName(UiText("Back", "Back").trimmed().isEmpty() ? QStringLiteral("<")
                                                                       : UiText("Back", "Back"));
    back->SetFarEast(ControlStyle::FarEastNow());
    const int textWidth = CaptionWidth(back);
    // Back grows leftward so its right edge stays at 370 + 40 = 410: a 60 px caption gives x 310
    // and width 100, leaving 38 px before Next.
    back->setGeometry(370 - textWidth, kNavTop, textWidth + 40, kNavHeight);
    back_ = back;
    return back;
}

void CWizardPage::PostToHost(int message, qintptr wParam, qintptr lParam) {
    PostWizMessage(host_, message, wParam, lParam);
}

int CWizardPage::ShowPopup(int kind, const PopupParams& params) {
    return CTransparentPage::Show(this, kind, params);
}

// Only an OK result sends the wizard home; any other result leaves the page where it is.
int CWizardPage::ShowPopupThenHome(int kind, const PopupParams& params) {
    const int result = ShowPopup(kind, params);
    if (result == IDOK)
        PostToHost(WM_WIZ_NAVIGATE, NAV_HOME);
    return result;
}

// Every WizEvent is accepted here whatever OnWizMessage returns, so QWidget never handles one.
bool CWizardPage::event(QEvent* e) {
    if (e->type() == WizEvent::Type()) {
        auto* m = static_cast<WizEvent*>(e);
        OnWizMessage(m->message, m->wParam, m->lParam);
        return true;
    }
    return QWidget::event(e);
}

// Base handling: WM_WIZ_POPUP shows the pop-up kind given in wParam, and WM_WIZ_ABOUT shows the
// About box. Any other message returns false, so an overriding page can tell it went unhandled.
bool CWizardPage::OnWizMessage(int message, qintptr wParam, qintptr) {
    if (message == WM_WIZ_POPUP) {
        ShowPopup(static_cast<int>(wParam));
        return true;
    }
    if (message == WM_WIZ_ABOUT) {
        CAboutDlg::Show(this);
        return true;
    }
    return false;
}

// A pop-up is shown at once only when no modal run is active and nothing is queued, which keeps
// queued pop-ups in order. Otherwise it is queued and polled every 20 ms, with one timer however
// many are waiting.
void CWizardPage::ShowPopupWhenFree(int kind, bool thenHome) {
    if (ModalRun::Depth() == 0 && pendingPopups_.empty()) {
        thenHome ? ShowPopupThenHome(kind) : ShowPopup(kind);
        return;
    }
    pendingPopups_.push_back({kind, thenHome});
    if (!pendingTimer_)
        pendingTimer_ = startTimer(20);
}

void CWizardPage::timerEvent(QTimerEvent* e) {
    if (e->timerId() != pendingTimer_)
        return QWidget::timerEvent(e);
    // While a modal run is active the timer keeps firing and nothing else happens.
    if (ModalRun::Depth() > 0)
        return;
    killTimer(pendingTimer_);
    pendingTimer_ = 0;
    // The queue is swapped out before anything is shown. A pop-up shown here that queues more puts
    // them in a fresh queue with a new timer, not in the list being walked.
    const std::vector<PendingPopup> due = std::exchange(pendingPopups_, {});
    for (const PendingPopup& p : due)
        p.thenHome ? ShowPopupThenHome(p.kind) : ShowPopup(p.kind);
}

// Lookup order: an explicit default first, then the Next button, then the initial-focus widget if
// it is a button; the result may be null.
QAbstractButton* CWizardPage::DefaultButton() const {
    if (default_)
        return default_;
    if (auto* next = qobject_cast<QAbstractButton*>(next_.data()))
        return next;
    return qobject_cast<QAbstractButton*>(initialFocus_.data());
}

void CWizardPage::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Reaches the page only when the focused control left Enter alone.
        if (QAbstractButton* b = DefaultButton(); b && b->isVisible() && b->isEnabled())
            b->click();
        e->accept();
        return;
    case Qt::Key_Escape:
        e->accept(); // a page is not a dialog: Escape must not end the wizard
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

void CWizardPage::showEvent(QShowEvent* e) {
    // This runs once, on the first show, after the subclass constructor has added its controls.
    if (!tabOrderArranged_) {
        tabOrderArranged_ = true;
        ArrangeTabOrder();
        // Screen readers announce the page by its title, where it has one.
        if (auto* title = findChild<CTitleStatic*>(); title && accessibleName().isEmpty())
            setAccessibleName(title->Text());
    }
    QWidget::showEvent(e);
}

// Final order: minimise, close, the content in reading order (top to bottom, then left to right by
// top-left corner), then the version link. stable_sort keeps findChildren order for widgets at the
// same point.
void CWizardPage::ArrangeTabOrder() {
    // Every focusable control, nested ones too (the list's header), by where it is on screen.
    struct Placed {
        QWidget* widget;
        QPoint at;
    };
    std::vector<Placed> content;
    for (QWidget* w : findChildren<QWidget*>()) {
        // A radio group's other buttons keep their place for when they become its Tab stop.
        auto* radio = qobject_cast<CAmbelButton*>(w);
        if (w->isWindow() || (!(w->focusPolicy() & Qt::TabFocus) && !(radio && radio->IsRadio())))
            continue;
        // Back and Next are sorted with the rest: a page may put a button beside them.
        if (w == minimize_ || w == close_ || w == version_)
            continue;
        // The position is mapped to page coordinates, so nested controls sort by where they appear
        // rather than by their parent's origin.
        content.push_back({w, w->mapTo(this, QPoint(0, 0))});
    }
    std::stable_sort(content.begin(), content.end(), [](const Placed& a, const Placed& b) {
        return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
    });
    std::vector<QWidget*> order;
    for (QWidget* w : {minimize_.data(), close_.data()})
        if (w)
            order.push_back(w);
    for (const Placed& p : content)
        order.push_back(p.widget);
    if (version_)
        order.push_back(version_);
    // Neighbours are chained pairwise; a list with fewer than two widgets sets nothing.
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Only the four common ids are handled here and any other id is ignored, so a subclass passes ids
// it does not know down to this method.
void CWizardPage::OnControl(int id) {
    switch (id) {
    case IDC_MINIMIZE:
        PostToHost(WM_WIZ_NAVIGATE, NAV_MINIMIZE);
        break;
    case IDC_CLOSE:
        PostToHost(WM_WIZ_NAVIGATE, NAV_CLOSE);
        break;
    case IDC_NEXT:
        PostToHost(WM_WIZ_NAVIGATE, NAV_NEXT, 0);
        break;
    case IDC_BACK:
        PostToHost(WM_WIZ_NAVIGATE, NAV_BACK, 0);
        break;
    default:
        break;
    }
}

// Buttons other than the left one go to QWidget.
void CWizardPage::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    // Let the window manager move the window where it can; that is smoother and works on
    // Wayland, where a program may not place its own window.
    if (QWindow* w = window()->windowHandle(); w && w->startSystemMove())
        return;
    // When the system move is unavailable or refused, the drag is tracked here instead.
    dragging_ = true;
    lastMouse_ = e->globalPosition().toPoint();
}

void CWizardPage::mouseMoveEvent(QMouseEvent* e) {
    if (!dragging_)
        return QWidget::mouseMoveEvent(e);
    const QPoint now = e->globalPosition().toPoint();
    const QPoint hostTopLeft = host_->mapToGlobal(QPoint(0, 0));
    // Each move shifts the host's current top-left by the pointer's travel since the last event; a
    // 5 px move right with the host at 100,100 posts 105,100.
    const QPoint target = hostTopLeft + (now - lastMouse_);
    lastMouse_ = now;
    PostToHost(WM_WIZ_MOVE, target.x(), target.y());
}

void CWizardPage::mouseReleaseEvent(QMouseEvent* e) {
    // Only releasing the left button ends the drag, matching the press that started it.
    if (e->button() == Qt::LeftButton)
        dragging_ = false;
    QWidget::mouseReleaseEvent(e);
}

void CWizardPage::contextMenuEvent(QContextMenuEvent* e) {
    // The About box has no system menu to live in here: the version link and the page
    // background's menu offer it.
    QMenu menu(this);
    QAction* about = menu.addAction(CAboutDlg::MenuText());
    // The About box opens only if the About entry was the one chosen; dismissing the menu does
    // nothing.
    if (menu.exec(e->globalPos()) == about)
        CAboutDlg::Show(this);
}
