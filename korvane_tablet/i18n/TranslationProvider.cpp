/*
 * Hands out the tree that is current at the moment of the call; the widget is not looked at.
 */
#include "i18n/TranslationProvider.h"

#include "i18n/LocaleSettings.h"

namespace app {

TranslationProvider TranslationProvider::of(const QWidget* /*context*/) {
    return TranslationProvider(LocaleSettings::instance().currentTranslations());
}

}  // namespace app
