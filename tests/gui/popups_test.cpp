/*
 * Tests the modal pop-ups shown over the wizard: the result each kind returns for each way out,
 * the layout and texts of the alert, error, MAC, camera-install and terms pages, keyboard focus
 * staying inside a pop-up, and where anchored panels are placed. Result tests register a WhenShown
 * handler first and then call CTransparentPage::Show, whose return value is the pop-up's result.
 * The handler presses a button or Escape while the pop-up is open. Layout tests build pages
 * directly on a plain QWidget overlay, sized like the 860 by 640 window where geometry matters,
 * and never run them.
 */
#include "GuiTestSupport.h"

#include "ui/app/InterDialog.h"
#include "core/lang/LanguageTables.h"
#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/SkarvelDlg.h"
#include "ui/app/TransparentPage.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/DrawnStatic.h"
#include "ui/controls/HyperLink.h"
#include "ui/controls/ImageBox.h"
#include "ui/controls/WrappedText.h"
#include "ui/pages/AlarmDisplayPage.h"
#include "ui/pages/ErrorPage.h"
#include "ui/pages/InstallCamPage.h"
#include "ui/pages/MacDisplayPage.h"
#include "ui/pages/PopupPage.h"
#include "ui/pages/TermPage.h"
#include "ui/pages/WizardPage.h"
#include "tests/gui/WizardWindow.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {
// page_ is the page shown after start, used as the parent page when pop-ups are opened.
class PopupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = StartWizard();
        page_ = window_->Host()->ShownPage();
    }
    void TearDown() override {
        window_.reset();
        SetCurrentLanguage(0);
    }
    std::unique_ptr<CSkarvelDlg> window_;
    CWizardPage* page_ = nullptr;
};

// The button of a pop-up with a control id (the close cross carries the result it ends with).
CAmbelButton* ButtonWithId(QWidget* popup, int id) {
    for (auto* b : popup->findChildren<CAmbelButton*>())
        if (b->ControlId() == id && b->isVisible())
            return b;
    return nullptr;
}

// number1 and number2 go into PopupParams unchanged. overlayEnd is the value
// CTransparentPage::Show must return.
struct ResultCase {
    const char* name;
    int kind;
    int number1, number2;
    int pressId;    // 0: press Escape instead
    int overlayEnd; // what the page gets back

    // Prints only the case name, so gtest output shows readable names rather than raw bytes.
    friend void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }
};

class PopupResultTest : public PopupsTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(PopupResultTest, EachWayOutGivesTheKindsResult) {
    const ResultCase& c = GetParam();
    bool pressed = false;
    // pressed is set only after the handler acts, so the final check proves the pop-up was really
    // shown. An ASSERT failure inside the lambda returns only from the lambda.
    WhenShown<CPopupPage>([&c, &pressed](CPopupPage* popup) {
        if (c.pressId == 0) {
            QTest::keyClick(popup, Qt::Key_Escape);
            pressed = true;
            return;
        }
        CAmbelButton* b = ButtonWithId(popup, c.pressId);
        ASSERT_NE(b, nullptr) << "no control " << c.pressId;
        QTest::mouseClick(b, Qt::LeftButton);
        pressed = true;
    });
    PopupParams params;
    params.number1 = c.number1;
    params.number2 = c.number2;
    EXPECT_EQ(CTransparentPage::Show(page_, c.kind, params), c.overlayEnd);
    EXPECT_TRUE(pressed);
}

