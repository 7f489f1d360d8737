// What screen readers get from the drawn controls: buttons by kind, list rows as objects with
// working actions, decorative pictures left out and described ones read.
#include "core/setup/CameraTick.h"
#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/CamListCtrl.h"
#include "ui/controls/ImageBox.h"
#include "ui/controls/NvrListCtrl.h"
#include "ui/controls/ResourceIds.h"

#include <QAccessible>
#include <QTest>
#include <QApplication>

#include <gtest/gtest.h>

#include <vector>

namespace {
// A page stand-in that keeps the window messages its controls post. A class of its own, as every
// page is: Qt's widget factory answers for plain QWidgets before ours is asked.
class RecordingPage : public QWidget {
    Q_OBJECT
public:
    // The page gets the PropertyPage role through the skarvelRole property, and is given a size
    // and shown so its children have rectangles on screen.
    RecordingPage() {
        setProperty("skarvelRole", static_cast<int>(QAccessible::PropertyPage));
        resize(860, 640);
        show();
    }
    struct Entry {
        int message;
        qintptr wParam, lParam;
    };
    // Delivers queued events first, then returns the log and leaves it empty.
    std::vector<Entry> Take() {
        QApplication::processEvents();
        return std::exchange(entries_, {});
    }

protected:
    // WizEvents are recorded and consumed; every other event goes on to QWidget.
    bool event(QEvent* e) override {
        if (e->type() != WizEvent::Type())
            return QWidget::event(e);
        auto* m = static_cast<WizEvent*>(e);
        entries_.push_back({m->message, m->wParam, m->lParam});
        return true;
    }

private:
    std::vector<Entry> entries_;
};

QAccessibleInterface* Of(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

QAccessibleActionInterface* Actions(QAccessibleInterface* a) { return a->actionInterface(); }

// One button setup and what a screen reader should get from it.
struct ButtonCase {
    const char* name;
    const char* caption;
    const char* accessibleName; // nullptr: none set
    int group;                  // -1: not a toggle
    QAccessible::Role role;
    const char* spoken;
};

// The cases show that a caption's arrows and padding are dropped ("Next   >" is read as "Next"),
// that an accessible name set on the button wins over its caption, and that a toggle group makes a
// check box or radio button.
TEST(AccessibleControls, ButtonsAreReadByKindAndCaption) {
    const ButtonCase cases[] = {
        {"next", "Next   >", nullptr, -1, QAccessible::Button, "Next"},
        {"back with its own name", "<   BACK", "Back", -1, QAccessible::Button, "Back"},
        {"check button", "Remember", nullptr, 0, QAccessible::CheckBox, "Remember"},
        {"radio button", "RAID 1", nullptr, 3, QAccessible::RadioButton, "RAID 1"},
    };
    for (const ButtonCase& c : cases) {
        RecordingPage page;
        auto* b = new CAmbelButton(&page, 7);
        b->SetText(QString::fromUtf8(c.caption));
        if (c.accessibleName)
            b->setAccessibleName(QString::fromUtf8(c.accessibleName));
        if (c.group >= 0)
            b->SetToggle(c.group, 5, true);
        QAccessibleInterface* a = Of(b);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->role(), c.role) << c.name;
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.spoken)) << c.name;
        EXPECT_EQ(a->state().checkable, c.group >= 0) << c.name;
        ASSERT_NE(Actions(a), nullptr) << c.name;

        // The screen reader's action presses the button as Space does.
        int clicks = 0;
        QObject::connect(b, &QAbstractButton::clicked, [&clicks] { ++clicks; });
        // Toggles offer the toggle action, and plain buttons the press action.
        const QString action = c.group >= 0 ? QAccessibleActionInterface::toggleAction()
                                            : QAccessibleActionInterface::pressAction();
        ASSERT_TRUE(Actions(a)->actionNames().contains(action)) << c.name;
        Actions(a)->doAction(action);
        EXPECT_EQ(clicks, 1) << c.name;
        // For a toggle, the action also checks the button and posts exactly one WM_BUTTON_TOGGLED.
        if (c.group >= 0) {
            EXPECT_TRUE(b->isChecked()) << c.name;
            EXPECT_TRUE(a->state().checked) << c.name;
            const auto posted = page.Take();
            ASSERT_EQ(posted.size(), 1u) << c.name;
            EXPECT_EQ(posted[0].message, WM_BUTTON_TOGGLED) << c.name;
            EXPECT_EQ(posted[0].wParam, c.group == 0 ? 4 : 5) << c.name;
        }

