// Builds the pop-up page of a kind inside an overlay; nullptr for an unknown kind.
#pragma once

#include "ui/app/PopupBroker.h"

#include <memory>

class CPopupPage;
class QWidget;

std::unique_ptr<CPopupPage> CreatePopupPage(QWidget* overlay, int kind, const PopupParams& params);
