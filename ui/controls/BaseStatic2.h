// Multi-line text with emphasis: the passages the language text marks with "<br>" … "</br>"
// are drawn bold, the rest regular, in one face, size and colour; the markers are not shown and
// the runs flow in reading order, wrapping inside the control.
#pragma once

#include "ui/controls/DrawnStatic.h"

class CBaseStatic2 : public CDrawnStatic {
    Q_OBJECT
public:
    explicit CBaseStatic2(QWidget* parent, const QString& text = {});

    // The text as shown, without markers, and where its bold passages are.
    struct Shown {
        QString text;
        std::vector<std::pair<int, int>> bold; // (start, length) in `text`
    };
    static Shown Resolve(const QString& marked);

protected:
    QString SpokenText(const QString& text) const override;
    void paintEvent(QPaintEvent* e) override;
};
