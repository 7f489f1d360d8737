// What a screen reader hears, as the events that reach the platform's bridge (Qt sends none
// while no accessibility bus is there, hence the run inside with-a11y-session): a password
// field never sends what is typed, list rows and drop-down choices are announced by their own
// text, error lines as they appear, and the focus lands (and after a pop-up returns) on a control.
#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "tests/gui/WizardWindow.h"
#include "ui/app/InterDialog.h"
#include "ui/app/TransparentPage.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/AccessibleEventFilter.h"
#include "ui/controls/AccessibleFactory.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelComboBox.h"
#include "ui/controls/CamListCtrl.h"
#include "ui/controls/ErrorStatic.h"
#include "ui/controls/NvrListCtrl.h"
#include "ui/pages/PopupPage.h"
#include "ui/pages/WizardPage.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {
// One event as it reached Listen. Name and role are read from the event's interface at delivery,
// and inserted, removed and checkedChanged are filled only for the text and state events picked
// out in Listen. RowsNamed treats a null object as an event raised for an item that has no widget
// of its own.
struct Heard {
    QAccessible::Event type;
    QObject* object = nullptr;
    QString name;
    QAccessible::Role role = QAccessible::NoRole;
    QString inserted, removed;
    bool checkedChanged = false;
};

// Listen appends here. It is set in SetUp before the handler goes in and cleared in TearDown, so
// events outside a test are dropped.
std::vector<Heard>* g_heard = nullptr;

// Stands where the platform's bridge would: keeps what reaches it.
void Listen(QAccessibleEvent* e) {
    // Events that arrive before SetUp or after TearDown find no store and are ignored, rather than
    // written through a null pointer.
    if (!g_heard)
        return;
    Heard h;
    h.type = e->type();
    h.object = e->object();
    // An event without an interface keeps an empty name and NoRole.
    if (QAccessibleInterface* i = e->accessibleInterface()) {
        h.name = i->text(QAccessible::Name);
        h.role = i->role();
    }
    // The static_casts rely on Qt raising each of these event types only with its matching
    // subclass.
    switch (e->type()) {
    case QAccessible::TextInserted:
        h.inserted = static_cast<QAccessibleTextInsertEvent*>(e)->textInserted();
        break;
    case QAccessible::TextRemoved:
        h.removed = static_cast<QAccessibleTextRemoveEvent*>(e)->textRemoved();
        break;
    case QAccessible::TextUpdated:
        h.inserted = static_cast<QAccessibleTextUpdateEvent*>(e)->textInserted();
        h.removed = static_cast<QAccessibleTextUpdateEvent*>(e)->textRemoved();
        break;
    case QAccessible::StateChanged:
        // Only whether the checked bit was among the changed states is kept, not its new value, so
        // the row that gains the check and the row that loses it both set this.
        h.checkedChanged = static_cast<QAccessibleStateChangeEvent*>(e)->changedStates().checked;
        break;
    default:
        break;
    }
    g_heard->push_back(h);
}

// The fixture waits for the bridge, then installs the factory, the listener and the filter in that
// order. Each test reads what was heard through Take.
class ScreenReaderTest : public ::testing::Test {
protected:
    // The wait lasts at most 100 × 50 ms = 5 s.
    void SetUp() override {
        // Qt reports nothing until its bridge has found the accessibility bus.
        for (int i = 0; i < 100 && !QAccessible::isActive(); ++i)
            QTest::qWait(50);
        // A fatal failure in SetUp makes gtest skip the test body.
        ASSERT_TRUE(QAccessible::isActive()) << "no accessibility bus: run under with-a11y-session";
        AccessibleFactory::Install(); // in front of Qt's own, as after the first control
        // The store is set before the handler is installed, so the first event is already kept.
        g_heard = &heard_;
        QAccessible::installUpdateHandler(Listen);
        AccessibleEventFilter::Install(); // ours goes in front of the listener, as of the bridge
    }
    // The store pointer is cleared before the handler is removed, so a late event never writes
    // into a fixture that is being destroyed. ClearAnswers keeps canned pop-up answers from
    // reaching the next test.
    void TearDown() override {
        g_heard = nullptr;
        QAccessible::installUpdateHandler(nullptr);
        AccessibleEventFilter::Install();
        PopupBroker::ClearAnswers();
    }