// The pressed id and the result differ in several rows. For example, mac_cross presses IDCANCEL
// yet Show returns IDOK, and error_close presses IDOK yet gets IDCANCEL. The alarm rows with 1, 1
// use the variant that has a Cancel button.
const ResultCase kResults[] = {
    {"led_cross", POPUP_LED_RED, 0, 0, IDCANCEL, IDCANCEL},
    {"led_escape", POPUP_LED_RED, 0, 0, 0, IDCANCEL},
    {"reset_reset", POPUP_RESET, 0, 0, IDOK, IDOK},
    {"reset_cross", POPUP_RESET, 0, 0, IDCANCEL, IDCANCEL},
    {"mac_cross", POPUP_MAC_DISPLAY, 0, 0, IDCANCEL, IDOK},
    {"alarm_ok", POPUP_ALARM, 0, 0, IDOK, IDOK},
    {"alarm_cross", POPUP_ALARM, 0, 0, IDCANCEL, IDCANCEL},
    {"alarm_with_cancel_ok", POPUP_ALARM, 1, 1, IDOK, IDOK},
    {"alarm_with_cancel_cancel", POPUP_ALARM, 1, 1, IDCANCEL, IDCANCEL},
    {"install_cross", POPUP_INSTALL_CAM, 0, 0, IDCANCEL, IDOK},
    {"terms_cross", POPUP_TERMS, 0, 0, IDOK, IDOK},
    {"terms_escape", POPUP_TERMS, 0, 0, 0, IDOK},
    {"net_retry", POPUP_NET_ALARM, 0, 0, IDOK, IDOK},
    {"net_skip", POPUP_NET_ALARM, 0, 0, IDCANCEL, IDCANCEL},
    {"nodevice_ok", POPUP_NO_DEVICE, 0, 0, IDOK, IDOK},
    {"nodevice_cross", POPUP_NO_DEVICE, 0, 0, IDCANCEL, IDCANCEL},
    {"error_close", POPUP_ERROR, 0, 0, IDOK, IDCANCEL},
    // Opened without the camera page there is nothing to check: only Close, always OK.
    {"camera_password_alone_close", POPUP_CAMERA_PWD, 0, 0, IDCANCEL, IDOK},
    {"camera_password_alone_escape", POPUP_CAMERA_PWD, 0, 0, 0, IDOK},
    {"error_cross", POPUP_ERROR, 0, 0, IDCANCEL, IDCANCEL},
};

