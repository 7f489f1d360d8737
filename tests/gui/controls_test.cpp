/*
 * Exercises the wizard's drawn controls one at a time on a shown 860 by 640 page. It covers the
 * loading animation's tick limit, the drop-down list and combo box with arrow scrolling and posted
 * choices, clickable texts and links, emphasis markup, page dots, the waiting panel and a job run
 * behind it, the custom scroll bar, wrapping across languages, and long combo items. ControlsTest
 * gives each test a page and a MessageLog. Notifying controls are pointed at the log, and tests
 * compare the message, wParam and lParam each one posted. Timed tests wait in real time and check
 * counts within bounds rather than exact values.
 */
#include "GuiTestSupport.h"

#include "core/lang/LanguageTables.h"
#include "core/wizard/Messages.h"
#include "ui/controls/AmbelComboBox.h"
#include "ui/controls/AmbelStatic.h"
#include "ui/controls/BaseStatic2.h"
#include "ui/controls/ComboBoxList2.h"
#include "ui/controls/HyperLink.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/LinkStatic.h"
#include "ui/controls/LinkStatic2.h"
#include "ui/controls/ListCtrlVScrollbar.h"
#include "ui/controls/LoadingStatic.h"
#include "ui/controls/PageIndicator.h"
#include "ui/controls/ResourceIds.h"
#include "ui/controls/WaitingPage.h"
#include "ui/controls/WrappedText.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/RunBehindWaitingPanel.h"
#include "core/platform/SleepUnlessStopped.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

namespace {
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        page_.resize(860, 640);
        page_.show();
    }
    QWidget page_;
    MessageLog log_;
};

// After 499 ticks the animation still runs and shows frame 499 % 8 = 3. The 500th tick brings
// Counter to kMaxTicks and stops it. A later tick or StartTimer changes nothing.
TEST_F(ControlsTest, LoadingAnimationStopsItselfAfter500Ticks) {
    CLoadingStatic loading(&page_);
    loading.StartTimer(1);
    EXPECT_TRUE(loading.Running());
    for (int i = 0; i < 499; ++i)
        loading.Tick();
    EXPECT_TRUE(loading.Running());
    EXPECT_EQ(loading.Frame(), 499 % 8);
    loading.Tick();
    EXPECT_EQ(loading.Counter(), CLoadingStatic::kMaxTicks);
    EXPECT_FALSE(loading.Running());
    loading.Tick(); // a late tick changes nothing
    EXPECT_EQ(loading.Counter(), CLoadingStatic::kMaxTicks);
    loading.StartTimer(1); // and the owner cannot restart it past the maximum
    EXPECT_FALSE(loading.Running());
}

// The list of a 22-item drop-down, dropped over a page.
class ComboListTest : public ControlsTest {
protected:
    // The list holds 22 rows whose item data is 100 plus the row index. The 188 by 32 anchor is
    // what Popup places the list against.
    void SetUp() override {
        ControlsTest::SetUp();
        list_ = new CComboBoxList(&page_, &log_, 26);
        for (int i = 0; i < 22; ++i)
            ASSERT_TRUE(list_->AddItem(QStringLiteral("item %1").arg(i), 100 + i));
        anchor_ = new QWidget(&page_);
        anchor_->setGeometry(552, 20, 188, 32);
        list_->Popup(anchor_);
    }
    // Press and release are separate calls so a test can hold the arrow for a measured time
    // between them.
    void PressArrow(const QRect& area) {
        QTest::mousePress(list_, Qt::LeftButton, {}, area.center());
    }
    void ReleaseArrow(const QRect& area) {
        QTest::mouseRelease(list_, Qt::LeftButton, {}, area.center());
    }
    CComboBoxList* list_ = nullptr;
    QWidget* anchor_ = nullptr;
};

