/*
 * Drives CAmbelButton and CAmbelButton3 with real mouse and key events on a shown page, and checks
 * the WM_BUTTON_TOGGLED entries they post to a MessageLog. It covers how check-style and radio
 * toggles change their checked state, how keyboard focus and arrows move through a radio group,
 * how disabled and keyboard-focused buttons draw, and when a press opens a URL. ButtonTest owns
 * the page and the log. Its Make places each button 60 pixels right of the last and points the
 * button's notifications at the log. Tests read the entries back with log_.Take, and also call
 * Take only to throw away entries posted before the step they measure.
 */
#include "GuiTestSupport.h"

#include "core/wizard/Messages.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelButton3.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ResourceIds.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        page_.resize(400, 200);
        page_.show();
    }
    // In the table below, a group of 0 gives a check-style toggle that posts 4 whether it turns on
    // or off. A nonzero group gives a radio, which posts the value passed here, for example 7. The
    // checked state is set before the log becomes the target.
    CAmbelButton* Make(int group, int value, bool notify, bool checked = false) {
        auto* b = new CAmbelButton(&page_, 1);
        b->setGeometry(10 + 60 * count_++, 10, 50, 30);
        b->SetToggle(group, value, notify);
        b->setChecked(checked);
        b->SetNotifyTarget(&log_);
        b->show();
        return b;
    }
    // Buttons made by Make are children of page_ and are deleted with it; count_ only spaces them
    // out.
    QWidget page_;
    MessageLog log_;
    int count_ = 0;
};

// Every toggle case runs once under each of these three ways of pressing.
enum class Press { Mouse, Space, Enter };

// Lets gtest print the parameter by name in failure messages.
void PrintTo(Press p, std::ostream* os) {
    *os << (p == Press::Mouse ? "mouse" : p == Press::Space ? "space" : "enter");
}

void PressOnce(CAmbelButton* b, Press how) {
    switch (how) {
    case Press::Mouse:
        QTest::mouseClick(b, Qt::LeftButton);
        break;
    case Press::Space:
        QTest::keyClick(b, Qt::Key_Space);
        break;
    case Press::Enter:
        QTest::keyClick(b, Qt::Key_Return);
        break;
    }
}

// One row of the toggle table. posted is the exact list of wParams expected, in order, so an empty
// list means nothing may be posted.
struct ToggleCase {
    const char* name;
    int group;
    bool notify;
    bool checkedBefore;
    bool checkedAfter;
    std::vector<qintptr> posted; // wParams of WM_BUTTON_TOGGLED

    friend void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }
};

class ToggleTest : public ButtonTest,
                   public ::testing::WithParamInterface<std::tuple<ToggleCase, Press>> {};

// Whatever the toggle does, lParam stays 0 and the ordinary clicked signal still fires exactly
// once.
TEST_P(ToggleTest, PressFollowsCheckAndRadioRules) {
    const auto& [c, how] = GetParam();
    CAmbelButton* b = Make(c.group, 7, c.notify, c.checkedBefore);
    QSignalSpy clicked(b, &CAmbelButton::clicked);
    PressOnce(b, how);
    EXPECT_EQ(b->isChecked(), c.checkedAfter);
    std::vector<qintptr> posted;
    for (const auto& e : log_.Take(WM_BUTTON_TOGGLED)) {
        posted.push_back(e.wParam);
        EXPECT_EQ(e.lParam, 0);
    }
    EXPECT_EQ(posted, c.posted);
    EXPECT_EQ(clicked.count(), 1); // the page still gets its ordinary click
}

// check_silent toggles on but posts nothing because notify is false. radio_already_checked stays
// checked and posts nothing, so pressing a chosen radio is not a change.
const ToggleCase kToggles[] = {
    {"check_notify_on", 0, true, false, true, {4}},
    {"check_notify_off", 0, true, true, false, {4}},
    {"check_silent", 0, false, false, true, {}},
    {"radio_unchecked", 3, false, false, true, {7}},
    {"radio_already_checked", 3, false, true, true, {}},
};

