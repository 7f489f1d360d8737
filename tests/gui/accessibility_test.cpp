// Walks the accessibility tree of every page, every pop-up kind and the About box, in English and
// in Japanese, as a screen reader would meet it: every control that takes the focus has a role
// and a name in the current language, list rows are objects of their own, pictures that carry
// meaning are described and decorative ones are left out, and Tab follows the reading order.
#include "core/lang/LanguageTables.h"
#include "core/wizard/PopupKinds.h"
#include "tests/gui/WizardWindow.h"
#include "ui/app/AboutDlg.h"
#include "ui/app/InterDialog.h"
#include "ui/app/TransparentPage.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelComboBox.h"
#include "ui/controls/ButtonAccessible.h"
#include "ui/controls/CamListCtrl.h"
#include "ui/controls/ImageBox.h"
#include "ui/controls/NvrListCtrl.h"
#include "ui/controls/ResourceIds.h"
#include "ui/controls/TitleStatic.h"
#include "ui/pages/CameraPasswordSlots.h"
#include "ui/pages/PopupPage.h"
#include "ui/pages/WizardPage.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {
constexpr int kEnglish = 0;
// The index of the Japanese table in SetCurrentLanguage and WriteLanguageTable.
constexpr int kJapanese = 21;

// Icons that stand beside a text saying the same; every other picture carries meaning.
const std::set<int> kDecorativePictures = {IDB_ICON_WARNING, IDB_ICON_ERROR};

// Roles a control that takes the focus may have: something a person can operate.
const std::set<QAccessible::Role> kControlRoles = {
    QAccessible::Button,       QAccessible::CheckBox, QAccessible::RadioButton,
    QAccessible::Link,         QAccessible::ComboBox, QAccessible::EditableText,
    QAccessible::List,         QAccessible::Table,    QAccessible::PageTab,
    QAccessible::Pane}; // a region that takes the focus to scroll

// One thing to show and walk: a wizard page, a pop-up kind drawn over page 3, or the About box
// over page 1.
struct Surface {
    std::string label;
    int page = 1;
    int popup = 0; // a pop-up kind over the page, 0 for the page itself
    bool about = false;
};

// Pages 1 to 14, then each pop-up kind from 0 to 24 for which PopupClassName gives a value, then
// the About box.
std::vector<Surface> AllSurfaces() {
    std::vector<Surface> all;
    for (int page = 1; page <= 14; ++page)
        all.push_back({"page " + std::to_string(page), page});
    for (int kind = 0; kind <= 24; ++kind)
        if (PopupClassName(kind))
            all.push_back({"pop-up " + std::to_string(kind), 3, kind});
    all.push_back({"About box", 1, 0, true});
    return all;
}

std::string Utf8(const QString& s) { return s.toStdString(); }

// The class name and the global top-left corner, such as "CAmbelButton@120,480", so a finding
// points at one widget on screen.
std::string Describe(QWidget* w) {
    const QPoint at = w->mapToGlobal(QPoint());
    return std::string(w->metaObject()->className()) + "@" + std::to_string(at.x()) + "," +
           std::to_string(at.y());
}

// Every object reachable from `root` in the accessibility tree.
void Reach(QAccessibleInterface* root, QSet<QObject*>& objects, int depth = 0) {
    // Null children are skipped. The depth limit of 12 ends the walk on a tree that is deeper than
    // that or loops back on itself.
    if (!root || depth > 12)
        return;
    if (root->object())
        objects.insert(root->object());
    for (int i = 0; i < root->childCount(); ++i)
        Reach(root->child(i), objects, depth + 1);
}

// Whether `b` comes at or after `a` in reading order: a lower line, or the same line further
// right. Widgets share a line when their vertical extents overlap by half the smaller one.
bool ReadsAfter(const QRect& a, const QRect& b) {
    // QRect's bottom is top + height - 1. For example, a spans y 10..29 (height 20) and b spans y
    // 20..49 (height 30): the overlap is 9, and 18 < 20, so they are not on the same line. b then
    // reads after a because 20 > 10. On the same line, equal left edges also count as "after".
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    const bool sameLine = overlap * 2 >= std::min(a.height(), b.height());
    if (sameLine)
        return b.left() >= a.left();
    return b.top() > a.top();
}

// Global coordinates let widgets with different parents be compared on one scale.
QRect GlobalRect(QWidget* w) { return QRect(w->mapToGlobal(QPoint()), w->size()); }

