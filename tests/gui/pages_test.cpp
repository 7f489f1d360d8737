/*
 * Runs the wizard window under Qt Test and GoogleTest to check how its pages are built, the
 * keyboard focus order, navigation, button geometry, the cycling drive pictures, relabelling of
 * the home page in each language, the help pop-up chain on page six and the texts of the disk
 * pages. The PagesTest fixture starts a wizard for each test and keeps its host dialog. It moves
 * between pages by posting WM_WIZ_NAVIGATE and pumping events, so each message is handled before
 * the next check. HomeLanguageTest runs once per language index and takes the expected strings
 * straight from the UTF-8 table sources. DiskPage shows a page directly and hands it a storage
 * report.
 */
#include "GuiTestSupport.h"

#include "ui/app/InterDialog.h"
#include "core/lang/LanguageTables.h"
#include "core/lang/Languages.h"
#include "core/wizard/Messages.h"
#include "ui/app/SkarvelDlg.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelComboBox.h"
#include "ui/controls/AmbelStatic.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/BaseStatic.h"
#include "ui/controls/ImageBox.h"
#include "ui/controls/LinkStatic.h"
#include "ui/controls/LinkStatic2.h"
#include "tests/gui/WizardWindow.h"
#include "ui/pages/HddFormatDlg.h"
#include "ui/pages/HddFormatRaidDlg.h"
#include "ui/pages/HomeDlg.h"
#include "ui/pages/Introduction0Dlg.h"
#include "ui/pages/Introduction3Dlg.h"
#include "ui/pages/LEDRedPage.h"
#include "ui/pages/PageFactory.h"
#include "ui/pages/WizardPage.h"
#include "ui/pages/ResetPage.h"

#include <QFile>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Shared fixture: each test gets a freshly started wizard, and TearDown puts the language state
// back to English so that a test which switched language does not affect the next one.
class PagesTest : public ::testing::Test {
protected:
    // Keyboard tests read QApplication::focusWidget and send key clicks, and both rely on the
    // window being active, so set-up fails at once if activation never arrives.
    void SetUp() override {
        window_ = StartWizard();
        host_ = window_->Host();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
    // The window is destroyed before the language is reset, so no page is alive while the current
    // language and its table are rewritten.
    void TearDown() override {
        window_.reset();
        SetCurrentLanguage(kEnglish);
        WriteLanguageTable(kEnglish);
    }
    // Posts one navigation code to the host and pumps events once; the tests count on that single
    // pass delivering the posted message before they check the result.
    void Nav(int code, long lParam = 0) {
        PostWizMessage(host_, WM_WIZ_NAVIGATE, code, lParam);
        QApplication::processEvents();
    }
    // Reaches page n by going home and pressing Next n-1 times, so every page before n must
    // advance on Next. For example, GoTo(3) sends NAV_HOME and then NAV_NEXT twice.
    void GoTo(int page) {
        Nav(NAV_HOME);
        for (int i = 1; i < page; ++i)
            Nav(NAV_NEXT);
        ASSERT_EQ(host_->ShownPageNumber(), page);
    }
    // qobject_cast yields nullptr when the shown page is not a T, which is why callers assert the
    // result is non-null before using it.
    template <typename T> T* Shown() { return qobject_cast<T*>(host_->ShownPage()); }

    // window_ owns the wizard; host_ points into it and is valid only until window_ is reset in
    // TearDown.
    std::unique_ptr<CSkarvelDlg> window_;
    CInterDialog* host_ = nullptr;
};

// Checks that CreatePage(host_, n) for each slot 1 to 14 returns a page whose runtime class name
// matches PageClassName(n). It then walks to pages 1 to 6 and checks the class of each page
// actually shown.
TEST_F(PagesTest, EveryBuiltPageHasItsOwnSlot) {
    // Every slot builds its own page class, none a stand-in.
    for (int n = 1; n <= 14; ++n) {
        const std::unique_ptr<CWizardPage> page = CreatePage(host_, n);
        ASSERT_NE(page, nullptr) << n;
        EXPECT_STREQ(page->metaObject()->className(), PageClassName(n)) << n;
    }
    // names[n - 1] is the class expected when GoTo(n) lands on page n.
    const char* names[] = {"CHomeDlg",          "CRequirementDlg",   "CIntroduction0Dlg",
                           "CIntroduction1Dlg", "CIntroduction2Dlg", "CIntroduction3Dlg"};
    for (int n = 1; n <= 6; ++n) {
        GoTo(n);
        EXPECT_STREQ(host_->ShownPage()->metaObject()->className(), names[n - 1]);
    }
}

// Starts from whatever has focus after SetUp and records six focus stops. The first and the sixth
// must both be 1001, so the Tab cycle wraps after exactly five stops.
TEST_F(PagesTest, TabVisitsEveryControlOfTheHomePageInOrder) {
    // Screen order: title buttons, the content top to bottom, then the version link.
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        auto* b = qobject_cast<CAmbelButton*>(f);
        // Buttons are recorded by control id and all other widgets by class name, so the expected
        // list mixes numbers and class names.
        seen.push_back(b ? std::to_string(b->ControlId()) : f->metaObject()->className());
        QTest::keyClick(f, Qt::Key_Tab);
    }
    const std::vector<std::string> expected = {"1001", "CVersionLink", "1000", "2",
                                               "CAmbelComboBox", "1001"};
    EXPECT_EQ(seen, expected);
}

