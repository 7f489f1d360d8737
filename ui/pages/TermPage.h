// Pop-up kind 9: the licence terms as formatted, read-only text (title in bold theme blue,
// section titles in bold running on into their paragraphs). The close cross ends it with OK; a
// hidden "Close" button (id 2) is kept for layouts that show it. The overlay always reports OK.
#pragma once

#include "ui/pages/PopupPage.h"

class CAmbelButton;
class QTextEdit;

class CTermPage : public CPopupPage {
    Q_OBJECT
public:
    CTermPage(QWidget* overlay, const PopupParams& params);

    static constexpr QRect kPanel{80, 50, 700, 540};
    static constexpr int IDC_TERMS_TEXT = 1053;

    QTextEdit* TextBox() const { return text_; }
    CAmbelButton* CloseButton() const { return close_; }

private:
    void FillText();

    QTextEdit* text_;
    CAmbelButton* close_;
};