// Values of the Japanese table, for names that are rightly the same as in English ("OK").
QSet<QString> JapaneseTableValues() {
    // Lines with no '=' or starting with '=' are skipped. A missing file gives an empty set, which
    // the test refuses.
    QSet<QString> values;
    QFile f(QStringLiteral(SKARVEL_LANG_SOURCE_DIR "/JP.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return values;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            values.insert(line.mid(eq + 1).trimmed());
    }
    return values;
}

// What one walk over one surface found.
struct Walk {
    std::vector<std::string> faults;
    std::vector<std::string> names; // focusable controls' names, in creation order
};

// Each test gets a fresh wizard. TearDown destroys the window first, then restores English so
// later tests start from it.
class AccessibilityWalk : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = StartWizard();
        host_ = window_->Host();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
    void TearDown() override {
        window_.reset();
        SetCurrentLanguage(kEnglish);
        WriteLanguageTable(kEnglish);
    }

    // Shows `s` in `language` with sample rows in the lists, walks it, and closes it again.
    Walk WalkSurface(const Surface& s, int language) {
        // The language is set and its table written before the page is shown, so the page builds
        // its texts in that language.
        SetCurrentLanguage(language);
        WriteLanguageTable(language);
        // Pages 13 and 14 show the run's cloud, recorder and camera values, so sample ones are
        // filled in first.
        if (s.page >= 13)
            FillSampleRun();
        host_->ShowPage(s.page);
        CWizardPage* page = host_->ShownPage();
        FillLists(page);
        QWidget* root = page;
        std::unique_ptr<CTransparentPage> overlay;
        std::unique_ptr<CAboutDlg> about;
        // Static, so the pointer handed to the pop-up through params.camera stays valid for as
        // long as any overlay holds it.
        static CameraPasswordSlots cameraSlots;
        if (s.popup) {
            PopupParams params;
            params.text1 = QStringLiteral("KCM-5600X");
            cameraSlots.cameraName = QStringLiteral("KCM-5600X");
            params.camera = &cameraSlots;
            overlay = std::make_unique<CTransparentPage>(host_, s.popup, params);
            overlay->ShowStill();
            // The walk starts at the pop-up page inside the overlay. If none is found, root is
            // null and the surface is reported as nothing shown.
            root = overlay->findChild<CPopupPage*>();
        } else if (s.about) {
            about = std::make_unique<CAboutDlg>(host_);
            about->ShowStill();
            root = about.get();
        }
        Walk walk;
        if (!root) {
            walk.faults.push_back(s.label + ": nothing shown");
            return walk;
        }
        // A surface that shows a title must also give its root object an accessible name.
        if (root->findChild<CTitleStatic*>() &&
            QAccessible::queryAccessibleInterface(root)->text(QAccessible::Name).isEmpty())
            walk.faults.push_back(s.label + ": has a title but no name");
        CheckControls(root, s.label, walk);
        CheckPictures(root, s.label, walk);
        CheckTabOrder(root, s.label, walk);
        return walk;
    }

    // Sample values use documentation addresses (192.0.2.x) and example.com, so nothing real is
    // named or reached.
    void FillSampleRun() {
        host_->Cloud().access = "1";
        host_->Cloud().status = "0";
        host_->Cloud().portalHost = "cloud.myquenor.test";
        host_->Cloud().deviceNumber = "Q880X0042";
        host_->Data().nvrAddress = "192.0.2.20";
        host_->Data().cloudEmail = "ann@example.com";
        host_->Data().cameras.clear();
        auto camera = std::make_unique<CameraRecord>();
        camera->model = "KCM-5600X";
        camera->address = "192.0.2.21";
        camera->selected = 1;
        host_->Data().cameras.push_back(std::move(camera));
    }

    // The search finds nothing here, so the list pages get their rows by hand.
    static void FillLists(QWidget* page) {
        // Row 0 is checked, so the list has a checked state to report.
        if (auto* list = page->findChild<CNvrListCtrl*>()) {
            list->AddRow({1, "192.0.2.20", "0011223344AA"});
            list->AddRow({2, "192.0.2.30", "0011223344BB"});
            list->CheckRow(0);
        }
        if (auto* list = page->findChild<CCamListCtrl*>()) {
            list->AddRow({QStringLiteral("KCM-5600X"), QStringLiteral("192.0.2.21"), true, true});
            list->AddRow({QStringLiteral("KCM-3100X"), QStringLiteral("192.0.2.22"), false, false});
        }
    }

    // isVisibleTo(root) counts widgets that show with root even if root's window is not yet on
    // screen. Disabled widgets are included here; CheckTabOrder filters them out.
    static std::vector<QWidget*> Focusable(QWidget* root) {
        std::vector<QWidget*> found;
        for (QWidget* w : root->findChildren<QWidget*>())
            if (w->isVisibleTo(root) && (w->focusPolicy() & Qt::TabFocus))
                found.push_back(w);
        return found;
    }

    // For each focusable control, the checks are: an interface exists, its role is one of
    // kControlRoles, it has a name, a combo box with items has a value, the control is reachable
    // in root's tree, and a button's name matches its caption. The name is recorded even when a
    // check fails, so the English and Japanese lists line up by position.
    void CheckControls(QWidget* root, const std::string& label, Walk& walk) {
        QSet<QObject*> reachable;
        Reach(QAccessible::queryAccessibleInterface(root), reachable);
        for (QWidget* w : Focusable(root)) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            const std::string where = label + ": " + Describe(w);
            if (!a) {
                walk.faults.push_back(where + " has no accessible interface");
                continue;
            }
            const QString name = a->text(QAccessible::Name).trimmed();
            walk.names.push_back(Utf8(name));
            if (!kControlRoles.count(a->role()))
                walk.faults.push_back(where + " has role " + std::to_string(a->role()));
            if (name.isEmpty())
                walk.faults.push_back(where + " has no name");
            auto* combo = qobject_cast<CAmbelComboBox*>(w);
            if (combo && combo->Count() > 0 && a->text(QAccessible::Value).isEmpty())
                walk.faults.push_back(where + " has no value");
            if (!reachable.contains(w))
                walk.faults.push_back(where + " is not in the tree");
            // A button that shows a caption is named by it, not by an older or other text.
            if (auto* b = qobject_cast<CAmbelButton*>(w); b && !b->text().trimmed().isEmpty()) {
                // The comparison runs both ways, so a name may be a shorter or longer form of the
                // spoken caption.
                const QString caption = ButtonAccessible::SpokenCaption(b->text());
                if (!caption.contains(name) && !name.contains(caption))
                    walk.faults.push_back(where + " is named \"" + Utf8(name) +
                                          "\" but shows \"" + Utf8(caption) + "\"");
            }
            // Lists that expose their rows also get each row checked.
            if (auto* list = dynamic_cast<AccessibleRows*>(w))
                CheckRows(a, list, where, walk);
        }
    }

    // Children with an object of their own are skipped; only object-less children count as rows.
    // They are numbered in the order seen, and that count must equal AccessibleRowCount.
    static void CheckRows(QAccessibleInterface* list, AccessibleRows* rows,
                          const std::string& where, Walk& walk) {
        int seen = 0;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* row = list->child(i);
            if (!row || row->object())
                continue; // the header and the scroll bar
            const int index = seen++;
            const std::string at = where + " row " + std::to_string(index);
            if (row->role() != rows->AccessibleRowRole())
                walk.faults.push_back(at + " has role " + std::to_string(row->role()));
            if (row->text(QAccessible::Name).isEmpty())
                walk.faults.push_back(at + " has no name");
            // A row's reported check state must match the list's own state for that index.
            if (row->state().checked != rows->AccessibleRowChecked(index))
                walk.faults.push_back(at + " reports the wrong check state");
            // Each row must lead back to its list: indexOfChild must return its position, and
            // parent must return the list.
            if (list->indexOfChild(row) != i || row->parent() != list)
                walk.faults.push_back(at + " does not know its place in the list");
            // Every child of a row must be a named button whose parent is that row.
            for (int k = 0; k < row->childCount(); ++k) {
                QAccessibleInterface* part = row->child(k);
                if (!part || part->role() != QAccessible::Button ||
                    part->text(QAccessible::Name).isEmpty() || part->parent() != row)
                    walk.faults.push_back(at + " has a button without role, name or parent");
            }
        }
        if (seen != rows->AccessibleRowCount())
            walk.faults.push_back(where + " shows " + std::to_string(seen) + " of " +
                                  std::to_string(rows->AccessibleRowCount()) + " rows");
    }

    // Pictures that are hidden, or have image id 0, are skipped. Decorative pictures must be out
    // of the tree. All others must be in it, with the Graphic role and a name.
    static void CheckPictures(QWidget* root, const std::string& label, Walk& walk) {
        QSet<QObject*> reachable;
        Reach(QAccessible::queryAccessibleInterface(root), reachable);
        for (auto* picture : root->findChildren<CImageBox*>()) {
            if (!picture->isVisibleTo(root) || !picture->ImageId())
                continue;
            const std::string where =
                label + ": picture " + std::to_string(picture->ImageId()) + " " + Describe(picture);
            const bool decorative = kDecorativePictures.count(picture->ImageId()) > 0;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(picture);
            if (decorative && reachable.contains(picture))
                walk.faults.push_back(where + " is decorative but read out");
            if (!decorative) {
                if (!reachable.contains(picture))
                    walk.faults.push_back(where + " carries meaning but is hidden");
                else if (a->role() != QAccessible::Graphic ||
                         a->text(QAccessible::Name).trimmed().isEmpty())
                    walk.faults.push_back(where + " carries meaning but is not described");
            }
        }
    }

    // Only enabled focusable controls are checked. With fewer than two, there is no order to
    // check.
    static void CheckTabOrder(QWidget* root, const std::string& label, Walk& walk) {
        std::vector<QWidget*> wanted;
        for (QWidget* w : Focusable(root))
            if (w->isEnabled())
                wanted.push_back(w);
        if (wanted.size() < 2)
            return;
        // Start at the first control in reading order and Tab round once.
        QWidget* first = wanted.front();
        // A single pass that moves first to any control that does not read after the current
        // first.
        for (QWidget* w : wanted)
            if (!ReadsAfter(GlobalRect(first), GlobalRect(w)))
                first = w;
        first->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> chain{first};
        // Stops when focus comes back to first or leaves the application. The limit of
        // wanted.size() + 2 presses ends a Tab cycle that never returns to first.
        while (chain.size() <= wanted.size() + 2) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (!now || now == first)
                break;
            chain.push_back(now);
        }
        // Every wanted control must be reached, and each step in the chain must read after the one
        // before it.
        for (QWidget* w : wanted)
            if (std::find(chain.begin(), chain.end(), w) == chain.end())
                walk.faults.push_back(label + ": Tab never reaches " + Describe(w));
        for (size_t i = 1; i < chain.size(); ++i)
            if (!ReadsAfter(GlobalRect(chain[i - 1]), GlobalRect(chain[i])))
                walk.faults.push_back(label + ": Tab goes from " + Describe(chain[i - 1]) +
                                      " back to " + Describe(chain[i]));
    }

    std::unique_ptr<CSkarvelDlg> window_;
    CInterDialog* host_ = nullptr;
};

