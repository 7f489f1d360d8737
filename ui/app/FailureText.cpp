/*
 * Turns a Failure into the error pop-up's translated sentence and its raw detail text.
 */
#include "ui/app/FailureText.h"

#include "ui/app/UiText.h"

QString FailureSentence(const FailureWords& words) {
    return UiText(words.key.c_str(), words.english.c_str());
}

PopupParams FailurePopup(Failure failure, const QString& detail) {
    const FailureWords words = DescribeFailure(failure, detail.toStdString());
    PopupParams params;
    params.text1 = FailureSentence(words);
    // The detail comes from DescribeFailure, not straight from the caller's text.
    params.text2 = QString::fromStdString(words.detail);
    return params;
}