        // A disabled button offers nothing and ignores a stale action.
        b->setEnabled(false);
        // Once disabled, the button lists no actions, and the click count stays at 1 after the
        // action is tried.
        EXPECT_TRUE(Actions(a)->actionNames().isEmpty()) << c.name;
        Actions(a)->doAction(action);
        EXPECT_EQ(clicks, 1) << c.name;
    }
}

TEST(AccessibleControls, RecorderRowsAreRadioButtonsThatChooseTheRecorder) {
    RecordingPage page;
    auto* list = new CNvrListCtrl(&page);
    list->setGeometry(50, 100, 760, 300);
    list->show();
    list->AddRow({1, "192.0.2.10", "0011223344AA"});
    list->AddRow({2, "192.0.2.11", "0011223344BB"});
    list->AddRow({3, "192.0.2.12", "0011223344CC"});
    list->CheckRow(0);
    // Clears the messages from CheckRow(0), so later counts see only the toggle's.
    page.Take();

    QAccessibleInterface* a = Of(list);
    ASSERT_EQ(a->role(), QAccessible::List);
    std::vector<QAccessibleInterface*> rows;
    for (int i = 0; i < a->childCount(); ++i)
        if (QAccessibleInterface* c = a->child(i); c && !c->object())
            rows.push_back(c);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2]->role(), QAccessible::RadioButton);
    EXPECT_TRUE(rows[2]->text(QAccessible::Name).contains(QStringLiteral("192.0.2.12")));
    EXPECT_TRUE(rows[2]->text(QAccessible::Name).contains(QStringLiteral("0011223344CC")));
    EXPECT_TRUE(rows[0]->state().checked);
    EXPECT_FALSE(rows[2]->state().checked);
    // The same object each time it is asked for, so a screen reader can keep hold of it.
    EXPECT_EQ(a->child(a->indexOfChild(rows[2])), rows[2]);
    // The row's rectangle is on screen, inside the list.
    EXPECT_TRUE(a->rect().contains(rows[2]->rect()));

    // Toggling row 2 moves the check from row 0 and posts one WM_LIST_ROW_CHECKED carrying index
    // 2.
    rows[2]->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(list->CheckedRow(), 2);
    EXPECT_TRUE(rows[2]->state().checked);
    EXPECT_FALSE(rows[0]->state().checked);
    const auto posted = page.Take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, WM_LIST_ROW_CHECKED);
    EXPECT_EQ(posted[0].wParam, 2);

    // A new search empties the list: the old row objects say they are gone.
    list->Clear();
    // After Clear and one new row, index 0 exists again but index 2 does not. Its old object
    // reports invalid, and its action posts nothing.
    list->AddRow({1, "192.0.2.10", "0011223344AA"});
    EXPECT_TRUE(rows[0]->isValid());
    EXPECT_FALSE(rows[2]->isValid());
    EXPECT_TRUE(rows[2]->state().invalid);
    rows[2]->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(page.Take().empty());
}

TEST(AccessibleControls, ARecorderRowNothingMayBeSentToIsNeverChosen) {
    RecordingPage page;
    auto* list = new CNvrListCtrl(&page);
    list->setGeometry(50, 100, 760, 300);
    list->show();
    // The fourth field gives the reason a row is refused. CheckRow(1) on that row leaves no row
    // checked, so CheckedRow returns -1.
    list->AddRow({1, "192.0.2.10", "00:11:22:33:44:aa", ""});
    list->AddRow({2, "127.0.0.1", "00:11:22:33:44:bb", "127.0.0.1 is a loopback address"});
    list->AddRow({3, "192.0.2.12", "00:11:22:33:44:cc", ""});
    list->CheckRow(1);
    EXPECT_EQ(list->CheckedRow(), -1);
    list->CheckRow(0);
    page.Take();

    QAccessibleInterface* a = Of(list);
    QAccessibleInterface* refused = nullptr;
    for (int i = 0; i < a->childCount(); ++i)
        if (QAccessibleInterface* c = a->child(i);
            c && !c->object() && c->text(QAccessible::Name).contains(QStringLiteral("127.0.0.1")))
            refused = c;
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(refused->text(QAccessible::Name).contains(QStringLiteral("loopback")));
    // The toggle action on the refused row keeps row 0 checked and posts nothing.
    refused->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(list->CheckedRow(), 0);
    EXPECT_TRUE(page.Take().empty());

    // The arrow keys step over it.
    list->setFocus();
    // Down from row 0 lands on row 2, skipping the refused row 1.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->CheckedRow(), 2);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->CheckedRow(), 0);
}