// Puts each finding on an indented line of its own under the count.
std::string Join(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines)
        all += "\n  " + l;
    return all;
}

// Each surface is walked in English, then in Japanese. All findings are collected and reported
// together at the end.
TEST_F(AccessibilityWalk, EverySurfaceInEnglishAndJapanese) {
    const QSet<QString> japanese = JapaneseTableValues();
    ASSERT_FALSE(japanese.isEmpty());
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{3,}"));
    std::vector<std::string> faults;
    for (const Surface& s : AllSurfaces()) {
        const Walk en = WalkSurface(s, kEnglish);
        const Walk ja = WalkSurface(s, kJapanese);
        faults.insert(faults.end(), en.faults.begin(), en.faults.end());
        faults.insert(faults.end(), ja.faults.begin(), ja.faults.end());
        // Names are compared by position, so both walks must have found the same number of
        // controls.
        if (en.names.size() != ja.names.size()) {
            faults.push_back(s.label + ": a different set of controls in Japanese");
            continue;
        }
        // A name still in English under the Japanese table was never looked up in it.
        for (size_t i = 0; i < ja.names.size(); ++i) {
            const QString name = QString::fromStdString(ja.names[i]);
            // A Japanese name is flagged when it equals the English one, holds three or more Latin
            // letters in a row, and is not a value of the Japanese table. For example, "Next" is
            // flagged, while "OK" never matches the pattern.
            if (ja.names[i] == en.names[i] && name.contains(latinWord) && !japanese.contains(name))
                faults.push_back(s.label + ": \"" + ja.names[i] + "\" is not in Japanese");
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " findings:" << Join(faults);
}

} // namespace
