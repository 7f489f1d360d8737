/*
 * Lays out the instruction pages in order. The constructor sets the background and a centred
 * title, SetTexts or UseBody fills the body area, and ShowIndicator adds the row of page dots.
 * FinishLayout adds the navigation controls last, so they come after the page's own controls.
 */
#include "ui/pages/InstructionPage.h"

#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/PageIndicator.h"
#include "ui/controls/TitleStatic.h"

CInstructionPage::CInstructionPage(CInterDialog* host, int number, int background)
    : CWizardPage(host, number) {
    SetBackground(background);
    title_ = new CTitleStatic(this);
    title_->setGeometry(kTitleRect);
    title_->SetAlignment(Qt::AlignCenter);
    title_->SetFarEast(ControlStyle::FarEastNow());
}

void CInstructionPage::SetTexts(const QString& title, const QString& body, QRgb bodyColour) {
    title_->SetText(title);
    auto* text = new CAmbelStatic2(this, body);
    text->SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
    UseBody(text, bodyColour);
}

// Whatever control is passed becomes body_ and gets the same rect, 15-point font and colour as a
// plain text body.
void CInstructionPage::UseBody(CDrawnStatic* body, QRgb bodyColour) {
    body_ = body;
    body_->setGeometry(kBodyRect);
    body_->SetFontSize(15);
    body_->SetTextColour(bodyColour);
    body_->SetFarEast(ControlStyle::FarEastNow());
}

void CInstructionPage::ShowIndicator(int position) {
    indicator_ = new CPageIndicator(this);
    indicator_->SetCount(kSetupPageCount);
    indicator_->SetRadius(5);
    indicator_->SetGap(12);
    indicator_->SetPosition(position);
    const int w = indicator_->RowWidth();
    // The row is centred on the page: with a row width of 100 on a page 860 wide, it would start
    // at x 380.
    indicator_->setGeometry((width() - w) / 2, kIndicatorTop, w, 10);
}

void CInstructionPage::FinishLayout() {
    back_ = AddBackButton();
    next_ = AddNextButton();
    AddVersionLabel();
    AddTitleButtons();
    SetInitialFocus(next_);
}
