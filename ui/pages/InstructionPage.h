// Shared layout of the pages that only instruct (requirements and hardware set-up): background
// picture, a title above the picture area, a body text below it, back and next buttons, the
// version label and the title buttons; optionally the set-up page indicator. Next posts
// NAV_NEXT and back NAV_BACK, as on any plain page.
#pragma once

#include "ui/pages/WizardPage.h"

class CAmbelButton;
class CDrawnStatic;
class CPageIndicator;
class CTitleStatic;

class CInstructionPage : public CWizardPage {
    Q_OBJECT
public:
    CTitleStatic* Title() const { return title_; }
    CDrawnStatic* Body() const { return body_; }
    CAmbelButton* NextButton() const { return next_; }
    CAmbelButton* BackButton() const { return back_; }
    CPageIndicator* Indicator() const { return indicator_; }

    static constexpr QRect kTitleRect{60, 56, 740, 56};
    static constexpr QRect kBodyRect{130, 382, 600, 92};
    static constexpr int kIndicatorTop = 492;
    static constexpr int kSetupPageCount = 4;

protected:
    CInstructionPage(CInterDialog* host, int number, int background);

    // Sets the title and a plain body text; colour for the body as the page gives it.
    void SetTexts(const QString& title, const QString& body, QRgb bodyColour);
    // Puts `body` (created by the page) in the body area instead of the plain text.
    void UseBody(CDrawnStatic* body, QRgb bodyColour);
    // Shows the indicator at position `position` of the set-up pages.
    void ShowIndicator(int position);
    // Back, next, version and title buttons; call after the page's own controls.
    void FinishLayout();

private:
    CTitleStatic* title_;
    CDrawnStatic* body_ = nullptr;
    CPageIndicator* indicator_ = nullptr;
    CAmbelButton* next_ = nullptr;
    CAmbelButton* back_ = nullptr;
};
