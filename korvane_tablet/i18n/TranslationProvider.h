#pragma once

#include "app/Translations.h"

class QWidget;

namespace app {

// What a screen reads its texts from: the current language and its tree. The language
// is the same for every screen, so the screen context only names the asker.
class TranslationProvider {
public:
    static TranslationProvider of(const QWidget* context);

    AppLocale locale() const { return _translations->locale(); }
    const Translations& translations() const { return *_translations; }

private:
    explicit TranslationProvider(const Translations& translations) : _translations(&translations) {}

    const Translations* _translations;
};

}  // namespace app