// Builds names such as radio_unchecked_space. The how array is indexed by the Press value, so it
// must list names in the enum's order.
std::string ToggleName(const ::testing::TestParamInfo<std::tuple<ToggleCase, Press>>& info) {
    static const char* const how[] = {"mouse", "space", "enter"};
    return std::string(std::get<0>(info.param).name) + "_" +
           how[static_cast<int>(std::get<1>(info.param))];
}

// Five cases times three presses give fifteen tests.
INSTANTIATE_TEST_SUITE_P(Buttons, ToggleTest,
                         ::testing::Combine(::testing::ValuesIn(kToggles),
                                            ::testing::Values(Press::Mouse, Press::Space,
                                                              Press::Enter)),
                         ToggleName);

// b and a share group 1, so choosing b clears a. other is in group 2 and keeps its check. The
// single post carries b's value, 2.
TEST_F(ButtonTest, ChoosingARadioClearsTheOthersOfItsGroupOnly) {
    CAmbelButton* a = Make(1, 1, false, true);
    CAmbelButton* b = Make(1, 2, false);
    CAmbelButton* other = Make(2, 9, false, true);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(b->isChecked());
    EXPECT_TRUE(other->isChecked());
    const auto posted = log_.Take(WM_BUTTON_TOGGLED);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, 2);
}

// Group 1 holds a, b, off and c in tab order, with b checked and off disabled. Tab from before
// lands on b and the next Tab skips to after. Arrow trace: Right from b skips off to c; Down wraps
// from c to a; Left wraps from a to c; Up skips off to b; Up goes from b to a. Each move checks
// the button it lands on and posts once.
TEST_F(ButtonTest, RadioGroupIsOneTabStopMovedByArrows) {
    auto* before = new CAmbelButton(&page_, 1);
    before->setGeometry(0, 100, 50, 30);
    CAmbelButton* a = Make(1, 1, false);
    CAmbelButton* b = Make(1, 2, false, true);
    CAmbelButton* off = Make(1, 3, false);
    CAmbelButton* c = Make(1, 4, false);
    off->setEnabled(false);
    auto* after = new CAmbelButton(&page_, 1);
    after->setGeometry(300, 100, 50, 30);
    for (QWidget* w : {before, a, b, off, c, after})
        w->show();
    QWidget::setTabOrder(before, a);
    QWidget::setTabOrder(a, b);
    QWidget::setTabOrder(b, off);
    QWidget::setTabOrder(off, c);
    QWidget::setTabOrder(c, after);
    // Keyboard focus and Tab handling need the page to be the active window.
    page_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page_));

    // Tab reaches the group once, at its checked button.
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), b);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);

    struct Step {
        Qt::Key key;
        CAmbelButton* lands;
    };
    // Arrows choose as they move, pass the disabled button and wrap at the ends.
    const Step steps[] = {{Qt::Key_Right, c}, {Qt::Key_Down, a}, {Qt::Key_Left, c},
                          {Qt::Key_Up, b}, {Qt::Key_Up, a}};
    b->setFocus(Qt::TabFocusReason);
    // Throws away toggles posted before the arrow steps so each step counts only its own.
    log_.Take(WM_BUTTON_TOGGLED);
    for (const Step& s : steps) {
        QTest::keyClick(QApplication::focusWidget(), s.key);
        EXPECT_EQ(QApplication::focusWidget(), s.lands) << s.key;
        EXPECT_TRUE(s.lands->isChecked()) << s.key;
        const auto posted = log_.Take(WM_BUTTON_TOGGLED);
        ASSERT_EQ(posted.size(), 1u) << s.key;
    }
    // The stop follows the choice.
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), a);
}