    // Pending events are processed first so that queued announcements are delivered. Then
    // everything heard since the last Take is handed back and the store is emptied. A call made
    // before an action therefore discards earlier noise.
    std::vector<Heard> Take() {
        QApplication::processEvents();
        return std::exchange(heard_, {});
    }
    // The original order is kept, so back() is the latest event of that type.
    static std::vector<Heard> OfType(const std::vector<Heard>& all, QAccessible::Event type) {
        std::vector<Heard> some;
        for (const Heard& h : all)
            if (h.type == type)
                some.push_back(h);
        return some;
    }

    std::vector<Heard> heard_;
};

// Keeps the window messages posted to a widget.
class PostedTo : public QObject {
public:
    // From here on, every event of target passes through eventFilter first.
    explicit PostedTo(QObject* target) { target->installEventFilter(this); }
    // The wParams of `message` delivered so far.
    std::vector<qintptr> Take(int message) {
        // Messages that were posted but not yet delivered are flushed first so that they are
        // counted.
        QApplication::processEvents();
        std::vector<qintptr> found;
        // Everything seen is drained, so messages of other kinds are discarded too, not kept for a
        // later Take.
        for (auto [m, w] : std::exchange(seen_, {}))
            if (m == message)
                found.push_back(w);
        return found;
    }

protected:
    // A WizEvent is recorded and swallowed (true is returned), so the page never acts on it. For
    // example, the preview pop-up posted in the camera test is never actually opened.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != WizEvent::Type())
            return false;
        auto* m = static_cast<WizEvent*>(e);
        seen_.push_back({m->message, m->wParam});
        return true;
    }

private:
    std::vector<std::pair<int, qintptr>> seen_;
};

// Keyboard focus exists only in the active window.
void ShowActive(QWidget& page) {
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
}

// An empty string passes, so events that carry no text are accepted. The count of changes below
// checks that changes are still reported.
bool OnlyBullets(const QString& s) {
    for (QChar c : s)
        if (c != QChar(0x25CF))
            return false;
    return true;
}

// Typing, deleting, replacing a selection, setText and clear are each expected to raise text
// events on the field, and every one of them may carry only mask characters.
TEST_F(ScreenReaderTest, PasswordFieldSendsBulletsForEveryChange) {
    QWidget page;
    auto* field = new QLineEdit(&page);
    field->setEchoMode(QLineEdit::Password);
    auto* plain = new QLineEdit(&page);
    page.show();
    field->setFocus();

    const QString secret = QStringLiteral("Nvr-Pass1");
    QTest::keyClicks(field, secret);
    QTest::keyClick(field, Qt::Key_Backspace);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Z9"));
    field->setText(QStringLiteral("other-secret"));
    field->clear();
    const std::vector<Heard> heard = Take();

    // Only events of the field that carry some text count as a change.
    int changes = 0;
    for (const Heard& h : heard) {
        if (h.object != field)
            continue;
        EXPECT_TRUE(OnlyBullets(h.inserted)) << h.inserted.toStdString();
        EXPECT_TRUE(OnlyBullets(h.removed)) << h.removed.toStdString();
        changes += !h.inserted.isEmpty() || !h.removed.isEmpty();
    }
    // The bound is 9 + 3 = 12 for the nine-character secret. That is one change per typed
    // character, plus three of the five later steps (Backspace, Z, 9, setText, clear), which
    // leaves room for steps Qt merges into one update.
    EXPECT_GE(changes, static_cast<int>(secret.size()) + 3) << "the field's changes must still be told";

    // With the secret set, Value must read nine mask characters, and characterCount must still
    // report the true length of 9.
    field->setText(secret);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(field);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    EXPECT_TRUE(a->state().passwordEdit);
    EXPECT_EQ(a->text(QAccessible::Value), QString(secret.size(), QChar(0x25CF)));
    ASSERT_TRUE(a->textInterface());
    EXPECT_EQ(a->textInterface()->characterCount(), secret.size());
    EXPECT_TRUE(OnlyBullets(a->textInterface()->text(0, static_cast<int>(secret.size()))));
    EXPECT_EQ(a->editableTextInterface(), nullptr);

    // A field that shows its text still tells it.
    plain->setFocus();
    QTest::keyClicks(plain, QStringLiteral("abc"));
    QString told;
    // Concatenating what was inserted must give exactly "abc", so the plain field tells the real
    // characters.
    for (const Heard& h : Take())
        if (h.object == plain)
            told += h.inserted;
    EXPECT_EQ(told, QStringLiteral("abc"));
}

