#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include "File/Plom/PlomContents.h"

namespace app {

class IProjectFileTarget;

// Applies a parsed project file: chooses the model, checks it against the
// plug-ins and the connected sensor, installs it offline and hands the contents
// to the pages.
class PlomParserExt {
public:
    // False, with its error shown and nothing changed, when the model has no
    // plug-in or differs from the connected sensor's. With `ignoreModel` (Import)
    // a selected model is kept and the file's values are applied to it.
    static QCoro::Task<bool> applySettings(IProjectFileTarget& target, qor::PlomContents& contents,
                                           QPointer<QWidget> context, bool ignoreModel = false);
};

}  // namespace app
