// A message line that reports a problem: wrapped red text that screen readers announce as an
// alert. Empty text draws nothing.
#pragma once

#include "ui/controls/AmbelStatic2.h"

class CErrorStatic : public CAmbelStatic2 {
    Q_OBJECT
public:
    explicit CErrorStatic(QWidget* parent, const QString& text = {});
};
