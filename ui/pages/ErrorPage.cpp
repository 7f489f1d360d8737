/*
 * Shows an error pop-up with a message and an optional Details link that shows or hides a longer
 * detail text. Each time the details are shown or hidden, LayOut sizes the message to its wrapped
 * text, stacks the link, the details and Close below it, and centres the panel again. Clicks on
 * the link arrive as WM_TEXT_CLICKED in OnWizMessage. Message(), Details() and DetailsShown()
 * report what is shown.
 */
#include "ui/pages/ErrorPage.h"

#include "core/wizard/Messages.h"
#include "ui/app/UiText.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/HyperLink.h"
#include "ui/controls/ImageBox.h"
#include "ui/controls/ResourceIds.h"
#include "ui/controls/WrappedText.h"

#include <QAccessible>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kTextWidth = 380;
// A server may answer with a whole page; the pop-up shows its start, enough to quote it.
constexpr int kDetailChars = 400;
constexpr int kDetailMaxHeight = 150;
constexpr int kLinkHeight = 22;
constexpr int kButtonHeight = 43;
} // namespace

CErrorPage::CErrorPage(QWidget* overlay, const PopupParams& params) : CPopupPage(overlay, params) {
    SetPanel(kPanel);
    auto* mark = new CImageBox(this, IDB_ICON_ERROR);
    mark->setGeometry((kPanel.width() - 26) / 2, 30, 26, 26);
    // An empty text1 falls back to the network-check failure message.
    const QString message = params.text1.isEmpty()
                                ? UiText("Check Network Failed!", "Check Network Failed!")
                                : params.text1;
    text_ = AddText(QRect(30, 66, kTextWidth, 84), message, 15);
    text_->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    text_->SetTextColour(ControlStyle::kBodyText);
    text_->setProperty("skarvelRole", static_cast<int>(QAccessible::AlertMessage));
    // A detail of 500 characters keeps its first 400 and gets an ellipsis, 401 characters in all.
    // An empty detail creates neither the link nor the details label.
    detailText_ = params.text2.trimmed();
    if (detailText_.size() > kDetailChars)
        detailText_ = detailText_.left(kDetailChars) + QChar(0x2026);
    if (!detailText_.isEmpty()) {
        toggle_ = new CHyperLink(this, UiText("words_details", "Details"));
        toggle_->SetNotifyTarget(this);
        toggle_->SetFontSize(13);
        toggle_->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        toggle_->SetFarEast(ControlStyle::FarEastNow());
        // The details label gets its real place in LayOut, which runs at the end of the
        // constructor.
        details_ = AddText(QRect(), detailText_, 12);
        details_->SetAlignment(Qt::AlignLeft | Qt::AlignTop);
        details_->hide();
    }
    AddCloseCross(QPoint(416, 10), IDCANCEL);
    close_ = AddEndButton(QRect(161, 160, 118, kButtonHeight), UiText("Close", "Close"), IDOK, true);
    close_->SetFarEast(ControlStyle::FarEastNow());
    SetInitialFocus(close_);
    LayOut();
}

// Message only, with a wrapped height of 40: the height clamps to 84, y = 66+84+10 = 160, Close
// goes to 160 as the constructor placed it, and the panel is 160+43+37 = 240 high. With the link
// shown and the details closed: y = 150+4, and the link ends at 182, so the panel is 182+43+28 =
// 253 high.
void CErrorPage::LayOut() {
    // The message grows downwards when it needs more than its four lines; the link, the detail
    // (when open) and Close follow it, and the panel stays centred where the plain pop-up is.
    // Measured as the label lays its lines out, so what is measured is what is drawn.
    const auto needed = [](const CDrawnStatic* s, int width, const QString& text) {
        // Rounds the wrapped height up, so a line is never cut short.
        return static_cast<int>(std::ceil(WrappedText(text, s->TextFont(), width).Height()));
    };
    const int textHeight = std::clamp(needed(text_, kTextWidth, text_->Text()) + 6, 84, 220);
    text_->setGeometry(30, 66, kTextWidth, textHeight);
    int y = 66 + textHeight;
    if (toggle_) {
        y += 4;
        toggle_->setGeometry(30, y, kTextWidth, kLinkHeight);
        y += kLinkHeight + 6;
        if (!details_->isHidden()) {
            const int h = std::min(needed(details_, kTextWidth - 16, detailText_) + 8,
                                   kDetailMaxHeight);
            details_->setGeometry(38, y, kTextWidth - 16, h);
            y += h + 8;
        }
    } else {
        y += 10;
    }
    close_->move(161, y);
    const int height = y + kButtonHeight + (toggle_ ? 28 : 37);
    // Centres the panel on the middle of kPanel, whatever height the content needs.
    SetPanel(QRect(kPanel.left(), kPanel.center().y() - height / 2 + 1, kPanel.width(), height));
    update();
}

bool CErrorPage::OnWizMessage(int message, qintptr wParam, qintptr lParam) {
    // The link was set to notify this page, so its click toggles the details. Without a link, the
    // message goes to the base class.
    if (message == WM_TEXT_CLICKED && toggle_) {
        ShowDetails(!DetailsShown());
        return true;
    }
    return CPopupPage::OnWizMessage(message, wParam, lParam);
}

void CErrorPage::ShowDetails(bool on) {
    // Does nothing when there is no detail text.
    if (!details_)
        return;
    details_->setVisible(on);
    LayOut();
}

QString CErrorPage::Message() const {
    return text_->Text();
}

QString CErrorPage::Details() const {
    return detailText_;
}

bool CErrorPage::DetailsShown() const {
    return details_ && !details_->isHidden();
}
