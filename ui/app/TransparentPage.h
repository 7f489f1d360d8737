// The dimming overlay: laid over the page host, it darkens the page to 40 % and runs one pop-up
// page modally, then ends with the result rule of the pop-up's kind.
#pragma once

#include "ui/app/ModalRun.h"
#include "ui/app/PopupBroker.h"

#include <QWidget>

#include <memory>

class CPopupPage;

class CTransparentPage : public QWidget {
    Q_OBJECT
public:
    // The route of every pop-up: consults PopupBroker's answers first, otherwise shows the
    // overlay over `page`'s top-level content and runs it. Returns IDOK or IDCANCEL.
    static int Show(QWidget* page, int kind, const PopupParams& params = {});

    CTransparentPage(QWidget* host, int kind, const PopupParams& params);
    ~CTransparentPage() override;

    int Run();
    // Builds the overlay and its pop-up without running it, for screenshots.
    void ShowStill();

    static constexpr int kDimAlpha = 153;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void OpenPopup();

    int kind_;
    PopupParams params_;
    std::unique_ptr<CPopupPage> popup_;
    ModalRun run_;
};