// A match needs the event type, the exact name and a null object, that is, an event raised for a
// row item rather than for the list widget.
std::vector<Heard> RowsNamed(const std::vector<Heard>& heard, QAccessible::Event type,
                             const QString& name) {
    std::vector<Heard> rows;
    for (const Heard& h : heard)
        if (h.type == type && h.name == name && h.object == nullptr)
            rows.push_back(h);
    return rows;
}

TEST_F(ScreenReaderTest, RecorderRowsAnnounceFocusSelectionAndCheckByTheirText) {
    QWidget page;
    page.resize(860, 640);
    auto* list = new CNvrListCtrl(&page);
    list->setGeometry(20, 20, 600, 300);
    list->AddRow({1, "10.77.0.21", "00:11:22:33:44:01", ""});
    list->AddRow({2, "10.77.0.22", "00:11:22:33:44:02", ""});
    // Row 0 starts checked, so the move below has a check to take away.
    list->CheckRow(0);
    // The page must be active before setFocus, or the list gets no keyboard focus.
    ShowActive(page);
    list->setFocus();
    // This drops the events raised by showing the page and by the first focus.
    Take();

    // One Down press is expected to focus, select and check row 1 as a radio button, and to
    // uncheck row 0.
    QTest::keyClick(list, Qt::Key_Down);
    const std::vector<Heard> heard = Take();
    const QString first = list->AccessibleRowName(0), second = list->AccessibleRowName(1);
    ASSERT_FALSE(second.isEmpty());
    EXPECT_FALSE(RowsNamed(heard, QAccessible::Focus, second).empty());
    EXPECT_FALSE(RowsNamed(heard, QAccessible::Selection, second).empty());
    const auto checked = RowsNamed(heard, QAccessible::StateChanged, second);
    ASSERT_FALSE(checked.empty());
    EXPECT_TRUE(checked.front().checkedChanged);
    EXPECT_EQ(checked.front().role, QAccessible::RadioButton);
    // Row 0 also gets a StateChanged event, because its check went away.
    EXPECT_FALSE(RowsNamed(heard, QAccessible::StateChanged, first).empty()) << "the unchecked one";

    // The list taking the focus is told as its current row taking it.
    list->clearFocus();
    Take();
    list->setFocus();
    const auto focus = OfType(Take(), QAccessible::Focus);
    ASSERT_FALSE(focus.empty());
    // The last focus event must name the current row (row 1), not the list itself.
    EXPECT_EQ(focus.back().name, second);
}

TEST_F(ScreenReaderTest, CameraRowsAnnounceMovesAndTicks) {
    QWidget page;
    page.resize(860, 640);
    auto* list = new CCamListCtrl(&page);
    list->setGeometry(20, 20, 700, 300);
    list->AddRow({QStringLiteral("KCM-5610X"), QStringLiteral("10.77.0.31"), true, true, {}});
    list->AddRow({QStringLiteral("KCM-5611X"), QStringLiteral("10.77.0.32"), false, false, {}});
    ShowActive(page);
    list->setFocus();
    Take();

    QTest::keyClick(list, Qt::Key_Down);
    const QString second = list->AccessibleRowName(1);
    const auto moved = RowsNamed(Take(), QAccessible::Focus, second);
    // Exactly one focus event for row 1 is allowed, and camera rows speak as check boxes, unlike
    // the radio rows of the recorder list.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved.front().role, QAccessible::CheckBox);

    // The preview icon is a button of its own: Right reaches it (told as the focused button,
    // with what it does), Space or Enter opens the preview, Left goes back to the tick box.
    PostedTo posted(&page);
    // Up returns to row 0, whose preview button AccessibleButtonName(0, 0) names.
    QTest::keyClick(list, Qt::Key_Up);
    // There is one pass per opening key. Each pass starts with Take so that earlier events don't
    // count, and it ends with Left so that the next pass again starts on the tick box.
    for (Qt::Key open : {Qt::Key_Space, Qt::Key_Enter}) {
        Take();
        QTest::keyClick(list, Qt::Key_Right);
        const auto focus = OfType(Take(), QAccessible::Focus);
        ASSERT_FALSE(focus.empty());
        EXPECT_EQ(focus.back().role, QAccessible::Button);
        EXPECT_EQ(focus.back().name, list->AccessibleButtonName(0, 0));
        QTest::keyClick(list, open);
        // Exactly one WM_WIZ_POPUP with POPUP_PREVIEW is expected. PostedTo swallows it, so no
        // preview window blocks the loop.
        EXPECT_EQ(posted.Take(WM_WIZ_POPUP), std::vector<qintptr>{POPUP_PREVIEW}) << open;
        QTest::keyClick(list, Qt::Key_Left);
        EXPECT_FALSE(list->OnPreview());
    }
    const QPointF over = list->PreviewRect(0).center();
    QMouseEvent move(QEvent::MouseMove, over, list->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list, &move); // the pointer resting on the icon, without a real one
    EXPECT_EQ(list->toolTip(), CCamListCtrl::PreviewTip());

    list->ClickBox(0); // a ticked box unticks at once
    // Unticking row 0 must raise exactly one StateChanged for that row, with the checked bit among
    // the changes.
    const auto ticks = RowsNamed(Take(), QAccessible::StateChanged, list->AccessibleRowName(0));
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_TRUE(ticks.front().checkedChanged);
}

