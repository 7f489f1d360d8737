/*
 * Wraps the std::string text lookup and error-line joining for widgets, converting each QString
 * argument in and the result back out.
 */
#include "ui/app/UiText.h"

#include "core/lang/ErrorLine.h"
#include "core/lang/LanguageTables.h"

QString UiText(const char* key, const char* def, const QString& a0, const QString& a1,
               const QString& a2, const QString& a3) {
    return QString::fromStdString(GetText(key, def, a0.toStdString(), a1.toStdString(),
                                          a2.toStdString(), a3.toStdString()));
}

QString UiErrorLine(const QString& message) {
    // Passes "Error" as both the key and the default.
    return QString::fromStdString(
        ErrorLine(GetText("Error", "Error"), message.toStdString()));
}