TEST_F(PagesTest, TabFollowsTheScreenOnEveryPage) {
    // The Tab chain is checked on each of these pages.
    for (int n : {2, 3, 4, 5, 6, 7, 8, 12}) {
        GoTo(n);
        CWizardPage* page = host_->ShownPage();
        // Returns 0 for a widget that is not a CAmbelButton, so plain controls never match a
        // button id.
        auto id = [](QWidget* w) {
            auto* b = qobject_cast<CAmbelButton*>(w);
            return b ? b->ControlId() : 0;
        };
        QWidget* start = nullptr;
        // The walk starts at the minimise button; if several buttons carry IDC_MINIMIZE, the last
        // one found is used.
        for (auto* b : page->findChildren<CAmbelButton*>())
            if (b->ControlId() == IDC_MINIMIZE)
                start = b;
        ASSERT_NE(start, nullptr) << "page " << n;
        start->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> chain;
        // The chain is capped at 40 stops so that a cycle which never returns to the start still
        // ends. The walk also stops when focus comes back to the start or when no widget has
        // focus.
        for (QWidget* w = start; chain.size() < 40;) {
            chain.push_back(w);
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
            if (w == start || !w)
                break;
        }
        // Three stops is the fewest that can hold minimise, close and the footer version link
        // checked below.
        ASSERT_GE(chain.size(), 3u) << "page " << n;
        EXPECT_EQ(id(chain[1]), IDC_CLOSE) << "page " << n;
        EXPECT_STREQ(chain.back()->metaObject()->className(), "CVersionLink") << "page " << n;
        // Between the title buttons and the footer: the content in reading order, then Back, Next.
        std::vector<QWidget*> middle(chain.begin() + 2, chain.end() - 1);
        std::vector<QWidget*> nav;
        // Peels trailing Next and Back buttons off the end of the content. Inserting at the front
        // keeps them in Tab order in nav.
        while (!middle.empty() && (id(middle.back()) == IDC_NEXT || id(middle.back()) == IDC_BACK)) {
            nav.insert(nav.begin(), middle.back());
            middle.pop_back();
        }
        // The Back-then-Next order is checked only when both buttons are present; a page with just
        // one of them is not checked for order.
        if (nav.size() == 2) {
            EXPECT_EQ(id(nav[0]), IDC_BACK) << "page " << n;
            EXPECT_EQ(id(nav[1]), IDC_NEXT) << "page " << n;
        }
        // Each neighbouring pair must run in reading order, comparing top-left corners in page
        // coordinates. For example, (100,50) before (40,80) passes because 50 < 80, while (100,50)
        // before (40,50) fails because the row is the same and 40 < 100.
        for (size_t i = 1; i < middle.size(); ++i) {
            const QPoint a = middle[i - 1]->mapTo(page, QPoint(0, 0));
            const QPoint b = middle[i]->mapTo(page, QPoint(0, 0));
            EXPECT_TRUE(a.y() < b.y() || (a.y() == b.y() && a.x() <= b.x()))
                << "page " << n << ": " << middle[i - 1]->metaObject()->className() << " before "
                << middle[i]->metaObject()->className();
        }
    }
}