// Both arrows are 20 by 20, and the down arrow is centred horizontally on the list's last pixel
// row. A press scrolls one row at once and then one per kRepeatMs while held. Scrolling stops on
// release, or when the last row reaches the bottom, that is at 22 minus kVisibleRows.
TEST_F(ComboListTest, ArrowsScrollOneRowOnPressThenOnePerTick) {
    EXPECT_TRUE(list_->HasArrows());
    EXPECT_EQ(list_->UpArrowRect().size(), QSize(20, 20));
    EXPECT_EQ(list_->DownArrowRect().left(), (list_->width() - 20) / 2);
    EXPECT_EQ(list_->DownArrowRect().bottom(), list_->height() - 1);

    PressArrow(list_->UpArrowRect()); // nothing above the first row
    EXPECT_EQ(list_->FirstVisible(), 0);
    ReleaseArrow(list_->UpArrowRect());

    PressArrow(list_->DownArrowRect());
    EXPECT_EQ(list_->FirstVisible(), 1);
    QTest::qWait(CComboBoxList::kRepeatMs * 3 + 100);
    const int afterHold = list_->FirstVisible();
    EXPECT_GE(afterHold, 2); // about three ticks; slow machines may deliver fewer
    EXPECT_LE(afterHold, 5);
    ReleaseArrow(list_->DownArrowRect());
    QTest::qWait(CComboBoxList::kRepeatMs * 2);
    EXPECT_EQ(list_->FirstVisible(), afterHold); // released: no more scrolling

    PressArrow(list_->DownArrowRect()); // held long: stops with the last row at the bottom
    QTest::qWait(CComboBoxList::kRepeatMs * 14);
    ReleaseArrow(list_->DownArrowRect());
    EXPECT_EQ(list_->FirstVisible(), 22 - CComboBoxList::kVisibleRows);
}

// Two single presses scroll to first visible row 2. Clicking visible row 3 posts 2 + 3 = 5, hides
// the list and emits closed with 5.
TEST_F(ComboListTest, ClickingARowPostsFirstVisiblePlusRow) {
    PressArrow(list_->DownArrowRect());
    ReleaseArrow(list_->DownArrowRect());
    PressArrow(list_->DownArrowRect());
    ReleaseArrow(list_->DownArrowRect());
    ASSERT_EQ(list_->FirstVisible(), 2);
    QSignalSpy closed(list_, &CComboBoxList::closed);
    QTest::mouseClick(list_, Qt::LeftButton, {}, list_->RowRect(3).center());
    const auto posted = log_.Take(WM_COMBO_SELECTED);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, 5);
    EXPECT_FALSE(list_->isVisible());
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed[0][0].toInt(), 5);
}

// SetCurrent(20) scrolls so row 20 is the bottom visible row. Down then Return chooses 21, while
// Escape hides the list and posts nothing.
TEST_F(ComboListTest, KeyboardChoosesAndEscapeChoosesNothing) {
    list_->SetCurrent(20);
    EXPECT_EQ(list_->FirstVisible(), 20 - CComboBoxList::kVisibleRows + 1);
    QTest::keyClick(list_, Qt::Key_Down);
    QTest::keyClick(list_, Qt::Key_Return);
    auto posted = log_.Take(WM_COMBO_SELECTED);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, 21);

    list_->Popup(anchor_);
    QTest::keyClick(list_, Qt::Key_Escape);
    EXPECT_TRUE(log_.Take(WM_COMBO_SELECTED).empty());
    EXPECT_FALSE(list_->isVisible());
}

// A button-less mouse move is sent straight to the list to make row 1 hot before the click. Each
// of the three posts carries row 1 as wParam and that row's item data, 41, as lParam. Three items
// need no arrows.
TEST_F(ControlsTest, ItemListVariantPostsItsOwnNotifications) {
    CComboBoxList2 list(&page_, &log_, 26);
    for (int i = 0; i < 3; ++i)
        list.AddItem(QStringLiteral("zone %1").arg(i), 40 + i);
    list.Popup(&page_);
    QMouseEvent move(QEvent::MouseMove, list.RowRect(1).center(),
                     list.mapToGlobal(list.RowRect(1).center()), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&list, &move);
    QTest::mouseClick(&list, Qt::LeftButton, {}, list.RowRect(1).center());
    QApplication::processEvents();
    std::vector<std::tuple<int, qintptr, qintptr>> got;
    for (const auto& e : log_.entries)
        got.emplace_back(e.message, e.wParam, e.lParam);
    const std::vector<std::tuple<int, qintptr, qintptr>> expected = {
        {WM_LIST_ITEM_HOT, 1, 41}, {WM_LIST_ITEM_CHOSEN, 1, 41}, {WM_LIST_CLOSED, 1, 41}};
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(list.HasArrows());
}

