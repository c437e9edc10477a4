#pragma once

#include <QList>
#include <QLocale>
#include <QString>

#include "app/Translations.h"

namespace app {

// The languages the application speaks: English (the base) and Japanese.
class AppLocaleUtils {
public:
    static const AppLocaleUtils& instance();

    AppLocale baseLocale() const { return Translations::baseLocale(); }
    // The languages in order (en, ja).
    QList<AppLocale> locales() const { return Translations::supportedLocales(); }
    // The same languages as toolkit locales.
    QList<QLocale> supportedLocales() const;

    static QLocale toQLocale(AppLocale locale);
    // "AppLocale.en", "AppLocale.ja".
    static QString name(AppLocale locale);

private:
    AppLocaleUtils() = default;
};

}  // namespace app