// Each instance is named after its ResultCase name.
INSTANTIATE_TEST_SUITE_P(Kinds, PopupResultTest, ::testing::ValuesIn(kResults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupsTest, AlertVariantsChooseTextAndButtons) {
    struct Variant {
        int number1, number2;
        bool hasCancel;
        QRect ok;
        const char* title;
    };
    // number1 chooses the title: 0 gives "No Hard Drive Found" and 1 gives "Important Alert". A
    // non-zero number2 adds Cancel at x 88 and moves OK from x 161 to x 240.
    const Variant variants[] = {
        {0, 0, false, QRect(161, 160, 118, 43), "No Hard Drive Found"},
        {1, 0, false, QRect(161, 160, 118, 43), "Important Alert"},
        {1, 1, true, QRect(240, 160, 118, 43), "Important Alert"},
        {0, 1, true, QRect(240, 160, 118, 43), "No Hard Drive Found"},
    };
    QWidget overlay;
    overlay.resize(860, 640);
    for (const Variant& v : variants) {
        PopupParams params;
        params.number1 = v.number1;
        params.number2 = v.number2;
        CAlarmDisplayPage alarm(&overlay, params);
        alarm.show();
        EXPECT_EQ(alarm.geometry(), CAlarmDisplayPage::kPanel);
        EXPECT_EQ(alarm.OkButton()->geometry(), v.ok);
        EXPECT_EQ(alarm.CancelButton() != nullptr, v.hasCancel);
        if (v.hasCancel) {
            EXPECT_EQ(alarm.CancelButton()->geometry(), QRect(88, 160, 118, 43));
        }
        // Without CANCEL the only other way out is the close cross at (416, 10).
        CAmbelButton* cross = nullptr;
        // Any button other than OK or Cancel counts as the cross; one must exist exactly when
        // there is no Cancel.
        for (auto* b : alarm.findChildren<CAmbelButton*>())
            if (b != alarm.OkButton() && b != alarm.CancelButton())
                cross = b;
        EXPECT_EQ(cross != nullptr, !v.hasCancel);
        bool titled = false;
        // The title counts as found if any drawn static shows it.
        for (auto* s : alarm.findChildren<CDrawnStatic*>())
            titled |= s->Text() == QLatin1String(v.title);
        EXPECT_TRUE(titled) << v.title;
    }
}

TEST_F(PopupsTest, ErrorShowsItsTextOrTheNetworkDefault) {
    QWidget overlay;
    PopupParams params;
    CErrorPage plain(&overlay, params);
    // Without text1, the message is the translated "Check Network Failed!", looked up with an
    // empty default. A given text1 is shown verbatim.
    EXPECT_EQ(plain.Message(), QString::fromStdString(GetText("Check Network Failed!", "")));
    params.text1 = QStringLiteral("Failed to format HDD!");
    CErrorPage given(&overlay, params);
    EXPECT_EQ(given.Message(), params.text1);
}

// The raw status reaches the person only behind the Details link: closed at first, opened and
// closed again by the link, with Close moving below it and the panel growing to hold it.
TEST_F(PopupsTest, ErrorDetailsOpenOnlyOnRequest) {
    QWidget overlay;
    overlay.resize(860, 640);
    // Joins the texts of the drawn statics visible within the page with '|', so one contains check
    // covers all of them.
    auto shownTexts = [](const QWidget& page) {
        QStringList texts;
        for (auto* s : page.findChildren<CDrawnStatic*>())
            if (s->isVisibleTo(&page))
                texts << s->Text();
        return texts.join(QLatin1Char('|'));
    };
    PopupParams params;
    params.text1 = QStringLiteral("The NVR did not accept the time zone.");
    // Details trims the raw status, so the leading space and trailing newline are gone, giving
    // "400 Bad Request".
    params.text2 = QStringLiteral(" 400 Bad Request\n");
    CErrorPage page(&overlay, params);
    page.show();
    EXPECT_EQ(page.Message(), params.text1);
    EXPECT_EQ(page.Details(), QStringLiteral("400 Bad Request"));
    EXPECT_FALSE(page.DetailsShown());
    EXPECT_FALSE(shownTexts(page).contains(QStringLiteral("400"))) << shownTexts(page).toStdString();
    CHyperLink* link = page.findChild<CHyperLink*>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Text(), QStringLiteral("Details"));
    CAmbelButton* close = nullptr;
    for (auto* b : page.findChildren<CAmbelButton*>())
        if (b->text() == QStringLiteral("Close"))
            close = b;
    ASSERT_NE(close, nullptr);
    const int closedHeight = page.height();

    // Space on the link toggles the details open. The panel must grow, place the detail text
    // between the link and Close, and stay inside the overlay.
    QTest::keyClick(link, Qt::Key_Space);
    QCoreApplication::processEvents();
    ASSERT_TRUE(page.DetailsShown());
    EXPECT_TRUE(shownTexts(page).contains(QStringLiteral("400 Bad Request")));
    EXPECT_GT(page.height(), closedHeight);
    for (auto* s : page.findChildren<CAmbelStatic2*>())
        if (s->isVisibleTo(&page) && s->Text() == page.Details()) {
            EXPECT_LE(s->geometry().bottom(), close->geometry().top());
            EXPECT_GE(s->geometry().top(), link->geometry().bottom());
        }
    EXPECT_LE(close->geometry().bottom(), page.height());
    EXPECT_GE(page.y(), 0);
    EXPECT_LE(page.geometry().bottom(), overlay.height());

    // A second toggle must close the details and restore the exact closed height.
    QTest::keyClick(link, Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_FALSE(page.DetailsShown());
    EXPECT_EQ(page.height(), closedHeight);

    // No detail, no link: the plain pop-up keeps its place and size.
    PopupParams plainParams;
    // With no text2 there is no Details link, and the panel keeps its kPanel geometry.
    plainParams.text1 = params.text1;
    CErrorPage plain(&overlay, plainParams);
    EXPECT_EQ(plain.findChild<CHyperLink*>(), nullptr);
    EXPECT_EQ(plain.geometry(), CErrorPage::kPanel);

    // A server's whole page is quoted by its start only.
    params.text2 = QString(5000, QLatin1Char('x'));
    CErrorPage longOne(&overlay, params);
    EXPECT_LT(longOne.Details().size(), 500);
}

TEST_F(PopupsTest, MacLabelCarriesTheMacHandedOver) {
    QWidget overlay;
    PopupParams params;
    // text1 must appear after "MAC: " as the last label line.
    params.text1 = QStringLiteral("00:1A:2B:3C:4D:5E");
    CMacDisplayPage mac(&overlay, params);
    EXPECT_EQ(mac.geometry(), CMacDisplayPage::kPanel);
    EXPECT_EQ(mac.LabelLines().last(), QStringLiteral("MAC: 00:1A:2B:3C:4D:5E"));
    EXPECT_EQ(mac.LabelLines().first(), QStringLiteral("KVR-880X"));

    // The title has room for the English text at its designed size on one line.
    const QList<CAmbelStatic2*> texts = mac.findChildren<CAmbelStatic2*>();
    ASSERT_FALSE(texts.isEmpty());
    const CAmbelStatic2* title = texts.first();
    ASSERT_EQ(title->Text(), QString::fromStdString(GetText("nvrsearch_04", "")));
    // WrappedText must lay the translated title out in exactly one line at the label's own width
    // and font.
    EXPECT_EQ(WrappedText(title->Text(), title->TextFont(), title->width()).LineCount(), 1);
}

TEST_F(PopupsTest, CameraPictureSitsHigherInPortuguese) {
    QWidget overlay;
    // The English page is built before the switch to language 1; TearDown resets the language
    // afterwards.
    CInstallCamPage english(&overlay, {});
    SetCurrentLanguage(1);
    CInstallCamPage portuguese(&overlay, {});
    EXPECT_EQ(english.Picture()->geometry(), QRect(79, CInstallCamPage::kPictureTop, 400, 222));
    // In Portuguese the picture sits 19 pixels higher than in English.
    EXPECT_EQ(portuguese.Picture()->y(), english.Picture()->y() - 19);
}

TEST_F(PopupsTest, TermsTextIsFormattedAsDesigned) {
    QWidget overlay;
    CTermPage terms(&overlay, {});
    EXPECT_EQ(terms.geometry(), CTermPage::kPanel);
    // The text is read-only, and its close button is hidden but still carries IDCANCEL.
    EXPECT_TRUE(terms.TextBox()->isReadOnly());
    EXPECT_FALSE(terms.CloseButton()->isVisibleTo(&terms));
    EXPECT_EQ(terms.CloseButton()->ControlId(), IDCANCEL);
    const QTextDocument* doc = terms.TextBox()->document();
    const QString title = QString::fromStdString(GetText("eula_01", ""));
    ASSERT_FALSE(title.isEmpty());
    EXPECT_TRUE(doc->toPlainText().startsWith(title + QStringLiteral("\n\n")));

    // Walk the runs: the title blue and bold, section titles bold black, paragraphs regular.
    const QString heading = QString::fromStdString(GetText("eula_05", ""));
    bool sawTitle = false, sawHeading = false, sawBody = false;
    // Each fragment is sorted by the first test it passes: an exact title match, then a fragment
    // starting with the eula_05 heading, then one containing the first ten characters of eula_06.
    // All three kinds must be seen at least once.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat fmt = f.charFormat();
            if (f.text() == title) {
                sawTitle = true;
                EXPECT_EQ(fmt.foreground().color(), QColor(0x2A, 0xA9, 0xD1));
                EXPECT_EQ(fmt.fontWeight(), QFont::Bold);
            } else if (f.text().startsWith(heading)) {
                sawHeading = true;
                EXPECT_EQ(fmt.fontWeight(), QFont::Bold);
                EXPECT_EQ(fmt.foreground().color(), QColor(Qt::black));
            } else if (f.text().contains(QString::fromStdString(GetText("eula_06", "")).left(10))) {
                sawBody = true;
                EXPECT_NE(fmt.fontWeight(), QFont::Bold);
            }
        }
    EXPECT_TRUE(sawTitle);
    EXPECT_TRUE(sawHeading);
    EXPECT_TRUE(sawBody);
}