TEST(AccessibleControls, CameraRowsAreCheckBoxesWithTheirPreviewButton) {
    RecordingPage page;
    auto* list = new CCamListCtrl(&page);
    list->setGeometry(50, 100, 760, 300);
    list->show();
    list->AddRow({QStringLiteral("KCM-5600X"), QStringLiteral("192.0.2.21"), true, true});
    list->AddRow({QStringLiteral("KCM-3100X"), QStringLiteral("192.0.2.22"), false, false});

    QAccessibleInterface* a = Of(list);
    QAccessibleInterface* ticked = nullptr;
    QAccessibleInterface* unticked = nullptr;
    // Object-less children are the rows. The first one found goes into ticked and the second into
    // unticked.
    for (int i = 0; i < a->childCount(); ++i)
        if (QAccessibleInterface* c = a->child(i); c && !c->object())
            (ticked ? unticked : ticked) = c;
    ASSERT_NE(unticked, nullptr);
    EXPECT_EQ(ticked->role(), QAccessible::CheckBox);
    EXPECT_TRUE(ticked->state().checked);
    EXPECT_TRUE(ticked->text(QAccessible::Name).contains(QStringLiteral("KCM-5600X")));

    // Only a camera whose password is known has a preview; pressing it asks for the pop-up.
    ASSERT_EQ(ticked->childCount(), 1);
    EXPECT_EQ(unticked->childCount(), 0);
    QAccessibleInterface* preview = ticked->child(0);
    EXPECT_EQ(preview->role(), QAccessible::Button);
    EXPECT_EQ(preview->parent(), ticked);
    EXPECT_EQ(ticked->indexOfChild(preview), 0);
    EXPECT_TRUE(ticked->rect().contains(preview->rect()));
    // The press posts one WM_WIZ_POPUP with POPUP_PREVIEW and lParam 0.
    preview->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    auto posted = page.Take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, WM_WIZ_POPUP);
    EXPECT_EQ(posted[0].wParam, POPUP_PREVIEW);
    EXPECT_EQ(posted[0].lParam, 0);

    // Toggling an unticked row asks the page; a ticked one is unticked at once.
    unticked->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    posted = page.Take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, WM_CAM_TICK);
    // The page is asked with the row's index, 1, and the row is not ticked yet.
    EXPECT_EQ(posted[0].wParam, 1);
    ticked->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(list->RowAt(0).checked);
    EXPECT_FALSE(ticked->state().checked);

    // While the most cameras are ticked, the others are greyed out and cannot be toggled.
    list->Clear();
    // kMaxTickedCameras + 1 rows, all ticked but the last, so the last row is the one over the
    // limit.
    for (int i = 0; i <= kMaxTickedCameras; ++i)
        list->AddRow({QStringLiteral("KCM-5600X"), QStringLiteral("192.0.2.%1").arg(30 + i),
                      i < kMaxTickedCameras, false});
    page.Take();
    // The last child of the list is the last row added.
    QAccessibleInterface* last = Of(list)->child(Of(list)->childCount() - 1);
    EXPECT_TRUE(last->state().disabled);
    EXPECT_TRUE(last->actionInterface()->actionNames().isEmpty());
    last->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(page.Take().empty());
}

TEST(AccessibleControls, DecorativePicturesAreLeftOutAndDescribedOnesRead) {
    RecordingPage page;
    auto* icon = new CImageBox(&page, IDB_ICON_WARNING);
    auto* photo = new CImageBox(&page, IDB_RESET_PIN);
    photo->SetDescription(QStringLiteral("Press the reset button with a paperclip."));
    // The page's tree holds only the described photo. The warning icon is neither a child nor
    // visible to a screen reader.
    QAccessibleInterface* a = Of(&page);
    ASSERT_EQ(a->childCount(), 1);
    EXPECT_EQ(a->child(0)->object(), photo);
    EXPECT_EQ(a->indexOfChild(Of(icon)), -1);
    EXPECT_TRUE(Of(icon)->state().invisible);
    EXPECT_EQ(Of(photo)->role(), QAccessible::Graphic);
    EXPECT_EQ(Of(photo)->text(QAccessible::Name),
              QStringLiteral("Press the reset button with a paperclip."));
    // Taking the description away makes it an ornament again.
    photo->SetDescription({});
    // With no description, the photo also leaves the tree, so the page has no children.
    EXPECT_EQ(a->childCount(), 0);
}
} // namespace

#include "accessible_controls_test.moc"
