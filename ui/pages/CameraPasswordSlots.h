// What the camera page and its password pop-up share while the pop-up is open. Both live on the
// user-interface thread: the page's workers report by posted messages and the page writes
// `result` here; the pop-up polls it.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

struct CameraPasswordSlots {
    QString cameraName;       // shown in the prompt
    QString password;         // the text the user confirmed
    int result = 0; // 0 pending, 1 refused, 2 succeeded, 3 no answer, 4 the camera's own error
    QPointer<QWidget> page;   // receives WM_CAM_VERIFY / WM_CAM_CREATE
};
