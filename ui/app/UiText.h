// GetText for widgets: the same lookup, as a QString.
#pragma once

#include <QString>

QString UiText(const char* key, const char* def, const QString& a0 = {}, const QString& a1 = {},
               const QString& a2 = {}, const QString& a3 = {});

// An error line in the current language: its word for "Error", then the message, joined as the
// word's own punctuation wants (see ErrorLine).
QString UiErrorLine(const QString& message);