// The combo takes 23 strings and refuses a 24th. An out-of-range SetCurSel leaves no selection. A
// closed combo steps its selection on Down and posts it. After Space drops the list, clicking its
// top visible row selects FirstVisible and closes the list.
TEST_F(ControlsTest, ComboHoldsAtMost23AndTellsThePageWhatWasChosen) {
    CAmbelComboBox combo(&page_);
    combo.setGeometry(552, 290, 188, 32);
    combo.SetNotifyTarget(&log_);
    combo.show();
    for (int i = 0; i < 23; ++i)
        EXPECT_TRUE(combo.AddString(QString::number(i)));
    EXPECT_FALSE(combo.AddString(QStringLiteral("24th")));
    combo.SetCurSel(40);
    EXPECT_EQ(combo.CurSel(), -1);
    combo.SetCurSel(3);

    QTest::keyClick(&combo, Qt::Key_Down); // a closed drop-down list steps directly
    EXPECT_EQ(combo.CurSel(), 4);
    auto posted = log_.Take(WM_COMBO_SELECTED);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, 4);

    QTest::keyClick(&combo, Qt::Key_Space);
    ASSERT_TRUE(combo.DroppedDown());
    CComboBoxList* list = combo.List();
    QTest::mouseClick(list, Qt::LeftButton, {}, list->RowRect(0).center());
    QApplication::processEvents(); // list -> combo
    posted = log_.Take(WM_COMBO_SELECTED);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, list->FirstVisible());
    EXPECT_EQ(combo.CurSel(), list->FirstVisible());
    EXPECT_FALSE(combo.DroppedDown());
}