TEST_F(PopupsTest, TermsDrawChineseAndJapaneseInTheLanguagesOwnFace) {
    // Han characters are drawn differently in Traditional Chinese, Simplified Chinese and
    // Japanese: the licence text must come out in the face the wizard's labels use for the
    // language, not in whatever CJK face the system falls back to.
    for (int language : {4, 5, 21}) {
        // The language table is written as well, so the terms page is built with that language's
        // strings.
        SetCurrentLanguage(language);
        ASSERT_TRUE(WriteLanguageTable(language));
        const QFont labels = ControlStyle::ControlFont(13, false, true);
        // If the label font lacks this Han character, no CJK face is installed. The skip then ends
        // the whole test, including any languages not yet checked.
        if (!QFontMetrics(labels).inFontUcs4(U'\u4E2D'))
            GTEST_SKIP() << "no CJK face installed";
        QWidget overlay;
        CTermPage terms(&overlay, {});
        // Lay the title out in the format the document holds it in.
        const QTextFragment title = terms.TextBox()->document()->begin().begin().fragment();
        QTextLayout layout(title.text(), title.charFormat().font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        ASSERT_FALSE(runs.isEmpty()) << language;
        // Every glyph run must come from the family the label font resolves to, not from a
        // fallback face.
        for (const QGlyphRun& run : runs)
            EXPECT_EQ(run.rawFont().familyName().toStdString(),
                      QFontInfo(labels).family().toStdString())
                << language;
    }
}

TEST_F(PopupsTest, TabStaysInsideThePopup) {
    QWidget* inside = nullptr;
    int steps = 0;
    bool escaped = false;
    // Presses Tab six times, starting from the current focus or from the pop-up if nothing has
    // focus. It records whether focus ever left the pop-up or vanished, then ends the pop-up so
    // that Show returns.
    WhenShown<CPopupPage>([&](CPopupPage* popup) {
        for (; steps < 6; ++steps) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : popup,
                            Qt::Key_Tab);
            inside = QApplication::focusWidget();
            escaped |= !inside || !popup->isAncestorOf(inside);
        }
        popup->EndDialog(IDCANCEL);
    });
    // The window is activated so that focus and key clicks reach the pop-up.
    window_->activateWindow();
    CTransparentPage::Show(page_, POPUP_NET_ALARM, {});
    // steps reaching 6 confirms that the handler ran all of its presses.
    EXPECT_EQ(steps, 6);
    EXPECT_FALSE(escaped);
}
} // namespace

