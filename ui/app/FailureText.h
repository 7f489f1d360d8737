// A failure as the error pop-up shows it: the translated sentence as the message, the raw detail
// behind its "Details" link.
#pragma once

#include "core/lang/FailureWords.h"
#include "ui/app/PopupBroker.h"

QString FailureSentence(const FailureWords& words);
PopupParams FailurePopup(Failure failure, const QString& detail = {});
