#include "ui/pages/MacDisplayPage.h"

#include "core/wizard/Messages.h"
#include "ui/app/UiText.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/BaseStatic2.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ResourceIds.h"
#include "ui/controls/ResourceImages.h"

#include <QPainter>

namespace {
// Baselines of the label's four lines, and their left edge, in the pop-up.
constexpr int kLineX = 178;
constexpr int kLineY[4] = {129, 147, 163, 195};
} // namespace

CMacDisplayPage::CMacDisplayPage(QWidget* overlay, const PopupParams& params)
    : CPopupPage(overlay, params) {
    SetPanel(kPanel);
    // The title runs up to the close cross, so that it keeps its designed size on one line.
    AddTitle(QRect(30, 14, 470, 40),
             UiText("nvrsearch_04", "The MAC Address is on the back of your NVR."));
    auto* hint = new CBaseStatic2(this, UiText("nvrsearch_02", ""));
    // Three lines in the longer languages, with the panel's margin below them.
    hint->setGeometry(20, 288, kPanel.width() - 40, 50);
    hint->SetFontSize(12);
    hint->SetTextColour(ControlStyle::kTextGrey);
    hint->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    hint->SetFarEast(ControlStyle::FarEastNow());
    AddCloseCross(QPoint(511, 15), IDCANCEL);
    setAccessibleName(LabelLines().join(QLatin1Char('\n')));
}

QStringList CMacDisplayPage::LabelLines() const {
    return {QStringLiteral("KVR-880X"), QStringLiteral("P/N: KVP880XL....B1"),
            QStringLiteral("S/N: xxxxxxxxxxxx"), QStringLiteral("MAC: ") + Params().text1};
}

void CMacDisplayPage::paintEvent(QPaintEvent* e) {
    CPopupPage::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.drawPixmap(kLabelRect.topLeft(),
                 ResourceImages::ForWidget(IDB_DEVICE_LABEL, this, kLabelRect.size()));
    const QStringList lines = LabelLines();
    for (int i = 0; i < 4; ++i) {
        // The model stands out as on a printed label; the MAC line is what the person looks for.
        QFont f = ControlStyle::ControlFont(14, i == 0 || i == 3, false, QStringLiteral("Arial"));
        p.setFont(f);
        p.setPen(i == 3 ? QColor(0x1F, 0x25, 0x29) : QColor(0x3E, 0x46, 0x4C));
        p.drawText(QPointF(kLineX, kLineY[i]), lines[i]);
    }
}
