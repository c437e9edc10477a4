/*
 * Derives toolkit locales and printable names from the language codes of Translations, with no
 * state of its own.
 */
#include "i18n/AppLocaleUtils.h"

namespace app {

const AppLocaleUtils& AppLocaleUtils::instance() {
    // Built once, on the first call, and shared by all callers.
    static const AppLocaleUtils utils;
    return utils;
}

QList<QLocale> AppLocaleUtils::supportedLocales() const {
    QList<QLocale> result;
    for (AppLocale locale : locales()) result.append(toQLocale(locale));
    return result;
}

QLocale AppLocaleUtils::toQLocale(AppLocale locale) {
    return QLocale(Translations::localeCode(locale));
}

QString AppLocaleUtils::name(AppLocale locale) {
    return QStringLiteral("AppLocale.") + Translations::localeCode(locale);
}

}  // namespace app
