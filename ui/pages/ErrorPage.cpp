#include "ui/pages/ErrorPage.h"

#include "core/wizard/Messages.h"
#include "ui/app/UiText.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ImageBox.h"
#include "ui/controls/ResourceIds.h"

#include <QAccessible>

CErrorPage::CErrorPage(QWidget* overlay, const PopupParams& params) : CPopupPage(overlay, params) {
    SetPanel(kPanel);
    auto* mark = new CImageBox(this, IDB_ICON_ERROR);
    mark->setGeometry((kPanel.width() - 26) / 2, 30, 26, 26);
    const QString message = params.text1.isEmpty()
                                ? UiText("Check Network Failed!", "Check Network Failed!")
                                : params.text1;
    text_ = AddText(QRect(30, 66, 380, 84), message, 15);
    text_->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    text_->SetTextColour(ControlStyle::kBodyText);
    text_->setProperty("skarvelRole", static_cast<int>(QAccessible::AlertMessage));
    AddCloseCross(QPoint(416, 10), IDCANCEL);
    CAmbelButton* close =
        AddEndButton(QRect(161, 160, 118, 43), UiText("Close", "Close"), IDOK, true);
    close->SetFarEast(ControlStyle::FarEastNow());
    SetInitialFocus(close);
}

QString CErrorPage::Message() const {
    return text_->Text();
}