// An enter event sets hover while the button is enabled. Disabling it clears hover, later enter
// events are ignored, the Disabled face is chosen, and clicks emit nothing.
TEST_F(ButtonTest, DisabledButtonShowsDisabledAndIgnoresHoverAndClicks) {
    auto* b = new CAmbelButton(&page_, 5);
    b->SetImages(IDB_BTN_NEXT_NORMAL, IDB_BTN_NEXT_HOVER, IDB_BTN_NEXT_PRESSED,
                 IDB_BTN_NEXT_DISABLED);
    b->setGeometry(10, 10, 100, 43);
    b->show();
    QSignalSpy clicked(b, &CAmbelButton::clicked);

    QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
    QApplication::sendEvent(b, &enter);
    EXPECT_TRUE(b->Hovering());
    EXPECT_EQ(b->StateIndex(), CAmbelButton::Hover);

    b->setEnabled(false);
    EXPECT_FALSE(b->Hovering());
    QApplication::sendEvent(b, &enter);
    EXPECT_FALSE(b->Hovering());
    EXPECT_EQ(b->StateIndex(), CAmbelButton::Disabled);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 0);

    // The disabled picture is the one drawn: compare with the normal face.
    const QImage disabled = b->grab().toImage();
    b->setEnabled(true);
    // The leave event clears hover, so the grab below shows the normal face rather than the hover
    // face.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b, &leave);
    EXPECT_NE(b->grab().toImage(), disabled);
}

// Focus alone does not show the ring if the mouse was used last. The page click makes the mouse
// the last input, and any key then switches to the keyboard look, which also raises the state to
// Hover.
TEST_F(ButtonTest, KeyboardFocusDrawsARingAndTheHoverLook) {
    auto* b = new CAmbelButton(&page_, 5);
    b->SetImages(IDB_BTN_NEXT_NORMAL, IDB_BTN_NEXT_HOVER, IDB_BTN_NEXT_PRESSED);
    b->SetText(QStringLiteral("Next"));
    b->setGeometry(10, 10, 120, 43);
    b->show();
    page_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page_));
    b->setFocus();
    QTest::mouseClick(&page_, Qt::LeftButton, {}, QPoint(300, 150)); // the mouse was used last
    b->setFocus();
    EXPECT_FALSE(ControlStyle::ShowsFocus(b));
    EXPECT_EQ(b->StateIndex(), CAmbelButton::Normal);
    const QImage byMouse = b->grab().toImage();

    QTest::keyClick(b, Qt::Key_Right); // any key switches to the keyboard look
    EXPECT_TRUE(ControlStyle::ShowsFocus(b));
    EXPECT_EQ(b->StateIndex(), CAmbelButton::Hover);
    const QImage byKeys = b->grab().toImage();
    EXPECT_NE(byKeys, byMouse);
    // The ring runs along the edge, in the dark theme blue.
    const QColor edge = byKeys.pixelColor(1, 21);
    EXPECT_LT(std::abs(edge.red() - 0x17) + std::abs(edge.green() - 0x79) +
                  std::abs(edge.blue() - 0x9A),
              60)
        << edge.name().toStdString();
}

// setUrlHandler calls the handler by its slot name "Open", so Open must be a slot. Q_OBJECT here
// is why the moc output is included at the end of the file.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened.append(url); }
};

// A CAmbelButton with a URL opens it. A CAmbelButton3 with both a URL and a notifying toggle does
// neither: it opens nothing, stays unchecked and posts nothing.
TEST_F(ButtonTest, PressOpensItsAddressOnlyWhenAllowed) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
    auto* link = new CAmbelButton(&page_, 1);
    link->SetOpenUrl(QStringLiteral("https://www.example.org/nvr"));
    auto* plain = new CAmbelButton3(&page_, 2);
    plain->SetOpenUrl(QStringLiteral("https://www.example.org/never"));
    plain->SetToggle(0, 0, true);
    plain->SetNotifyTarget(&log_);
    for (auto* b : {link, static_cast<CAmbelButton*>(plain)}) {
        b->resize(50, 30);
        b->show();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The handler is removed before the ASSERT, so a failed assertion returning early cannot leave
    // it installed for later tests.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl(QStringLiteral("https://www.example.org/nvr")));
    EXPECT_FALSE(plain->isChecked());
    EXPECT_TRUE(log_.Take(WM_BUTTON_TOGGLED).empty());
}
} // namespace

#include "buttons_test.moc"