TEST_F(ScreenReaderTest, DropDownShowsItsValueAndItemsAndTypeAheadChooses) {
    QWidget page;
    page.resize(860, 640);
    auto* combo = new CAmbelComboBox(&page);
    combo->setGeometry(20, 20, 300, 30);
    // The name comes only from this call and is checked against the interface below.
    combo->setAccessibleName(QStringLiteral("Time zone:"));
    const QStringList zones = {QStringLiteral("(GMT) London"), QStringLiteral("(GMT+01:00) Berlin"),
                               QStringLiteral("(GMT+01:00) Brussels"),
                               QStringLiteral("(GMT+02:00) Athens")};
    for (const QString& z : zones)
        combo->AddString(z);
    // Selecting 0 makes Value start at zones[0] and leaves only child 0 selected.
    combo->SetCurSel(0);
    ShowActive(page);
    combo->setFocus();
    Take();

    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(combo);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::ComboBox);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Time zone:"));
    EXPECT_EQ(a->text(QAccessible::Value), zones[0]);
    ASSERT_EQ(a->childCount(), zones.size());
    for (int i = 0; i < zones.size(); ++i) {
        EXPECT_EQ(a->child(i)->text(QAccessible::Name), zones[i]);
        EXPECT_EQ(a->child(i)->state().selected, i == 0);
    }

    // The keys typed as one burst, and the index expected to be current afterwards.
    struct Typed {
        const char* keys;
        int chosen;
    };
    // Letters typed together make one prefix; one letter again steps on; the offset is skipped.
    const Typed cases[] = {{"b", 1}, {"b", 2}, {"a", 3}, {"l", 0}, {"(GMT+02", 3}, {"x", 3}};
    for (const Typed& t : cases) {
        QTest::qWait(1100); // a pause ends the previous prefix
        QTest::keyClicks(combo, QString::fromLatin1(t.keys));
        EXPECT_EQ(combo->CurSel(), t.chosen) << t.keys;
    }
    Take();
    // Up moves from 3 to 2. It must raise exactly one ValueChanged, after which Value reads
    // zones[2].
    QTest::keyClick(combo, Qt::Key_Up);
    const auto changed = OfType(Take(), QAccessible::ValueChanged);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(a->text(QAccessible::Value), zones[2]);

    // The open list lists the items too, and its highlight is told by the item's text.
    combo->ShowDropDown();
    ASSERT_TRUE(combo->DroppedDown());
    QAccessibleInterface* open = QAccessible::queryAccessibleInterface(combo->List());
    ASSERT_EQ(open->childCount(), zones.size());
    Take();
    // Down moves the highlight from item 2 to item 3, and the focus event must carry that item's
    // text.
    QTest::keyClick(combo->List(), Qt::Key_Down);
    const auto hot = OfType(Take(), QAccessible::Focus);
    ASSERT_FALSE(hot.empty());
    EXPECT_EQ(hot.back().name, zones[3]);
}

