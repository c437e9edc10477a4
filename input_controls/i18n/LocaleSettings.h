#pragma once

#include "inputs/Translations.h"

namespace inputs {

// The library's text tree in the program's one language (Japanese when the
// system language is Japanese, English for every other language).
class LocaleSettings {
public:
    static const Translations& tr() { return Translations::current(); }
    static AppLocale currentLocale() { return Translations::currentLocale(); }
    static void setLocale(AppLocale locale) { Translations::setCurrentLocale(locale); }
};

}  // namespace inputs
