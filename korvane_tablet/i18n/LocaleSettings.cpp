/*
 * Sets and reads the program's language, which is held by the static Translations class and not by
 * this object. Setting it moves the application's tree, the canvas and inputs trees and Qt's own
 * texts together, so a caller should go through useLocale rather than set one tree alone.
 */
#include "i18n/LocaleSettings.h"

#include "canvas/Translations.h"
#include "inputs/Translations.h"
#include "i18n/QtTextsTranslation.h"

namespace app {

LocaleSettings& LocaleSettings::instance() {
    static LocaleSettings settings;
    return settings;
}

AppLocale LocaleSettings::useDeviceLocale() {
    const AppLocale locale = localeFor(QLocale::system());
    useLocale(locale);
    return locale;
}

AppLocale LocaleSettings::localeFor(const QLocale& systemLocale) {
    return Translations::localeFor(systemLocale);
}

// The three trees are set before Qt's texts, so they keep the new language even when Qt's
// translation file cannot be loaded.
void LocaleSettings::useLocale(AppLocale locale) {
    Translations::setCurrentLocale(locale);
    // The libraries' trees follow the application's language (matched by language code).
    const QLocale language(Translations::localeCode(locale));
    // Each library picks its own locale from the QLocale, so the application's enum value is not
    // passed to it.
    canvas::Translations::setCurrentLocale(canvas::Translations::localeFor(language));
    inputs::Translations::setCurrentLocale(inputs::Translations::localeFor(language));
    // Qt's own dialogs and menus speak the same language.
    QtTextsTranslation::use(locale);
}

AppLocale LocaleSettings::currentLocale() const {
    return Translations::currentLocale();
}

const Translations& LocaleSettings::currentTranslations() const {
    return Translations::current();
}

const Translations& LocaleSettings::translations(AppLocale locale) const {
    return Translations::forLocale(locale);
}

}  // namespace app