TEST_F(ScreenReaderTest, ErrorLineIsAnnouncedAsItAppearsAndGoneWhenEmpty) {
    QWidget page;
    auto* error = new CErrorStatic(&page);
    error->setGeometry(10, 10, 400, 40);
    page.show();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(error);
    // Before any text is set, the error line reports itself invisible, so a reader passes over it.
    EXPECT_TRUE(a->state().invisible);
    Take();

    // Setting text must raise one ObjectShow with role AlertMessage that is named by the text.
    error->SetText(QStringLiteral("Incorrect password"));
    auto shown = OfType(Take(), QAccessible::ObjectShow);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().name, QStringLiteral("Incorrect password"));
    EXPECT_EQ(shown.front().role, QAccessible::AlertMessage);
    EXPECT_FALSE(a->state().invisible);

    // Replacing shown text with another text must raise a fresh ObjectShow, not just a silent name
    // change.
    error->SetText(QStringLiteral("The passwords do not match"));
    shown = OfType(Take(), QAccessible::ObjectShow);
    ASSERT_EQ(shown.size(), 1u) << "a new error is announced again";
    EXPECT_EQ(shown.front().name, QStringLiteral("The passwords do not match"));

    // Empty text must raise one ObjectHide and make the line invisible again.
    error->SetText({});
    EXPECT_EQ(OfType(Take(), QAccessible::ObjectHide).size(), 1u);
    EXPECT_TRUE(a->state().invisible);
}

// The base SetUp runs first, so the listener already hears the wizard start and become active.
class FocusTest : public ScreenReaderTest {
protected:
    void SetUp() override {
        ScreenReaderTest::SetUp();
        window_ = StartWizard();
        host_ = window_->Host();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
    void TearDown() override {
        // The window is destroyed before the base TearDown, while the store is still live.
        window_.reset();
        ScreenReaderTest::TearDown();
    }
    // This only moves forward. If n is below the shown page, the loop does nothing and the
    // assertion fails.
    void ShowPage(int n) {
        host_->Cloud().access = "1";
        host_->Cloud().status = "0";
        while (host_->ShownPageNumber() < n) {
            PostWizMessage(host_, WM_WIZ_NAVIGATE, NAV_NEXT, 0);
            QApplication::processEvents();
        }
        ASSERT_EQ(host_->ShownPageNumber(), n);
    }
    // Ends the pop-up shown then with `result`, from inside its run.
    static void EndPopupSoon(int result) {
        // The timer fires inside the pop-up's own event loop, which Show runs until the pop-up
        // ends. It ends the first running CPopupPage it finds, and does nothing if none is
        // running. It must therefore be started before Show is called.
        QTimer::singleShot(150, [result] {
            for (QWidget* w : QApplication::allWidgets())
                if (auto* p = qobject_cast<CPopupPage*>(w); p && p->Running())
                    return p->EndDialog(result);
        });
    }

    std::unique_ptr<CSkarvelDlg> window_;
    CInterDialog* host_ = nullptr;
};

TEST_F(FocusTest, EveryPageOpensOnAControlAndSaysSoLast) {
    // Pages 2 to 14 are shown in order. Take before each one keeps only that page's events.
    for (int n = 2; n <= 14; ++n) {
        Take();
        ShowPage(n);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus) << "page " << n;
        EXPECT_NE(focus, host_->ShownPage()) << "page " << n << " focuses itself";
        const auto told = OfType(Take(), QAccessible::Focus);
        ASSERT_FALSE(told.empty()) << "page " << n;
        EXPECT_NE(told.back().role, QAccessible::PropertyPage) << "page " << n;
        // Item events carry no object, so only their role is checked.
        if (told.back().object)
            EXPECT_EQ(told.back().object, focus) << "page " << n;
    }
}

TEST_F(FocusTest, FocusReturnsToTheOpenerAfterAPopup) {
    ShowPage(3);
    CWizardPage* page = host_->ShownPage();
    QWidget* opener = nullptr;
    // The last visible tab-focusable child other than the start control is picked, so the second
    // half can tell a return to the opener from the fallback.
    for (QWidget* w : page->findChildren<QWidget*>())
        if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus) && w != page->StartControl())
            opener = w;
    ASSERT_TRUE(opener);
    opener->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), opener);

    EndPopupSoon(IDOK);
    // Show does not return until EndPopupSoon ends the pop-up.
    CTransparentPage::Show(page, POPUP_LED_RED, {});
    EXPECT_EQ(QApplication::focusWidget(), opener);

    // An opener that went away: the page's start control.
    opener->setFocus();
    // At 50 ms the opener is hidden while the pop-up runs, before it ends at 150 ms, so focus must
    // fall back to StartControl.
    QTimer::singleShot(50, opener, [opener] { opener->hide(); });
    EndPopupSoon(IDOK);
    CTransparentPage::Show(page, POPUP_LED_RED, {});
    EXPECT_EQ(QApplication::focusWidget(), page->StartControl());
}
} // namespace