namespace {
// A pop-up placed where its anchor asks, as the preview bubble is beside a row's icon.
class AnchoredPopup : public CPopupPage {
public:
    // Builds the pop-up with empty parameters and asks SetPanel for the requested rectangle.
    AnchoredPopup(QWidget* overlay, const QRect& wanted) : CPopupPage(overlay, {}) {
        SetPanel(wanted);
    }
};

TEST(PopupPlacement, APanelStaysInsideTheWindowWhereverItsAnchorIs) {
    QWidget host;
    host.resize(860, 640);
    CTransparentPage overlay(&host, POPUP_PREVIEW, {});
    const QSize bubble(358, 212);
    // The anchors include points near the bottom and right edges and one at negative coordinates,
    // so several requested rectangles overflow the overlay.
    const QPoint anchors[] = {{516, 258}, {510, 600}, {700, 300}, {-20, -5}, {850, 630}};
    for (const QPoint& at : anchors) {
        AnchoredPopup popup(&overlay, QRect(at, bubble));
        // Wherever the anchor is, the panel must lie inside the overlay and keep the bubble size.
        EXPECT_TRUE(overlay.rect().contains(popup.geometry())) << at.x() << "," << at.y();
        EXPECT_EQ(popup.size(), bubble);
        // The position must be kept exactly only when the whole requested rectangle fits in the
        // overlay. An anchor such as (-20,-5) never fits, so it is only moved inside.
        if (overlay.rect().contains(QRect(at, bubble)))
            EXPECT_EQ(popup.pos(), at) << "a panel that fits stays where it was asked";
    }
}
} // namespace
