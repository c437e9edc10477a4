/*
 * Stores the project path and notifies on each accepted value, even one equal to the path already
 * held.
 */
#include "Page/ProjectFileHandler/PlomNotifier.h"

namespace app {

void PlomNotifier::setPlomFilePath(const QString& path) {
    if (!path.isEmpty() && !path.endsWith(QStringLiteral(".plom"))) return;
    _path = path;
    _changed.notify();
}

QString PlomNotifier::plomFileName() const {
    // lastIndexOf gives -1 for a missing separator, so a bare "a.plom" is cut at 0 and comes back
    // whole.
    const qsizetype cut = std::max(_path.lastIndexOf(QLatin1Char('\\')), _path.lastIndexOf(QLatin1Char('/')));
    return _path.mid(cut + 1);
}

}  // namespace app
