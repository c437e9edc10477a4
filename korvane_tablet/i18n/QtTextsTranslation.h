#pragma once

#include <QString>

#include "app/Translations.h"

namespace app {

// Qt's own texts (the buttons and labels of the file dialogs, the edit fields' context menus)
// in the program's language: Qt's base translation for that language, installed on the
// application. English is Qt's own language and needs none.
class QtTextsTranslation {
public:
    QtTextsTranslation() = delete;

    // Installs Qt's base translation of `locale` from Qt's translations folder, in place of the
    // one installed before; English removes it. False, with a line on standard output, when the
    // translation cannot be loaded: Qt's texts then stay English.
    static bool use(AppLocale locale);
    // The same from `folder`.
    static bool use(AppLocale locale, const QString& folder);
    // The file name of the translation installed now; empty when none is.
    static QString installed();
};

}  // namespace app