// On page 3, Escape must neither move the wizard nor hide it.
TEST_F(PagesTest, EscapeLeavesThePageAloneAndEnterPressesTheDefaultButton) {
    GoTo(3);
    QTest::keyClick(host_->ShownPage(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(host_->ShownPageNumber(), 3);
    EXPECT_TRUE(window_->isVisible());
    // Enter on a control that does not use it (the page itself here) presses Next.
    QTest::keyClick(host_->ShownPage(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(host_->ShownPageNumber(), 4);
}

// On each page, focus must start on the main button: IDC_START on the home page and IDC_NEXT after
// it. The loop breaks at page 6 before pressing Return, so the test ends on page six with Next
// focused.
TEST_F(PagesTest, KeyboardWalksFromHomeToPageSixAndBack) {
    // Focus starts on the page's main button, so Enter alone walks forward.
    for (int n = 1; n <= 6; ++n) {
        ASSERT_EQ(host_->ShownPageNumber(), n);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        auto* button = qobject_cast<CAmbelButton*>(focus);
        ASSERT_NE(button, nullptr) << "page " << n;
        EXPECT_EQ(button->ControlId(), n == 1 ? CHomeDlg::IDC_START : IDC_NEXT);
        if (n == 6)
            break;
        QTest::keyClick(focus, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Shift+Tab from Next reaches Back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    auto* back = qobject_cast<CAmbelButton*>(QApplication::focusWidget());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ControlId(), IDC_BACK);
    // Space activates the focused Back button, returning the wizard from page 6 to page 5.
    QTest::keyClick(back, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_EQ(host_->ShownPageNumber(), 5);
}

TEST_F(PagesTest, TitleButtonsMinimiseAndClose) {
    GoTo(3);
    auto buttons = host_->ShownPage()->findChildren<CAmbelButton*>();
    CAmbelButton *min = nullptr, *close = nullptr;
    for (auto* b : buttons) {
        if (b->ControlId() == IDC_MINIMIZE)
            min = b;
        if (b->ControlId() == IDC_CLOSE)
            close = b;
    }
    ASSERT_TRUE(min && close);
    // The two title buttons are 37 pixels wide and sit edge to edge: minimise ends at 786+37=823,
    // where close starts, and close ends at 860.
    EXPECT_EQ(min->geometry(), QRect(786, 0, 37, 29));
    EXPECT_EQ(close->geometry(), QRect(823, 0, 37, 29));
    // A non-empty accessible name is required so that the close cross is announced by screen
    // readers.
    EXPECT_FALSE(close->accessibleName().isEmpty());
    QTest::mouseClick(min, Qt::LeftButton);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(window_->isMinimized());
    // The spy is attached before the click so that exactly one finished emission from the host is
    // counted.
    QSignalSpy done(host_, &CInterDialog::finished);
    QTest::mouseClick(close, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(done.count(), 1);
}

TEST_F(PagesTest, NextAndBackAreSizedFromTheirText) {
    // Checks the Next and Back buttons on pages 2 to 6.
    for (int n = 2; n <= 6; ++n) {
        GoTo(n);
        CAmbelButton *next = nullptr, *back = nullptr;
        for (auto* b : host_->ShownPage()->findChildren<CAmbelButton*>()) {
            if (b->ControlId() == IDC_NEXT)
                next = b;
            if (b->ControlId() == IDC_BACK)
                back = b;
        }
        ASSERT_TRUE(next && back) << n;
        EXPECT_EQ(next->text(), QStringLiteral("Next   >"));
        EXPECT_EQ(back->text(), QStringLiteral("<   BACK"));
        // Both widths are measured with Next's caption font, so the expectations assume both
        // buttons draw their captions in that font.
        const QFontMetricsF fm(next->CaptionFont());
        const int nextText = static_cast<int>(std::ceil(fm.horizontalAdvance(next->text())));
        const int backText = static_cast<int>(std::ceil(fm.horizontalAdvance(back->text())));
        // Each width is the text advance rounded up plus 40. Next's left edge is fixed at 448.
        // Back's left edge is 370 minus its text width, so its right edge is always 370+40=410,
        // leaving a 38-pixel gap before Next.
        EXPECT_EQ(next->geometry(), QRect(448, 536, nextText + 40, 43));
        EXPECT_EQ(back->geometry(), QRect(370 - backText, 536, backText + 40, 43));
    }
}

TEST_F(PagesTest, DrivePicturesCycleAThenBThenCEverySecond) {
    GoTo(3);
    auto* page = Shown<CIntroduction0Dlg>();
    ASSERT_NE(page, nullptr);
    // Builds one character per picture, '1' for visible and '0' for hidden, so "100" means only
    // the first picture shows.
    auto visible = [page] {
        std::string v;
        for (CImageBox* p : page->Pictures())
            v += p->isVisible() ? '1' : '0';
        return v;
    };
    EXPECT_EQ(page->Pictures()[0]->ImageId(), 165);
    EXPECT_EQ(page->Pictures()[2]->ImageId(), 167);
    EXPECT_EQ(page->Pictures()[0]->geometry(), QRect(281, 138, 297, 220));
    EXPECT_EQ(visible(), "100");
    // Each Step moves the single visible picture on by one and wraps from the last back to the
    // first.
    const char* order[] = {"010", "001", "100", "010"};
    for (const char* expected : order) {
        page->Step();
        EXPECT_EQ(visible(), expected);
    }
    // The page's own one-second timer drives it.
    const std::string before = visible();
    // Waiting 300 ms past one cycle gives the page's own timer time to fire at least once.
    QTest::qWait(CIntroduction0Dlg::kCycleMs + 300);
    EXPECT_NE(visible(), before);
}

// The home page in each of the 22 languages. The expected texts come from the UTF-8 sources of
// the tables, so a table that is stale, mis-numbered or mis-decoded on its way into the program
// shows up here.
class HomeLanguageTest : public PagesTest, public ::testing::WithParamInterface<int> {
protected:
    // The six home-page strings, in the order ExpectTexts compares them.
    struct HomeTexts {
        QString welcome, label, prefix, note, start, minimize;
    };

    // The home page's entries of a table source, "@@" shown as the model as the program shows
    // it. Keys are matched without regard to case and the first entry wins, as the reader does.
    static HomeTexts SourceTexts(int language) {
        // The source file is the language's fileName up to its first dot, plus ".txt", in
        // SKARVEL_LANG_SOURCE_DIR; a name such as "xx.bin" gives "xx.txt".
        const std::string code = LanguageAt(language).fileName;
        QFile file(QStringLiteral(SKARVEL_LANG_SOURCE_DIR "/") +
                   QString::fromStdString(code.substr(0, code.find('.'))) + QStringLiteral(".txt"));
        // EXPECT rather than ASSERT: an unreadable file leaves the map empty, so each later lookup
        // also reports its key as missing.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        QHash<QString, QString> entries;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            // eq <= 0 skips lines without '=' (index -1) as well as lines starting with '=', whose
            // key would be empty.
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq <= 0)
                continue;
            const QString key = line.left(eq).trimmed().toLower();
            if (!entries.contains(key))
                entries.insert(key, line.mid(eq + 1).trimmed());
        }
        // Lookups are lower-cased to match the lower-cased keys. A missing or empty entry is
        // reported with the language and key before the "@@" replacement is applied.
        auto text = [&](const char* key) {
            const QString v = entries.value(QString::fromLatin1(key).toLower());
            EXPECT_FALSE(v.isEmpty()) << code << " " << key;
            return QString(v).replace(QStringLiteral("@@"), QStringLiteral("880X"));
        };
        // Maps the table keys to the fields: home_01 welcome, home_02 label, home_06 note prefix,
        // home_03 note, START button, Minimize accessible name.
        return {text("home_01"), text("home_02"), text("home_06"),
                text("home_03"), text("START"),   text("Minimize")};
    }

    // Reads the same six strings from the live widgets. minimize stays empty if no IDC_MINIMIZE
    // button is found.
    static HomeTexts ShownTexts(const CHomeDlg* home) {
        QString minimize; // what a screen reader says for the title bar's minimise button
        for (const auto* b : home->findChildren<CAmbelButton*>())
            if (b->ControlId() == IDC_MINIMIZE)
                minimize = b->accessibleName();
        return {home->Welcome()->Text(), home->LanguageLabel()->Text(), home->Note()->Prefix(),
                home->Note()->Text(),    home->StartButton()->text(),   minimize};
    }

    // Every mismatch is tagged with the language's file name, so a failure names the table at
    // fault.
    static void ExpectTexts(const CHomeDlg* home, const HomeTexts& want, int language) {
        const HomeTexts shown = ShownTexts(home);
        const std::string code = LanguageAt(language).fileName;
        EXPECT_EQ(shown.welcome, want.welcome) << code;
        EXPECT_EQ(shown.label, want.label) << code;
        EXPECT_EQ(shown.prefix, want.prefix) << code;
        EXPECT_EQ(shown.note, want.note) << code;
        EXPECT_EQ(shown.start, want.start) << code;
        EXPECT_EQ(shown.minimize, want.minimize) << code;
    }

    // Far-east languages get the far-east face, and every character is in the face actually
    // chosen, so nothing falls back to another face's glyph forms or to empty boxes.
    static void ExpectFonts(const CHomeDlg* home, int language) {
        // Indices 4, 5 and 21 are the two Chinese entries and the Japanese entry of the name list
        // below. Only these three must report FarEast on the welcome, label and note controls.
        const bool farEast = language == 4 || language == 5 || language == 21;
        EXPECT_EQ(home->Welcome()->FarEast(), farEast);
        EXPECT_EQ(home->LanguageLabel()->FarEast(), farEast);
        EXPECT_EQ(home->Note()->FarEast(), farEast);
        const std::pair<QString, QFont> drawn[] = {
            {home->Welcome()->Text(), home->Welcome()->TextFont()},
            {home->LanguageLabel()->Text(), home->LanguageLabel()->TextFont()},
            {home->Note()->Prefix() + home->Note()->Text(), home->Note()->TextFont()},
            {home->StartButton()->text(), home->StartButton()->CaptionFont()},
        };
        // Each character drawn, spaces excepted, must be in the chosen font itself. The start
        // button is covered here too, although its FarEast flag is not checked.
        for (const auto& [text, font] : drawn) {
            const QFontMetrics fm(font);
            for (char32_t c : text.toUcs4())
                EXPECT_TRUE(c == U' ' || fm.inFontUcs4(c))
                    << LanguageAt(language).fileName << ": U+" << std::hex << unsigned(c)
                    << " is not in " << font.family().toStdString();
        }
    }
};

TEST_P(HomeLanguageTest, ChoosingItInTheListRelabelsTheHomePageAtOnce) {
    const int language = GetParam();
    // As stored: the Russian name starts with Latin "Pycc", the Greek one with a Latin "E".
    static const char* const kNames[kLanguageCount] = {
        "English",   "Português", "Pycc\u043a\u0438\u0439",
        "Español",   "繁體中文",  "简体中文",
        "Deutsch",   "Français",  "Italiano",
        "Nederland", "Polski",    "Česky",
        "Magyar",    "Norsk",     "Dansk",
        "Suomi",     "Svenska",   "E\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac",
        "Hrvatski",  "Românâ",    "Slovenščina",
        "日本語"};
    // The home page is shown straight after SetUp, so no navigation is needed.
    auto* home = Shown<CHomeDlg>();
    ASSERT_NE(home, nullptr);
    CAmbelComboBox* combo = home->LanguageList();
    // The combo box must list exactly kLanguageCount names, in kNames order, with each stored
    // spelling matched as written.
    ASSERT_EQ(combo->Count(), kLanguageCount);
    for (int i = 0; i < kLanguageCount; ++i)
        EXPECT_EQ(combo->ItemText(i), QString::fromUtf8(kNames[i])) << i;

    // Open the list from the keyboard, walk to the language and take it.
    combo->setFocus();
    // F4 opens the drop-down from the keyboard. Its list must hold the same names as the combo
    // box.
    QTest::keyClick(combo, Qt::Key_F4);
    ASSERT_TRUE(combo->DroppedDown());
    CComboBoxList* list = combo->List();
    ASSERT_EQ(list->Count(), kLanguageCount);
    for (int i = 0; i < kLanguageCount; ++i)
        EXPECT_EQ(list->ItemAt(i).text, QString::fromUtf8(kNames[i])) << i;
    // Home selects row 0, then one Down per index. For example, language 6 takes six presses and
    // lands on Deutsch.
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < language; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();

    // The same page, relabelled.
    ASSERT_EQ(Shown<CHomeDlg>(), home);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(CurrentLanguage(), language);
    EXPECT_EQ(combo->CurSel(), language);
    const HomeTexts want = SourceTexts(language);
    ExpectTexts(home, want, language);
    ExpectFonts(home, language);

    // A selection of -1 must leave the current language unchanged.
    PostWizMessage(home, WM_COMBO_SELECTED, -1); // ignored
    QApplication::processEvents();
    EXPECT_EQ(CurrentLanguage(), language);

    // A home page built anew shows the language chosen last.
    Nav(NAV_NEXT);
    Nav(NAV_HOME);
    home = Shown<CHomeDlg>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->LanguageList()->CurSel(), language);
    ExpectTexts(home, want, language);
    ExpectFonts(home, language);

    // Back to English the way the drop-down reports a choice.
    PostWizMessage(home, WM_COMBO_SELECTED, kEnglish);
    QApplication::processEvents();
    EXPECT_EQ(CurrentLanguage(), kEnglish);
    ExpectTexts(home, SourceTexts(kEnglish), kEnglish);
    ExpectFonts(home, kEnglish);
}

// One instance runs for each language index from 0 to kLanguageCount-1, named after the file name
// stem so that failures name the language.
INSTANTIATE_TEST_SUITE_P(AllLanguages, HomeLanguageTest, ::testing::Range(0, kLanguageCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string code = LanguageAt(info.param).fileName;
                             return code.substr(0, code.find('.'));
                         });

TEST_F(PagesTest, ChoosingFromTheDropDownReachesThePage) {
    auto* home = Shown<CHomeDlg>();
    CAmbelComboBox* combo = home->LanguageList();
    // A mouse click opens the drop-down. A click on the centre of row 6 must make index 6 current
    // both in the wizard and in the combo box.
    QTest::mouseClick(combo, Qt::LeftButton);
    ASSERT_TRUE(combo->DroppedDown());
    CComboBoxList* list = combo->List();
    EXPECT_EQ(list->Count(), kLanguageCount);
    QTest::mouseClick(list, Qt::LeftButton, {}, list->RowRect(6).center()); // Deutsch
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(CurrentLanguage(), 6);
    EXPECT_EQ(combo->CurSel(), 6);
}

TEST_F(PagesTest, ResetPathFromPageSixReturnsHome) {
    GoTo(6);
    auto* page = Shown<CIntroduction3Dlg>();
    ASSERT_NE(page, nullptr);
    // Page six's help link opens pop-up kind 2.
    EXPECT_EQ(page->HelpLink()->PopupKind(), 2);
    // The handlers are registered before the click because the pop-ups run inside the handling of
    // the posted message. The LED page handler registers the reset handler and then clicks the
    // reset link. The reset handler first checks that its page sits at the LED panel's top-left,
    // then presses Reset.
    WhenShown<CLEDRedPage>([](CLEDRedPage* led) {
        WhenShown<CResetPage>([](CResetPage* reset) {
            EXPECT_EQ(reset->pos(), CLEDRedPage::kPanel.topLeft());
            QTest::keyClick(reset->ResetButton(), Qt::Key_Space);
        });
        QTest::mouseClick(led->ResetLink(), Qt::LeftButton, {},
                          QPoint(led->ResetLink()->width() / 2, 12));
    });
    QTest::mouseClick(page->HelpLink(), Qt::LeftButton, {},
                      QPoint(page->HelpLink()->width() / 2, 10));
    // The click posted WM_WIZ_POPUP; handling it runs the pop-ups until RESET ends them.
    QApplication::processEvents();
    QTest::qWait(50);
    // After Reset, both the page shown and the host's current page must be the home page.
    EXPECT_EQ(host_->ShownPageNumber(), 1);
    EXPECT_EQ(host_->CurrentPage(), 1);
}

TEST_F(PagesTest, ClosingTheAdviceOrTheResetStaysOnPageSix) {
    GoTo(6);
    auto* page = Shown<CIntroduction3Dlg>();
    // Close cross of the advice.
    WhenShown<CLEDRedPage>([](CLEDRedPage* led) { QTest::keyClick(led, Qt::Key_Escape); });
    PostWizMessage(page, WM_WIZ_POPUP, 2);
    QApplication::processEvents();
    QTest::qWait(50);
    EXPECT_EQ(host_->ShownPageNumber(), 6);

    // Reset opened, then closed without RESET: back on the advice, which is then closed.
    WhenShown<CLEDRedPage>([](CLEDRedPage* led) {
        WhenShown<CResetPage>([led](CResetPage* reset) {
            reset->EndDialog(IDCANCEL);
            QTimer::singleShot(30, led, [led] {
                EXPECT_TRUE(led->isVisible());
                led->EndDialog(IDCANCEL);
            });
        });
        PostWizMessage(led, WM_WIZ_POPUP, 3);
    });
    PostWizMessage(page, WM_WIZ_POPUP, 2);
    QApplication::processEvents();
    QTest::qWait(50);
    EXPECT_EQ(host_->ShownPageNumber(), 6);
}
} // namespace

namespace {
// The disk pages as the storage watcher's report leaves them: mounted bits 1 (HD1), 2 (HD2).
template <typename Page> Page* DiskPage(CInterDialog* host, int number, int mounted) {
    // Shows the page directly instead of walking there with Next. If the shown page is not a Page,
    // nullptr is returned and no report is sent.
    host->ShowPage(number);
    QApplication::processEvents();
    auto* page = qobject_cast<Page*>(host->ShownPage());
    if (page) {
        // The mounted mask is passed as both message parameters.
        PostWizMessage(page, WM_WIZ_STORAGE_INFO, mounted, mounted);
        QApplication::processEvents();
    }
    return page;
}
} // namespace

// Page 10 says what Next does: format, or (two drives) go on to choose the RAID type.
TEST_F(PagesTest, DiskPageSaysWhatNextWillDo) {
    // Masks 0, 1 and 2 leave at most one drive mounted, so Next formats. Mask 3 has both bits set
    // and leads on to the RAID choice.
    const struct {
        int mounted;
        const char* says;
    } cases[] = {{0, "to format all"}, {1, "to format all"}, {2, "to format all"},
                 {3, "to choose how the two hard drives are used"}};
    for (const auto& c : cases) {
        // Page 10 is shown again for each case, so each report reaches a freshly shown page.
        auto* page = DiskPage<CHddFormatDlg>(host_, 10, c.mounted);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->NextLine().contains(QString::fromLatin1(c.says)))
            << c.mounted << ": " << page->NextLine().toStdString();
    }
}

// Options not on offer are greyed, say why on hovering and when clicked, and stay unchosen;
// Standard has an explanation of its own, so no empty box stands under it.
TEST_F(PagesTest, RaidPageSaysWhyAnOptionIsNotOffered) {
    // Mask 1 mounts only HD1. Standard must be the choice, and its explanation must end with the
    // reason the other options are unavailable.
    auto* page = DiskPage<CHddFormatRaidDlg>(host_, 11, 1);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Choice(), RaidChoice::Standard);
    const QString needsTwo = QStringLiteral("JBOD and RAID need two mounted hard drives.");
    EXPECT_TRUE(page->Explanation().startsWith(QStringLiteral("Standard: ")));
    EXPECT_TRUE(page->Explanation().endsWith(needsTwo)) << page->Explanation().toStdString();
    // Each of the three two-drive options must be disabled and give the same reason through
    // DisabledReason and through its tooltip.
    for (RaidChoice c : {RaidChoice::Jbod, RaidChoice::Stripe, RaidChoice::Mirror}) {
        EXPECT_FALSE(page->Radio(c)->isEnabled());
        EXPECT_EQ(page->DisabledReason(c), needsTwo);
        EXPECT_EQ(page->Radio(c)->toolTip(), needsTwo);
    }
    EXPECT_TRUE(page->DisabledReason(RaidChoice::Standard).isEmpty());
    const CAmbelStatic *standard = nullptr, *jbod = nullptr;
    // Captions are found by text; if a text repeats, the last match wins.
    for (auto* caption : page->findChildren<CAmbelStatic*>()) {
        if (caption->Text() == QStringLiteral("Standard"))
            standard = caption;
        if (caption->Text() == QStringLiteral("JBOD"))
            jbod = caption;
    }
    ASSERT_TRUE(standard && jbod);
    EXPECT_NE(jbod->TextColour(), standard->TextColour()); // greyed, not the offered colour

    // A click on disabled Mirror keeps Standard chosen and replaces the explanation with the
    // reason alone.
    QTest::mouseClick(page->Radio(RaidChoice::Mirror), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(page->Choice(), RaidChoice::Standard);
    EXPECT_EQ(page->Explanation(), needsTwo);
    // Choosing what is offered brings its own explanation back.
    page->Choose(RaidChoice::Standard);
    EXPECT_TRUE(page->Explanation().startsWith(QStringLiteral("Standard: ")));
}
