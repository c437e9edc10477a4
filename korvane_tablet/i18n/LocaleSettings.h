#pragma once

#include <QLocale>

#include "app/Translations.h"

namespace app {

// Holds the one language of the program and gives its text tree to code that has no
// screen at hand. The language is chosen once at start (useDeviceLocale) and never
// switched by the user; both trees exist for the life of the program.
class LocaleSettings {
public:
    static LocaleSettings& instance();

    // Chooses the language from the system locale: Japanese for any Japanese locale,
    // English for every other. Returns the chosen language.
    AppLocale useDeviceLocale();
    // The language for a given system locale (the rule of useDeviceLocale).
    static AppLocale localeFor(const QLocale& systemLocale);
    // Fixes the language of the application's tree, of the libraries' trees that follow it
    // and of Qt's own texts (start-up; tests force a language with it).
    void useLocale(AppLocale locale);

    AppLocale currentLocale() const;
    const Translations& currentTranslations() const;
    const Translations& translations(AppLocale locale) const;

private:
    LocaleSettings() = default;
};

}  // namespace app
