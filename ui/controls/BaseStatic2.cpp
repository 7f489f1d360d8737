/*
 * Resolve turns marked language text into plain text plus bold ranges. Painting wraps and draws
 * that plain text with those ranges. SpokenText uses the same Resolve, so screen readers get the
 * text without its markers.
 */
#include "ui/controls/BaseStatic2.h"

#include "core/lang/EmphasisRuns.h"
#include "ui/controls/MemDC.h"
#include "ui/controls/WrappedText.h"

CBaseStatic2::CBaseStatic2(QWidget* parent, const QString& text) : CDrawnStatic(parent, {}) {
    SetText(text);
}

CBaseStatic2::Shown CBaseStatic2::Resolve(const QString& marked) {
    Shown shown;
    // Offsets count UTF-16 units of the joined QString. For example, the runs "Hi " and bold
    // "there" give the text "Hi there" with the bold range (3, 5).
    for (const EmphasisRun& run : SplitEmphasisRuns(marked.toStdString())) {
        const QString part = QString::fromStdString(run.text);
        if (run.bold)
            shown.bold.emplace_back(static_cast<int>(shown.text.size()),
                                    static_cast<int>(part.size()));
        shown.text += part;
    }
    return shown;
}

QString CBaseStatic2::SpokenText(const QString& text) const {
    return Resolve(text).text;
}

void CBaseStatic2::paintEvent(QPaintEvent*) {
    CMemDC dc(this);
    QPainter& p = dc.Painter();
    const Shown shown = Resolve(Text());
    std::vector<WrappedText::Bold> bold;
    // The ranges are copied into WrappedText's own type, and the same list goes to both FitFont
    // and the layout, so the chosen size is measured with the bold widths.
    for (const auto& [start, length] : shown.bold)
        bold.push_back({start, length});
    const QFont base = TextFont();
    const QFont f = WrappedText::FitFont(shown.text, base, size(), base.pixelSize() - 3, bold);
    const WrappedText text(shown.text, f, width(), Alignment(), bold);
    qreal y = 0;
    // Only vertical centring is honoured; any other alignment starts at the top.
    if (Alignment() & Qt::AlignVCenter)
        y = std::max<qreal>(0, (height() - text.Height()) / 2);
    p.setPen(QColor::fromRgba(TextColour()));
    text.Draw(p, QPointF(0, y));
}
