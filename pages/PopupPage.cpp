/*
 * Runs a pop-up panel modally. Exec shows and focuses it, then blocks in ModalRun until EndDialog
 * hides it and hands back the result; Escape ends it as IDCANCEL.
 */
#include "pages/PopupPage.h"

#include "app/Messages.h"

#include <QKeyEvent>

CPopupPage::CPopupPage(QWidget* overlay, const PopupParams& params)
    : QWidget(overlay), params_(params) {
    setFixedSize(860, 640);
    setFocusPolicy(Qt::StrongFocus);
}

int CPopupPage::Exec() {
    show();
    raise();
    setFocus();
    return run_.Exec();
}

void CPopupPage::EndDialog(int result) {
    hide();
    run_.End(result);
}

void CPopupPage::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        EndDialog(IDCANCEL);
        return;
    }
    QWidget::keyPressEvent(e);
}
