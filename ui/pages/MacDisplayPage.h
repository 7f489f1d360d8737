// Pop-up kind 4: where the MAC address is printed. Shows a drawing of the recorder's label with
// the model, part number, serial number and the MAC address handed over. The close cross ends
// it (the overlay always reports OK).
#pragma once

#include "ui/pages/PopupPage.h"

class CMacDisplayPage : public CPopupPage {
    Q_OBJECT
public:
    CMacDisplayPage(QWidget* overlay, const PopupParams& params);

    static constexpr QRect kPanel{160, 142, 540, 356};
    static constexpr QRect kLabelRect{90, 60, 388, 224};

    // The label's lines as drawn, top to bottom.
    QStringList LabelLines() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};
