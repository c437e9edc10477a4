#pragma once

#include <QList>

#include "inputs/Translations.h"

namespace inputs {

// The languages of the library's texts; English is the base.
class AppLocaleUtils {
public:
    static QList<AppLocale> supportedLocales() { return {AppLocale::en, AppLocale::ja}; }
    static AppLocale baseLocale() { return AppLocale::en; }
};

}  // namespace inputs
