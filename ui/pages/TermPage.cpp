/*
 * Shows the licence-terms pop-up as a read-only text box filled once from the language tables. The
 * box's own scroll bars are switched off, and a slim bar beside it drives the box's vertical
 * QScrollBar instead. FillText turns each styled run into a character format and appends the runs
 * in order, then returns the cursor to the top. The close cross ends the pop-up with IDOK; a Close
 * button ending with IDCANCEL is created but hidden.
 */
#include "ui/pages/TermPage.h"

#include "core/lang/LanguageTables.h"
#include "core/wizard/Messages.h"
#include "core/lang/TermsText.h"
#include "ui/app/UiText.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/IconButton.h"
#include "ui/controls/ListCtrlVScrollbar.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

CTermPage::CTermPage(QWidget* overlay, const PopupParams& params) : CPopupPage(overlay, params) {
    SetPanel(kPanel);
    text_ = new QTextEdit(this);
    text_->setObjectName(QStringLiteral("terms"));
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Tab leaves the text box instead of being typed into it, so the keyboard can reach the close
    // cross.
    text_->setTabChangesFocus(true);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The edit and the slim scroll bar beside it share the designed 660 x 477 area.
    text_->setGeometry(20, 40, 646, 477);
    text_->setAccessibleName(UiText("eula_01", ""));
    // The slim bar is bound to the edit's own vertical scroll bar, which stays hidden because of
    // the policy above.
    auto* bar = new CListCtrlVScrollbar(this, text_->verticalScrollBar());
    bar->setGeometry(670, 40, 10, 477);
    FillText();

    close_ = AddEndButton(QRect(291, 477, 118, 43), UiText("Close", "Close"), IDCANCEL, true);
    close_->hide();
    AddCloseCross(QPoint(671, 15), IDOK);
    SetInitialFocus(text_);
}

void CTermPage::FillText() {
    // Chinese and Japanese take the face made for their own glyph forms, as every other text of
    // the wizard does; Arial would leave them to whichever CJK face the system falls back to.
    QFont face = ControlStyle::FarEastNow() ? ControlStyle::ControlFont(13, false, true)
                                            : QFont(QStringLiteral("Arial"));
    // The pixel size is set after the face is chosen, so both branches end at 13 px whatever size
    // the style font had.
    face.setPixelSize(13);
    QTextCharFormat body;
    body.setFont(face);
    body.setForeground(Qt::black);
    // Each format derives from the one before: heading is body made bold, and title is heading in
    // theme blue.
    QTextCharFormat heading = body;
    heading.setFontWeight(QFont::Bold);
    QTextCharFormat title = heading;
    title.setForeground(QColor::fromRgba(ControlStyle::kThemeBlue));

    const auto runs = BuildTermsRuns([](std::string_view key) { return GetText(key, ""); });
    QTextCursor cursor(text_->document());
    for (const TermsRun& run : runs) {
        // Each run is appended at the document's end with the format its style picks; any style
        // other than Title or Heading gets the body format.
        cursor.movePosition(QTextCursor::End);
        const QTextCharFormat& f = run.style == TermsStyle::Title     ? title
                                   : run.style == TermsStyle::Heading ? heading
                                                                      : body;
        cursor.insertText(QString::fromStdString(run.text), f);
    }
    // The view returns to the start so the terms open at the title rather than after the last
    // inserted run.
    text_->moveCursor(QTextCursor::Start);
}