// make builds the control under the given parent; message and wParam are what every activation
// must post.
struct LinkCase {
    const char* name;
    std::function<QWidget*(QWidget*)> make;
    int message;
    qintptr wParam;

    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

class LinkTest : public ControlsTest, public ::testing::WithParamInterface<LinkCase> {};

// The log is set as target through whichever of the two types the control casts to. A mouse click,
// Space and Enter must each post once, giving three entries, and the control must accept Tab
// focus.
TEST_P(LinkTest, ClickAndKeysPostTheControlsMessage) {
    QWidget* w = GetParam().make(&page_);
    w->setParent(&page_);
    w->setGeometry(100, 100, 300, 40);
    w->show();
    if (auto* s = qobject_cast<CDrawnStatic*>(w))
        s->SetNotifyTarget(&log_);
    if (auto* b = qobject_cast<CImageButton*>(w))
        b->SetNotifyTarget(&log_);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::keyClick(w, Qt::Key_Space);
    QTest::keyClick(w, Qt::Key_Enter);
    const auto posted = log_.Take(GetParam().message);
    ASSERT_EQ(posted.size(), 3u);
    for (const auto& e : posted) {
        EXPECT_EQ(e.wParam, GetParam().wParam);
        EXPECT_EQ(e.lParam, 0);
    }
    EXPECT_EQ(w->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
}

// Texts and hyperlinks post WM_TEXT_CLICKED with 0. Link statics and the image button post
// WM_WIZ_POPUP with the number given at construction: 13, 2 and 4.
const LinkCase kLinks[] = {
    {"hyperlink", [](QWidget* p) -> QWidget* { return new CHyperLink(p, QStringLiteral("Open")); },
     WM_TEXT_CLICKED, 0},
    {"clickable_static",
     [](QWidget* p) -> QWidget* {
         auto* s = new CAmbelStatic(p, QStringLiteral("Rescan"));
         s->SetNotifyClick(true);
         return s;
     },
     WM_TEXT_CLICKED, 0},
    {"link_static",
     [](QWidget* p) -> QWidget* {
         return new CLinkStatic(p, 13, QStringLiteral("Cannot find your NVR"), IDB_ICON_LINK);
     },
     WM_WIZ_POPUP, 13},
    {"link_static2",
     [](QWidget* p) -> QWidget* {
         return new CLinkStatic2(p, 2, QStringLiteral("After the power LED turns on"),
                                 IDB_ICON_HELP);
     },
     WM_WIZ_POPUP, 2},
    {"image_button",
     [](QWidget* p) -> QWidget* {
         return new CImageButton(p, 4, IDB_ICON_HELP, QStringLiteral("MAC address"));
     },
     WM_WIZ_POPUP, 4},
};

INSTANTIATE_TEST_SUITE_P(Links, LinkTest, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

// Without SetNotifyClick a static posts nothing and takes no focus. Accessibility reports it as
// static text named by its text, while CLinkStatic reports the Link role.
TEST_F(ControlsTest, PlainLabelIgnoresClicksAndReadsAsStaticText) {
    CAmbelStatic label(&page_, QStringLiteral("Select a language"));
    label.setGeometry(10, 10, 200, 22);
    label.SetNotifyTarget(&log_);
    label.show();
    QTest::mouseClick(&label, Qt::LeftButton);
    QTest::keyClick(&label, Qt::Key_Space);
    EXPECT_TRUE(log_.Take(WM_TEXT_CLICKED).empty());
    EXPECT_EQ(label.focusPolicy(), Qt::NoFocus);

    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&label);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::StaticText);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Select a language"));
    CLinkStatic link(&page_, 2, QStringLiteral("How to reset"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&link)->role(), QAccessible::Link);
}

// The markers are stripped from the shown text. Each bold entry is a start and length into the
// stripped text, here covering "Next" with its quotes and full stop. The accessible name uses the
// stripped text too.
TEST_F(ControlsTest, EmphasisMarkersAreDroppedAndTheirPassageIsBold) {
    const auto shown = CBaseStatic2::Resolve(
        QStringLiteral("Select your NVR, then click <br>\"Next\".</br> If you have several"));
    EXPECT_EQ(shown.text,
              QStringLiteral("Select your NVR, then click \"Next\". If you have several"));
    ASSERT_EQ(shown.bold.size(), 1u);
    EXPECT_EQ(shown.text.mid(shown.bold[0].first, shown.bold[0].second),
              QStringLiteral("\"Next\"."));
    CBaseStatic2 text(&page_, QStringLiteral("a <br>b</br> c"));
    EXPECT_EQ(text.accessibleName(), QStringLiteral("a b c"));
}

// Trace: four dots of diameter 10 plus three gaps of 12 give a row width of 76. Position 2 fills
// dots 0 and 1 only.
TEST_F(ControlsTest, PageIndicatorFillsTheDotsBeforeThePosition) {
    CPageIndicator dots(&page_);
    dots.SetCount(4);
    dots.SetRadius(5);
    dots.SetGap(12);
    dots.SetPosition(2);
    EXPECT_EQ(dots.RowWidth(), 4 * 10 + 3 * 12);
    EXPECT_TRUE(dots.Filled(0));
    EXPECT_TRUE(dots.Filled(1));
    EXPECT_FALSE(dots.Filled(2));
    dots.setGeometry(0, 0, dots.RowWidth(), 10);
    const QImage img = dots.grab().toImage();
    // Dot 1 (x 22..31) is filled grey at its centre; dot 3 (x 66..75) is white inside.
    EXPECT_EQ(img.pixelColor(27, 5).rgb(), QColor(0xC4, 0xC4, 0xC4).rgb());
    EXPECT_EQ(img.pixelColor(71, 5).rgb(), QColor(Qt::white).rgb());
}

// The timer clears the flag 350 ms into Exec, and the panel closes on a following tick with IDOK.
// With the flag never cleared, a limit of 5 ends after exactly 5 ticks and still returns IDOK.
TEST_F(ControlsTest, WaitingPanelEndsWhenTheFlagClearsOrTheLimitIsReached) {
    std::atomic<int> busy{1};
    {
        CWaitingPage panel(&page_, &busy, 6000);
        QTimer::singleShot(350, [&busy] { busy.store(0); });
        EXPECT_EQ(panel.Exec(), IDOK);
        // It stayed open until the flag cleared (a tick count would depend on the machine's load).
        EXPECT_EQ(busy.load(), 0);
        EXPECT_GE(panel.Ticks(), 1);
        EXPECT_LE(panel.Ticks(), 10); // closes on the first tick after the flag clears
        EXPECT_FALSE(panel.isVisible());
    }
    busy.store(1);
    CWaitingPage limited(&page_, &busy, 5);
    EXPECT_EQ(limited.Exec(), IDOK);
    EXPECT_EQ(limited.Ticks(), 5);
}

// RunBehindWaitingPanel returns the job's own value and removes its panel. When the limit closes
// the panel first, the job is asked to stop through its stop_token, so SleepUnlessStopped returns
// false instead of sleeping the hour.
TEST_F(ControlsTest, JobBehindThePanelHandsBackItsResultOrIsStoppedAtTheLimit) {
    // A job that ends by itself: its value comes back, the panel is gone.
    const std::string done = RunBehindWaitingPanel(&page_, QStringLiteral("Waiting"), 6000,
                                                   [](std::stop_token) { return std::string("ok"); });
    EXPECT_EQ(done, "ok");
    EXPECT_TRUE(page_.findChildren<CWaitingPage*>().isEmpty());

    // A job that would wait an hour: the limit closes the panel, which asks it to stop; it is
    // joined before its answer is read. A limit that did not stop it would hang here.
    const bool sleptOut = RunBehindWaitingPanel(
        &page_, QStringLiteral("Waiting"), 3, [](std::stop_token stop) {
            return SleepUnlessStopped(stop, std::chrono::milliseconds(std::chrono::hours(1)));
        });
    EXPECT_FALSE(sleptOut);
}

// Language 0's table is written first so the checking caption can be looked up. OwnerCaption shows
// the text given to SetCaption, and each Tick advances both Frame and Ticks by one.
TEST_F(ControlsTest, WaitingPanelCaptionModesAndProgress) {
    SetCurrentLanguage(0);
    ASSERT_TRUE(WriteLanguageTable(0));
    std::atomic<bool> open{true};
    std::atomic<int> bay{1}, progress{40};
    CWaitingPage panel(&page_, &open, 120);
    panel.SetCaptionMode(CWaitingPage::CheckingCaption);
    // The English text already ends in dots; no second set is added.
    EXPECT_EQ(panel.ShownCaption(), QStringLiteral("Checking hard drive(s)..."));
    panel.SetCaptionMode(CWaitingPage::OwnerCaption);
    panel.SetCaption(QStringLiteral("Formatting"));
    panel.SetBayProgress(&bay, &progress);
    EXPECT_EQ(panel.ShownCaption(), QStringLiteral("Formatting"));
    EXPECT_EQ(panel.Frame(), 0);
    panel.Tick();
    EXPECT_EQ(panel.Frame(), 1);
    EXPECT_EQ(panel.Ticks(), 1);
}

// The thumb's height is pageStep / (range + pageStep) of the bar: 100 / 400 of 200 = 50. A click
// below the thumb pages down by 100 and a click above pages back to 0. Dragging past the bottom
// clamps at 300, and an empty range leaves no thumb.
TEST_F(ControlsTest, ScrollBarFollowsItsViewAndPagesTowardsTheClick) {
    QScrollBar source(Qt::Vertical);
    source.setRange(0, 300);
    source.setPageStep(100);
    CListCtrlVScrollbar bar(&page_, &source);
    bar.setGeometry(0, 0, 10, 200);
    bar.show();
    EXPECT_EQ(bar.ThumbRect(), QRect(0, 0, 10, 50));
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(5, 150));
    EXPECT_EQ(source.value(), 100);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(source.value(), 0);
    // Dragging the thumb to the bottom scrolls to the end.
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(5, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 400), bar.mapToGlobal(QPointF(5, 400)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(5, 400));
    EXPECT_EQ(source.value(), 300);
    source.setRange(0, 0);
    EXPECT_TRUE(bar.ThumbRect().isEmpty());
}
} // namespace

namespace {
// together is empty for the Japanese and Chinese texts, which have no phrase to keep whole.
struct Paragraph {
    const char* name;
    const char* text;
    const char* together; // a phrase that must never be split across lines ("" for none)
};

void PrintTo(const Paragraph& p, std::ostream* os) { *os << p.name; }

// Over every width at which the text wraps: no line of one letter ends the paragraph, and a
// short quoted phrase keeps to one line.
class WrapTest : public ::testing::TestWithParam<Paragraph> {};

// Tries 184 widths with a 14-pixel font. A last line must hold at least two letters or digits. The
// phrase may be held together by no-break spaces, so they are turned back into spaces before
// searching each line. At least 21 widths must actually wrap for the test to mean anything.
TEST_P(WrapTest, NoOrphanLastLineAndQuotesStayWhole) {
    const Paragraph& para = GetParam();
    const QString text = QString::fromUtf8(para.text);
    const QString together = QString::fromUtf8(para.together);
    QFont font = ControlStyle::ControlFont(14, false, true, {});
    font.setPixelSize(14);
    int wrapped = 0;
    for (int width = 150; width <= 700; width += 3) { // a label is never narrower
        const QStringList lines = WrappedText(text, font, width).Lines();
        if (lines.size() < 2)
            continue;
        ++wrapped;
        int letters = 0;
        for (QChar c : lines.last())
            letters += c.isLetterOrNumber();
        EXPECT_GT(letters, 1) << "width " << width << ": last line \"" << lines.last().toStdString() << '"';
        if (!together.isEmpty()) {
            bool whole = false;
            // line is a copy, so replace changes only the copy and never the wrapped result.
            for (QString line : lines)
                whole |= line.replace(QChar::Nbsp, QLatin1Char(' ')).contains(together);
            EXPECT_TRUE(whole) << "width " << width << ": \"" << together.toStdString() << "\" split";
        }
    }
    EXPECT_GT(wrapped, 20) << "the widths tried must make the text wrap";
}

const Paragraph kParagraphs[] = {
    {"japanese", "「次へ」をクリックして、すべてのハードディスクをフォーマットします。", ""},
    {"chinese", "请点击“下一步”格式化所有硬盘。格式化将删除硬盘上的所有数据。", ""},
    {"german", "Klicken Sie auf „ZUM NVR“, um die Weboberfläche des Rekorders zu öffnen.",
     "„ZUM NVR“"},
    {"french", "Cliquez sur « ALLER AU NVR » pour ouvrir la page du NVR.", "« ALLER AU NVR »"},
};

INSTANTIATE_TEST_SUITE_P(Texts, WrapTest, ::testing::ValuesIn(kParagraphs),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace

// The tooltip is decided while painting, which is why each selection is followed by grab. The
// short name gets no tip and the long one gets the whole name. The dropped list stays inside the
// page, is wider than the combo, and is at least as wide as the longest item in the bold 14-pixel
// control font.
TEST_F(ControlsTest, ALongZoneNameIsReadableWhole) {
    QWidget page;
    page.resize(860, 640);
    auto* combo = new CAmbelComboBox(&page);
    combo->setGeometry(500, 100, 220, 30);
    const QString longest = QStringLiteral(
        "(GMT+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna, Brussels, Copenhagen");
    combo->AddString(QStringLiteral("(GMT) London"));
    combo->AddString(longest);
    page.show();

    combo->SetCurSel(0);
    combo->grab(); // paints, which decides what fits
    EXPECT_TRUE(combo->toolTip().isEmpty()) << "a name shown whole needs no tip";
    combo->SetCurSel(1);
    combo->grab();
    EXPECT_EQ(combo->toolTip(), longest);

    combo->ShowDropDown();
    ASSERT_TRUE(combo->DroppedDown());
    const QRect list = combo->List()->geometry();
    EXPECT_TRUE(page.rect().contains(list));
    EXPECT_GT(list.width(), combo->width()) << "the list grows toward its longest item";
    EXPECT_GE(list.width(), QFontMetrics(ControlStyle::ControlFont(14, true))
                                .horizontalAdvance(longest));
    combo->List()->Close();
}
